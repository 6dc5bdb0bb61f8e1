#include "core/Connections.h"
#include "core/UserOptions.h"
#include "exchange/import/dlgImpData.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/grid/GridColor.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/ActiveUi.h"
#include "platform/ui/ScriptedUi.h"
#include "support/BuiltDataFolder.h"
#include "support/ScopedEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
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
    // A file that is not there: nothing said, the preview kept, but not
    // for importing (the box names another file).
    EXPECT_FALSE(dialog.OpenImportSource(dir.filePath("gone.xlsx")));
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(dialog.grdTbl->TextMatrix(2, 2), "甲");
    EXPECT_FALSE(dialog.ImportEnabled());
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
        // A database file that cannot be opened: the format to use, then why.
        if (QString::fromUtf8(bad.name).endsWith(".mdb")) {
            EXPECT_TRUE(ui.Messages().last().startsWith(QStringLiteral("请使用数据库文件格式无法打开文件")))
                << ui.Messages().last().toStdString();
            EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::MessageBox).back().style, 0) << "a plain box";
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << bad.name;
        dialog.tbrTop_ButtonClick("Import"); // nothing to import: nothing happens
        EXPECT_EQ(ui.Messages().size(), shown + 1);
    }
}

// The preview shows a sheet row for row under its field names: the name in
// the heading and in the mapping row while no field is matched, empty rows
// kept so the numbers are the file's, columns as wide as their texts. A
// workbook read again shows its first sheet and offers no list; a text file
// has none at all.
TEST(ImportDialogTest, TheSheetIsShownRowForRowUnderItsFieldNames) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    QTemporaryDir dir;
    platform::excel::Workbook book;
    platform::excel::Sheet& clients = book.AddSheet(QStringLiteral("客户"));
    const char* const cells[][2] = {{"编码", "备注"}, {"C1", "这是一段相当长的备注文字"}, {"", ""}, {"C3", "丙"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            if (*cells[r][c])
                clients.SetValue(r, c, QString::fromUtf8(cells[r][c]));
    book.AddSheet(QStringLiteral("其他")).SetValue(0, 0, QStringLiteral("X"));
    ASSERT_FALSE(platform::excel::WriteXlsx(book, dir.filePath("clients.xlsx")));
    ASSERT_TRUE(WriteFile(dir.filePath("clients.csv"), "编码,备注\r\nC1,这是一段相当长的备注文字\r\n,\r\nC3,丙\r\n"));

    for (const char* name : {"clients.xlsx", "clients.csv"}) {
        const QString file = dir.filePath(QString::fromUtf8(name));
        dlgImpData dialog;
        ASSERT_TRUE(dialog.OpenImportSource(file)) << name;
        const auto* grid = dialog.grdTbl;
        ASSERT_EQ(grid->Rows(), 5) << name;
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(grid->TextMatrix(0, c), QString::fromUtf8(cells[0][c - 1])) << name;
            EXPECT_EQ(grid->TextMatrix(1, c), QString::fromUtf8(cells[0][c - 1])) << name;
            EXPECT_TRUE(grid->ColKey(c).isEmpty()) << name;
        }
        for (int r = 2; r < 5; ++r) {
            EXPECT_EQ(grid->TextMatrix(r, 0), QString::number(r - 1)) << name;
            EXPECT_EQ(grid->TextMatrix(r, 1), QString::fromUtf8(cells[r - 1][0])) << name;
        }
        EXPECT_GT(grid->ColWidth(2), grid->ColWidth(1) * 2) << name;
        EXPECT_TRUE(dialog.ImportEnabled()) << name;
        if (QString::fromUtf8(name).endsWith(".csv")) {
            EXPECT_EQ(dialog.cmbSheet->count(), 0);
            continue;
        }
        ASSERT_EQ(dialog.cmbSheet->count(), 2);
        dialog.cmbSheet->setCurrentIndex(1);
        dialog.cmbSheet_Click();
        EXPECT_EQ(grid->TextMatrix(0, 1), "X");
        // Read again: the first sheet in the reader's layout, numbered from
        // the mapping row with the heading still counted, unmatched
        // headings without a name.
        dialog.cmdBrowEx_Click();
        EXPECT_EQ(grid->TextMatrix(4, 1), "C3");
        EXPECT_EQ(grid->TextMatrix(1, 0), "1");
        for (int r = 2; r < 5; ++r)
            EXPECT_EQ(grid->TextMatrix(r, 0), QString::number(r + 1));
        for (int c = 1; c <= 2; ++c) {
            EXPECT_TRUE(grid->TextMatrix(0, c).isEmpty()) << c;
            EXPECT_TRUE(grid->TextMatrix(1, c).isEmpty()) << c;
        }
        // The reader's colouring: data cells tinted, the mapping row plain.
        const QVariant infoBk = qlonglong(platform::grid::ColorInfoBackground);
        for (int c = 1; c <= 2; ++c) {
            EXPECT_NE(grid->Cell(platform::grid::CellBackColor, 1, c), infoBk) << c;
            for (int r = 2; r < 5; ++r) {
                EXPECT_EQ(grid->Cell(platform::grid::CellBackColor, r, c), infoBk) << r << ',' << c;
                EXPECT_EQ(grid->Cell(platform::grid::CellForeColor, r, c), QVariant(qlonglong(0)));
                EXPECT_FALSE(grid->Cell(platform::grid::CellFontBold, r, c).toBool());
            }
        }
        EXPECT_EQ(dialog.cmbSheet->count(), 0);
        EXPECT_TRUE(dialog.ImportEnabled());
    }
    EXPECT_TRUE(ui.Messages().isEmpty()) << ui.Messages().join('|').toStdString();
}

// Rows grouped by their group column take no group from the box: it is
// disabled while 自动匹配分组 is ticked, from the start when it was left so.
TEST(ImportDialogTest, AutomaticGroupingDisablesTheGroupBox) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    QTemporaryDir dir;
    const testsupport::ScopedEnv registry("QV_REGISTRY_DIR", dir.filePath(QStringLiteral("registry")));
    for (const int stored : {0, 1}) {
        mdlReg::SaveRegSetting(QStringLiteral("dlgImpDatachkAutoGroup"), stored);
        dlgImpData dialog;
        dialog.Init(0, nullptr, nullptr, 9101, QString(), QStringLiteral("Pub_Customer"), 0, QString());
        EXPECT_EQ(dialog.cmbGroup->isEnabled(), stored == 0) << stored;
        dialog.chkAutoGroup->click();
        EXPECT_EQ(dialog.cmbGroup->isEnabled(), stored == 1) << stored;
    }
}

// 浏览 asks through the system's Open dialog for the kind of the chosen
// source: its title and filter, starting in the export folder, then where
// the file in the box lies. A cancel leaves no source: the box empty and
// 导入 disabled.
TEST(ImportDialogTest, BrowseAsksForTheSourceKindWhereTheLastFileLay) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    QTemporaryDir dir;
    const testsupport::ScopedEnv registry("QV_REGISTRY_DIR", dir.filePath(QStringLiteral("registry")));
    const QString output = core::gDftPathOutput;
    core::gDftPathOutput = dir.filePath(QStringLiteral("导出"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("来源")));
    const QString source = dir.filePath(QStringLiteral("来源/rows.csv"));
    ASSERT_TRUE(WriteFile(source, "编码,名称\r\nC1,甲\r\n"));
    const struct {
        int type;
        const char* title;
        const char* filter;
        const char* extension;
    } cases[] = {
        {0, "电子表格文件", "电子表格文件(*.xls)|*.xls|所有文件(*.*)|*.*", "xls"},
        {1, "Access数据库", "Access数据库(*.mdb)|*.mdb|所有文件(*.*)|*.*", "mdb"},
        {2, "打开", "", "csv"},
    };
    for (const auto& c : cases) {
        dlgImpData dialog;
        dialog.optDbType[c.type]->setChecked(true);
        ui.Reset();
        ui.AnswerOpenFile(source);
        dialog.cmdBrow_Click();
        EXPECT_EQ(dialog.txtFile->text(), source) << c.type;
        EXPECT_EQ(dialog.grdTbl->TextMatrix(2, 2), "甲") << c.type;
        EXPECT_TRUE(dialog.ImportEnabled()) << c.type;
        ui.CancelOpenFile();
        dialog.cmdBrow_Click();
        EXPECT_TRUE(dialog.txtFile->text().isEmpty()) << c.type;
        EXPECT_FALSE(dialog.ImportEnabled()) << c.type;
        const auto asked = ui.ShownOf(platform::ui::DialogKind::OpenFile);
        ASSERT_EQ(asked.size(), 2u) << c.type;
        for (const auto& shown : asked) {
            EXPECT_EQ(shown.caption, QString::fromUtf8(c.title)) << c.type;
            EXPECT_EQ(shown.filter, QString::fromUtf8(c.filter)) << c.type;
            EXPECT_EQ(shown.defaultExtension, QString::fromUtf8(c.extension)) << c.type;
            EXPECT_FALSE(shown.multiSelect) << c.type;
        }
        EXPECT_EQ(QDir::cleanPath(asked[0].initialFolder), core::gDftPathOutput) << c.type;
        EXPECT_EQ(QDir::cleanPath(asked[1].initialFolder), dir.filePath(QStringLiteral("来源"))) << c.type;
        EXPECT_TRUE(ui.ScriptProblems().isEmpty()) << ui.ScriptProblems().toStdString();
    }
    core::gDftPathOutput = output;
}

// The mapping row is the one the user edits: it stands out from the
// headings above it and the source rows below it.
TEST(ImportDialogTest, TheMappingRowIsShadedAndOnlyIt) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    QTemporaryDir dir;
    dlgImpData dialog;
    ASSERT_TRUE(WriteFile(dir.filePath("rows.csv"), "编码,名称\r\nC1,甲\r\n"));
    ASSERT_TRUE(dialog.OpenImportSource(dir.filePath("rows.csv")));
    using platform::grid::CellBackColor;
    const qlonglong shaded = qlonglong(platform::grid::ColorInfoBackground);
    for (int c = 1; c < dialog.grdTbl->Cols(); ++c) {
        EXPECT_EQ(dialog.grdTbl->Cell(CellBackColor, 1, c).toLongLong(), shaded) << c;
        EXPECT_NE(dialog.grdTbl->Cell(CellBackColor, 0, c).toLongLong(), shaded) << c;
        EXPECT_NE(dialog.grdTbl->Cell(CellBackColor, 2, c).toLongLong(), shaded) << c;
    }
    EXPECT_NE(dialog.grdTbl->Cell(CellBackColor, 1, 0).toLongLong(), shaded);
}

// The checks of 导入, each on a preview that fails it and passes the ones
// before: nothing written, the user told what is missing.
TEST(ImportDialogTest, ImportSaysWhatIsMissingBeforeItRuns) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    QTemporaryDir dir;
    struct Case {
        const char* file;
        bool mapped;
        bool selectedRows;
        QString message;
    } const cases[] = {
        {"编码,名称\r\n", true, false, QStringLiteral("无数据内容可导入！      ")},
        {"编码,名称\r\nC1,甲\r\n", false, false, QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      ")},
        {"编码,名称\r\nC1,甲\r\n", false, true, QStringLiteral("请选定数据内容，再导入！      ")},
        {"编码,名称\r\n", true, true, QStringLiteral("请选定数据内容，再导入！      ")},
    };
    for (const Case& c : cases) {
        dlgImpData dialog;
        const QString path = dir.filePath(QStringLiteral("rows.csv"));
        ASSERT_TRUE(WriteFile(path, QByteArray(c.file)));
        ASSERT_TRUE(dialog.OpenImportSource(path)) << c.file;
        EXPECT_TRUE(dialog.ImportEnabled()) << c.file;
        if (c.mapped)
            dialog.grdTbl->SetColKey(1, QStringLiteral("Code"));
        dialog.optRang[c.selectedRows ? 1 : 0]->setChecked(true);
        const qsizetype shown = ui.Messages().size();
        dialog.tbrTop_ButtonClick(QStringLiteral("Import"));
        ASSERT_EQ(ui.Messages().size(), shown + 1) << c.file;
        EXPECT_EQ(ui.Messages().last(), c.message);
    }
}

// Two fields of one grid type may share a caption. A heading with that
// caption maps to the first of them, whether the preview matches it by
// itself or the user picks the caption in the mapping row.
TEST(ImportDialogTest, ACaptionTwoFieldsShareMapsToTheFirstEitherWay) {
    platform::ui::ScriptedUi ui;
    const platform::ui::ScopedUiService scoped(ui);
    QTemporaryDir dir;
    const testsupport::ScopedEnv registry("QV_REGISTRY_DIR", dir.filePath(QStringLiteral("registry")));
    QString error;
    const QString data = testsupport::BuiltDataFolder(&error);
    ASSERT_FALSE(data.isEmpty()) << error.toStdString();
    const QString cfg = dir.filePath(QStringLiteral("qvcfg.sys"));
    ASSERT_TRUE(QFile::copy(data + QStringLiteral("/qvcfg.sys"), cfg));
    QFile::setPermissions(cfg, QFile::permissions(cfg) | QFileDevice::WriteOwner);
    core::gDbSys = std::make_unique<platform::db::DbGate11>();
    core::gDbSys->DataSource = cfg;
    ASSERT_TRUE(core::gDbSys->OpenDB()) << core::gDbSys->ErrorText().toStdString();
    struct ResetSys {
        ~ResetSys() { core::gDbSys.reset(); }
    } const resetSys;
    for (const char* sql : {"Insert Into GridDisp (ID,GridType,OrderNo,[Key],Caption) Values (91011,9101,1,'Code','编码')",
                            "Insert Into GridDisp (ID,GridType,OrderNo,[Key],Caption) Values (91012,9101,2,'Name','名称')",
                            "Insert Into GridDisp (ID,GridType,OrderNo,[Key],Caption) Values (91013,9101,3,'ShortName','名称')"})
        ASSERT_TRUE(core::gDbSys->ExecSql(QString::fromUtf8(sql))) << core::gDbSys->ErrorText().toStdString();

    dlgImpData dialog;
    dialog.Init(0, nullptr, nullptr, 9101, QString(), QStringLiteral("Pub_Customer"), 0, QString());
    ASSERT_TRUE(WriteFile(dir.filePath(QStringLiteral("rows.csv")), "编码,名称\r\nC1,甲\r\n"));
    ASSERT_TRUE(dialog.OpenImportSource(dir.filePath(QStringLiteral("rows.csv"))));
    EXPECT_EQ(dialog.grdTbl->ColKey(1), "Code");
    EXPECT_EQ(dialog.grdTbl->ColKey(2), "Name") << "matched by itself";

    dialog.grdTbl->SetColKey(2, QString());
    dialog.grdTbl->SetTextMatrix(1, 2, QStringLiteral("名称"));
    dialog.grdTbl_AfterEdit(1, 2);
    EXPECT_EQ(dialog.grdTbl->ColKey(2), "Name") << "picked by hand";

    // "无" unmaps the column and heads it too; only the mapping row offers
    // the fields, a data cell is edited as plain text.
    dialog.grdTbl->SetTextMatrix(1, 2, QStringLiteral("无"));
    dialog.grdTbl_AfterEdit(1, 2);
    EXPECT_EQ(dialog.grdTbl->ColKey(2), QString());
    EXPECT_EQ(dialog.grdTbl->TextMatrix(0, 2), QStringLiteral("无"));
    dialog.grdTbl_BeforeEdit(2, 1);
    EXPECT_EQ(dialog.grdTbl->ColComboList(1), QString());
    dialog.grdTbl_BeforeEdit(1, 1);
    EXPECT_TRUE(dialog.grdTbl->ColComboList(1).contains(QStringLiteral("编码"))) << dialog.grdTbl->ColComboList(1).toStdString();

    // The range and file kind chosen are the ones the next import window
    // starts with.
    dialog.optRang[1]->setChecked(true);
    dialog.optDbType[2]->setChecked(true);
    dialog.reject();
    dlgImpData next;
    next.Init(0, nullptr, nullptr, 9101, QString(), QStringLiteral("Pub_Customer"), 0, QString());
    EXPECT_TRUE(next.optRang[1]->isChecked());
    EXPECT_TRUE(next.optDbType[2]->isChecked());
}

} // namespace

} // namespace importdialogtests
