#include "settings/environn.h"

#include "platform/pointer.h"
#include "platform/return_button.h"
#include "platform/shell.h"
#include "settings/extra_settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace tonmarra {

namespace {

const QColor kPurple(0x80, 0x00, 0x80);
constexpr int kFrameWidth = 1815, kFrameHeight = 1935;
constexpr std::array<int, 6> kRowY{120, 360, 600, 840, 1080, 1320};

QLabel* makeSwatch(QWidget* parent) {
    auto* swatch = new QLabel(parent);
    swatch->setFrameShape(QFrame::Box);
    swatch->setLineWidth(1);
    swatch->setAutoFillBackground(true);
    swatch->setCursor(Qt::PointingHandCursor);
    return swatch;
}

QLabel* makeText(QWidget* parent, const QString& text, double pointSize = 8.25) {
    auto* label = new QLabel(text, parent);
    label->setFont(classicFont(QStringLiteral("MS Sans Serif"), pointSize, true));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kPurple);
    label->setPalette(p);
    return label;
}

} // namespace

const std::array<SchemeFrame, 6>& schemeFrames() {
    static const std::array<SchemeFrame, 6> frames{{
        {"Bass Sight Reading", &AppState::bass_reading_colours, {13, 10, 9, 15, 15, 14}, 240, 720},
        {"Treble Sight Reading", &AppState::treble_reading_colours, {1, 12, 2, 15, 15, 14}, 2400, 720},
        {"Bass Piano Keys", &AppState::bass_keys_colours, {13, 10, 9, 15, 15, 14}, 4680, 720},
        {"Treble Piano Keys", &AppState::treble_keys_colours, {1, 12, 2, 15, 15, 14}, 6840, 720},
        {"Chord Dict/Read Bass", &AppState::bass_chord_colours, {13, 10, 9, 15, 15, 12}, 2400, 3240},
        {"Chord Dict/Read Treble", &AppState::treble_chord_colours, {1, 12, 2, 15, 15, 12}, 4680, 3240},
    }};
    return frames;
}

const std::array<const char*, 6>& schemeFieldNames() {
    static const std::array<const char*, 6> names{"Background", "Foreground", "Note",
                                                  "Staff",      "Clef",       "Clef indicator"};
    return names;
}

std::int16_t& schemeField(ColourScheme& s, int row) {
    switch (row) {
    case 0:
        return s.background;
    case 1:
        return s.foreground;
    case 2:
        return s.note;
    case 3:
        return s.staff;
    case 4:
        return s.clef;
    default:
        return s.clef_indicator;
    }
}

Environn::Environn(std::function<QColor(int)> palette, std::function<void(bool)> pianoPictureShown)
    : Form(FormKind::Modal), palette_(std::move(palette)), pianoPictureShown_(std::move(pianoPictureShown)) {
    setCaption(QStringLiteral("Environment"));
    setDesignSizeTwips(8880, 7155);
    setFixedSize(designSizePx().toSize());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setBackColour(QColor(0xC0, 0xC0, 0xC0));
    destroyOnUnload = false;

    for (int i = 0; i < 16; ++i) {
        QLabel* swatch = makeSwatch(this);
        swatch->installEventFilter(this);
        place(swatch, i < 8 ? 480 * i : 5040 + 480 * (i - 8), 0, 510, 390);
        Image1[std::size_t(i)] = swatch;
    }
    Label1 = makeText(this, QStringLiteral("Active Color"));
    place(Label1, 3925, 0, 1200, 240);
    Image3 = makeSwatch(this);
    Image3->setCursor(Qt::ArrowCursor);
    place(Image3, 4200, 240, 510, 390);

    for (int f = 0; f < 6; ++f) {
        const SchemeFrame& frame = schemeFrames()[std::size_t(f)];
        auto* box = new QFrame(this);
        box->setFrameShape(QFrame::Box);
        place(box, frame.x, frame.y, kFrameWidth, kFrameHeight);
        QLabel* caption = makeText(this, QString::fromLatin1(frame.caption));
        caption->setAlignment(Qt::AlignCenter);
        place(caption, frame.x, frame.y + kFrameHeight + 20, kFrameWidth, 255);
        for (int row = 0; row < 6; ++row) {
            QLabel* label = makeText(this, QString::fromLatin1(schemeFieldNames()[std::size_t(row)]));
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
            place(label, frame.x + 120, frame.y + kRowY[std::size_t(row)], 1150, 225);
            QLabel* swatch = makeSwatch(this);
            swatch->installEventFilter(this);
            place(swatch, frame.x + 1320, frame.y + kRowY[std::size_t(row)], 375, 165);
            itemLabel[std::size_t(f)][std::size_t(row)] = label;
            item[std::size_t(f)][std::size_t(row)] = swatch;
        }
        auto* button = new QPushButton(QStringLiteral("Reset"), this);
        button->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
        place(button, frame.x + 360, frame.y + 1560, 975, 300);
        connect(button, &QPushButton::clicked, this, [this, f] { resetClick(f); });
        reset[std::size_t(f)] = button;
    }

    QLabel* hint =
        makeText(this, QStringLiteral("Click color to set Active Color - then click item to change."));
    hint->setAlignment(Qt::AlignCenter);
    place(hint, 0, 5760, 8880, 240);
    QLabel* title4 = makeText(
        this,
        QStringLiteral(
            "Choosing the same colors for different items on the same window may cause display problems!"));
    title4->setAlignment(Qt::AlignCenter);
    title4->setFrameShape(QFrame::Box);
    title4->setWordWrap(true);
    place(title4, 240, 6000, 8400, 300);

    Check1 = new QCheckBox(QStringLiteral("Display Music Entry Screen"), this);
    Check2 = new QCheckBox(QStringLiteral("Display Piano on Main Menu"), this);
    Check3 = new QCheckBox(QStringLiteral("Engraved notation"), this);
    for (QCheckBox* box : {Check1, Check2, Check3})
        box->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    place(Check1, 480, 6480, 3000, 255);
    place(Check2, 5880, 6480, 3000, 255);
    place(Check3, 480, 6840, 3000, 255);
    connect(Check1, &QCheckBox::clicked, this, [this] { check1Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { check2Click(); });
    // Every clef reads the setting as it is drawn, so windows opened from now on follow it.
    connect(Check3, &QCheckBox::clicked, this,
            [this] { extraSettings().engraved_notation = Check3->isChecked(); });
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    pressOnReturn(this, Command1);
    Command1->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    place(Command1, 3720, 6360, 1575, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { hideForm(); });
}

void Environn::paintSwatch(QLabel* swatch, int colour) {
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, palette_ ? palette_(colour) : QColor(Qt::white));
    swatch->setPalette(p);
    swatch->setProperty("colour", colour);
}

void Environn::showFrame(int f) {
    ColourScheme& scheme = appState().*(schemeFrames()[std::size_t(f)].scheme);
    for (int row = 0; row < 6; ++row)
        paintSwatch(item[std::size_t(f)][std::size_t(row)], schemeField(scheme, row));
}

void Environn::onLoad() {
    center_on_screen(this);
    const AppState& s = appState();
    Check1->setChecked(s.show_entry_screen);
    Check2->setChecked(s.show_piano_picture);
    Check3->setChecked(extraSettings().engraved_notation);
    for (int i = 0; i < 16; ++i)
        paintSwatch(Image1[std::size_t(i)], i);
    paintSwatch(Image3, s.active_colour);
    for (int f = 0; f < 6; ++f)
        showFrame(f);
}

void Environn::onActivate() {
    show_normal_pointer();
}

void Environn::paletteClick(int colour) {
    appState().active_colour = std::int16_t(colour);
    paintSwatch(Image3, colour);
}

void Environn::itemClick(int f, int row) {
    ColourScheme& scheme = appState().*(schemeFrames()[std::size_t(f)].scheme);
    schemeField(scheme, row) = appState().active_colour;
    paintSwatch(item[std::size_t(f)][std::size_t(row)], appState().active_colour);
}

void Environn::resetClick(int f) {
    appState().*(schemeFrames()[std::size_t(f)].scheme) = schemeFrames()[std::size_t(f)].reset;
    showFrame(f);
}

void Environn::check1Click() {
    appState().show_entry_screen = Check1->isChecked();
}

void Environn::check2Click() {
    appState().show_piano_picture = Check2->isChecked();
    if (pianoPictureShown_) pianoPictureShown_(appState().show_piano_picture);
}

void Environn::closeEvent(QCloseEvent* event) {
    // The system menu's Close only hides the window.
    event->ignore();
    hideForm();
}

bool Environn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 16; ++i)
            if (watched == Image1[std::size_t(i)]) {
                paletteClick(i);
                return true;
            }
        for (int f = 0; f < 6; ++f)
            for (int row = 0; row < 6; ++row)
                if (watched == item[std::size_t(f)][std::size_t(row)] ||
                    watched == itemLabel[std::size_t(f)][std::size_t(row)]) {
                    itemClick(f, row);
                    return true;
                }
    }
    return Form::eventFilter(watched, event);
}

} // namespace tonmarra
