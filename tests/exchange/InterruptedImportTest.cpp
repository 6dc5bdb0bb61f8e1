// The program ended in the middle of an import: this test binary is run
// again as a child that imports a few thousand clients the way the import
// window does, and is killed while the import's transaction is open.
// Afterwards the import is stored whole or not at all, the SQLite file
// passes its own integrity check, and importing the same rows again stores
// each of them once.
#include "AccountSetFixture.h"

#include "exchange/import/RecordImport.h"
#include "support/ChildCutOff.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

namespace interruptedimporttests {

namespace {

constexpr int kImportedRows = 3000;
const char* const kImportDb = "QV_INTERRUPTED_IMPORT_DB";
const char* const kImportBatch = "QV_INTERRUPTED_IMPORT_BATCH";

QString ImportedCode(const QString& batch, int row) {
    return QStringLiteral("%1-%2").arg(batch).arg(row, 5, 10, QLatin1Char('0'));
}

} // namespace

// The child's part: run only when the parent names the account set.
TEST(InterruptedImportChild, ImportsManyClients) {
    const QString target = qEnvironmentVariable(kImportDb);
    if (target.isEmpty())
        GTEST_SKIP() << "run by InterruptedImport as a child";
    platform::db::DbGate11 db;
    if (QFileInfo(target).isFile()) {
        db.DBType = 0;
        db.DataSource = target;
    } else {
        db.DBType = 1;
        db.DataSource = qEnvironmentVariable("QV_PG_HOST") + QLatin1Char(',') + qEnvironmentVariable("QV_PG_PORT");
        db.UserID = qEnvironmentVariable("QV_PG_USER");
        db.DBName = target;
    }
    ASSERT_TRUE(db.OpenDB()) << db.ErrorText().toStdString();
    const QString batch = qEnvironmentVariable(kImportBatch);
    std::vector<mdlIO::ImportRow> rows;
    for (int n = 1; n <= kImportedRows; ++n)
        rows.push_back({n, {ImportedCode(batch, n), QStringLiteral("导入客户%1").arg(n), QString::number(n)}});
    mdlIO::RecordImportOptions options;
    options.table = QStringLiteral("Pub_Customer");
    options.groupID = 1;
    const auto result = mdlIO::ImportRecords(db, options, {{0, "Code"}, {1, "Name"}, {2, "TotalJE"}}, rows,
                                             [](const QString&) { return true; });
    std::printf("imported=%ld %s\n", result.imported, result.message.toUtf8().constData());
    std::fflush(stdout);
}

namespace {

class InterruptedImport : public exchangetest::AccountSetTest {
protected:
    QString Target() const { return pg ? pg->Name() : file->DataSource; }

    void StartImporting(QProcess& child, const QString& batch) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kImportDb), Target());
        env.insert(QString::fromLatin1(kImportBatch), batch);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InterruptedImportChild.*")});
        ASSERT_TRUE(child.waitForStarted());
    }

    // Whether another connection holds a write transaction open on the
    // account set: SQLite keeps its rollback journal beside the file while
    // one is; the server lists the session.
    bool ImportUnderWay() {
        if (!pg)
            return QFileInfo::exists(file->DataSource + QStringLiteral("-journal"));
        return Scalar(QStringLiteral("Select Count(*) From pg_stat_activity Where datname = current_database() "
                                     "And pid <> pg_backend_pid() And backend_xid Is Not Null"))
                   .toLongLong() > 0;
    }

    // Waits until the child's import has its transaction open; false when
    // the child ended first.

    long RowsOf(const QString& batch) {
        return long(Scalar(QStringLiteral("Select Count(*) From Pub_Customer Where Code Like ?"), {batch + QStringLiteral("-%")})
                        .toLongLong());
    }

    void ExpectTheFileIsSound() {
        if (pg)
            return;
        // Opened anew, as the next start does: the file engine rolls the
        // cut-off transaction back from its journal.
        file->CloseDB();
        ASSERT_TRUE(file->OpenDB()) << file->ErrorText().toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // Runs the child to its end; what it printed.
    QString ImportToTheEnd(const QString& batch) {
        QProcess child;
        StartImporting(child, batch);
        EXPECT_TRUE(child.waitForFinished(120000));
        return QString::fromUtf8(child.readAll());
    }
};
QV_EXCHANGE_ON_BOTH_ENGINES(InterruptedImport);

// Killed at moments of the import's transaction (as soon as it is seen open,
// and some way into it): the rows are all there or none is, and the same
// import run again afterwards stores each row once.
TEST_P(InterruptedImport, AKilledImportIsWholeOrAbsentAndCanBeRunAgain) {
    const long clientsBefore = Scalar(QStringLiteral("Select Count(*) From Pub_Customer")).toLongLong();
    int cutOff = 0;
    for (const int delayMs : {0, 5, 40}) {
        SCOPED_TRACE(delayMs);
        const QString batch = QStringLiteral("CUT%1").arg(delayMs);
        QProcess child;
        StartImporting(child, batch);
        const bool killed = testsupport::CutOffWhenUnderWay(child, [this] { return ImportUnderWay(); }, delayMs);
        ASSERT_TRUE(testsupport::HasEnded(child, 60000));
        const QString output = QString::fromUtf8(child.readAll());
        cutOff += killed ? 1 : 0;
        ExpectTheFileIsSound();
        const long stored = RowsOf(batch);
        EXPECT_TRUE(stored == 0 || stored == kImportedRows) << stored << " rows after " << output.toStdString();
        if (!killed) {
            EXPECT_EQ(stored, kImportedRows) << "an import left to finish is stored: " << output.toStdString();
        }
        if (stored == 0) {
            const QString again = ImportToTheEnd(batch);
            EXPECT_EQ(RowsOf(batch), kImportedRows) << again.toStdString();
        }
        EXPECT_FALSE(Scalar(QStringLiteral("Select Code From Pub_Customer Where Code Like ? Group By Code "
                                           "Having Count(*) > 1"),
                            {batch + QStringLiteral("-%")})
                         .isValid())
            << "no row stored twice";
    }
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_Customer")).toLongLong(), clientsBefore + 3 * kImportedRows);
    EXPECT_GT(cutOff, 0) << "no import was cut off: the test did not test";
}

} // namespace

} // namespace interruptedimporttests
