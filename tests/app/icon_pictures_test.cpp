#include "app/command_map.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

QString picturePath(int icon) {
    return QStringLiteral(TONMARRA_TEST_DATA_DIR "/icons/but2_%1.png").arg(iconPictureSource(icon));
}

// Every button that runs a command shows a picture of its own kind: 37 x 37, drawn on a
// transparent ground, with a real drawing in more than one colour on it.
TEST(IconPictures, EveryButtonWithACommandHasAClearPicture) {
    for (int i = 0; i < kIconCount; ++i) {
        if (QString::fromLatin1(iconTable()[i].command).isEmpty()) continue;
        SCOPED_TRACE(i);
        const QImage image(picturePath(i));
        ASSERT_FALSE(image.isNull()) << picturePath(i).toStdString();
        EXPECT_EQ(image.size(), QSize(37, 37));
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        int transparent = 0, visible = 0;
        QSet<QRgb> colours;
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb px = argb.pixel(x, y);
                if (qAlpha(px) == 0) ++transparent;
                if (qAlpha(px) == 255) colours.insert(px);
                if (qAlpha(px) >= 128) ++visible;
            }
        EXPECT_GT(transparent, 37 * 37 / 4);
        EXPECT_GT(visible, 37 * 37 / 20);
        EXPECT_GE(colours.size(), 2);
    }
}

// Buttons with different commands do not look alike, except where they share a picture.
TEST(IconPictures, DifferentCommandsShowDifferentPictures) {
    QHash<QByteArray, int> seen;
    for (int i = 0; i < kIconCount; ++i) {
        if (QString::fromLatin1(iconTable()[i].command).isEmpty() || iconPictureSource(i) != i) continue;
        const QImage image = QImage(picturePath(i)).convertToFormat(QImage::Format_ARGB32);
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << "button " << i << " looks like button " << seen.value(bytes);
        seen.insert(bytes, i);
    }
}

} // namespace
} // namespace tonmarra
