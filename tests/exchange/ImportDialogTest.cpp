#include "exchange/import/dlgImpData.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace importdialogtests {

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(ImportDialogTest, AFileThatCannotBeReadIsNamedAndImportStaysDisabled) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    QTemporaryDir dir;
    dlgImpData dialog;
    struct Bad {
        const char* name;
        QByteArray bytes;
    } const cases[] = {
        {"notes.mdb", "只是文本"},
        {"photo.xlsx", QByteArray("\x89PNG\r\n\x1a\n0000", 12)},
        {"open.csv", "a,\"b\r\n"},
        {"bytes.csv", "a,\xff\xfe\xff\r\n"},
    };
    // A good file first, so each bad one also has to take the preview away.
    ASSERT_TRUE(WriteFile(dir.filePath("good.csv"), "编码,名称\r\nC1,甲\r\n"));
    ASSERT_TRUE(dialog.OpenImportSource(dir.filePath("good.csv")));
    EXPECT_TRUE(dialog.ImportEnabled());
    EXPECT_EQ(dialog.grdTbl->TextMatrix(2, 2), "甲");
    for (const Bad& bad : cases) {
        const QString path = dir.filePath(QString::fromUtf8(bad.name));
        ASSERT_TRUE(WriteFile(path, bad.bytes));
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        const qsizetype shown = ui.Messages().size();
        ASSERT_TRUE(dialog.OpenImportSource(dir.filePath("good.csv")));
        EXPECT_FALSE(dialog.OpenImportSource(path)) << bad.name;
        EXPECT_FALSE(dialog.ImportEnabled()) << bad.name;
        EXPECT_EQ(dialog.grdTbl->Rows(), 0) << bad.name;
        ASSERT_EQ(ui.Messages().size(), shown + 1) << bad.name;
        EXPECT_TRUE(ui.Messages().last().contains(QString::fromUtf8(bad.name))) << ui.Messages().last().toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << bad.name;
        dialog.tbrTop_ButtonClick("Import"); // nothing to import: nothing happens
        EXPECT_EQ(ui.Messages().size(), shown + 1);
    }
}

} // namespace

} // namespace importdialogtests
