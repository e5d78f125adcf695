#include "platform/termination_signals.h"

#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

using namespace tonmarra;

// The signal reaches the event loop as an ordinary Qt signal, whichever of the two it is, and
// the process goes on running.
TEST(TerminationSignals, TermAndHupArriveThroughTheEventLoop) {
    TerminationSignals termination;
    ASSERT_TRUE(termination.isActive());
    QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
    for (const int number : {SIGTERM, SIGHUP}) {
        spy.clear();
        ASSERT_EQ(std::raise(number), 0);
        ASSERT_TRUE(spy.wait(5000)) << number;
        EXPECT_EQ(spy.takeFirst().at(0).toInt(), number);
    }
}
