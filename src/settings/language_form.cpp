#include "settings/language_form.h"

#include "platform/dialogs.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "settings/settings_file.h"

#include <QButtonGroup>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

namespace tonmarra {

namespace {

// The picture of icon button 15, which opens this window.
constexpr int kLanguageIcon = 15;

struct Column {
    const char* caption;
    int optionX;
    int rowX;
};
constexpr std::array<Column, 3> kColumns{
    {{"English", 240, 360}, {"French", 1800, 2040}, {"Other", 3360, 3480}}};

constexpr std::array<const char16_t*, 8> kEnglishWords{u"A", u"B", u"C", u"D", u"E", u"F", u"G", u"MC"};
constexpr std::array<const char16_t*, 8> kFrenchWords{u"La", u"Si", u"Do",  u"Ré",
                                                      u"Mi", u"Fa", u"Sol", u"CDo"};

constexpr int kMiddleCRow = 7;
constexpr int kFrenchMiddleCX = 1920;

int rowY(int row) {
    return row == kMiddleCRow ? 3600 : 600 + 360 * row;
}

const QColor kDarkRed(0x80, 0x00, 0x00);
const QColor kGreyed(0x80, 0x80, 0x80);

// Refuses, as they are typed, the characters the settings file cannot keep and a fourth one.
class NoteWordValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return isAcceptableNoteWord(input) ? Acceptable : Invalid;
    }
};

QLabel* makeRowLabel(QWidget* parent, const char16_t* text) {
    auto* label = new QLabel(QString::fromUtf16(text), parent);
    label->setFont(classicFont(QStringLiteral("Arial"), 9.75, true));
    // Enabled rows are dark red; disabled ones grey, dark enough to read on the grey window.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, kDarkRed);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, kDarkRed);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, kGreyed);
    label->setPalette(palette);
    label->setEnabled(false);
    return label;
}

} // namespace

bool isAcceptableNoteWord(const QString& word) {
    return word.size() <= kNoteWordMaxLength && isStorableText(word, false);
}

int firstMissingNoteWord(const std::array<QString, 8>& words) {
    for (int i = 0; i < 8; ++i)
        if (words[std::size_t(i)].trimmed().isEmpty()) return i;
    return -1;
}

QString missingNoteWordMessage(int row) {
    const QString note = row == kMiddleCRow ? QStringLiteral("middle C")
                                            : QString::fromUtf16(kEnglishWords[std::size_t(row)]);
    return QStringLiteral("Every note needs a name of your own: the box for ") + note +
           QStringLiteral(" is empty.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Type a name in it, or choose English or French.");
}

language_form::language_form(std::function<void()> applyLanguage)
    : Form(FormKind::Modal), applyLanguage_(std::move(applyLanguage)) {
    setCaption(QStringLiteral("Note Name Language Option"));
    setDesignSizeTwips(4710, 5865);
    setFixedSize(designSizePx().toSize());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    for (int c = 0; c < 3; ++c) {
        language_Option[c] = new QRadioButton(QString::fromLatin1(kColumns[c].caption), this);
        group_->addButton(language_Option[c], c);
        place(language_Option[c], kColumns[c].optionX, 120, 1215, 375);
        connect(language_Option[c], &QRadioButton::toggled, this, [this, c](bool on) {
            if (on) chooseLanguage(c);
        });
    }

    for (int i = 0; i < 8; ++i) {
        english_Label[i] = makeRowLabel(this, kEnglishWords[i]);
        place(english_Label[i], kColumns[0].rowX, rowY(i), 975, 285);
        french_Label[i] = makeRowLabel(this, kFrenchWords[i]);
        place(french_Label[i], i == kMiddleCRow ? kFrenchMiddleCX : kColumns[1].rowX, rowY(i), 975, 285);

        other_Label[i] = new QLineEdit(this);
        other_Label[i]->setMaxLength(kNoteWordMaxLength);
        other_Label[i]->setValidator(new NoteWordValidator(other_Label[i]));
        QPalette palette = other_Label[i]->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Disabled, QPalette::Text, kGreyed);
        other_Label[i]->setPalette(palette);
        other_Label[i]->setEnabled(false);
        place(other_Label[i], kColumns[2].rowX, rowY(i), 735, 315);
    }

    Label2 = new QLabel(QStringLiteral("      Middle C Identification     "), this);
    QFont underlined(QStringLiteral("Liberation Sans"));
    underlined.setPointSizeF(9.75);
    underlined.setBold(true);
    underlined.setUnderline(true);
    Label2->setFont(underlined);
    place(Label2, 360, 3240, 3975, 285);

    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    place(Label1, 120, 4200, 4452, 852);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    QFont okFont(QStringLiteral("Liberation Sans"));
    okFont.setPointSizeF(12);
    okFont.setBold(true);
    Command1->setFont(okFont);
    Command1->setDefault(true);
    place(Command1, 1680, 5160, 1335, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { unloadForm(); });

    Image1 = makePictureLabel(this);
    place(Image1, 240, 5160, 480, 480);
    Image2 = makePictureLabel(this);
    place(Image2, 3960, 5160, 480, 480);
}

void language_form::onLoad() {
    center_on_screen(this);
    AppState& state = appState();
    const int language = state.note_name_language;
    if (language >= 0 && language < 3) {
        language_Option[language]->setChecked(true);
        chooseLanguage(language);
    }
    for (int i = 0; i < 8; ++i)
        other_Label[i]->setText(state.custom_note_names[i]);
    Label1->setText(QStringLiteral("This option allows you to specify a language for ") + QChar(u'"') +
                    QStringLiteral("Note Names") + QChar(u'"') +
                    QStringLiteral(". Please note that it does not convert text to the specified language."));
    const QPixmap icon = QPixmap::fromImage(iconPicture(kLanguageIcon));
    if (!icon.isNull()) {
        setWindowIcon(QIcon(icon));
        Image1->setPixmap(icon);
        Image2->setPixmap(icon);
    }
}

void language_form::chooseLanguage(int index) {
    if (index < 0 || index > 2) return;
    appState().note_name_language = std::int16_t(index);
    for (int i = 0; i < 8; ++i) {
        english_Label[i]->setEnabled(index == 0);
        french_Label[i]->setEnabled(index == 1);
        other_Label[i]->setEnabled(index == 2);
    }
}

void language_form::onActivate() {
    show_normal_pointer();
}

void language_form::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    show_normal_pointer();
}

void language_form::onQueryUnload(bool& cancel) {
    // Empty words would leave the drills with blank answer buttons.
    if (appState().note_name_language != 2) return;
    std::array<QString, 8> words;
    for (int i = 0; i < 8; ++i)
        words[std::size_t(i)] = other_Label[i]->text();
    const int missing = firstMissingNoteWord(words);
    if (missing < 0) return;
    cancel = true;
    dialogs().message(missingNoteWordMessage(missing), MsgButtons::Ok, MsgIcon::Exclamation);
    other_Label[missing]->setFocus();
}

void language_form::onUnload() {
    AppState& state = appState();
    for (int i = 0; i < 8; ++i)
        state.custom_note_names[i] = other_Label[i]->text().trimmed();
    if (applyLanguage_) applyLanguage_();
}

} // namespace tonmarra
