#include "platform/text_colours.h"

#include <array>
#include <cmath>

namespace tonmarra {

namespace {

using U = TextOnColour;

// The classic palette's colours, by the names they have there.
constexpr QRgb kBlack = 0xFF000000, kNavy = 0xFF000080, kGreen = 0xFF008000, kTeal = 0xFF008080,
               kMaroon = 0xFF800000, kPurple = 0xFF800080, kBlue = 0xFF0000FF, kLime = 0xFF00FF00,
               kCyan = 0xFF00FFFF, kRed = 0xFFFF0000, kMagenta = 0xFFFF00FF, kYellow = 0xFFFFFF00,
               kWhite = 0xFFFFFFFF, kLightGrey = 0xFFC0C0C0;
// Colours of our own where the palette has none dark or light enough.
constexpr QRgb kDarkGrey = 0xFF505050, kPink = 0xFFFFB4FF, kSky = 0xFF80C8FF, kDeepRed = 0xFFC00000;

constexpr std::array kTable{
    // A dark colour and a bright one; the labels blink by swapping them, so both ways read.
    TextColours{U::SymbolLabel, kBlack, kLime},     TextColours{U::SymbolLabel, kBlack, kCyan},
    TextColours{U::SymbolLabel, kBlack, kRed},      TextColours{U::SymbolLabel, kBlack, kMagenta},
    TextColours{U::SymbolLabel, kBlack, kYellow},   TextColours{U::SymbolLabel, kBlack, kWhite},
    TextColours{U::SymbolLabel, kNavy, kLime},      TextColours{U::SymbolLabel, kNavy, kCyan},
    TextColours{U::SymbolLabel, kNavy, kMagenta},   TextColours{U::SymbolLabel, kNavy, kYellow},
    TextColours{U::SymbolLabel, kNavy, kWhite},     TextColours{U::SymbolLabel, kGreen, kYellow},
    TextColours{U::SymbolLabel, kGreen, kWhite},    TextColours{U::SymbolLabel, kTeal, kWhite},
    TextColours{U::SymbolLabel, kMaroon, kLime},    TextColours{U::SymbolLabel, kMaroon, kCyan},
    TextColours{U::SymbolLabel, kMaroon, kYellow},  TextColours{U::SymbolLabel, kMaroon, kWhite},
    TextColours{U::SymbolLabel, kPurple, kLime},    TextColours{U::SymbolLabel, kPurple, kCyan},
    TextColours{U::SymbolLabel, kPurple, kYellow},  TextColours{U::SymbolLabel, kPurple, kWhite},

    TextColours{U::Banner, kNavy, kYellow},
    TextColours{U::NamePrompt, kLightGrey, kMaroon},
    TextColours{U::InstructionHeading, kDarkGrey, kYellow},
    TextColours{U::InstructionText, kDarkGrey, kWhite},
    TextColours{U::NotesHelpTrebleStaff, kBlue, kYellow},
    TextColours{U::NotesHelpTrebleLedger, kBlue, kLime},
    TextColours{U::NotesHelpBassStaff, kPurple, kYellow},
    TextColours{U::NotesHelpBassLedger, kPurple, kLime},
    TextColours{U::KeyHelpTreble, kBlue, kPink},
    TextColours{U::KeyHelpBass, kPurple, kSky},
    TextColours{U::UserLogHeading, kMaroon, kYellow},
    TextColours{U::UserLogCurrent, kMaroon, kWhite},
    TextColours{U::UserLogEarlier, kMaroon, kLightGrey},
    TextColours{U::DriveLetter, kWhite, kDeepRed},
    TextColours{U::DriveLetterNamed, kDeepRed, kWhite},
};

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextOn(const QColor& ground, const QColor& preferred) {
    if (contrastRatio(preferred, ground) >= kMinTextContrast) return preferred;
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
}

std::span<const TextColours> textColourTable() {
    return kTable;
}

TextColours textColours(TextOnColour use) {
    for (const TextColours& t : kTable)
        if (t.use == use) return t;
    return {use, kWhite, kBlack};
}

std::vector<TextColours> allTextColours(TextOnColour use) {
    std::vector<TextColours> found;
    for (const TextColours& t : kTable)
        if (t.use == use) found.push_back(t);
    return found;
}

} // namespace tonmarra
