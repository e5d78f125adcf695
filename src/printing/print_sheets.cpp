#include "printing/print_sheets.h"

#include "notation/info_windows.h"
#include "notation/stems.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "printing/print_glyphs.h"
#include "printing/print_set.h"
#include "printing/printer.h"
#include "settings/app_state.h"
#include "theory/scale_display.h"
#include "theory/scale_menu.h"
#include "theory/scales.h"

#include <algorithm>
#include <array>

namespace tonmarra {

namespace {

const QString kPrintTitle = QStringLiteral("Print");

bool ask(const QString& question) {
    return dialogs().message(question, MsgButtons::YesNo, MsgIcon::Question, kPrintTitle) == MsgResult::Yes;
}

// "Printing, Please Wait..." with the printer picture, up while a page is drawn and sent.
void showPrintingPrompt() {
    prompt::instance()->load();
    prompt::instance()->Image1->show();
    showPrompt(QStringLiteral("Printing, Please Wait..."), 0, false, 0, 0);
}

void hidePrintingPrompt() {
    prompt::instance()->hideForm();
    prompt::instance()->Image1->hide();
}

void printClef(Canvas& p, bool bass, int& top) {
    if (bass)
        print_bass_clef(p, top, 575);
    else
        print_treble_clef(p, top, 530);
}

const std::array<QString, 4> kLevelNames{QStringLiteral("Novice"), QStringLiteral("Beginner"),
                                         QStringLiteral("Intermediate"), QStringLiteral("Advanced")};

QString markText(QChar mark) {
    return mark == QLatin1Char(' ') ? QString() : QString(mark);
}

// The scale's run on its two staves, with the fingering where the hand crosses.
void printScaleRuns(Canvas& p, bool bass, const QString& name) {
    const ScaleType type = scaleTypeOf(name);
    const int c0 = scaleStart(bass, name).row;
    const ScaleFingering fingering = scaleFingering(bass, name);
    const ScaleAccidentals accidentals = scaleAccidentals(name);
    const ScaleMarks* marks = type == ScaleType::MinorHarmonic  ? &accidentals.harmonic
                              : type == ScaleType::MinorMelodic ? &accidentals.melodic
                                                                : nullptr;
    for (int j = 0; j < 2; ++j) {
        const bool up = j == 0;
        const int base = 500 + 2400 * j;
        int top = base + 1125;
        print_staff(p, top, 500);
        printClef(p, bass, top);
        print_key_signature(p, name, bass, 530, top);

        const std::vector<int>& fingers = up ? fingering.ascending : fingering.descending;
        const int count = up ? kUpLength : kDownLength;
        for (int i = 1; i <= count; ++i) {
            const int code = up ? c0 - (i - 1) : c0 - 13 + (i - 1);
            const int x = up ? 1610 + 555 * i : 1610 + 585 * i;
            const int duration = !up && i == count ? 2 : 4;
            QString accidental;
            if (marks)
                accidental = markText(up ? marks->up[std::size_t(i - 1)] : marks->down[std::size_t(i - 1)]);
            const int y = print_note(p, base, x, duration, code, accidental, bass, 500);
            if (showsFinger(fingers, i - 1, up, bass)) {
                const int digitTop = y > top ? base + 960 : y - 230;
                print_finger_digit(p, x, digitTop, fingers[std::size_t(i - 1)]);
            }
        }
    }
}

// The eight chords of the tonic, broken on one staff and solid on the next.
void printChordSection(Canvas& p, bool bass, const QString& name, int c0) {
    const int c1 = c0 + 1;
    int upper = 6440, lower = 8870;
    print_staff(p, upper, 500);
    print_staff(p, lower, 500);
    printClef(p, bass, upper);
    printClef(p, bass, lower);
    print_key_signature(p, name, bass, 530, upper);
    print_key_signature(p, name, bass, 530, lower);

    const auto& chords = brokenChordDegrees();
    auto codesOf = [&](int k) {
        const auto& steps = chords[std::size_t(k - 1)];
        std::array<int, 3> codes{};
        for (int n = 0; n < 3; ++n)
            codes[std::size_t(n)] = c1 - steps[std::size_t(n)];
        return codes;
    };
    int u = 79;
    for (int k = 1; k <= 8; ++k) {
        const std::array<int, 3> codes = codesOf(k);
        // A beamed group shares one stem direction.
        const bool up = chordStemUp(codes);
        int firstX = 0, firstY = 0, lastX = 0, lastY = 0;
        for (int n = 0; n < 3; ++n) {
            u += 23;
            const int code = codes[std::size_t(n)];
            const int x = 500 + 15 * u;
            const int y = print_note(p, 5315, x, 8, code, QString(), bass, 500, up);
            print_finger_digit(p, x + 75, std::min(90 * code + 5120, 6290), chordFinger(bass, k, n));
            if (n == 0) firstX = x, firstY = y;
            lastX = x, lastY = y;
        }
        p.drawWidth = 3;
        const int stemX = up ? 90 : -90;
        const int reach = up ? 10 - kPrintStemLength : kPrintStemLength - 10;
        for (int d : {-15, 0, 15})
            p.line(firstX + stemX, firstY + reach + d, lastX + stemX, lastY + reach + d);
        p.drawWidth = 2;
    }

    // The top note's finger stands highest, the bottom note's lowest.
    const int topFinger = bass ? 1 : 5;
    for (int k = 1; k <= 8; ++k) {
        const int x = 500 + 15 * (120 + 70 * (k - 1));
        const std::array<int, 3> codes = codesOf(k);
        const bool up = chordStemUp(codes);
        for (int n = 0; n < 3; ++n) {
            const int code = codes[std::size_t(n)];
            print_note(p, 7745, x, 8, code, QString(), bass, 500, up);
            const int finger = chordFinger(bass, k, n);
            const int digitTop = finger == topFinger ? 8450 : (finger == 2 || finger == 3) ? 8585 : 8720;
            print_finger_digit(p, x, digitTop, finger);
        }
    }
}

} // namespace

void drawEmptyStaffPage(Canvas& p) {
    for (int i = 0; i < 5; ++i) {
        const int T = 500 + 2800 * i;
        int B = T + 1250;
        print_staff(p, T, 500);
        print_treble_clef(p, T, 530);
        p.line(500, T, 500, B);
        p.line(10100, T, 10100, B);
        print_staff(p, B, 500);
        print_bass_clef(p, B, 575);
    }
    p.currentY = 14000;
    print_footer(p, 500);
}

void drawFunPaperPage(Canvas& p, int userLevel, const QString& date) {
    set_up_printer_page(p);
    p.print(QStringLiteral("SIGHT READING FUN PAPER - ") + date + QString(20, QLatin1Char(' ')) +
            QStringLiteral("Name:"));
    for (int i = 0; i < 5; ++i) {
        const int base = 500 + 2400 * i;
        int top = base + 1130;
        const bool bass = i >= 2;
        for (int n = 1; n <= 15; ++n)
            print_note(p, base, 500 + 615 * n, 1, funPaperCode(userLevel, bass), QString(), bass, 500);
        print_staff(p, top, 500);
        printClef(p, bass, top);
    }
    p.currentY = 13000;
    print_footer(p, 500);
}

void drawScaleSheet(Canvas& p, bool bass, const QString& name, const QString& title) {
    const bool melodic = scaleTypeOf(name) == ScaleType::MinorMelodic;
    QString heading = title + QStringLiteral(" ") + QStringLiteral("Scale ");
    if (!melodic) heading += QStringLiteral("With Broken & Solid Chords");
    set_up_printer_page(p);
    p.print(heading);

    printScaleRuns(p, bass, name);
    if (!melodic) printChordSection(p, bass, name, scaleStart(bass, name).row);

    p.currentY = melodic ? 8000 : 11500;
    print_footer(p, 500);
}

void print_empty_staff_command() {
    if (!ask(QStringLiteral("Print An Empty Staff?"))) return;
    show_busy_pointer();
    showPrintingPrompt();
    Canvas page = newPrinterPage();
    drawEmptyStaffPage(page);
    printer().endDoc(page);
    hidePrintingPrompt();
    show_normal_pointer();
}

void print_fun_paper_command() {
    const int level = std::clamp(int(appState().user_level), 0, 3);
    if (!ask(QStringLiteral("Print a Sight Reading Fun Paper?") + QStringLiteral("\r\n\r\n") +
             QStringLiteral("Setup / User Level: ") + kLevelNames[std::size_t(level)]))
        return;
    show_busy_pointer();
    showPrintingPrompt();
    Canvas page = newPrinterPage();
    drawFunPaperPage(page, level, clock().dateText());
    printer().endDoc(page);
    hidePrintingPrompt();
    show_normal_pointer();
}

void print_scales_command() {
    show_busy_pointer();
    scale_menu::instance()->printerSetup = [] { printer().setup(); };
    // The menu's loop shows the prompt around each sheet and comes back until it is cancelled.
    openScaleMenu(ScaleMenuMode::Print, Clef::Treble, [] {
        prompt::instance()->Image1->show();
        try {
            const AppState& s = appState();
            Canvas page = newPrinterPage();
            drawScaleSheet(page, s.scale_bass, s.scale_name, s.scale_title);
            printer().endDoc(page);
        } catch (...) {
            // A failed sheet is skipped; the menu comes back for the next one.
        }
        prompt::instance()->Image1->hide();
    });
}

void print_active_window_command() {
    if (!ask(QStringLiteral("Print Active Menu Option?") + QStringLiteral("\r\n\r\n") +
             QStringLiteral("You may wish to set the background color of the option being printed to white, "
                            "if the option has environmental controls. This will conserve printer toner / "
                            "ink / ribbon.") +
             QStringLiteral("\r\n\r\n") +
             QStringLiteral("Printer setup may need to be changed to landscape to print entire screen.")))
        return;
    Form* active = shell() ? shell()->activeChild() : nullptr;
    if (!active) {
        dialogs().message(QStringLiteral("Cannot Print: No menu option active."));
        return;
    }
    printer().printWindow(*active);
}

void printer_setup_command() {
    printer().setup();
}

void print_string_command() {
    print_set::instance()->showModal();
}

} // namespace tonmarra
