#include "app/progress_window.h"

#include "settings/app_state.h"
#include "settings/progress_query.h"
#include "support/temp_current_dir.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QDateTime>
#include <QFile>
#include <QPrinter>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState(); // Novice, naturals: the treble range is C4 D4 E4 F4 G4
        path = dir.filePath(progress_schema::kFileName);
        ProgressStore store;
        ASSERT_EQ(store.open(path).status, ProgressOpenResult::Opened);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const struct {
            const char* player;
            int key;
            bool right;
            int ms;
        } rows[] = {{"Ann", 43, false, 1500}, {"Ann", 43, false, 1500}, {"Ann", 43, false, 1400},
                    {"Ann", 41, true, 900},   {"Ann", 41, true, 800},   {"Ann", 46, true, 6000},
                    {"Ann", 46, true, 7000},  {"Ben", 39, false, 500}};
        int n = 0;
        for (const auto& r : rows) {
            AnswerRecord a;
            a.timeMs = now - 60'000 + n++;
            a.player = QString::fromLatin1(r.player);
            a.window = QStringLiteral("Sight Reading");
            a.clef = 0;
            a.askedKey = r.key;
            a.right = r.right;
            a.responseMs = r.ms;
            store.record(a);
        }
    }
    void TearDown() override { resetAppState(); }

    test::TempCurrentDir dir;
    QString path;
};

TEST_F(ProgressWindowTest, TheStaffColoursEachNoteByItsAccuracyAndMarksTheSlowest) {
    ProgressWindow window(path);
    window.player->setCurrentText(QStringLiteral("Ann"));
    window.period->setCurrentIndex(3);

    // The heads are the filled ellipses drawn last at each note; a ring is an open ellipse around one.
    std::vector<QColor> heads;
    std::vector<double> headX;
    std::vector<const Primitive*> open;
    for (const Primitive& p : window.trebleStaff->canvas().primitives()) {
        if (p.kind != Primitive::Kind::Ellipse || p.arc) continue;
        if (!p.filled) {
            open.push_back(&p);
        } else if (!headX.empty() && headX.back() == p.x1) {
            heads.back() = p.fill;
        } else if (p.radius > 300) {
            heads.push_back(p.fill);
            headX.push_back(p.x1);
        }
    }
    std::vector<double> ringX;
    for (const Primitive* p : open)
        if (std::find(headX.begin(), headX.end(), p->x1) != headX.end() && p->radius > 400) ringX.push_back(p->x1);
    // C4 and F4 were never asked (Ben's C4 is his), D4 always right, E4 always missed, G4 right.
    ASSERT_EQ(heads.size(), 5u);
    EXPECT_EQ(heads[0], accuracyColour(nullptr));
    EXPECT_EQ(heads[3], accuracyColour(nullptr));
    EXPECT_EQ(heads[1], heads[4]);
    EXPECT_NE(heads[2], heads[1]);
    EXPECT_NE(heads[2], heads[0]);
    NoteFigure missed{0, 43, 3, 0, 1500};
    EXPECT_EQ(heads[2], accuracyColour(&missed));
    // The slowest are G4, then E4, then D4: all three are ringed, G4 among them.
    ASSERT_EQ(ringX.size(), 3u);
    EXPECT_NE(std::find(ringX.begin(), ringX.end(), headX[4]), ringX.end());
    EXPECT_EQ(std::find(ringX.begin(), ringX.end(), headX[0]), ringX.end());

    ASSERT_EQ(window.perWindow->rowCount(), 1);
    EXPECT_EQ(window.perWindow->item(0, 0)->text(), QStringLiteral("Sight Reading"));
    EXPECT_EQ(window.perWindow->item(0, 1)->text(), QStringLiteral("7"));
    EXPECT_EQ(window.perWindow->item(0, 2)->text(), QStringLiteral("57%"));

    window.player->setCurrentText(QStringLiteral("Ben"));
    EXPECT_EQ(window.perWindow->item(0, 1)->text(), QStringLiteral("1"));
}

TEST_F(ProgressWindowTest, PrintsToAPdfPage) {
    ProgressWindow window(path);
    window.player->setCurrentText(QStringLiteral("Ann"));
    window.resize(900, 700);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("progress.pdf")));
    window.printTo(printer);
    QFile pdf(dir.filePath(QStringLiteral("progress.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 5000);
}

// The missed E4's head, measured in the staff's pixels, has the same shape in a wide and a narrow
// window (it used to be stretched to the box: five times as wide as high in a wide window).
TEST_F(ProgressWindowTest, NoteHeadsKeepTheirShapeInAWideOrANarrowWindow) {
    NoteFigure missed{0, 43, 3, 0, 1500};
    for (const QSize size : {QSize(1800, 900), QSize(900, 900), QSize(520, 900)}) {
        SCOPED_TRACE(size.width());
        ProgressWindow window(path);
        window.player->setCurrentText(QStringLiteral("Ann"));
        window.period->setCurrentIndex(3);
        window.resize(size);
        window.show();
        QCoreApplication::processEvents();
        const QImage staff = window.trebleStaff->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb red = accuracyColour(&missed).rgb();
        int left = staff.width(), right = -1, top = staff.height(), bottom = -1;
        for (int y = 0; y < staff.height(); ++y)
            for (int x = 0; x < staff.width(); ++x)
                if (staff.pixel(x, y) == red) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, left);
        const double aspect = double(right - left + 1) / (bottom - top + 1);
        EXPECT_GT(aspect, 1.5);
        EXPECT_LT(aspect, 2.6);
    }
}

TEST(SpentText, MinutesThenHours) {
    EXPECT_EQ(spentText(0), QStringLiteral("0 min"));
    EXPECT_EQ(spentText(95'000), QStringLiteral("2 min"));
    EXPECT_EQ(spentText(59 * 60'000), QStringLiteral("59 min"));
    EXPECT_EQ(spentText(65 * 60'000), QStringLiteral("1 h 05 min"));
}

} // namespace
} // namespace tonmarra
