#include "notation/answer_keys.h"

#include "platform/key_router.h"

#include <QAbstractButton>

namespace tonmarra {

namespace {
QChar letterChar(int letter) { return QChar(u'A' + letter); }
} // namespace

QString answerKeys(int letter, const QString& caption) {
    const QChar name = letterChar(letter);
    // A letter name, alone or with its accidental or chord suffix ("F", "Fb", "Fm7"); "Fa" is not.
    const bool letterName = caption.startsWith(name, Qt::CaseInsensitive) &&
                            (caption.size() == 1 || !QStringLiteral("aeiou\u00e9\u00e8").contains(caption[1]));
    if (letterName) return QString(name);
    // C is 1, D is 2, ... B is 7.
    return QString(name) + QChar(u'1' + (letter + 5) % 7);
}

void labelAnswerButton(QAbstractButton* button, int letter, const QString& caption) {
    const QString keys = answerKeys(letter, caption);
    if (keys.size() == 1) {
        button->setText(QStringLiteral("&") + caption);
        setAccessKeys(button, QString());
        button->setToolTip(QString());
        return;
    }
    // No underlined letter: the caption's first letter is not the key.
    QString text = caption;
    button->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
    setAccessKeys(button, keys);
    button->setToolTip(QStringLiteral("Keys: %1 or %2").arg(keys[0]).arg(keys[1]));
}

} // namespace tonmarra
