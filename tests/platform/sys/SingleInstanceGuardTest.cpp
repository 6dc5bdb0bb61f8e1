/*
 * Checks that one key admits one guard at a time, within a process and across processes. Holder
 * starts a helper program that tries to take the key and reports the outcome as one line of
 * output. The tests take the key on one side, try it on the other, then release or kill the first
 * owner and try again.
 */
#include "platform/sys/SingleInstanceGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

namespace singleinstanceguardtests {

using platform::sys::SingleInstanceGuard;

namespace {

// A key no other test run uses.
QString FreshKey() {
    return QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::Id128);
}

// The helper program in a second process, holding (or failing to hold) a key.
class Holder {
public:
    explicit Holder(const QString& key) {
        // The helper must lie in the same folder as the test binary.
        mProcess.start(QCoreApplication::applicationDirPath() + QStringLiteral("/single_instance_holder"), {key});
        // Waiting for the line makes sure the helper has already tried the key when the
        // constructor returns. If either wait fails, mAnswer stays empty and matches neither
        // expected word.
        if (mProcess.waitForStarted(10000) && mProcess.waitForReadyRead(10000))
            mAnswer = QString::fromLatin1(mProcess.readLine()).trimmed();
    }
    ~Holder() {
        Crash();
    }
    // "held" or "running".
    const QString& Answer() const { return mAnswer; }
    // Ends the process as a crash would: no destructors, no unlocking.
    void Crash() {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            // Waits for the process to be gone, so that a guard created next does not meet a
            // holder still dying.
            mProcess.waitForFinished(10000);
        }
    }

private:
    QProcess mProcess;
    QString mAnswer;
};

} // namespace

TEST(SingleInstanceGuard, FirstGuardWinsUntilItIsGone) {
    const QString key = FreshKey();
    auto first = std::make_unique<SingleInstanceGuard>(key);
    EXPECT_FALSE(first->AlreadyRunning());
    EXPECT_TRUE(SingleInstanceGuard(key).AlreadyRunning());
    EXPECT_FALSE(SingleInstanceGuard(FreshKey()).AlreadyRunning()) << "another program is not this one";

    // Copied before the reset, since the guard that supplies the path is destroyed on the next
    // line.
    const QString lockFile = first->LockFilePath();
    first.reset();
    EXPECT_FALSE(QFile::exists(lockFile));
    EXPECT_FALSE(SingleInstanceGuard(key).AlreadyRunning());
}

TEST(SingleInstanceGuard, SecondProcessSeesTheProgramRunning) {
    const QString key = FreshKey();
    SingleInstanceGuard mine(key);
    ASSERT_FALSE(mine.AlreadyRunning());
    Holder other(key);
    EXPECT_EQ(other.Answer(), QStringLiteral("running"));
}

TEST(SingleInstanceGuard, RunningOtherProcessBlocksAndItsCrashLeavesNoStaleLock) {
    const QString key = FreshKey();
    Holder other(key);
    ASSERT_EQ(other.Answer(), QStringLiteral("held"));
    // This guard is a temporary that ends with the statement, so it cannot disturb the check after
    // the crash.
    EXPECT_TRUE(SingleInstanceGuard(key).AlreadyRunning());

    other.Crash();
    SingleInstanceGuard after(key);
    EXPECT_FALSE(after.AlreadyRunning()) << "the crashed holder's lock must be taken over";
}

} // namespace singleinstanceguardtests
