#include "settings/diff_level.h"

#include "platform/pointer.h"
#include "platform/return_button.h"
#include "platform/shell.h"
#include "platform/single_window.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"
#include "settings/extra_settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace tonmarra {

namespace {

constexpr std::array<const char*, 4> kLevelCaptions{"NOVICE", "BEGINNER", "INTERMEDIATE", "ADVANCED"};

struct TypeRow {
    const char* caption;
    std::array<bool, 3> pictures; // natural, flat, sharp
};
constexpr std::array<TypeRow, 4> kTypes{{
    {"NATURAL", {true, false, false}},
    {"INCLUDE FLATS", {true, true, false}},
    {"INCLUDE SHARPS", {true, false, true}},
    {"MIX", {true, true, true}},
}};

bool pianoKeysOpen[2] = {false, false};

int clampChoice(int i) {
    return std::clamp(i, 0, 3);
}

// The picture of icon button 18, which opens this window, stands for the third level.
constexpr int kSetupIcon = 18;

const QColor kBlue(0, 0, 255);

} // namespace

QString levelCaption(int level) {
    return QString::fromLatin1(kLevelCaptions[std::size_t(clampChoice(level))]);
}

QString typeCaption(int type) {
    return QString::fromLatin1(kTypes[std::size_t(clampChoice(type))].caption);
}

bool typePictureShown(int type, int picture) {
    if (picture < 0 || picture > 2) return false;
    return kTypes[std::size_t(clampChoice(type))].pictures[std::size_t(picture)];
}

QString applicabilityNote(bool pianoKeysOpen) {
    QString note = QStringLiteral("Applicable To ") + QStringLiteral("Piano Keys").left(9) +
                   QStringLiteral(" ") + QStringLiteral("Exercises Only");
    if (pianoKeysOpen)
        note += QStringLiteral("\r\n") + QStringLiteral("Exit ") + QStringLiteral("Piano Key ") +
                QStringLiteral("Windows To Enable All");
    return note;
}

bool typeButtonEnabled(int button, int noteType, bool pianoKeysOpen) {
    if (!pianoKeysOpen) return true;
    const bool natural = noteType == 0;
    return button == 0 ? natural : !natural;
}

void setPianoKeysWindowOpen(bool bass, bool open) {
    pianoKeysOpen[bass ? 1 : 0] = open;
}
bool pianoKeysWindowOpen() {
    return pianoKeysOpen[0] || pianoKeysOpen[1];
}

// ---- the window ----

diff_level* diff_level::instance() {
    static QPointer<diff_level> window;
    return single(window);
}

diff_level::diff_level() : Form(FormKind::Modal) {
    destroyOnUnload = false;
    setCaption(QStringLiteral("Setup   "));
    setDesignSizeTwips(7455, 4020);
    setFixedSize(designSizePx().toSize());

    // Two blue lines part the user level (left) from the note type (right) and both from the
    // OK button below.
    canvas().line(3720, 0, 3720, 3240, kBlue);
    canvas().line(0, 3240, 7455, 3240, kBlue);

    Label3 = makeTextLabel(this, QStringLiteral("USER LEVEL"), kBlue, 12, false);
    place(Label3, 120, 120, 3375, 330);
    Label4 = makeTextLabel(this, QStringLiteral("NOTE TYPE"), kBlue, 12, false);
    place(Label4, 3960, 120, 3375, 330);

    struct ButtonSpec {
        const char* caption;
        int x, y;
    };
    constexpr std::array<ButtonSpec, 4> levels{{{"&Novice", 120, 600},
                                                {"&Beginner", 120, 2160},
                                                {"&Intermediate", 2280, 600},
                                                {"&Advanced", 2280, 2160}}};
    constexpr std::array<ButtonSpec, 4> types{{{"Na&tural", 3960, 600},
                                               {"Incl. &Flats", 3960, 2160},
                                               {"Incl. &Sharps", 6120, 600},
                                               {"&Mix", 6120, 2160}}};
    for (int i = 0; i < 4; ++i) {
        level[i] = new QPushButton(QString::fromLatin1(levels[i].caption), this);
        place(level[i], levels[i].x, levels[i].y, 1215, 495);
        connect(level[i], &QPushButton::clicked, this, [this, i] { chooseLevel(i); });
        type[i] = new QPushButton(QString::fromLatin1(types[i].caption), this);
        place(type[i], types[i].x, types[i].y, 1215, 495);
        connect(type[i], &QPushButton::clicked, this, [this, i] { chooseType(i); });
    }

    // The chosen level and type in yellow, on a dark banner: yellow on the grey could not be read.
    const TextColours banner = textColours(TextOnColour::Banner);
    Label1 = makeTextLabel(this, QString(), banner.textColour(), 13.5, true);
    place(Label1, 240, 1440, 3135, 495);
    Label2 = makeTextLabel(this, QString(), banner.textColour(), 13.5, true);
    place(Label2, 4080, 1440, 3135, 495);
    for (QLabel* label : {Label1, Label2}) {
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, banner.groundColour());
        label->setPalette(p);
    }

    level_picture = makePictureLabel(this);
    place(level_picture, 1560, 600, 480, 480);
    for (int i = 0; i < 4; ++i) {
        icon_level[i] = makePictureLabel(this);
        icon_level[i]->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("level%1.png").arg(i))));
        place(icon_level[i], 120 + 600 * i, 3360, 480, 480);
        icon_level[i]->hide();
    }
    // Side by side they read flat, natural, sharp.
    constexpr std::array<int, 3> typeLefts{5400, 5160, 5640};
    constexpr std::array<const char*, 3> typeFiles{"type_natural.png", "type_flat.png", "type_sharp.png"};
    for (int i = 0; i < 3; ++i) {
        icon_type[i] = makePictureLabel(this);
        icon_type[i]->setPixmap(QPixmap::fromImage(loadPicture(QString::fromLatin1(typeFiles[i]))));
        place(icon_type[i], typeLefts[i], 600, 480, 480);
        icon_type[i]->hide();
    }

    Label5 = makeTextLabel(this, QString(), Qt::black, 7.5, false);
    QFont noteFont = Label5->font();
    noteFont.setBold(false);
    Label5->setFont(noteFont);
    place(Label5, 3840, 2760, 3612, 396);

    // Off, the drills choose notes as they always have.
    auto* practise = new QCheckBox(QStringLiteral("Practise the notes I miss"), this);
    practise->setObjectName(QStringLiteral("practise"));
    place(practise, 120, 3480, 2640, 375);
    connect(practise, &QCheckBox::toggled, this, [](bool on) { extraSettings().practise_misses = on; });

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    pressOnReturn(this, Command1);
    Command1->setDefault(true);
    place(Command1, 2880, 3480, 1695, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { hideForm(); });
}

void diff_level::onLoad() {
    trim_system_menu(this);
    center_on_screen(this);
    const QImage icon = iconPicture(kSetupIcon);
    if (!icon.isNull()) icon_level[2]->setPixmap(QPixmap::fromImage(icon));
}

void diff_level::chooseLevel(int i) {
    i = clampChoice(i);
    Label1->setText(levelCaption(i));
    appState().user_level = std::int16_t(i);
    level_picture->setPixmap(icon_level[i]->pixmap());
}

void diff_level::chooseType(int i) {
    i = clampChoice(i);
    for (QLabel* picture : icon_type)
        picture->hide();
    Label2->setText(typeCaption(i));
    for (int p = 0; p < 3; ++p)
        if (typePictureShown(i, p)) icon_type[p]->show();
    appState().note_type = std::int16_t(i);
}

void diff_level::form_activate() {
    const AppState& state = appState();
    chooseLevel(state.user_level);
    chooseType(state.note_type);
    if (auto* practise = findChild<QCheckBox*>(QStringLiteral("practise")))
        practise->setChecked(extraSettings().practise_misses);
    const bool restricted = pianoKeysWindowOpen();
    Label5->setText(applicabilityNote(restricted));
    for (int i = 0; i < 4; ++i)
        type[i]->setEnabled(typeButtonEnabled(i, appState().note_type, restricted));
    show_normal_pointer();
}

void diff_level::onQueryUnload(bool& cancel) {
    // Closing only hides the window; its choices already live in the settings.
    cancel = true;
    hideForm();
}

void diff_level::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    form_activate();
}

} // namespace tonmarra
