#include "platform/form.h"

#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

// Records the order in which the lifecycle hooks run.
class Probe : public Form {
public:
    explicit Probe(FormKind kind = FormKind::TopLevel) : Form(kind) { destroyOnUnload = false; }
    QStringList events;
    bool refuseClose = false;

protected:
    void onLoad() override { events << QStringLiteral("load"); }
    void onFirstActivate() override { events << QStringLiteral("first"); }
    void onActivate() override { events << QStringLiteral("activate"); }
    void onDeactivate() override { events << QStringLiteral("deactivate"); }
    void onQueryUnload(bool& cancel) override {
        events << QStringLiteral("query");
        cancel = refuseClose;
    }
    void onUnload() override { events << QStringLiteral("unload"); }
};

} // namespace

TEST(Form, LifecycleRunsInOrderAndFirstActivationOnlyOnce) {
    Probe f;
    f.load();
    f.load(); // loading twice runs the load event once
    f.activated();
    f.deactivated();
    f.activated();
    EXPECT_EQ(f.events, (QStringList{"load", "first", "activate", "deactivate", "activate"}));
}

TEST(Form, QueryUnloadCanRefuseAndTheWindowStaysAsItWas) {
    Probe f;
    f.load();
    f.activated();
    f.refuseClose = true;
    EXPECT_FALSE(f.unloadForm());
    EXPECT_TRUE(f.isLoaded());
    EXPECT_TRUE(f.isActiveForm());
    f.refuseClose = false;
    EXPECT_TRUE(f.unloadForm());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.events, (QStringList{"load", "first", "activate", "query", "query", "deactivate", "unload"}));
    // Loaded again later, it sets itself up again on its next first activation.
    f.events.clear();
    f.load();
    f.activated();
    EXPECT_EQ(f.events, (QStringList{"load", "first", "activate"}));
}

TEST(Form, ClosingTheWindowAsksQueryUnload) {
    Probe f;
    f.showForm();
    f.refuseClose = true;
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    f.refuseClose = false;
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isLoaded());
}

TEST(Form, ControlsKeepTheirLogicalPlaceWhenResized) {
    Probe f;
    f.setDesignSizeTwips(9600, 7200); // 640 x 480 pixels
    auto* b = new QPushButton(&f);
    f.place(b, 4800, 3600, 1500, 750);
    EXPECT_EQ(b->geometry(), QRect(320, 240, 100, 50));
    f.show();
    f.resize(1280, 960);
    EXPECT_EQ(b->geometry(), QRect(640, 480, 200, 100));
    // Another logical scale: the drill scale.
    f.setLayoutScale(0, 0, 9600, 6690);
    f.place(b, 0, 6690 / 2.0, 960, 669);
    EXPECT_EQ(b->geometry(), QRect(0, 480, 128, 96));
}

// An item drawn on a window repaints only its own area, not the whole window: an endless
// animation (the end-of-session fireworks) would otherwise redraw a full screen for every item.
TEST(Form, AnItemDrawnRepaintsOnlyItsArea) {
    struct PaintWatch : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    };
    Probe f;
    f.setDesignSizeTwips(9600, 7200);
    f.show();
    f.resize(1280, 960);
    QCoreApplication::processEvents();
    PaintWatch watch;
    f.installEventFilter(&watch);
    f.canvas().fillSolid = true;
    f.canvas().circle(4800, 3600, 390, Qt::red, 0.5);
    QCoreApplication::processEvents();
    const QRect area = watch.painted.boundingRect();
    EXPECT_FALSE(area.isEmpty());
    EXPECT_TRUE(area.contains(QRect(640 - 52, 480 - 26, 104, 52))) << "the circle is not all repainted";
    EXPECT_LT(area.width() * area.height(), 1280 * 960 / 20);
}

TEST(PictureBox, ReportsMouseInItsLogicalUnits) {
    PictureBox box;
    box.resize(640, 480);
    box.canvas().setScale(-1, 0, 641, 479);
    double gotX = -100, gotY = -100;
    QObject::connect(&box, &PictureBox::mousePressed, [&](Qt::MouseButton, double x, double y) {
        gotX = x;
        gotY = y;
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(320, 240), QPointF(320, 240), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &press);
    EXPECT_NEAR(gotX, 320, 0.01);
    EXPECT_NEAR(gotY, 239.5, 0.01);
}

// A child window set up after it was placed in the main window still shows its icon on the
// frame that holds it; a top-level window has no such frame to change.
TEST(Form, AnIconSetLaterReachesTheChildWindowsFrame) {
    QMdiArea area;
    auto* child = new Probe(FormKind::MdiChild);
    QMdiSubWindow* frame = area.addSubWindow(child);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    child->setFormIcon(picture);
    EXPECT_FALSE(child->windowIcon().isNull());
    EXPECT_FALSE(frame->windowIcon().isNull());
    EXPECT_EQ(frame->windowIcon().cacheKey(), child->windowIcon().cacheKey());

    QWidget holder;
    auto* topLevel = new Probe(FormKind::TopLevel);
    topLevel->setParent(&holder);
    topLevel->setFormIcon(picture);
    EXPECT_FALSE(topLevel->windowIcon().isNull());
    EXPECT_TRUE(holder.windowIcon().cacheKey() != topLevel->windowIcon().cacheKey());
}

// Without a caption of its own a window would show the bare lowercase program name.
TEST(Form, TopLevelWindowsWithoutACaptionShowTheProgramTitle) {
    for (FormKind kind : {FormKind::TopLevel, FormKind::Modal}) {
        Probe f(kind);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("A Tonmarra"));
        f.setCaption(QStringLiteral("User Log"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("User Log"));
    }
}
