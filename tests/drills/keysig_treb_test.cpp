#include "drills/keysig_treb.h"

#include "drills/drill_test_support.h"
#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"
#include "theory/key_signature.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

QImage asImage(const QLabel* label) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage shipped(const QString& name) {
    return loadPicture(name).convertToFormat(QImage::Format_ARGB32);
}

// Lines of one colour in what the window shows now.
int linesIn(const Canvas& c, int colour) {
    return int(std::count_if(c.primitives().begin(), c.primitives().end(), [&](const Primitive& p) {
        return p.kind == Kind::Line && p.pen == paletteColour(colour);
    }));
}
// drawSharp is four strokes, drawFlat six.
int signatureLines(const QString& key, bool majorMode) {
    const KeySignature sig = keySignatureOf(drillKeyName(key, majorMode));
    return sig.count * (sig.sharps ? 4 : 6);
}
// The filled clef circles of one colour: one per clef drawn.
int clefsIn(const Canvas& c, int colour) {
    return int(std::count_if(c.primitives().begin(), c.primitives().end(), [&](const Primitive& p) {
        return p.kind == Kind::Ellipse && p.radius == 90 && p.pen == paletteColour(colour);
    }));
}
std::vector<QString> textsOf(const Canvas& c) {
    std::vector<QString> out;
    for (const Primitive& p : c.primitives())
        if (p.kind == Kind::Text) out.push_back(p.text);
    return out;
}

class KeySignatureDrill : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        setScreenSizePx(1024, 768);
        appState().screen_width_px = 640;
        applyNoteLanguage();
        random().seed(31);
    }

    void TearDown() override {
        appState().closing_all = true;
        for (QPointer<keysig_treb>& w : windows)
            if (w && w->isLoaded()) w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prompt::instance()->hide();
        resetAppState();
        paths::setDataDir(QString());
        setScreenSizePx(0, 0);
        show_normal_pointer();
    }

    // As the "&Key Signatures" command opens it.
    keysig_treb* open(Clef clef) {
        show_busy_pointer();
        auto* w = new keysig_treb();
        w->tag = tagOf(clef);
        shell.setMenuEnabled(keysig_treb::menuItemFor(clef), false);
        w->showForm();
        windows.emplace_back(w);
        return w;
    }

    static int rightButton(keysig_treb* w) {
        const auto& names = w->drill.keyNames;
        return int(std::find(names.begin(), names.end(), w->drill.currentKey) - names.begin());
    }
    static void answerRight(keysig_treb* w) {
        const int i = rightButton(w);
        ASSERT_LT(i, kKeyButtons);
        w->but[std::size_t(i)]->click();
    }
    // Skip, with the prompt's OK pressed as soon as it shows.
    static QString skip(keysig_treb* w, QPoint* promptAt = nullptr) {
        QString text;
        QTimer::singleShot(0, [&] {
            prompt* p = prompt::instance();
            text = p->isVisible() && p->Command1->isVisible() ? p->Label1->text() : QStringLiteral("?");
            if (promptAt) *promptAt = p->pos();
            p->Command1->click();
        });
        w->but[keysig_treb::Skip]->click();
        return text;
    }

    int playsOf(const QString& name) const {
        return int(std::count_if(media.plays().begin(), media.plays().end(),
                                 [&](const auto& p) { return p.fileName.endsWith(name); }));
    }

    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    test::FakeShell shell;
    std::vector<QPointer<keysig_treb>> windows;
};

TEST_F(KeySignatureDrill, FirstActivationLaysOutTheButtonsInTheirRows) {
    keysig_treb* w = open(Clef::Treble);
    EXPECT_EQ(shell.panelHides, 1);
    EXPECT_FALSE(pointerIsBusy());
    ASSERT_EQ(w->but.size(), 18u);
    const char* captions[] = {"A", "Ab", "B", "Bb", "C", "C#", "D", "Db", "E", "Eb", "F", "F#", "G", "Gb"};
    for (int i = 0; i < kKeyButtons; ++i) {
        SCOPED_TRACE(i);
        const int k = i / 2;
        EXPECT_EQ(w->but[i]->text(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(w->drill.keyNames[std::size_t(i)], QString::fromLatin1(captions[i]));
        EXPECT_EQ(w->placement(w->but[i]), QRectF(347 * (k + 1) + 975 * k, i % 2 ? 4680 : 3840, 975, 495));
        EXPECT_TRUE(w->but[i]->isVisibleTo(w));
    }
    struct Command {
        QPushButton* button;
        const char* caption;
        double left;
    };
    for (const Command& c : {Command{w->Command1, "&Quit", 840}, Command{w->but[14], "&Skip", 2520},
                             Command{w->but[15], "&Display", 4200}, Command{w->but[17], "&Minor", 5880},
                             Command{w->but[16], "&Help", 7560}}) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.button->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w->placement(c.button), QRectF(c.left, 5520, 1215, 495));
        EXPECT_TRUE(c.button->isVisibleTo(w));
        EXPECT_TRUE(c.button->isEnabled());
    }
    EXPECT_EQ(w->placement(w->Label1).topLeft(), QPointF(120, 120));
    EXPECT_EQ(w->placement(w->face_left), QRectF(4560, 1920, 480, 480));
}

TEST_F(KeySignatureDrill, EachClefHasItsColoursTitleAndPictures) {
    struct Case {
        Clef clef;
        const char* caption;
        int back, title, signature, modeWord;
        const char* progress;
        const char* blink;
    };
    for (const Case& c : {Case{Clef::Treble, "Key Signatures - Treble ", 1, 12, 10, 13, "nft.1", "nfb.2"},
                          Case{Clef::Bass, "Key Signatures - Bass ", 13, 9, 11, 10, "nfb.13", "nft.14"}}) {
        SCOPED_TRACE(c.caption);
        keysig_treb* w = open(c.clef);
        EXPECT_EQ(w->caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(w->drill.bass, c.clef == Clef::Bass);
        EXPECT_EQ(w->backColour(), paletteColour(c.back));
        EXPECT_EQ(w->Label1->text(), QStringLiteral("Read Key Signatures"));
        EXPECT_EQ(w->Label1->palette().color(QPalette::WindowText), paletteColour(c.title));
        EXPECT_FALSE(w->Label1->font().italic());
        EXPECT_EQ(asImage(w->Image1[0]), shipped(QString::fromLatin1(c.progress)));
        EXPECT_EQ(asImage(w->Image1[8]), shipped(QString::fromLatin1(c.blink)));

        // The mode word, the staff with its bars at 2250 and 7200, the yellow clef and the signature.
        const auto& p = w->canvas().primitives();
        auto word = std::find_if(p.begin(), p.end(), [](const Primitive& q) { return q.kind == Kind::Text; });
        ASSERT_NE(word, p.end());
        EXPECT_EQ(word->text, QStringLiteral("Major "));
        EXPECT_EQ(QPointF(word->x1, word->y1), QPointF(100, 2000));
        EXPECT_EQ(word->font.pointSizeF(), 30);
        EXPECT_EQ(word->pen, paletteColour(c.modeWord));
        auto staffStart = std::find_if(p.begin(), p.end(), [](const Primitive& q) {
            return q.kind == Kind::Line && q.pen == paletteColour(15);
        });
        ASSERT_NE(staffStart, p.end());
        EXPECT_EQ(QLineF(staffStart->x1, staffStart->y1, staffStart->x2, staffStart->y2),
                  QLineF(2250, 1470, 2250, 3150));
        EXPECT_EQ(clefsIn(w->canvas(), 14), 1);
        EXPECT_EQ(linesIn(w->canvas(), c.signature), signatureLines(w->drill.currentKey, true));
        EXPECT_EQ(w->drill.currentCaption, w->but[std::size_t(rightButton(w))]->text());

        appState().closing_all = true;
        w->unloadForm();
        appState().closing_all = false;
    }
}

TEST_F(KeySignatureDrill, SixtyFourRightAnswersCompleteTheSessionWithoutRepeatingAKey) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        appState().sound_on = soundOn;
        media.clear();
        keysig_treb* w = open(Clef::Treble);
        QStringList motifs;
        int lastIndex = -1;
        for (int i = 0; i < 64; ++i) {
            ASSERT_FALSE(w->session.done) << i;
            const int index = rightButton(w);
            ASSERT_NE(index, lastIndex) << "asked twice in a row at " << i;
            lastIndex = index;
            ASSERT_EQ(linesIn(w->canvas(), 10), signatureLines(w->drill.currentKey, true)) << i;
            // The clef indicator grows with the rows.
            ASSERT_EQ(clefsIn(w->canvas(), 13), w->drill.rows > 0 ? 1 : 0) << i;
            motifs << motifFileName(tonicKeyOf(w->drill.currentKey, false));
            answerRight(w);
        }
        EXPECT_TRUE(w->session.done);
        ASSERT_TRUE(w->scoreLabel->isVisibleTo(w));
        EXPECT_TRUE(w->scoreLabel->text().startsWith(QStringLiteral("Right at the first try: 64 of 64\nSkipped: 0\n")));
        EXPECT_EQ(w->drill.rows, 8);
        EXPECT_EQ(playsOf(QStringLiteral("8noterwd.mid")), soundOn ? 8 : 0);
        EXPECT_EQ(playsOf(QStringLiteral("hall_of.mid")), 1);

        QStringList played;
        for (const auto& p : media.plays())
            if (p.fileName.contains(QStringLiteral("midtmp"))) played << p.fileName;
        ASSERT_EQ(played.size(), soundOn ? 64 : 0);
        for (int i = 0; i < played.size(); ++i)
            EXPECT_TRUE(played[i].endsWith(motifs[i])) << i;

        for (int i = 0; i <= keysig_treb::Help; ++i)
            EXPECT_FALSE(w->but[i]->isEnabled()) << i;
        EXPECT_TRUE(w->but[keysig_treb::Mode]->isEnabled());
        EXPECT_TRUE(w->Command1->isEnabled());
        EXPECT_TRUE(w->Timer1.isActive());
        // The last row keeps its key; the whole clef turns the indicator colour.
        const Primitive& last = w->canvas().primitives().back();
        EXPECT_EQ(last.pen, paletteColour(13));
        EXPECT_EQ(clefsIn(w->canvas(), 13), 2);

        appState().closing_all = true;
        w->unloadForm();
        appState().closing_all = false;
    }
}

TEST_F(KeySignatureDrill, TonicMotifsOfRightAnswers) {
    struct Case {
        const char* key;
        bool bass;
        int tonic;
    };
    for (const Case& c :
         {Case{"C#m", true, 28}, Case{"C", false, 39}, Case{"Bb", false, 37}, Case{"Ab", true, 23},
          Case{"G#m", false, 47}, Case{"A", false, 36}, Case{"Gb", true, 33}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(tonicKeyOf(QString::fromLatin1(c.key), c.bass), c.tonic);
    }

    // A right answer for C#m on the bass staff sounds C#3.
    keysig_treb* w = open(Clef::Bass);
    w->but[keysig_treb::Mode]->click();
    w->drill.currentKey = QStringLiteral("C#m");
    media.clear();
    w->but[5]->click();
    ASSERT_EQ(media.plays().size(), 1u);
    EXPECT_TRUE(media.plays()[0].fileName.endsWith(motifFileName(28)));
    EXPECT_EQ(w->drill.position, 2);
}

TEST_F(KeySignatureDrill, SoundOffRightAnswersAreSilentButCount) {
    appState().sound_on = false;
    keysig_treb* w = open(Clef::Treble);
    for (int i = 0; i < 8; ++i)
        answerRight(w);
    EXPECT_TRUE(media.plays().empty());
    EXPECT_EQ(w->drill.rows, 1);
    EXPECT_EQ(w->drill.position, 1);
}

TEST_F(KeySignatureDrill, MinorModeAsksOnlyItsTwelveKeysAndDrawsAmPlain) {
    appState().sound_on = false;
    keysig_treb* w = open(Clef::Treble);
    w->but[keysig_treb::Mode]->click();
    EXPECT_FALSE(w->drill.majorMode);
    EXPECT_EQ(w->but[keysig_treb::Mode]->text(), QStringLiteral("&Major"));
    const char* minor[] = {"Am",  "Abm", "Bm",  "Bbm", "Cm",  "C#m", "Dm",
                           "D#m", "Em",  "Ebm", "Fm",  "F#m", "Gm",  "G#m"};
    for (int i = 0; i < kKeyButtons; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->drill.keyNames[std::size_t(i)], QString::fromLatin1(minor[i]));
        EXPECT_EQ(w->but[i]->isVisibleTo(w), i != 1 && i != 9);
    }
    const auto& p = w->canvas().primitives();
    EXPECT_EQ(std::find_if(p.begin(), p.end(), [](const Primitive& q) { return q.kind == Kind::Text; })->text,
              QStringLiteral("Minor "));

    bool sawAm = false;
    QString last;
    for (int i = 0; i < 63; ++i) {
        const QString key = w->drill.currentKey;
        ASSERT_NE(key, QStringLiteral("Abm"));
        ASSERT_NE(key, QStringLiteral("Ebm"));
        ASSERT_NE(key, last) << i;
        last = key;
        ASSERT_EQ(linesIn(w->canvas(), 10), signatureLines(key, false)) << key.toStdString();
        if (key == QLatin1String("Am")) {
            sawAm = true;
            EXPECT_EQ(linesIn(w->canvas(), 10), 0);
        }
        answerRight(w);
    }
    EXPECT_TRUE(sawAm);

    // Back to major: the two buttons return with their major keys.
    w->but[keysig_treb::Mode]->click();
    EXPECT_EQ(w->but[keysig_treb::Mode]->text(), QStringLiteral("&Minor"));
    EXPECT_TRUE(w->but[1]->isVisibleTo(w));
    EXPECT_TRUE(w->but[9]->isVisibleTo(w));
    EXPECT_EQ(w->but[9]->text(), QStringLiteral("Eb"));
}

TEST_F(KeySignatureDrill, WrongAnswerShakesTheFaceAndKeepsTheKey) {
    keysig_treb* w = open(Clef::Bass);
    answerRight(w);
    const KeySigDrill before = w->drill;
    const std::size_t drawn = w->canvas().primitives().size();
    media.clear();
    const double sleptBefore = clock.slept();

    const int wrong = (rightButton(w) + 2) % kKeyButtons;
    QTest::mouseClick(w->but[std::size_t(wrong)], Qt::LeftButton);

    ASSERT_EQ(media.plays().size(), 1u);
    EXPECT_TRUE(media.plays()[0].fileName.endsWith(QStringLiteral("uhuh.wav")));
    EXPECT_GE(clock.slept() - sleptBefore, 1.2 - 1e-9);
    EXPECT_FALSE(w->face_left->isVisibleTo(w));
    EXPECT_FALSE(w->face_right->isVisibleTo(w));
    EXPECT_EQ(w->drill.currentKey, before.currentKey);
    EXPECT_EQ(w->drill.position, before.position);
    EXPECT_EQ(w->drill.rows, before.rows);
    EXPECT_EQ(w->canvas().primitives().size(), drawn);
    answerRight(w);
    EXPECT_EQ(w->drill.position, 3);
}

TEST_F(KeySignatureDrill, SkipNamesTheKeyInThePromptAndMovesOn) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    keysig_treb* w = open(Clef::Treble);
    const QString caption = w->drill.currentCaption;
    EXPECT_EQ(caption, w->but[std::size_t(rightButton(w))]->text());
    QPoint at;
    EXPECT_EQ(skip(w, &at), QStringLiteral("Key Signature = ") + caption);
    EXPECT_EQ(at.y(), int(0.7 * 768 * 15) / 15);
    EXPECT_NEAR(at.x() + prompt::instance()->frameGeometry().width() / 2.0, 1024 / 2, 2);
    EXPECT_EQ(w->drill.position, 2);
    EXPECT_TRUE(w->Image1[0]->isVisibleTo(w));
    // Skips fill the progress like right answers, and a skipped key is not asked again at once.
    for (int i = 1; i < 64; ++i) {
        const QString key = w->drill.currentKey;
        skip(w);
        if (i < 63) {
            ASSERT_NE(w->drill.currentKey, key);
        }
    }
    EXPECT_TRUE(w->session.done);
    EXPECT_EQ(appState().treble_answers, 0);
}

TEST_F(KeySignatureDrill, DisplayModeShowsThePressedKeyWithoutScoring) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    appState().sound_on = false;
    keysig_treb* w = open(Clef::Treble);
    for (int i = 0; i < 8; ++i)
        answerRight(w);
    ASSERT_EQ(w->drill.rows, 1);

    w->but[keysig_treb::Display]->click();
    EXPECT_TRUE(w->drill.displayMode);
    EXPECT_EQ(w->but[keysig_treb::Display]->text(), QStringLiteral("&Read "));
    EXPECT_FALSE(w->but[keysig_treb::Skip]->isEnabled());
    EXPECT_TRUE(w->Label1->font().italic());
    EXPECT_EQ(w->Label1->palette().color(QPalette::WindowText), paletteColour(15));
    EXPECT_EQ(clefsIn(w->canvas(), 13), 0); // no indicator in display mode

    w->but[7]->click(); // Db: five flats
    EXPECT_EQ(w->drill.currentKey, QStringLiteral("Db"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Display Key Signatures - R\u00e9b"));
    EXPECT_EQ(linesIn(w->canvas(), 10), 5 * 6);
    w->but[11]->click(); // F#: six sharps; the label does not pile up
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Display Key Signatures - Fa#"));
    EXPECT_EQ(linesIn(w->canvas(), 10), 6 * 4);
    EXPECT_TRUE(media.plays().empty());
    EXPECT_EQ(w->drill.position, 1);
    EXPECT_EQ(w->drill.rows, 1);
    EXPECT_FALSE(w->Image1[0]->isVisibleTo(w));

    // The mode switch shows the same button's key in the other mode.
    w->but[keysig_treb::Mode]->click();
    EXPECT_EQ(w->drill.currentKey, QStringLiteral("F#m"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Display Key Signatures - Fa#m"));
    EXPECT_EQ(linesIn(w->canvas(), 10), 3 * 4);
    EXPECT_EQ(textsOf(w->canvas()).front(), QStringLiteral("Minor "));
    w->but[keysig_treb::Mode]->click();

    w->but[keysig_treb::Display]->click();
    EXPECT_FALSE(w->drill.displayMode);
    EXPECT_EQ(w->but[keysig_treb::Display]->text(), QStringLiteral("&Display "));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Read Key Signatures"));
    EXPECT_FALSE(w->Label1->font().italic());
    EXPECT_EQ(w->Label1->palette().color(QPalette::WindowText), paletteColour(12));
    EXPECT_TRUE(w->but[keysig_treb::Skip]->isEnabled());
    EXPECT_EQ(clefsIn(w->canvas(), 13), 1);
    answerRight(w);
    EXPECT_EQ(w->drill.position, 2);
}

TEST_F(KeySignatureDrill, HelpShowsTheTableOfTheClefAndMode) {
    keysig_treb* w = open(Clef::Bass);
    w->but[keysig_treb::Mode]->click();
    QString caption, firstLine;
    QTimer::singleShot(0, [&] {
        help_form* f = help_form::instance();
        caption = f->caption();
        for (const Primitive& p : f->canvas().primitives())
            if (p.kind == Kind::Text && firstLine.isEmpty()) firstLine = p.text;
        f->Command1->click();
    });
    w->but[keysig_treb::Help]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(caption, QStringLiteral("Bass Help - Key Signatures"));
    EXPECT_TRUE(firstLine.endsWith(QStringLiteral(" Key of Am, no sharps, no flats")));
}

TEST_F(KeySignatureDrill, QuitAsksFirstAndGivesTheMenuEntryBack) {
    keysig_treb* w = open(Clef::Treble);
    answerRight(w);
    dialogs.answer(MsgResult::Cancel);
    w->Command1->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Treble Key Signatures"));
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("This will end your Treble Key Signatures session."));
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(w->drill.position, 2);
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnuRH_ks")));

    QPointer<keysig_treb> guard(w);
    w->Command1->click();
    EXPECT_FALSE(guard && guard->isLoaded());
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnuRH_ks")));
    EXPECT_EQ(shell.childClosings, 1);
}

} // namespace
} // namespace tonmarra
