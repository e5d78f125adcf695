#include "notation/notes_help.h"

#include "notation/info_windows.h"
#include "notation/staff_painter.h"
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
#include <utility>
#include <vector>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

// What the help window showed while it was open, and what was left visible after it closed.
struct Shown {
    bool captured = false;
    std::vector<Primitive> primitives;
    ScaleRect scale;
    QString caption;
    QColor back;
    std::array<bool, 4> labelVisible{};
    std::array<QString, 4> labelText;
    bool faceVisible = false;
    bool anythingVisibleAfterClose = true;
};

// Runs the notes help; while its modal loop runs, records the window and presses "&OK".
Shown runHelp(Clef clef) {
    auto shown = std::make_shared<Shown>();
    QTimer::singleShot(0, [shown] {
        help_form* f = help_form::instance();
        shown->captured = true;
        shown->primitives = f->canvas().primitives();
        shown->scale = f->canvas().scale();
        shown->caption = f->caption();
        shown->back = f->backColour();
        for (int i = 0; i < 4; ++i) {
            shown->labelVisible[i] = f->Label1[i]->isVisible();
            shown->labelText[i] = f->Label1[i]->text();
        }
        shown->faceVisible = f->Image3->isVisible();
        f->Command1->click();
    });
    showNotesHelp(clef);
    help_form* f = help_form::instance();
    shown->anythingVisibleAfterClose = f->Image3->isVisibleTo(f);
    for (QLabel* l : f->Label1)
        shown->anythingVisibleAfterClose |= l->isVisibleTo(f);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return *shown;
}

// One printed row: the big letter and the small word ending printed after it.
struct Row {
    Primitive letter;
    Primitive ending;
};

std::vector<Row> rowsOf(const std::vector<Primitive>& prims) {
    std::vector<Row> rows;
    for (std::size_t i = 0; i + 1 < prims.size(); ++i) {
        if (prims[i].kind == Kind::Text && prims[i].font.pointSizeF() == 13.5) {
            EXPECT_EQ(prims[i + 1].kind, Kind::Text);
            rows.push_back({prims[i], prims[i + 1]});
        }
    }
    return rows;
}

int columnX(int row) {
    return row % 2 == 0 ? 8625 - 375 * (row / 2) : 4500 - 375 * (row / 2);
}

class NotesHelpTest : public testing::Test {
protected:
    void SetUp() override { setLanguage(0); }
    void TearDown() override { setLanguage(0); }
    static void setLanguage(int language) {
        appState().note_name_language = static_cast<std::int16_t>(language);
        applyNoteLanguage();
    }
};

TEST_F(NotesHelpTest, WindowCaptionColourAndScalePerClef) {
    const Shown bass = runHelp(Clef::Bass);
    ASSERT_TRUE(bass.captured);
    EXPECT_EQ(bass.caption, QStringLiteral("Bass Help - Notes"));
    EXPECT_EQ(bass.scale, (ScaleRect{15, -120, 9600, 7200}));

    const Shown treble = runHelp(Clef::Treble);
    ASSERT_TRUE(treble.captured);
    EXPECT_EQ(treble.caption, QStringLiteral("Treble Help - Notes"));
    EXPECT_EQ(treble.back, paletteColour(9));
    EXPECT_NE(bass.back, treble.back) << "each clef has its own ground";

    // Every name reads on its ground.
    for (const Shown* shown : {&bass, &treble})
        for (const Primitive& p : shown->primitives)
            if (p.kind == Kind::Text)
                EXPECT_GE(contrastRatio(p.pen, shown->back), kMinTextContrast)
                    << p.text.toStdString() << " " << p.pen.name().toStdString() << " on "
                    << shown->back.name().toStdString();
}

TEST_F(NotesHelpTest, RowsRunDownFromTheStartLetterInTwoStaircaseColumns) {
    const std::pair<Clef, const char*> cases[] = {
        {Clef::Bass, "GFEDCBAGFEDCBAGFEDCBAG"},
        {Clef::Treble, "EDCBAGFEDCBAGFEDCBAGFE"},
    };
    for (const auto& [clef, letters] : cases) {
        SCOPED_TRACE(letters);
        const std::vector<Row> rows = rowsOf(runHelp(clef).primitives);
        ASSERT_EQ(rows.size(), 22u);
        for (int i = 0; i < 22; ++i) {
            SCOPED_TRACE(i);
            const Primitive& l = rows[i].letter;
            EXPECT_EQ(l.text, QString(QLatin1Char(letters[i])));
            EXPECT_EQ(l.x1, columnX(i));
            EXPECT_EQ(l.y1, 210 * i - 85);
            EXPECT_TRUE(l.font.bold());
            // On the staff yellow, above and below it light green.
            EXPECT_EQ(l.pen, paletteColour(i >= 6 && i <= 14 ? 14 : 10));
            // The ending sits 225 lower, in the small font.
            EXPECT_EQ(rows[i].ending.y1, l.y1 + 225);
            EXPECT_GT(rows[i].ending.x1, l.x1);
            EXPECT_EQ(rows[i].ending.font.pointSizeF(), 8.25);
        }
    }
}

// The staff reads its memory sentences up the lines and up the spaces.
TEST_F(NotesHelpTest, WordEndingsSpellTheMemorySentences) {
    struct Case {
        Clef clef;
        QStringList lines, spaces;
    };
    const Case cases[] = {
        {Clef::Bass, {"Good", "Boys", "Do", "Fine", "Always"}, {"All", "Cows", "Eat", "Grass"}},
        {Clef::Treble, {"Every", "Good", "Boy", "Does", "Fine"}, {"F", "A", "C", "E"}},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = rowsOf(runHelp(c.clef).primitives);
        ASSERT_EQ(rows.size(), 22u);
        auto word = [&](int row) { return rows[row].letter.text + rows[row].ending.text; };
        QStringList lines, spaces;
        for (int row = 14; row >= 6; row -= 2)
            lines << word(row);
        for (int row = 13; row >= 7; row -= 2)
            spaces << word(row);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(spaces, c.spaces);
        for (int row : {0, 1, 5, 15, 21})
            EXPECT_TRUE(rows[row].ending.text.isEmpty()) << row;
    }
}

TEST_F(NotesHelpTest, LedgerLinesThroughAndBesideTheNotesOffTheStaff) {
    // (x1, y) of every white line 630 long.
    std::set<std::pair<double, double>> want;
    for (int i : {0, 2, 4, 16, 18, 20})
        want.insert({columnX(i) - 210, 210 * i + 210});
    for (int i : {1, 3})
        want.insert({columnX(i) - 210, 210 * i + 420});
    for (int i : {17, 19, 21})
        want.insert({columnX(i) - 210, 210 * i});

    for (Clef clef : {Clef::Bass, Clef::Treble}) {
        std::set<std::pair<double, double>> got;
        std::set<double> staffLines;
        for (const Primitive& p : runHelp(clef).primitives) {
            if (p.kind != Kind::Line || p.y1 != p.y2) continue;
            if (p.x2 - p.x1 == 630) {
                EXPECT_EQ(p.pen, paletteColour(15));
                got.insert({p.x1, p.y1});
            } else if (p.x1 == 15 && p.x2 == 9600) {
                staffLines.insert(p.y1);
            }
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(staffLines, (std::set<double>{1470, 1890, 2310, 2730, 3150}));
    }
}

TEST_F(NotesHelpTest, MemorySentenceLabelsPerClef) {
    const Shown bass = runHelp(Clef::Bass);
    EXPECT_EQ(bass.labelVisible, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(bass.labelText[0], QStringLiteral(" LINES: Good Boys Do Fine Always"));
    EXPECT_EQ(bass.labelText[1], QStringLiteral(" SPACES: All Cows Eat Grass"));
    EXPECT_FALSE(bass.faceVisible);
    EXPECT_FALSE(bass.anythingVisibleAfterClose);

    const Shown treble = runHelp(Clef::Treble);
    EXPECT_EQ(treble.labelVisible, (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(treble.labelText[2], QStringLiteral(" LINES: Every Good Boy Does Fine"));
    EXPECT_EQ(treble.labelText[3], QStringLiteral(" SPACES: F A C E"));
    EXPECT_TRUE(treble.faceVisible);
    EXPECT_FALSE(treble.anythingVisibleAfterClose);
}

TEST_F(NotesHelpTest, SolfegeNamesLettersAndLabelsWithoutEndings) {
    setLanguage(1);
    const Shown treble = runHelp(Clef::Treble);
    const std::vector<Row> rows = rowsOf(treble.primitives);
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows[0].letter.text, QStringLiteral("Mi"));
    EXPECT_EQ(rows[21].letter.text, QStringLiteral("Mi"));
    EXPECT_EQ(rows[8].letter.text, QString::fromUtf8("Ré"));
    for (const Row& r : rows)
        EXPECT_TRUE(r.ending.text.isEmpty());
    EXPECT_EQ(treble.labelText[2], QString::fromUtf8("Mi  Sol  Si  Ré  Fa"));
    EXPECT_EQ(treble.labelText[3], QStringLiteral("Fa  La  Do  Mi"));
    EXPECT_FALSE(treble.faceVisible);

    const Shown bass = runHelp(Clef::Bass);
    const std::vector<Row> bassRows = rowsOf(bass.primitives);
    ASSERT_EQ(bassRows.size(), 22u);
    EXPECT_EQ(bassRows[0].letter.text, QStringLiteral("Sol"));
    EXPECT_EQ(bassRows[21].letter.text, QStringLiteral("Sol"));
    EXPECT_EQ(bass.labelText[0], QString::fromUtf8("Sol  Si  Ré  Fa  La"));
    EXPECT_EQ(bass.labelText[1], QStringLiteral("La  Do  Mi  Sol"));

    // Back to letters: the designed sentences come back.
    setLanguage(0);
    const Shown again = runHelp(Clef::Bass);
    EXPECT_EQ(again.labelText[0], QStringLiteral(" LINES: Good Boys Do Fine Always"));
    EXPECT_EQ(rowsOf(again.primitives)[0].letter.text, QStringLiteral("G"));
}

// A window reused after another help drew on it shows only the notes help.
TEST_F(NotesHelpTest, StartsFromAClearWindow) {
    help_form* f = help_form::instance();
    f->canvas().line(0, 0, 100, 100);
    const Shown shown = runHelp(Clef::Bass);
    for (const Primitive& p : shown.primitives)
        EXPECT_FALSE(p.x1 == 0 && p.y1 == 0 && p.x2 == 100 && p.y2 == 100);
}

} // namespace
} // namespace tonmarra
