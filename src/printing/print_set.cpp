#include "printing/print_set.h"

#include "platform/return_button.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "settings/settings_file.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QValidator>

namespace tonmarra {

namespace {
// The picture of icon button 33, the printer.
constexpr int kPrinterIcon = 33;

// The settings file keeps the text in double quotes: a double quote typed here would be dropped
// at the next save, so it is refused as it is typed.
class PrintStringValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return isStorableText(input, true) ? Acceptable : Invalid;
    }
};
} // namespace

print_set::print_set() : Form(FormKind::Modal) {
    destroyOnUnload = false;
    setDesignSizeTwips(6240, 2265);
    setFixedSize(designSizePx().toSize());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);

    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    place(Label1, 120, 360, 1215, 255);

    Text1 = new QLineEdit(this);
    Text1->setMaxLength(kPrintStringMaxLength);
    Text1->setValidator(new PrintStringValidator(Text1));
    Text1->setFrame(false);
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Base, QColor(0x80, 0x00, 0x00));
    palette.setColor(QPalette::Text, Qt::white);
    Text1->setPalette(palette);
    place(Text1, 1440, 360, 4575, 255);

    Image1 = makePictureLabel(this);
    place(Image1, 2880, 1200, 480, 480);

    Command2 = new QPushButton(QStringLiteral("&OK"), this);
    pressOnReturn(this, Command2);
    Command2->setDefault(true);
    place(Command2, 4440, 1200, 1215, 495);
    connect(Command2, &QPushButton::clicked, this, [this] { command2Click(); });
}

print_set* print_set::instance() {
    static print_set* window = new print_set();
    return window;
}

void print_set::onLoad() {
    center_on_screen(this);
    trim_system_menu(this);
    setCaption(QStringLiteral("Print String"));
    Label1->setText(caption() + QStringLiteral(":"));
    Image1->setPixmap(QPixmap::fromImage(iconPicture(kPrinterIcon)));
}

void print_set::onActivate() {
    Text1->setText(appState().print_string);
    Text1->setFocus();
    Text1->setCursorPosition(0);
}

void print_set::command2Click() {
    appState().print_string = Text1->text();
    hideForm();
}

void print_set::onQueryUnload(bool& cancel) {
    // Closed any other way, the window keeps what was typed and lives on hidden.
    appState().print_string = Text1->text();
    cancel = true;
    hideForm();
}

} // namespace tonmarra
