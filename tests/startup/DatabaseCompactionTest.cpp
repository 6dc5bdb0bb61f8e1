/*
 * Checks mdlSystem::DBCompactDatabase, which takes the owning pointer of an account set by
 * reference and tells the outcome in one message. For a file database the pointer is null
 * afterwards, whether compaction worked or not, so a caller must open the file again to go on. A
 * server database is refused and its pointer is left as it was.
 */
#include "startup/DatabaseCompaction.h"

#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::db::DbGate11;
using platform::ui::ScriptedUi;

// A new file database at `path`, open; null when it could not be made or opened.
std::unique_ptr<DbGate11> NewFileDb(const QString& path) {
    if (!DbGate11::CreateFileDB(path))
        return nullptr;
    auto db = std::make_unique<DbGate11>();
    db->DataSource = path;
    return db->OpenDB() ? std::move(db) : nullptr;
}

TEST(DBCompactDatabase, CompactsAFileAccountSetAndLeavesItDisconnected) {
    QTemporaryDir dir;
    const QString path = dir.filePath("set.sys");
    auto db = NewFileDb(path);
    ASSERT_TRUE(db) << "the file could not be made or opened";
    ASSERT_TRUE(db->ExecSql("CREATE TABLE T (A int)"));
    ScriptedUi ui;
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_TRUE(mdlSystem::DBCompactDatabase(db));
    EXPECT_EQ(db, nullptr);
    EXPECT_EQ(ui.Messages(), QStringList{QStringLiteral("已经成功压缩数据库了！")});
    // A second connection shows that the file can be opened again and still holds its table.
    DbGate11 again;
    again.DataSource = path;
    ASSERT_TRUE(again.OpenDB());
    EXPECT_TRUE(again.IsTableExist("T"));
}

TEST(DBCompactDatabase, AFailedCompactionIsReportedAsAFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath("set.sys");
    auto db = NewFileDb(path);
    ASSERT_TRUE(db) << "the file could not be made or opened";
    // Only the recorded path changes; nothing lies at the new one, so compaction has no file to
    // work on.
    db->DataSource = dir.filePath("gone.sys"); // the file went away under the connection
    ScriptedUi ui;
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_FALSE(mdlSystem::DBCompactDatabase(db));
    EXPECT_EQ(db, nullptr);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().first().startsWith(QStringLiteral("压缩数据库失败！")));
}

TEST(DBCompactDatabase, DoesNotApplyToAServerAccountSet) {
    auto db = std::make_unique<DbGate11>();
    // The type alone decides the refusal, so the connection is never opened and no server is
    // needed.
    db->DBType = 1;
    db->DataSource = "127.0.0.1,5432";
    // Remembered to show that the same object is still held, not a replacement for it.
    DbGate11* const before = db.get();
    ScriptedUi ui;
    ui.AnswerMsgBox(platform::ui::vbOK);
    EXPECT_FALSE(mdlSystem::DBCompactDatabase(db));
    EXPECT_EQ(db.get(), before);
    ASSERT_EQ(ui.Messages().size(), 1);
    EXPECT_TRUE(ui.Messages().first().contains(QStringLiteral("不需要压缩")));
}

} // namespace
