#include "app/help_about.h"

#include "platform/return_button.h"
#include "platform/shell.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>

namespace tonmarra {

namespace {
QPointer<helpAbout> aboutInstance;

QLabel* label(QWidget* parent, const QString& text, const QString& style) {
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(style);
    return l;
}
} // namespace

QString aboutIdentityLine() {
    // Assembled from character codes at start-up, as the program always did.
    static const char16_t codes[] = {u'M', u'u', u's', u'i', u'c', u' ', u'R', u'e', u'a', u'd', u'i', u'n', u'g',
                                     u' ', u'T', u'u', u't', u'o', u'r'};
    QString s;
    for (char16_t c : codes) s += QChar(c);
    return s;
}

QString wordSizeText() {
    return QString::number(QSysInfo::WordSize) + QStringLiteral(" Bit");
}

QString systemVersionText() {
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion() : name;
}

helpAbout::helpAbout() : Form(FormKind::Modal) {
    setCaption(QStringLiteral("About \"A Tonmarra\""));
    setDesignSizeTwips(5535, 4815);
    setBackColour(QColor(0xC0, 0xC0, 0xC0));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    destroyOnUnload = false;
    const int corners[4][2] = {{240, 120}, {4800, 120}, {240, 4200}, {4800, 4200}};
    for (int i = 0; i < 4; ++i) {
        note_icon[i] = new PictureBox(this);
        note_icon[i]->setBorder(true);
        place(note_icon[i], corners[i][0], corners[i][1], 510, 510);
    }
    const QString darkRed = QStringLiteral("color:#800000;font-weight:bold;");
    Label2 = label(this, QStringLiteral("A Tonmarra"), darkRed + QStringLiteral("font-size:27.75pt;"));
    place(Label2, 240, 840, 5055, 615);
    Label1 = label(this, QString(), darkRed + QStringLiteral("font-size:12pt;"));
    place(Label1, 240, 1560, 5055, 735);
    Label4 = label(this, wordSizeText(), darkRed + QStringLiteral("font-size:11.25pt;font-style:italic;"));
    place(Label4, 240, 2400, 5055, 300);
    auto* line = new QFrame(this);
    line->setStyleSheet(QStringLiteral("QFrame{border-top:5px dashed #404040;}"));
    place(line, 240, 3240, 4920, 75);
    Lbl_Info = label(this, QString(), QStringLiteral("font-weight:bold;font-style:italic;font-size:11.25pt;"));
    Lbl_Info->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(Lbl_Info, 240, 3600, 5055, 300);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    place(Command1, 1800, 4200, 1935, 375);
    pressOnReturn(this, Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { hideForm(); });
}

helpAbout* helpAbout::instance() {
    if (!aboutInstance) aboutInstance = new helpAbout();
    return aboutInstance;
}

void helpAbout::onLoad() {
    const QImage icon = QApplication::windowIcon().pixmap(64, 64).toImage();
    for (PictureBox* p : note_icon) p->setPicture(icon);
    Label1->setText(QStringLiteral("A Tonmarra 2.0\r\n") + aboutIdentityLine());
    Lbl_Info->setText(systemVersionText());
    trim_system_menu(this);
    move((screenWidthPx() - width()) / 2, (screenHeightPx() - height()) / 2);
}

void helpAbout::onQueryUnload(bool& cancel) {
    // Closing it any other way only hides it.
    cancel = true;
    hideForm();
}

} // namespace tonmarra
