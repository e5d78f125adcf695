#include "sound/classics.h"

#include "notation/pitch.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "sound/catalogue.h"
#include "sound/classics_window.h"
#include "sound/m_c_play_form.h"
#include "sound/play_form.h"
#include "sound/sound_player.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

using test::RecordingMediaDevice;

// A recording device that, like the real one, cannot open a file that is not there, nor play or
// rewind when it holds no file.
class FileCheckingDevice : public test::InstalledRecordingMediaDevice {
public:
    void setFileName(MediaKind device, const QString& fileName) override {
        names_[slot(device)] = fileName;
        RecordingMediaDevice::setFileName(device, fileName);
    }
    bool command(MediaKind device, const QString& command) override {
        RecordingMediaDevice::command(device, command);
        bool& holding = holding_[slot(device)];
        if (command == QLatin1String("Open"))
            holding = QFile::exists(names_[slot(device)]);
        else if (command == QLatin1String("Close"))
            holding = false;
        else
            return holding; // play, Prev
        return command == QLatin1String("Close") || holding;
    }

    // The stems of the MIDI files played, in order.
    QStringList playedStems() const {
        QStringList stems;
        for (const Play& p : plays())
            if (p.device == MediaKind::Sequencer) stems << QFileInfo(p.fileName).completeBaseName();
        return stems;
    }

private:
    static int slot(MediaKind device) { return device == MediaKind::Sequencer ? 0 : 1; }
    QString names_[2];
    bool holding_[2] = {false, false};
};

int catalogueIndexOfStem(const QString& stem) {
    for (int i = 0; i < kCatalogueSize; ++i)
        if (catalogue_lookup(i).stem == stem) return i;
    return -1;
}

// The main window's list, title label and title timer on a plain host widget; every piece but
// "wooden" (the Wooden Soldier parade) is present in the data folder.
class Classics : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user.isValid() && data.isValid());
        for (int i = 0; i < kCatalogueSize; ++i) {
            const QString stem = catalogue_lookup(i).stem;
            if (stem == QLatin1String("wooden")) continue;
            QFile f(data.filePath(stem + QStringLiteral(".mid")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("MThd");
        }
        paths::setDataDir(data.path());
        resetAppState();
        appState().program_folder = user.path() + QLatin1Char('\\');
        sort_catalogue();
        setScreenSizePx(1024, 768);

        combo = new QComboBox(&host);
        title = new QLabel(&host);
        title->hide();
        songTitle.setInterval(60000);
        setClassicsControls({combo, title, &songTitle});
        show_normal_pointer();
    }
    void TearDown() override {
        setClassicsControls({});
        setScreenSizePx(0, 0);
        paths::setDataDir(QString());
        resetAppState();
        show_normal_pointer();
    }

    // Shows the classics window modal, runs `inside` once it is up, then closes it with "&Exit".
    void withClassicsWindow(const std::function<void(classics*)>& inside) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            classics* w = classics::instance();
            EXPECT_TRUE(w->isVisible());
            for (int i = 0; i < 100 && !w->isActiveForm(); ++i)
                QCoreApplication::processEvents();
            EXPECT_TRUE(w->isActiveForm());
            EXPECT_FALSE(pointerIsBusy()); // the window's activation restores the pointer
            inside(w);
            ran = true;
            w->Command2->click();
        });
        open_classics_window();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(classics::instance()->isVisible());
    }

    // Runs `then` once, when the device is first told to play a MIDI file.
    void onFirstPlay(std::function<void(bool waited)> then) {
        firstPlay = std::move(then);
        device.onCommand = [this](MediaKind kind, const QString& command, bool waited) {
            if (kind != MediaKind::Sequencer || command != QLatin1String("play") || !firstPlay) return;
            const auto run = std::move(firstPlay);
            firstPlay = nullptr;
            run(waited);
        };
    }

    // Closes the playback window with "&Exit" once its piece has started.
    void exitPlaybackWhenPlaying() {
        onFirstPlay([](bool) { QTimer::singleShot(0, [] { play_form::instance()->Command1->click(); }); });
    }

    test::TempCurrentDir user;
    QTemporaryDir data;
    FileCheckingDevice device;
    test::ScriptedDialogs dialogs;
    test::VirtualClock clock;
    QWidget host;
    QComboBox* combo = nullptr;
    QLabel* title = nullptr;
    QTimer songTitle;
    std::function<void(bool)> firstPlay;
};

TEST_F(Classics, SortedOrderIsAscendingByCharacterCodeAndPointsBackToTheCatalogue) {
    const AppState& s = appState();
    EXPECT_EQ(s.catalogue_sorted_titles[1], QStringLiteral("Barber of Seville"));
    EXPECT_EQ(s.catalogue_sorted_titles[2], QStringLiteral("Blue Danube Waltz"));
    EXPECT_EQ(s.catalogue_sorted_titles[3], QStringLiteral("Canon in D"));
    EXPECT_EQ(s.catalogue_sorted_titles[45], QStringLiteral("William Tell"));
    QSet<int> indexes;
    for (int p = 1; p <= kCatalogueSize; ++p) {
        SCOPED_TRACE(p);
        const int index = s.catalogue_sorted_index[p] - 1;
        ASSERT_GE(index, 0);
        ASSERT_LT(index, kCatalogueSize);
        indexes.insert(index);
        EXPECT_EQ(catalogue_lookup(index).title, s.catalogue_sorted_titles[p]);
        if (p > 1) {
            EXPECT_LT(QString::compare(s.catalogue_sorted_titles[p - 1], s.catalogue_sorted_titles[p]), 0);
        }
    }
    EXPECT_EQ(indexes.size(), kCatalogueSize);
    // "Sonatina In G" before "Sonatina In G (2)", capitals before small letters.
    const auto position = [&](const char* t) {
        return int(std::find(s.catalogue_sorted_titles.begin(), s.catalogue_sorted_titles.end(),
                             QString::fromLatin1(t)) -
                   s.catalogue_sorted_titles.begin());
    };
    EXPECT_LT(position("Sonatina In G"), position("Sonatina In G (2)"));
    EXPECT_LT(position("Pathetique Sonata"), position("Pathetique Sonata (2)"));
    EXPECT_LT(position("The Hunt - Presto"), position("Waltz of the Flowers"));
}

TEST_F(Classics, PieceListPlaysOnlyRealChoicesAfterItWasArmed) {
    fill_piece_list();
    ASSERT_EQ(combo->count(), 46);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Choose From List"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Barber of Seville"));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(device.plays().empty()); // filling selected entry 0: nothing plays

    onPieceListSelected(0); // "Choose From List"
    EXPECT_TRUE(device.plays().empty());
    onPieceListSelected(3);
    EXPECT_EQ(device.playedStems(), QStringList{QStringLiteral("canon_d")});
    EXPECT_EQ(device.plays().back().fileName, data.filePath(QStringLiteral("canon_d.mid")));
    EXPECT_FALSE(device.plays().back().waited);
    EXPECT_FALSE(pointerIsBusy());

    // A list not yet set to its first entry ignores its first selection event.
    setClassicsControls({combo, title, &songTitle});
    device.clear();
    onPieceListSelected(3);
    EXPECT_TRUE(device.plays().empty());
    onPieceListSelected(45);
    EXPECT_EQ(device.playedStems(), QStringList{QStringLiteral("wil_tell")});
}

TEST_F(Classics, TypingIntoThePieceListIsDiscarded) {
    discardPieceListKeys(combo);
    fill_piece_list();
    host.show();
    for (const char key : {'c', 'W', '1', ' '}) {
        SCOPED_TRACE(key);
        QTest::keyClick(combo, key);
        EXPECT_EQ(combo->currentIndex(), 0);
    }
    // Choosing with the arrow keys still works.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(Classics, ANewPieceReplacesTheTitleAndRestartsItsMinute) {
    play_catalogue_entry(9);
    const QString canon = QStringLiteral(" Canon in D - ") + catalogue_lookup(9).composer + QLatin1Char(' ');
    EXPECT_EQ(title->text(), canon);
    EXPECT_TRUE(title->isVisibleTo(&host));
    EXPECT_TRUE(songTitle.isActive());

    // The minute is over: the title goes.
    onSongTitleTimer();
    EXPECT_FALSE(songTitle.isActive());
    EXPECT_FALSE(title->isVisibleTo(&host));
    EXPECT_TRUE(title->text().isEmpty());

    // Two pieces in a row: the second title replaces the first and the count starts afresh.
    play_catalogue_entry(9);
    play_catalogue_entry(42);
    EXPECT_EQ(title->text(),
              QStringLiteral(" Barber of Seville - ") + catalogue_lookup(42).composer + QLatin1Char(' '));
    EXPECT_TRUE(title->isVisibleTo(&host));
    EXPECT_TRUE(songTitle.isActive());
    EXPECT_EQ(songTitle.interval(), 60000);
    EXPECT_GT(songTitle.remainingTime(), 50000);
    EXPECT_EQ(device.playedStems(), (QStringList{"canon_d", "canon_d", "barber"}));
}

TEST_F(Classics, RandomPieceHidesTheListAndCoversTheWholeCatalogue) {
    QSet<int> seen;
    for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
        combo->show();
        random().seed(seed);
        device.clear();
        play_random_piece();
        EXPECT_FALSE(combo->isVisibleTo(&host));
        ASSERT_EQ(device.plays().size(), 1u);
        const int index = catalogueIndexOfStem(device.playedStems().front());
        ASSERT_GE(index, 0) << seed;
        ASSERT_LT(index, kCatalogueSize);
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), kCatalogueSize);
}

TEST_F(Classics, WindowShowsTheTitlesSortedInThreeColumns) {
    classics* w = classics::instance();
    w->load();
    ASSERT_EQ(w->Label1.size(), std::size_t(kCatalogueSize));
    EXPECT_EQ(w->caption(), QStringLiteral("Play Classics"));
    EXPECT_EQ(w->designSizePx(), QSizeF(9510 / 15.0, 6360 / 15.0));
    const struct {
        int index;
        QRectF at;
    } cases[] = {
        {42, {120, 240, 3015, 300}},             // Barber of Seville, top left
        {5, {120, 600, 3015, 300}},              // Blue Danube Waltz below it
        {19, {3240, 240, 3015, 300}},            // Melody in F, top of the middle column
        {34, {6360, 240, 3015, 300}},            // Seven Bagatelles 1, top of the right column
        {17, {6360, 240 + 14 * 360, 3015, 300}}, // William Tell, last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(w->placement(w->Label1[c.index]), c.at);
    }
    for (int i = 0; i < kCatalogueSize; ++i) {
        const QLabel* label = w->Label1[i];
        EXPECT_EQ(label->text(), catalogue_lookup(i).title);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), paletteColour(0));
        EXPECT_EQ(label->palette().color(QPalette::Window), paletteColour(13));
        EXPECT_TRUE(label->font().bold());
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.75);
    }
}

TEST_F(Classics, ClickingATitlePlaysItInThePlaybackWindowUntilExit) {
    struct {
        bool playbackShown = false;
        bool busy = false;
        QColor text, back;
        QString line;
    } during;
    withClassicsWindow([&](classics* w) {
        onFirstPlay([&](bool) {
            play_form* pf = play_form::instance();
            during = {pf->isVisible(), pointerIsBusy(), w->Label1[9]->palette().color(QPalette::WindowText),
                      w->Label1[9]->palette().color(QPalette::Window), pf->Label1->text()};
            QTimer::singleShot(0, [pf] { pf->Command1->click(); });
        });
        const double before = clock.slept();
        QTest::mouseClick(w->Label1[9], Qt::LeftButton);
        EXPECT_GE(clock.slept() - before, 0.1);
        EXPECT_EQ(appState().current_classic, 9);
        EXPECT_FALSE(pointerIsBusy());
        EXPECT_EQ(w->Label1[9]->palette().color(QPalette::WindowText), paletteColour(0));
        EXPECT_EQ(w->Label1[9]->palette().color(QPalette::Window), paletteColour(13));
        EXPECT_TRUE(w->isVisible());
    });
    EXPECT_TRUE(during.playbackShown);
    EXPECT_TRUE(during.busy);
    EXPECT_EQ(during.text, paletteColour(15));
    EXPECT_EQ(during.back, paletteColour(9));
    EXPECT_EQ(during.line, QStringLiteral("Canon in D - ") + catalogue_lookup(9).composer);

    // The piece was stopped before it was opened, and again by "&Exit".
    const QString file = data.filePath(QStringLiteral("canon_d.mid"));
    EXPECT_EQ(device.log(MediaKind::Sequencer).join(u'\n').toStdString(),
              (QStringList{"Sequencer Close", "Sequencer FileName " + file, "Sequencer Open",
                           "Sequencer play", "Sequencer Close"})
                  .join(u'\n')
                  .toStdString());
    EXPECT_FALSE(play_form::instance()->isVisible());
    EXPECT_FALSE(play_form::instance()->isLoaded());
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(Classics, MissingPieceIsReportedAndClosesOnlyThePlaybackWindow) {
    withClassicsWindow([&](classics* w) {
        w->Label1_Click(44); // "wooden.mid" is not shipped here
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(play_form::instance()->isVisible());
        EXPECT_FALSE(play_form::instance()->isLoaded());
        EXPECT_FALSE(pointerIsBusy());
    });
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const test::RecordedMessage& m = dialogs.messages().front();
    EXPECT_EQ(m.text, QStringLiteral("Action / device not available."));
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m.title, QStringLiteral("A Tonmarra "));
    EXPECT_TRUE(device.plays().empty());

    // The next piece plays as usual.
    exitPlaybackWhenPlaying();
    withClassicsWindow([](classics* w) { w->Label1_Click(2); });
    EXPECT_EQ(device.playedStems(), QStringList{QStringLiteral("furelise")});
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

TEST_F(Classics, PlaybackControlRewindsStopsAndPlaysAgain) {
    appState().current_classic = 30;
    onFirstPlay([this](bool) {
        QTimer::singleShot(0, [this] {
            MediaControlBar* bar = play_form::instance()->MMControl1;
            device.clear();
            bar->prev_button->click();
            bar->stop_button->click();
            bar->play_button->click(); // stopped: opens the piece again
            play_form::instance()->Command1->click();
        });
    });
    play_form::instance()->showModal();
    const QString file = data.filePath(QStringLiteral("entertn.mid"));
    EXPECT_EQ(
        device.log(MediaKind::Sequencer).join(u'\n').toStdString(),
        (QStringList{"Sequencer Prev", "Sequencer Close", "Sequencer play", "Sequencer FileName " + file,
                     "Sequencer Open", "Sequencer play", "Sequencer Close"})
            .join(u'\n')
            .toStdString());
}

TEST_F(Classics, MiddleCWindowNamesCInTheCurrentLanguageAndPlaysItAtOnce) {
    const struct {
        int language;
        const char* name;
    } cases[] = {{1, "Do"}, {0, "C"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        appState().note_name_language = std::int16_t(c.language);
        applyNoteLanguage();
        device.clear();
        m_c_play_form* w = m_c_play_form::instance();
        QString caption, label, playCaption;
        onFirstPlay([&](bool waited) {
            EXPECT_TRUE(waited);
            caption = w->caption();
            label = w->Label1->text();
            playCaption = w->SSCommand2->text();
            QTimer::singleShot(0, [w] { w->SSCommand1->click(); });
        });
        w->showModal();
        const QString name = QLatin1Char('"') + QString::fromLatin1(c.name) + QLatin1Char('"');
        EXPECT_EQ(caption, QStringLiteral("Middle ") + name + QStringLiteral(" Initialization"));
        EXPECT_EQ(label,
                  QStringLiteral("Playing middle ") + name + QStringLiteral(" as point of reference."));
        EXPECT_EQ(playCaption, c.language > 0 ? appState().middle_c_label : QStringLiteral("&Play"));
        ASSERT_EQ(device.plays().size(), 1u);
        EXPECT_EQ(device.plays()[0].fileName, user.filePath(QStringLiteral("midi_tmp/nottmp39.mid")));
        EXPECT_TRUE(device.plays()[0].waited);
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(w->isLoaded());
    }
}

} // namespace
} // namespace tonmarra
