#include "sound/classics.h"

#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "sound/play_form.h"
#include "sound/sound_player.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace tonmarra {

namespace {
ClassicsControls controls;
bool list_armed = false;

// The list is chosen from, never typed into: a key that would type a character (and so jump to
// a title starting with it) is dropped; the arrow keys and Enter still work.
class TypingFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint()) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void setClassicsControls(const ClassicsControls& c) {
    controls = c;
    list_armed = false;
}

void fill_piece_list() {
    QComboBox* combo = controls.Combo1;
    if (!combo) return;
    combo->clear();
    combo->addItem(QStringLiteral("Choose From List"));
    const AppState& s = appState();
    for (int i = 1; i <= kCatalogueSize; ++i) combo->addItem(s.catalogue_sorted_titles[i]);
    combo->setCurrentIndex(0);
    // Selecting entry 0 arms the list, so the first selection never plays.
    onPieceListSelected(0);
}

void onPieceListSelected(int position) {
    if (position > 0 && position <= kCatalogueSize && list_armed)
        play_catalogue_entry(appState().catalogue_sorted_index[position] - 1);
    list_armed = true;
}

void play_catalogue_entry(int index) {
    show_busy_pointer();
    if (controls.song_title) controls.song_title->stop();
    const CatalogueEntry e = catalogue_lookup(index);
    if (QLabel* title = controls.Label1) {
        title->setText(QLatin1Char(' ') + e.title + QStringLiteral(" - ") + e.composer + QLatin1Char(' '));
        title->adjustSize();
        const QWidget* parent = title->parentWidget();
        const int width = parent ? parent->width() : screenWidthPx();
        title->move((width - title->width()) / 2, title->y());
        title->show();
        title->raise();
    }
    if (controls.song_title) controls.song_title->start();
    playMidi(e.stem + QStringLiteral(".mid"));
    show_normal_pointer();
}

void play_random_piece() {
    if (controls.Combo1) controls.Combo1->hide();
    const int r = static_cast<int>(random().rnd() * kCatalogueSize);
    play_catalogue_entry(r);
}

void onSongTitleTimer() {
    if (controls.song_title) controls.song_title->stop();
    if (controls.Label1) {
        controls.Label1->hide();
        controls.Label1->setText(QString());
    }
}

void discardPieceListKeys(QComboBox* combo) {
    if (!combo) return;
    auto* filter = new TypingFilter(combo);
    combo->installEventFilter(filter);
    if (combo->view()) combo->view()->installEventFilter(filter);
}

void load_play_form() { play_form::instance()->load(); }

} // namespace tonmarra
