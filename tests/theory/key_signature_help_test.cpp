#include "theory/key_signature_help.h"

#include "notation/info_windows.h"
#include "notation/pitch.h"
#include "notation/staff_painter.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

class KeySignatureHelp : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        applyNoteLanguage();
        setScreenSizePx(1024, 768);
    }
    void TearDown() override {
        resetAppState();
        applyNoteLanguage();
        setScreenSizePx(0, 0);
        show_normal_pointer();
    }
};

QString spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

TEST_F(KeySignatureHelp, MajorTableWithLetterNames) {
    const std::vector<KeySignatureHelpLine> lines = keySignatureHelpLines(true);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].first, spaces(15) + QStringLiteral(" Key of C, no sharps, no flats"));
    EXPECT_FALSE(lines[0].twoColumns);
    EXPECT_EQ(lines[1].first, spaces(2) + QStringLiteral(" Key of G,   1 sharp"));
    EXPECT_EQ(lines[1].second, QStringLiteral(" Key of F,   1 flat"));
    EXPECT_EQ(lines[2].first, spaces(2) + QStringLiteral(" Key of D,   2 sharps"));
    EXPECT_EQ(lines[2].second, QStringLiteral(" Key of Bb, 2 flats"));
    EXPECT_EQ(lines[6].first, spaces(2) + QStringLiteral(" Key of F#, 6 sharps"));
    EXPECT_EQ(lines[6].second, QStringLiteral(" Key of Gb, 6 flats"));
    EXPECT_TRUE(lines[6].twoColumns);
    EXPECT_EQ(lines[7].first, spaces(2) + QStringLiteral(" Key of C#, 7 sharps"));
    EXPECT_FALSE(lines[7].twoColumns);
}

TEST_F(KeySignatureHelp, MinorTableKeepsItsEmptyLineAndUnevenNumbers) {
    const std::vector<KeySignatureHelpLine> lines = keySignatureHelpLines(false);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].first, spaces(15) + QStringLiteral(" Key of Am, no sharps, no flats"));
    EXPECT_TRUE(lines[1].first.isEmpty());
    EXPECT_FALSE(lines[1].twoColumns);
    EXPECT_EQ(lines[2].first, spaces(2) + QStringLiteral(" Key of Em,   1 sharp"));
    EXPECT_EQ(lines[2].second, QStringLiteral(" Key of Dm,   1 flat"));
    EXPECT_EQ(lines[4].first, spaces(2) + QStringLiteral(" Key of F#m, 3 sharps"));
    EXPECT_EQ(lines[4].second, QStringLiteral(" Key of Cm,   3 flats"));
    EXPECT_EQ(lines[6].second, QStringLiteral(" Key of Bbm, 5 flats"));
    EXPECT_EQ(lines[7].first, spaces(2) + QStringLiteral(" Key of D#m, 6 sharps"));
    EXPECT_FALSE(lines[7].twoColumns);
}

TEST_F(KeySignatureHelp, SolfegeNamesTheKeysWithTheirWords) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    EXPECT_EQ(keySignatureHelpLines(true)[0].first,
              spaces(15) + QStringLiteral(" Key of Do, no sharps, no flats"));
    EXPECT_EQ(keySignatureHelpLines(true)[2].second, QStringLiteral(" Key of Sib, 2 flats"));
    EXPECT_EQ(keySignatureHelpLines(false)[6].second, QStringLiteral(" Key of Sibm, 5 flats"));
}

// What the help window showed while it was open, and what stayed visible after it closed.
struct Shown {
    bool captured = false;
    std::vector<Primitive> primitives;
    QString caption;
    QColor back;
    QRect frame;
    std::array<bool, 4> labelVisible{};
    std::array<QString, 4> labelText;
    bool faceVisible = false;
    bool busyPointer = true;
    bool anythingVisibleAfterClose = true;
};

Shown runHelp(bool bass, bool major) {
    auto shown = std::make_shared<Shown>();
    QTimer::singleShot(0, [shown] {
        help_form* f = help_form::instance();
        shown->captured = true;
        shown->primitives = f->canvas().primitives();
        shown->caption = f->caption();
        shown->back = f->backColour();
        shown->frame = f->frameGeometry();
        for (int i = 0; i < 4; ++i) {
            shown->labelVisible[std::size_t(i)] = f->Label1[std::size_t(i)]->isVisible();
            shown->labelText[std::size_t(i)] = f->Label1[std::size_t(i)]->text();
        }
        shown->faceVisible = f->Image3->isVisible();
        shown->busyPointer = pointerIsBusy();
        f->Command1->click();
    });
    showKeySignatureHelp(bass, major);
    help_form* f = help_form::instance();
    shown->anythingVisibleAfterClose = f->Image3->isVisibleTo(f);
    for (QLabel* l : f->Label1)
        shown->anythingVisibleAfterClose |= l->isVisibleTo(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return *shown;
}

std::vector<Primitive> texts(const std::vector<Primitive>& prims) {
    std::vector<Primitive> out;
    for (const Primitive& p : prims)
        if (p.kind == Kind::Text) out.push_back(p);
    return out;
}

TEST_F(KeySignatureHelp, WindowPrintsTheTableInTheClefsColoursAndShowsItsSentences) {
    struct Case {
        bool bass, major;
        const char* caption;
        std::array<bool, 4> labels;
        bool face;
    };
    const Case cases[] = {
        {true, true, "Bass Help - Key Signatures", {true, true, false, false}, false},
        {false, false, "Treble Help - Key Signatures", {false, false, true, true}, true},
    };
    std::set<QRgb> grounds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const Shown shown = runHelp(c.bass, c.major);
        ASSERT_TRUE(shown.captured);
        EXPECT_EQ(shown.caption, QString::fromLatin1(c.caption));
        grounds.insert(shown.back.rgb());
        EXPECT_EQ(shown.labelVisible, c.labels);
        EXPECT_EQ(shown.faceVisible, c.face);
        EXPECT_FALSE(shown.busyPointer);
        EXPECT_FALSE(shown.anythingVisibleAfterClose);
        EXPECT_NEAR(shown.frame.center().x(), 1024 / 2, 4);
        EXPECT_NEAR(shown.frame.center().y(), 768 / 2, 4);
        if (c.bass) {
            EXPECT_EQ(shown.labelText[0], QStringLiteral(" LINES: Good Boys Do Fine Always"));
        }

        // Only the table: every text of it in the fore colour at 15 points, one line per row,
        // the second column at 4400 twips.
        EXPECT_EQ(texts(shown.primitives).size(), shown.primitives.size());
        const std::vector<KeySignatureHelpLine> want = keySignatureHelpLines(c.major);
        const std::vector<Primitive> got = texts(shown.primitives);
        ASSERT_FALSE(got.empty());
        // The whole table in one colour that reads on the ground.
        const QColor fore = got.front().pen;
        EXPECT_GE(contrastRatio(fore, shown.back), kMinTextContrast)
            << fore.name().toStdString() << " on " << shown.back.name().toStdString();
        std::size_t i = 0;
        double lastY = -1;
        for (const KeySignatureHelpLine& line : want) {
            ASSERT_LT(i, got.size());
            EXPECT_EQ(got[i].text, line.first);
            EXPECT_EQ(got[i].x1, 0);
            EXPECT_GT(got[i].y1, lastY);
            lastY = got[i].y1;
            EXPECT_EQ(got[i].font.pointSizeF(), 15);
            EXPECT_TRUE(got[i].font.bold());
            EXPECT_EQ(got[i].pen, fore);
            ++i;
            if (line.twoColumns) {
                ASSERT_LT(i, got.size());
                EXPECT_EQ(got[i].text, line.second);
                EXPECT_EQ(got[i].x1, 4400);
                EXPECT_EQ(got[i].y1, lastY);
                ++i;
            }
        }
        EXPECT_EQ(i, got.size());
    }
    EXPECT_EQ(grounds.size(), 2u) << "each clef has its own ground";
}

TEST_F(KeySignatureHelp, OtherLanguagesSpellTheSentencesWithTheirWords) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    const Shown shown = runHelp(false, true);
    EXPECT_FALSE(shown.faceVisible);
    EXPECT_EQ(shown.labelText[2],
              displayName(QStringLiteral("E")) + QStringLiteral("  ") + displayName(QStringLiteral("G")) +
                  QStringLiteral("  ") + displayName(QStringLiteral("B")) + QStringLiteral("  ") +
                  displayName(QStringLiteral("D")) + QStringLiteral("  ") + displayName(QStringLiteral("F")));
    // Back to letters, the designed sentence returns.
    appState().note_name_language = 0;
    applyNoteLanguage();
    EXPECT_EQ(runHelp(false, true).labelText[3], QStringLiteral(" SPACES: F A C E"));
}

} // namespace
} // namespace tonmarra
