#include "platform/single_instance.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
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

namespace {
// Sets an environment variable for the scope, putting back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};
} // namespace

// The socket's name lies in a folder no other user can write to, so nobody can take it first.
TEST(SingleInstance, TheSocketLivesInTheUsersPrivateRuntimeFolder) {
    QTemporaryDir runtime;
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                          QFileDevice::ExeOwner));
    {
        ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        EXPECT_TRUE(SingleInstance::defaultKey().startsWith(runtime.path() + u'/'));
        SingleInstance first;
        ASSERT_TRUE(first.listen());
        EXPECT_TRUE(SingleInstance().anotherIsRunning());
    }
    // Unset, or a runtime folder others may write to: a private folder of the user's own.
    QTemporaryDir shared;
    QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::WriteOther | QFileDevice::ReadOther | QFileDevice::ExeOther);
    for (const QByteArray& value : {QByteArray(), QFile::encodeName(shared.path())}) {
        ScopedEnv env("XDG_RUNTIME_DIR", value);
        const QString key = SingleInstance::defaultKey();
        EXPECT_FALSE(key.startsWith(shared.path())) << key.toStdString();
        struct stat st{};
        ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(key).absolutePath()).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, ::getuid());
        EXPECT_EQ(st.st_mode & 077, 0u) << key.toStdString();
    }
}
