#include "sound/classics_window.h"

#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "sound/catalogue.h"
#include "sound/play_form.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <functional>

namespace tonmarra {

namespace {

constexpr int kRowsPerColumn = 15;
constexpr std::array<int, 3> kColumnLeft{120, 3240, 6360};
constexpr int kFirstRowTop = 240;
constexpr int kRowStep = 360;
constexpr int kLabelWidth = 3015;
constexpr int kLabelHeight = 300;

// Palette colours of a title at rest and while its piece is being opened.
constexpr int kRestText = 0, kRestBack = 13;
constexpr int kChosenText = 15, kChosenBack = 9;

class TitleLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
};

void colourLabel(QLabel* label, int text, int back) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, paletteColour(text));
    palette.setColor(QPalette::Window, paletteColour(back));
    label->setPalette(palette);
}

} // namespace

QPoint classicsLabelPosition(int p) {
    return {kColumnLeft[std::size_t(p / kRowsPerColumn)], kFirstRowTop + kRowStep * (p % kRowsPerColumn)};
}

classics* classics::instance() {
    static QPointer<classics> window;
    if (!window) window = new classics();
    return window;
}

classics::classics() : Form(FormKind::Modal) {
    destroyOnUnload = false;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Play Classics"));
    setDesignSizeTwips(9510, 6360);
    setFixedSize(designSizePx().toSize());
    setBackColour(QColor(0, 0, 255));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    const QFont font = classicFont(QStringLiteral("Arial"), 9.75, true);
    Label1.reserve(kCatalogueSize);
    for (int i = 0; i < kCatalogueSize; ++i) {
        auto* label = new TitleLabel(this);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
        label->setAutoFillBackground(true);
        label->onClick = [this, i] { Label1_Click(i); };
        Label1.push_back(label);
    }

    Command2 = new QPushButton(QStringLiteral("&Exit"), this);
    place(Command2, 3480, 5760, 2535, 375);
    connect(Command2, &QPushButton::clicked, this, [this] { hideForm(); });
}

void classics::onLoad() {
    trim_system_menu(this);
    center_horizontally(this);
    AppState& s = appState();
    if (s.catalogue_sorted_index[1] == 0) sort_catalogue();
    for (int p = 0; p < kCatalogueSize; ++p) {
        const int i = s.catalogue_sorted_index[std::size_t(p + 1)] - 1;
        if (i < 0 || i >= kCatalogueSize) continue;
        QLabel* label = Label1[std::size_t(i)];
        label->setText(catalogue_lookup(i).title);
        colourLabel(label, kRestText, kRestBack);
        const QPoint at = classicsLabelPosition(p);
        place(label, at.x(), at.y(), kLabelWidth, kLabelHeight);
    }
}

void classics::onActivate() {
    show_normal_pointer();
}

void classics::Label1_Click(int i) {
    if (i < 0 || i >= kCatalogueSize) return;
    QLabel* label = Label1[std::size_t(i)];
    show_busy_pointer();
    colourLabel(label, kChosenText, kChosenBack);
    label->repaint();
    waitSeconds(0.1);
    appState().current_classic = std::int16_t(i);
    play_form::instance()->showModal();
    show_normal_pointer();
    colourLabel(label, kRestText, kRestBack);
}

void open_classics_window() {
    show_busy_pointer();
    classics* window = classics::instance();
    window->load();
    center_on_screen(window);
    window->showModal();
}

} // namespace tonmarra
