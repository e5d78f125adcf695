#include "platform/single_instance.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tonmarra;

TEST(SingleInstance, SecondCopyFindsTheFirstAndAsksItToComeForward) {
    const QString key = QStringLiteral("tonmarra-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(key);
    EXPECT_FALSE(first.anotherIsRunning());
    ASSERT_TRUE(first.listen());
    QSignalSpy activated(&first, &SingleInstance::activationRequested);
    SingleInstance second(key);
    EXPECT_TRUE(second.anotherIsRunning());
    EXPECT_TRUE(activated.wait(5000));
}

TEST(SingleInstance, ASocketLeftByACrashedCopyIsTakenOver) {
    const QString key = QStringLiteral("tonmarra-stale-%1").arg(QCoreApplication::applicationPid());
    {
        SingleInstance crashed(key);
        ASSERT_TRUE(crashed.listen());
    }
    SingleInstance next(key);
    EXPECT_FALSE(next.anotherIsRunning());
    EXPECT_TRUE(next.listen());
}
