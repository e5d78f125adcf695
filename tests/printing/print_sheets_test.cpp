#include "notation/info_windows.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "printing/print_set.h"
#include "printing/print_sheets.h"
#include "printing/printer.h"
#include "settings/app_state.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"
#include "theory/scale_menu.h"
#include "theory/scales.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;
using Prims = std::vector<Primitive>;

Prims ofKind(const Prims& all, Kind kind) {
    Prims out;
    for (const Primitive& p : all)
        if (p.kind == kind) out.push_back(p);
    return out;
}

bool hasLine(const Prims& all, double x1, double y1, double x2, double y2, int width = 0) {
    return std::ranges::any_of(all, [&](const Primitive& p) {
        return p.kind == Kind::Line && p.x1 == x1 && p.y1 == y1 && p.x2 == x2 && p.y2 == y2 &&
               (width == 0 || p.penWidth == width);
    });
}

// Staff lines: the horizontal lines 9600 long from x 500.
std::vector<double> staffLines(const Prims& all) {
    std::vector<double> ys;
    for (const Primitive& p : all)
        if (p.kind == Kind::Line && p.y1 == p.y2 && p.x1 == 500 && p.x2 == 10100) ys.push_back(p.y1);
    return ys;
}

// Vertical lines of a length: 360 for each bar of a sharp (two to a sharp), 390 for a flat's stem.
std::ptrdiff_t verticalsOfLength(const Prims& all, double length) {
    return std::ranges::count_if(all, [&](const Primitive& p) {
        return p.kind == Kind::Line && p.x1 == p.x2 && p.y2 - p.y1 == length;
    });
}

// A printed finger whose 90-twip box has its centre at x and its top at y.
bool hasFinger(const Prims& all, double x, double y, const char* digit) {
    return std::ranges::any_of(all, [&](const Primitive& p) {
        return p.kind == Kind::Text && p.text == QLatin1String(digit) && std::abs(p.x1 - x) < 60 && p.y1 < y &&
               p.y1 > y - 120;
    });
}

const Primitive* textAt(const Prims& all, double y) {
    for (const Primitive& p : all)
        if (p.kind == Kind::Text && p.y1 == y) return &p;
    return nullptr;
}

bool hasEllipse(const Prims& all, double x, double y, bool filled) {
    return std::ranges::any_of(all, [&](const Primitive& p) {
        return p.kind == Kind::Ellipse && p.x1 == x && p.y1 == y && p.filled == filled;
    });
}

Prims scaleSheet(bool bass, const QString& name, const QString& title) {
    Canvas page = newPrinterPage();
    drawScaleSheet(page, bass, name, title);
    return page.primitives();
}

class PrintSheets : public testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        appState().print_string = QStringLiteral("Studio 4");
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    }
    void TearDown() override { show_normal_pointer(); }
};

TEST_F(PrintSheets, EmptyStaffPageHasFiveJoinedGrandStaves) {
    Canvas page = newPrinterPage();
    drawEmptyStaffPage(page);
    const Prims& all = page.primitives();
    EXPECT_EQ(staffLines(all).size(), 50u);
    // Every staff is drawn with the same line width, the first one too.
    std::set<int> widths;
    for (const Primitive& p : all)
        if (p.kind == Kind::Line && p.y1 == p.y2 && p.x1 == 500 && p.x2 == 10100) widths.insert(p.penWidth);
    EXPECT_EQ(widths.size(), 1u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const double T = 500 + 2800 * i, B = T + 1250;
        EXPECT_TRUE(hasLine(all, 500, T, 10100, T));
        EXPECT_TRUE(hasLine(all, 500, B + 720, 10100, B + 720));
        EXPECT_TRUE(hasLine(all, 500, T, 500, B));
        EXPECT_TRUE(hasLine(all, 10100, T, 10100, B));
        EXPECT_TRUE(hasLine(all, 680, T + 825, 680, T - 225)); // treble clef's spine
        EXPECT_TRUE(hasEllipse(all, 875, B + 15 + 75, true));  // bass clef's dot, 15 lower
    }
    const Primitive* footer = textAt(all, 14000);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->text, QStringLiteral("Studio 4"));
    EXPECT_EQ(footer->x1, 500);
    EXPECT_EQ(ofKind(all, Kind::Text).back().text, QStringLiteral("Printed using \"A Tonmarra\""));
}

// Every whole note of the fun paper lies on its staff's code range for the level.
TEST_F(PrintSheets, FunPaperNotesKeepToTheLevelsRange) {
    struct Case {
        int level;
        int trebleLow, trebleHigh, bassLow, bassHigh;
    };
    for (const Case& c : {Case{0, 12, 16, 7, 11}, Case{1, 9, 16, 4, 11}, Case{3, 0, 20, 0, 20}}) {
        SCOPED_TRACE(c.level);
        random().seed(42);
        Canvas page = newPrinterPage();
        drawFunPaperPage(page, c.level, QStringLiteral("12-11-2026"));
        const Prims& all = page.primitives();
        std::array<std::set<int>, 5> codes;
        std::array<int, 5> count{};
        for (const Primitive& p : ofKind(all, Kind::Ellipse)) {
            if (p.radius != 150) continue;
            const int staff = int(p.y1 - 590) / 2400; // code rows of neighbouring staves do not meet
            const double rel = p.y1 - (500 + 2400 * staff) - 590;
            ASSERT_EQ(std::fmod(rel, 90), 0);
            codes[staff].insert(int(rel / 90));
            ++count[staff];
            EXPECT_EQ(std::fmod(p.x1 - 500, 615), 0);
        }
        for (int s = 0; s < 5; ++s) {
            SCOPED_TRACE(s);
            EXPECT_EQ(count[s], 15);
            const bool bass = s >= 2;
            EXPECT_GE(*codes[s].begin(), bass ? c.bassLow : c.trebleLow);
            EXPECT_LE(*codes[s].rbegin(), bass ? c.bassHigh : c.trebleHigh);
        }
        if (c.level == 3) {
            // Notes with three ledger lines above or below do come up.
            std::set<int> all3;
            for (const auto& s : codes)
                all3.insert(s.begin(), s.end());
            EXPECT_TRUE(all3.contains(0) || all3.contains(20));
        }
        // Staff top line lands on code 6: staff tops at base + 1130; clefs treble, treble, then bass.
        const auto lines = staffLines(all);
        for (int s = 0; s < 5; ++s)
            EXPECT_TRUE(std::ranges::count(lines, 500 + 2400 * s + 1130) == 1);
        EXPECT_EQ(std::ranges::count_if(ofKind(all, Kind::Ellipse),
                                        [](const Primitive& p) { return p.radius == 15; }),
                  6);
        EXPECT_TRUE(hasLine(all, 680, 500 + 1130 + 825, 680, 500 + 1130 - 225));
        const Primitive* heading = textAt(all, 200);
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->text, QStringLiteral("SIGHT READING FUN PAPER - 12-11-2026") + QString(20, u' ') +
                                     QStringLiteral("Name:"));
        EXPECT_EQ(heading->x1, 500);
        ASSERT_TRUE(textAt(all, 13000));
        EXPECT_EQ(textAt(all, 13000)->text, QStringLiteral("Studio 4"));
    }
}

TEST_F(PrintSheets, ScaleSheetKeySignatures) {
    struct Case {
        const char* name;
        std::ptrdiff_t sharps, flats; // per staff
    };
    for (const Case& c : {Case{"C", 0, 0}, Case{"A m", 0, 0}, Case{"C#", 7, 0}, Case{"Db", 0, 5},
                          Case{"G", 1, 0}, Case{"F", 0, 1}}) {
        for (bool bass : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (bass ? " bass" : " treble"));
            const Prims all = scaleSheet(bass, QString::fromLatin1(c.name), QStringLiteral("X"));
            // Majors and "A m" carry no accidentals of their own except the harmonic's raised seventh.
            const ScaleAccidentals acc = scaleAccidentals(QString::fromLatin1(c.name));
            std::ptrdiff_t ownSharps = 0;
            if (scaleTypeOf(QString::fromLatin1(c.name)) == ScaleType::MinorHarmonic) {
                ownSharps = std::ranges::count(acc.harmonic.up, QChar(u'#')) +
                            std::ranges::count(acc.harmonic.down, QChar(u'#'));
                EXPECT_GT(ownSharps, 0);
            }
            EXPECT_EQ(verticalsOfLength(all, 360), 2 * (4 * c.sharps + ownSharps));
            EXPECT_EQ(verticalsOfLength(all, 390), 4 * c.flats);
        }
    }
}

TEST_F(PrintSheets, ScaleSheetRunsAndFingering) {
    const Prims all = scaleSheet(false, QStringLiteral("C"), QStringLiteral("C Major"));
    const Primitive* heading = textAt(all, 200);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text, QStringLiteral("C Major Scale With Broken & Solid Chords"));
    EXPECT_EQ(staffLines(all).size(), 20u);

    // Up: middle C (code 16) at x 2165 to C6 (code 2) at x 9935, quarter notes stems up or down.
    EXPECT_TRUE(hasEllipse(all, 2165, 16 * 90 + 1090, true));
    EXPECT_TRUE(hasEllipse(all, 9935, 2 * 90 + 1090, true));
    EXPECT_TRUE(hasLine(all, 9845, 1270, 9845, 1870)); // above the middle line: stem down on the left
    EXPECT_TRUE(hasLine(all, 5405, 1990, 5405, 2590)); // B4 on the middle line: down too
    EXPECT_TRUE(hasLine(all, 5030, 2080, 5030, 1480)); // A4 just below it: up on the right
    // Down: the last note, middle C again, is a hollow half note with its stem.
    EXPECT_TRUE(hasEllipse(all, 9800, 16 * 90 + 3490, false));
    EXPECT_TRUE(hasLine(all, 9890, 4930, 9890, 4330));

    // Fingers 1 2 3 1 2 3 4 1 2 3 1 2 3 4 5: shown at the ends and where the thumb crosses.
    // Notes inside or below the staff have their digit above the staff (base + 960).
    EXPECT_TRUE(hasFinger(all, 2165, 1460, "1"));  // under the first note
    EXPECT_FALSE(hasFinger(all, 2720, 1460, "2")); // none on the second
    EXPECT_TRUE(hasFinger(all, 3275, 1460, "3"));  // on the third
    EXPECT_TRUE(hasFinger(all, 9935, 1040, "5"));  // 230 above C6
}

TEST_F(PrintSheets, ScaleSheetChordSection) {
    const Prims all = scaleSheet(false, QStringLiteral("C"), QStringLiteral("C Major"));
    // Broken chord 1: C, E, G (codes 16, 14, 12) at x 2030, 2375, 2720, beamed at the stem tops.
    EXPECT_TRUE(hasEllipse(all, 2030, 90 * 16 + 5905, true));
    EXPECT_TRUE(hasEllipse(all, 2720, 90 * 12 + 5905, true));
    for (int d : {-15, 0, 15})
        EXPECT_TRUE(hasLine(all, 2120, 7345 - 590 + d, 2810, 6985 - 590 + d, 3));
    EXPECT_TRUE(hasFinger(all, 2105, 6290, "1")); // held down to 6290
    // The last broken note is the 24th, at column 79 + 23 * 24.
    EXPECT_TRUE(hasEllipse(all, 500 + 15 * 631, 90 * 16 + 5905, true));

    // Solid chord 1 at x 2300: fingers 5 at 8450, 3 at 8585, 1 at 8720.
    EXPECT_TRUE(hasEllipse(all, 2300, 90 * 16 + 8335, true));
    EXPECT_TRUE(hasEllipse(all, 2300, 90 * 12 + 8335, true));
    EXPECT_TRUE(hasFinger(all, 2300, 8720, "1"));
    EXPECT_TRUE(hasFinger(all, 2300, 8585, "3"));
    EXPECT_TRUE(hasFinger(all, 2300, 8450, "5"));
    // Solid chord 8 at column 120 + 70 * 7.
    EXPECT_TRUE(hasEllipse(all, 500 + 15 * 610, 90 * 12 + 8335, true));

    const Primitive* footer = textAt(all, 11500);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->text, QStringLiteral("Studio 4"));
}

TEST_F(PrintSheets, BassSheetSwapsThumbAndLittleFingerAndShiftsTheStaffTop) {
    const Prims all = scaleSheet(true, QStringLiteral("C"), QStringLiteral("C Major"));
    const int c0 = scaleStart(true, QStringLiteral("C")).row;
    // Solid chord 1: the lowest note takes finger 5 (at 8720), the highest finger 1 (at 8450).
    EXPECT_TRUE(hasFinger(all, 2300, 8450, "1"));
    EXPECT_TRUE(hasFinger(all, 2300, 8720, "5"));
    EXPECT_TRUE(hasEllipse(all, 2300, 90 * (c0 + 1 - 1) + 8335, true));
    // Bass clef dots on each of the four staves, 15 below the staff top.
    for (int top : {1625, 4025, 6440, 8870})
        EXPECT_TRUE(hasEllipse(all, 875, top + 15 + 75, true)) << top;
}

TEST_F(PrintSheets, MelodicMinorSheetHasNoChordSection) {
    const Prims all = scaleSheet(false, QStringLiteral("A mM"), QStringLiteral("A Minor Melodic"));
    EXPECT_EQ(staffLines(all).size(), 10u);
    EXPECT_EQ(textAt(all, 200)->text, QStringLiteral("A Minor Melodic Scale "));
    EXPECT_TRUE(
        std::ranges::none_of(all, [](const Primitive& p) { return p.kind == Kind::Ellipse && p.y1 > 6000; }));
    ASSERT_TRUE(textAt(all, 8000));
    EXPECT_EQ(textAt(all, 8000)->text, QStringLiteral("Studio 4"));
    EXPECT_FALSE(textAt(all, 11500));
}

TEST_F(PrintSheets, EmptyPrintStringGivesAnEmptyFirstFooterLine) {
    appState().print_string.clear();
    Canvas page = newPrinterPage();
    drawEmptyStaffPage(page);
    ASSERT_TRUE(textAt(page.primitives(), 14000));
    EXPECT_TRUE(textAt(page.primitives(), 14000)->text.isEmpty());
}

// ---- the commands ----

TEST_F(PrintSheets, AnsweringNoPrintsNothing) {
    for (auto command : {print_empty_staff_command, print_fun_paper_command, print_active_window_command}) {
        test::ScriptedDialogs dialogs;
        test::RecordingPrinter printer;
        dialogs.answer(MsgResult::No);
        show_normal_pointer();
        command();
        EXPECT_TRUE(printer.pages.empty());
        EXPECT_TRUE(printer.windows.empty());
        EXPECT_FALSE(pointerIsBusy());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(dialogs.messages()[0].icon, MsgIcon::Question);
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Print"));
    }
}

TEST_F(PrintSheets, EmptyStaffCommandPrintsOnePage) {
    test::ScriptedDialogs dialogs;
    test::RecordingPrinter printer;
    print_empty_staff_command();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Print An Empty Staff?"));
    ASSERT_EQ(printer.pages.size(), 1u);
    EXPECT_EQ(staffLines(printer.pages[0]).size(), 50u);
    EXPECT_FALSE(prompt::instance()->isVisible());
    EXPECT_FALSE(pointerIsBusy());
}

TEST_F(PrintSheets, FunPaperCommandNamesTheLevelAndDatesTheHeading) {
    test::ScriptedDialogs dialogs;
    test::RecordingPrinter printer;
    test::VirtualClock clock(3600, QDate(2026, 3, 7));
    appState().user_level = 2;
    print_fun_paper_command();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("Print a Sight Reading Fun Paper?\r\n\r\nSetup / User Level: Intermediate"));
    ASSERT_EQ(printer.pages.size(), 1u);
    ASSERT_TRUE(textAt(printer.pages[0], 200));
    EXPECT_TRUE(textAt(printer.pages[0], 200)
                    ->text.startsWith(QStringLiteral("SIGHT READING FUN PAPER - 03-07-2026 ")));
}

TEST_F(PrintSheets, ActiveWindowCommandWithoutAWindowSaysSo) {
    test::ScriptedDialogs dialogs;
    test::RecordingPrinter printer;
    print_active_window_command();
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_TRUE(
        dialogs.messages()[0].text.startsWith(QStringLiteral("Print Active Menu Option?\r\n\r\nYou may")));
    EXPECT_TRUE(dialogs.messages()[0].text.endsWith(QStringLiteral(
        "ribbon.\r\n\r\nPrinter setup may need to be changed to landscape to print entire screen.")));
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("Cannot Print: No menu option active."));
    EXPECT_EQ(dialogs.messages()[1].buttons, MsgButtons::Ok);
    EXPECT_EQ(dialogs.messages()[1].title, kAppTitle);
    EXPECT_TRUE(printer.windows.empty());
}

TEST_F(PrintSheets, ScalesCommandPrintsEachChosenSheetUntilCancelled) {
    test::RecordingPrinter printer;
    bool sawMenu = false;
    QString caption;
    // First showing: choose the bass staff and print; second showing: cancel.
    int showings = 0;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        scale_menu* menu = scale_menu::instance();
        if (!menu->isVisible()) return;
        if (++showings == 1) {
            sawMenu = true;
            caption = menu->caption();
            menu->Command3->click();
            menu->bttype[1]->click();
            menu->Command1->click();
        } else {
            menu->Command2->click();
            driver.stop();
        }
    });
    driver.start();
    print_scales_command();
    EXPECT_TRUE(sawMenu);
    EXPECT_EQ(caption, QStringLiteral("Print Scale / Chords"));
    EXPECT_EQ(showings, 2);
    EXPECT_EQ(printer.setups, 1);
    ASSERT_EQ(printer.pages.size(), 1u);
    const Primitive* heading = textAt(printer.pages[0], 200);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text, appState().scale_title + QStringLiteral(" Scale With Broken & Solid Chords"));
    // Bass staff: the clef's dots stand 15 below the first staff's top.
    EXPECT_TRUE(hasEllipse(printer.pages[0], 875, 1625 + 15 + 75, true));
    EXPECT_FALSE(prompt::instance()->isVisible());
    EXPECT_FALSE(appState().scale_menu_cancelled);
}

TEST_F(PrintSheets, PrintStringWindowKeepsWhatWasTyped) {
    appState().print_string = QStringLiteral("old");
    print_set* w = print_set::instance();
    QTimer::singleShot(0, [&] {
        w->activated();
        EXPECT_EQ(w->Text1->text(), QStringLiteral("old"));
        EXPECT_EQ(w->Text1->cursorPosition(), 0);
        w->Text1->setText(QStringLiteral("Piano class of 2026"));
        w->Command2->click();
    });
    print_string_command();
    EXPECT_EQ(w->caption(), QStringLiteral("Print String"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Print String:"));
    EXPECT_EQ(w->Text1->maxLength(), 40);
    EXPECT_EQ(appState().print_string, QStringLiteral("Piano class of 2026"));
    EXPECT_FALSE(w->isVisible());

    // Closed with the close box, it keeps the text too, and can be shown again.
    QTimer::singleShot(0, [&] {
        w->Text1->setText(QStringLiteral("closed"));
        w->close();
    });
    print_string_command();
    EXPECT_EQ(appState().print_string, QStringLiteral("closed"));
    EXPECT_FALSE(w->isVisible());
}

// The settings file keeps the text in double quotes; one typed here would be lost at the next save.
TEST_F(PrintSheets, PrintStringWindowRefusesADoubleQuote) {
    print_set* w = print_set::instance();
    w->load();
    w->Text1->clear();
    QTest::keyClicks(w->Text1, QStringLiteral("Say \"hi\", Anna"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Say hi, Anna"));
    w->command2Click();
    EXPECT_EQ(appState().print_string, QStringLiteral("Say hi, Anna"));
}

// The real printer path, into a PDF file instead of a printer.
TEST_F(PrintSheets, PageRendersIntoAOnePagePdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtPrinter pdf;
    pdf.device().setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
    pdf.device().setOutputFileName(file);
    Canvas page = newPrinterPage();
    drawScaleSheet(page, false, QStringLiteral("C#"), QStringLiteral("C# Major"));
    pdf.endDoc(page);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Count 1"));
    EXPECT_GT(bytes.size(), 2000);
}

// A print with no printer there fails without a word; the printer set-up can still change the
// printer afterwards (here: to a PDF file), and the next print comes out.
TEST_F(PrintSheets, APrintThatFoundNoPrinterLeavesThePrinterChangeable) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a real printer is installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtPrinter system;
    Canvas page = newPrinterPage();
    drawScaleSheet(page, false, QStringLiteral("C"), QStringLiteral("C Major"));
    system.endDoc(page);
    QLabel window(QStringLiteral("Treble Sight Reading"));
    window.resize(320, 240);
    system.printWindow(window);

    const QString file = dir.filePath(QStringLiteral("after.pdf"));
    system.device().setOutputFormat(QPrinter::PdfFormat);
    system.device().setOutputFileName(file);
    EXPECT_EQ(system.device().outputFileName(), file);
    system.endDoc(page);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readAll().startsWith("%PDF"));
}

// A window as shown on the screen, printed into a PDF file.
TEST_F(PrintSheets, WindowPrintsIntoAOnePagePdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtPrinter pdf;
    pdf.device().setOutputFormat(QPrinter::PdfFormat);
    const QString file = dir.filePath(QStringLiteral("window.pdf"));
    pdf.device().setOutputFileName(file);
    QLabel window(QStringLiteral("Treble Sight Reading"));
    window.resize(640, 480);
    pdf.printWindow(window);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray bytes = out.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Count 1"));
}

// A widget drawn onto a 1200-dpi page fills exactly the rectangle it is given, in its own colours.
TEST(DrawWidgetOnPage, FillsTheTargetOnAHighResolutionPage) {
    QImage page(2400, 1600, QImage::Format_RGB32);
    page.setDotsPerMeterX(47244); // 1200 dpi
    page.setDotsPerMeterY(47244);
    page.fill(Qt::white);
    QWidget widget;
    widget.resize(200, 100);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QColor(200, 0, 0));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    {
        QPainter painter(&page);
        drawWidgetOnPage(painter, widget, QRectF(400, 300, 1600, 800));
    }
    for (const QPoint inside : {QPoint(410, 310), QPoint(1200, 700), QPoint(1990, 1090)})
        EXPECT_EQ(QColor(page.pixel(inside)), QColor(200, 0, 0)) << inside.x() << "," << inside.y();
    for (const QPoint outside : {QPoint(390, 700), QPoint(1200, 290), QPoint(2010, 700), QPoint(1200, 1110)})
        EXPECT_EQ(QColor(page.pixel(outside)), QColor(Qt::white)) << outside.x() << "," << outside.y();
}

} // namespace
} // namespace tonmarra
