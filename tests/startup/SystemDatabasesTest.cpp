#include "StartSequenceFixture.h"

#include "core/StructureVersions.h"
#include "platform/db/DbGate11.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The local databases as start-up opens them, over several starts of the
// program on one program folder.
class SystemDatabases : public testsupport::StartSequenceFixture {
protected:
    void Start() {
        StartSequence();
        ASSERT_TRUE(core::gDbSys && core::gDbSys->IsOpen());
    }

    // Changes the configuration file while the program is not running.
    void Prepare(std::initializer_list<const char*> statements) {
        const auto db = OpenFile(folder.DataFile("qvcfg.sys"));
        ASSERT_TRUE(db->IsOpen()) << db->ErrorText().toStdString();
        for (const char* sql : statements)
            ASSERT_TRUE(db->ExecSql(QString::fromUtf8(sql))) << sql << ": " << db->ErrorText().toStdString();
    }

    QVariant Scalar(const QString& sql) {
        const auto rs = core::gDbSys->OpenRs(sql);
        EXPECT_TRUE(rs) << sql.toStdString() << ": " << core::gDbSys->ErrorText().toStdString();
        return rs && !rs->Eof() ? rs->Value(0) : QVariant();
    }
    bool HasColumn(const QString& table, const QString& column) {
        return bool(core::gDbSys->OpenRs(QStringLiteral("Select %1 From %2").arg(column, table)));
    }
};

// A file without a version row counts as version 0: it gets the hide flag of
// the analyses, and every empty flag becomes 0; at the next start adding the
// column fails quietly.
TEST_F(SystemDatabases, VersionZeroGetsTheHideFlagOfTheAnalyses) {
    Prepare({"Delete From DBInfo", "Delete From AnlyList", "Alter Table AnlyList Drop Column IsHide",
             "Insert Into AnlyList (ID,ParentID,Name) Values (1,0,'销售分析')",
             "Insert Into AnlyList (ID,ParentID,Name) Values (2,1,'月报')"});
    for (int start = 1; start <= 2; ++start) {
        Start();
        EXPECT_EQ(core::gDBSysVer, 0) << "start " << start;
        ASSERT_TRUE(HasColumn("AnlyList", "IsHide")) << "start " << start;
        EXPECT_EQ(Scalar("Select Count(*) From AnlyList Where IsHide Is Null").toInt(), 0);
        EXPECT_EQ(Scalar("Select Count(*) From AnlyList Where IsHide=0").toInt(), 2);
    }
    EXPECT_EQ(ui.ScriptProblems(), "");
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(LogLines(), QStringList());
}

// Version 1: the first start adds the column of the grid-column names and
// stays at version 1; the next start finds the column, fills it from the
// captions and records version 2; from then on nothing is patched.
TEST_F(SystemDatabases, VersionOneGetsTheColumnNamesOverTwoStarts) {
    Prepare({"Update DBInfo Set DBSysVer=1", "Alter Table GridDisp Drop Column Name"});
    Start();
    EXPECT_EQ(core::gDBSysVer, 1);
    ASSERT_TRUE(HasColumn("GridDisp", "Name"));
    EXPECT_EQ(Scalar("Select Count(*) From GridDisp Where Name Is Not Null").toInt(), 0);
    EXPECT_EQ(Scalar("Select Max(DBSysVer) From DBInfo").toInt(), 1);

    Start();
    EXPECT_EQ(core::gDBSysVer, 2);
    const int rows = Scalar("Select Count(*) From GridDisp").toInt();
    ASSERT_GT(rows, 0);
    EXPECT_EQ(Scalar("Select Count(*) From GridDisp Where Name=Caption").toInt(), rows);
    EXPECT_EQ(Scalar("Select Max(DBSysVer) From DBInfo").toInt(), 2);

    // A name of its own is kept once the file is at version 2.
    ASSERT_TRUE(core::gDbSys->ExecSql("Update GridDisp Set Name='自定' Where ID=(Select Min(ID) From GridDisp)"));
    Start();
    EXPECT_EQ(core::gDBSysVer, 2);
    EXPECT_EQ(Scalar("Select Count(*) From GridDisp Where Name='自定'").toInt(), 1);
    EXPECT_TRUE(ui.Shown().empty());
    EXPECT_EQ(LogLines(), QStringList());
}

// The language file opens only when the system INI asks for it and the file
// is there; neither a missing file nor the switch being off is reported.
TEST_F(SystemDatabases, TheLanguageFileOpensOnlyWhenSwitchedOnAndPresent) {
    struct Case {
        const char* lanMul;
        bool filePresent;
        bool opened;
    };
    const Case cases[] = {{"1", true, true}, {"1", false, false}, {"0", true, false}, {"2", true, false}};
    const QString file = folder.DataFile("qmLan.sys");
    const QString away = folder.DataFile("qmLan.away");
    ASSERT_TRUE(QFile::exists(file));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LanMul=") + c.lanMul + (c.filePresent ? " with the file" : " without the file"));
        folder.SetSysIniValue("SysInfo", "LanMul", QString::fromLatin1(c.lanMul));
        if (c.filePresent != QFile::exists(file)) {
            ASSERT_TRUE(c.filePresent ? QFile::rename(away, file) : QFile::rename(file, away));
        }
        Start();
        ASSERT_TRUE(core::gDbLan) << "the language connection exists, open or not";
        EXPECT_EQ(core::gDbLan->IsOpen(), c.opened);
        EXPECT_EQ(core::gDbLan->DataSource, c.opened ? file : QString());
    }
    EXPECT_TRUE(ui.Shown().empty());
}

// A configuration file copied read-only (from a disc or a share) is made
// writable and opens; the start writes to it as usual.
TEST_F(SystemDatabases, AReadOnlyConfigurationFileIsMadeWritable) {
    const QString path = folder.DataFile("qvcfg.sys");
    Prepare({"Delete From AnlyList", "Insert Into AnlyList (ID,ParentID,Name,IsHide) Values (1,0,'销售分析',Null)"});
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Start();
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
    EXPECT_EQ(Scalar("Select Count(*) From AnlyList Where IsHide Is Null").toInt(), 0);
    EXPECT_TRUE(ui.Shown().empty());
}

} // namespace
