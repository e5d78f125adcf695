#include "theory/scale_menu.h"

#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "theory/scale_display.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

namespace tonmarra {

namespace {

constexpr double kOptionStep = 330, kOptionHeight = 300;
constexpr double kButtonLeft = 5160, kButtonWidth = 1320, kButtonHeight = 420;

// Window colours of the display per hand, as palette indexes.
constexpr int kTrebleBack = 1, kBassBack = 13, kDisplayFore = 14;

void defaultPrinterSetup() {
    static QPrinter printer;
    QPrintDialog dialog(&printer);
    dialog.exec();
}

} // namespace

scale_menu* scale_menu::instance() {
    static QPointer<scale_menu> window;
    if (!window) window = new scale_menu();
    return window;
}

scale_menu::scale_menu() : Form(FormKind::Modal) {
    destroyOnUnload = false;
    setDesignSizeTwips(6600, 3840);
    setFixedSize(designSizePx().toSize());
    printerSetup = defaultPrinterSetup;

    Label1 = makeTextLabel(this, QString(), paletteColour(1), 15);
    place(Label1, 120, 120, 6360, 600);

    Frame1 = new QGroupBox(QStringLiteral("Scale For"), this);
    place(Frame1, 120, 840, 1800, 2880);
    letterGroup_ = new QButtonGroup(this);
    for (int i = 0; i < kScaleLetterCount; ++i) {
        scal[std::size_t(i)] = new QRadioButton(this);
        place(scal[std::size_t(i)], 300, 1140 + kOptionStep * i, 1560, kOptionHeight);
        letterGroup_->addButton(scal[std::size_t(i)], i);
    }
    connect(letterGroup_, &QButtonGroup::idClicked, this, [this](int i) { scalClick(i); });

    Frame2 = new QGroupBox(QStringLiteral("Scale Type"), this);
    place(Frame2, 2040, 840, 3000, 2280);
    typeGroup_ = new QButtonGroup(this);
    for (int i = 0; i < kScaleTypeOptions; ++i) {
        scal_type[std::size_t(i)] = new QRadioButton(this);
        place(scal_type[std::size_t(i)], 2220, 1140 + kOptionStep * i, 2760, kOptionHeight);
        typeGroup_->addButton(scal_type[std::size_t(i)], i);
    }
    connect(typeGroup_, &QButtonGroup::idClicked, this, [this](int i) { scalTypeClick(i); });

    Frame3 = new QGroupBox(QStringLiteral("Treble / Bass"), this);
    place(Frame3, kButtonLeft, 840, kButtonWidth, 1080);
    clefGroup_ = new QButtonGroup(this);
    const char* clefs[] = {"Treble", "Bass"};
    for (int i = 0; i < 2; ++i) {
        bttype[std::size_t(i)] = new QRadioButton(QString::fromLatin1(clefs[i]), this);
        place(bttype[std::size_t(i)], kButtonLeft + 180, 1140 + kOptionStep * i, 1080, kOptionHeight);
        clefGroup_->addButton(bttype[std::size_t(i)], i);
    }
    connect(clefGroup_, &QButtonGroup::idClicked, this, [this](int i) { bttypeClick(i); });

    Check1 = new QCheckBox(QStringLiteral("Step On"), this);
    place(Check1, 2220, 3240, 1800, kOptionHeight);
    connect(Check1, &QCheckBox::clicked, this, [this] { check1Click(); });

    Command1 = new QPushButton(QStringLiteral("&Display"), this);
    Command1->setDefault(true);
    place(Command1, kButtonLeft, 2100, kButtonWidth, kButtonHeight);
    connect(Command1, &QPushButton::clicked, this, [this] { command1Click(); });
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    place(Command2, kButtonLeft, 2640, kButtonWidth, kButtonHeight);
    connect(Command2, &QPushButton::clicked, this, [this] { command2Click(); });
    Command3 = new QPushButton(QStringLiteral("&Setup"), this);
    place(Command3, kButtonLeft, 3180, kButtonWidth, kButtonHeight);
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (printerSetup) printerSetup();
    });
}

void scale_menu::onLoad() {
    center_on_screen(this);
    captionLetters();
    scal[0]->setChecked(true);
    scalClick(0);
    bttype[0]->setChecked(true);
    bttypeClick(0);
    Check1->setChecked(false);
    check1Click();
}

void scale_menu::onQueryUnload(bool& cancel) {
    // The close box is Cancel; the window lives on with its choice.
    if (!isVisible()) return;
    cancel = true;
    command2Click();
}

void scale_menu::captionLetters() {
    for (int i = 0; i < kScaleLetterCount; ++i)
        scal[std::size_t(i)]->setText(scaleLetterCaption(i));
}

void scale_menu::captionTypes() {
    for (int i = 0; i < kScaleTypeOptions; ++i) {
        const QString caption = scaleTypeCaption(letter_, i);
        scal_type[std::size_t(i)]->setText(caption);
        scal_type[std::size_t(i)]->setVisible(!caption.isEmpty());
    }
}

void scale_menu::setMode(ScaleMenuMode mode, Clef clef) {
    load();
    mode_ = mode;
    clef_ = clef;
    const bool print = mode == ScaleMenuMode::Print;
    QString caption = QString::fromLatin1(print ? "Print" : "Display") + QStringLiteral(" Scale / Chords");
    if (!print) caption += QStringLiteral(" - ") + tagOf(clef);
    setCaption(caption);
    Command1->setText(print ? QStringLiteral("&Print") : QStringLiteral("&Display"));
    Command3->setVisible(print);
    Frame3->setVisible(print);
    for (QRadioButton* b : bttype)
        b->setVisible(print);
    Check1->setVisible(!print);

    // The note-name language may have changed since the menu was last shown.
    captionLetters();
    captionTypes();
    const int type = std::max(0, typeGroup_->checkedId());
    Label1->setText(scal_type[std::size_t(type)]->text());
    appState().scale_bass = print ? bttype[1]->isChecked() : clef == Clef::Bass;
}

void scale_menu::scalClick(int letter) {
    letter_ = std::clamp(letter, 0, kScaleLetterCount - 1);
    captionTypes();
    scal_type[0]->setChecked(true);
    scalTypeClick(0);
}

void scale_menu::scalTypeClick(int type) {
    const QString caption = scal_type[std::size_t(std::clamp(type, 0, kScaleTypeOptions - 1))]->text();
    Label1->setText(caption);
    appState().scale_name = scaleNameOfCaption(caption);
}

void scale_menu::check1Click() {
    appState().scale_step_mode = Check1->isChecked();
}

void scale_menu::bttypeClick(int index) {
    appState().scale_bass = index == 1;
}

void scale_menu::command1Click() {
    AppState& s = appState();
    s.scale_title = Label1->text();
    hideForm();
    if (mode_ != ScaleMenuMode::Display) return;
    show_busy_pointer();
    scaleDisplayOf(s.scale_bass)->startFresh(s.scale_step_mode);
}

void scale_menu::command2Click() {
    appState().scale_menu_cancelled = true;
    hideForm();
}

void openScaleMenu(ScaleMenuMode mode, Clef clef, const std::function<void()>& printSheet) {
    show_busy_pointer();
    scale_menu* menu = scale_menu::instance();
    menu->setMode(mode, clef);
    AppState& s = appState();
    s.scale_menu_cancelled = false;
    for (;;) {
        show_normal_pointer();
        menu->showModal();
        if (s.scale_menu_cancelled) break;
        if (mode == ScaleMenuMode::Display) {
            ScaleDisplayWindow* display = scaleDisplayOf(s.scale_bass);
            display->setBackColour(paletteColour(s.scale_bass ? kBassBack : kTrebleBack));
            display->canvas().foreColour = paletteColour(kDisplayFore);
            display->load();
            // Set up before the first tick draws: the page's buttons depend on the order.
            display->activated();
            display->showModal();
        } else {
            show_busy_pointer();
            showPrompt(QStringLiteral("Printing, Please Wait..."), 0, false, 0, 0);
            if (printSheet) printSheet();
            prompt::instance()->hideForm();
            show_normal_pointer();
        }
    }
    s.scale_menu_cancelled = false;
}

} // namespace tonmarra
