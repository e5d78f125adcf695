#include "platform/text_colours.h"

#include <gtest/gtest.h>

namespace tonmarra {
namespace {

TEST(TextColours, ContrastRatioMatchesKnownValues) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), 1.0},
        {QColor(0xFF, 0xFF, 0x00), QColor(0x80, 0x80, 0x80), 3.68}, // yellow on grey: too faint
        {QColor(0x00, 0x80, 0x00), QColor(0xFF, 0x00, 0x00), 1.28}, // dark green on red
        {QColor(0x00, 0x00, 0xFF), Qt::white, 8.59},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString() << " "
                                                            << c.b.name().toStdString();
}

TEST(TextColours, EveryPairInTheTableIsReadable) {
    for (const TextColours& t : textColourTable())
        EXPECT_GE(contrastRatio(t.groundColour(), t.textColour()), kMinTextContrast)
            << int(t.use) << " " << t.textColour().name().toStdString() << " on "
            << t.groundColour().name().toStdString();
}

TEST(TextColours, EveryUseHasAPairAndTheLabelsHaveMany) {
    for (int use = int(TextOnColour::SymbolLabel); use <= int(TextOnColour::DriveLetterNamed); ++use)
        EXPECT_FALSE(allTextColours(TextOnColour(use)).empty()) << use;
    EXPECT_GE(allTextColours(TextOnColour::SymbolLabel).size(), 8u);
}

} // namespace
} // namespace tonmarra
