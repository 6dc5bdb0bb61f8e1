// The customers list exported to a workbook, CSV text and an exchange file,
// and brought back in: a Chinese-headed .xls and the CSV through the import
// window, the exchange file into another account set; all through the main
// window, with only the dialogs played.
#include "admin/dlgInput.h"
#include "exchange/export/dlgExport.h"
#include "exchange/import/dlgImpData.h"
#include "objlist/dlgCustomer.h"
#include "shell/frmMain.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/excel/TableView.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/XlsFixtureWriter.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "windows/CommandIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace exchangemainwindowtests {

namespace {

using objlist::dlgCustomer;
using testsupport::MainWindowSession;

// Gives null both when no window of that name came up and when it holds no dlgCustomer, so callers
// assert on the result before using it.
dlgCustomer* OpenCustomers(MainWindowSession& session) {
    session.Pick(shell::Command::Customers); // 客户管理
    QWidget* window = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
    return window ? window->findChild<dlgCustomer*>() : nullptr;
}

// Reads through the global connection, so it answers for the session that is open at the time of
// the call. No row and a failed query both give an invalid QVariant, which reads as 0 or as an
// empty string.
QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    const auto rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

// Plays the export window: this type, this folder, this name, then OK.
MainWindowSession::ModalScript ExportAs(int type, const QString& folder, const QString& name) {
    // The script runs later, when the modal window opens, so it holds copies of the arguments and
    // not references to them.
    return [=](QDialog& dialog) {
        auto* exporter = qobject_cast<dlgExport*>(&dialog);
        ASSERT_NE(exporter, nullptr) << dialog.objectName().toStdString();
        exporter->lstType->setCurrentRow(type);
        // The box may already list folders, so the new one is added at the end and then selected
        // by the last index.
        exporter->cmbFilePath->addItem(folder);
        exporter->cmbFilePath->setCurrentIndex(exporter->cmbFilePath->count() - 1);
        exporter->txtFileName->setText(name);
        exporter->cmdOK_Click();
    };
}

// Plays the import window: the file read, every column as matched, Import, Exit.
MainWindowSession::ModalScript ImportFile(const QString& path, QStringList* mapped = nullptr) {
    // This copies the pointer, not the list behind it: the caller's QStringList must still exist
    // when the import window is played.
    return [=](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr) << dialog.objectName().toStdString();
        ASSERT_TRUE(importer->OpenImportSource(path));
        EXPECT_TRUE(importer->ImportEnabled());
        // Collects one entry per file column, starting at grid column 1. A heading that matched no
        // field gives an empty string, so the result also shows what was left out.
        if (mapped)
            for (int c = 1; c < importer->grdTbl->Cols(); ++c)
                *mapped << importer->ColumnMapping(c);
        // New records need a group: the first one, unless the list had one.
        if (importer->cmbGroup->currentIndex() < 0 && importer->cmbGroup->count() > 0) {
            importer->cmbGroup->setCurrentIndex(0);
            importer->cmbGroup_Click();
        }
        // Import runs while the window is still open, and the test must have queued the answer to
        // its summary box beforehand. Exit then ends the modal window, so the command that opened
        // it can return.
        importer->tbrTop_ButtonClick(QStringLiteral("Import"));
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    };
}

class ExchangeThroughMainWindow : public testsupport::MainWindowOnEngines {};
QV_ON_BOTH_ENGINES(BothEngines, ExchangeThroughMainWindow);

// Writes the files into the session's home and plays the file dialog that
// picks them all; each keeps its file's name at the name prompt.
QStringList PickNewFiles(MainWindowSession& session, std::initializer_list<const char*> names) {
    QStringList files;
    for (const char* name : names) {
        files << session.HomePath() + QLatin1Char('/') + QString::fromUtf8(name);
        QFile file(files.back());
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a function that returns a list.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << files.back().toStdString();
        // The same few bytes go into each file whatever its extension, so the .jpg and .png of the
        // callers hold no image data.
        file.write("file bytes");
        // One answer is queued per file, since the name prompt comes up for each of them; the
        // empty text is what keeps the name.
        session.Ui().AnswerInput(QString());
    }
    session.Ui().AnswerOpenFiles(files);
    return files;
}

// Runs as one chain, in which later steps use what earlier ones left behind: the CSV written by
// the export is imported again, and the exchange file made in the first session is loaded in the
// second. Moving a step changes the counts that the steps after it expect.
TEST_P(ExchangeThroughMainWindow, CustomersGoOutToThreeFormsAndComeBackIn) {
    QTemporaryDir out;
    dlgCustomer* list = OpenCustomers(*session);
    ASSERT_NE(list, nullptr);
    platform::grid::GridControl& grid = *list->grdPage();
    // At least one customer must be listed, because firstCode is read from the first row below the
    // fixed ones.
    ASSERT_GT(grid.Rows(), grid.FixedRows());
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    const int nameCol = grid.ColIndex(QStringLiteral("Name"));
    ASSERT_GE(codeCol, 0);
    ASSERT_GE(nameCol, 0);
    const QString firstCode = grid.TextMatrix(grid.FixedRows(), codeCol);
    // Taken before anything is imported. It is the row count expected in the exchange file, in the
    // summary of the CSV import and as the growth of the second account set.
    const long customersBefore = long(Scalar(QStringLiteral("Select Count(*) From Pub_Customer")).toLongLong());

    // Workbook: every grid cell, fixed rows included, as the grid shows it.
    session->OnNextModal(ExportAs(dlgExport::kExcel, out.path(), QStringLiteral("客户")));
    // The window script and this answer are both queued before the command, since WinCmdMsg plays
    // the whole modal exchange and the file is expected to be there when it returns.
    session->Ui().AnswerMsgBox(platform::ui::vbNo); // not opened now
    list->WinCmdMsg(shell::Id(shell::Command::ExportData));
    const auto book = platform::excel::OpenExcelFile(out.filePath(QStringLiteral("客户.xlsx")));
    ASSERT_TRUE(book.Ok()) << book.failure.text.toStdString() << session->Ui().Messages().join('|').toStdString();
    const auto& sheet = book.book->sheets.at(0);
    EXPECT_EQ(sheet.RowCount(), grid.Rows());
    EXPECT_EQ(sheet.Text(0, nameCol), grid.TextMatrix(0, nameCol));
    // Sheet rows and grid rows share one index, because the heading is exported too: the first
    // customer is at FixedRows() in both.
    EXPECT_EQ(sheet.Text(grid.FixedRows(), codeCol), firstCode);

    // CSV text reads back cell for cell.
    session->OnNextModal(ExportAs(dlgExport::kCsv, out.path(), QStringLiteral("客户")));
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    list->WinCmdMsg(shell::Id(shell::Command::ExportData));
    const auto csv = platform::excel::OpenExcelFile(out.filePath(QStringLiteral("客户.csv")));
    ASSERT_TRUE(csv.Ok()) << csv.failure.text.toStdString();
    // A fatal check here stops at the first cell that differs, and its message gives the row and
    // column, instead of reporting a long run of shifted cells.
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            ASSERT_EQ(csv.book->sheets[0].Text(r, c), grid.TextMatrix(r, c)) << r << "," << c;

    // The exchange file holds the list's tables.
    session->OnNextModal(ExportAs(dlgExport::kAccess, out.path(), QStringLiteral("客户")));
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    list->WinCmdMsg(shell::Id(shell::Command::ExportData));
    const QString exchangeFile = out.filePath(QStringLiteral("客户.mdb"));
    const auto exchange = platform::excel::OpenExcelFile(exchangeFile);
    ASSERT_TRUE(exchange.Ok()) << exchange.failure.text.toStdString()
                               << session->Ui().Messages().join('|').toStdString();
    // The reader shows the exchange file as a book with a sheet named after the table, which is
    // how the customers are found.
    const auto* customers = exchange.book->SheetByName(QStringLiteral("Pub_Customer"));
    ASSERT_NE(customers, nullptr);
    // The sheet's first row is the heading, so one is taken off before comparing with the number
    // of stored customers.
    EXPECT_EQ(customers->RowCount() - 1, customersBefore);

    // 导出选定字段: only the chosen column, two values to a sheet row (each
    // followed by an empty cell).
    session->OnNextModal([&](QDialog& dialog) {
        auto* input = qobject_cast<dlgInput*>(&dialog);
        ASSERT_NE(input, nullptr) << dialog.objectName().toStdString();
        // Entries of the field box read as key, bar and caption, so the text is built from the key
        // and the heading that the grid shows.
        const int entry = input->cmbField->findText(QStringLiteral("Code|") + grid.TextMatrix(0, codeCol));
        ASSERT_GE(entry, 0);
        input->cmbField->setCurrentIndex(entry);
        input->txtEdit->setText(QStringLiteral("2"));
        input->cmdOK_Click();
    });
    // Two scripts are now waiting and are used in the order they were queued: first the field
    // window, then the export window.
    session->OnNextModal(ExportAs(dlgExport::kExcel, out.path(), QStringLiteral("客户编码")));
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    list->WinCmdMsg(2);
    const auto column = platform::excel::OpenExcelFile(out.filePath(QStringLiteral("客户编码.xlsx")));
    ASSERT_TRUE(column.Ok()) << column.failure.text.toStdString() << session->Ui().Messages().join('|').toStdString();
    QStringList codes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        codes << grid.TextMatrix(r, codeCol);
    QStringList written;
    const auto& columnSheet = column.book->sheets.at(0);
    // Values sit in columns 0 and 2. Three codes would fill row 0 with the first, an empty cell
    // and the second, and row 1 with the third alone; the empty cell left at the end is passed
    // over, so written keeps the list's order.
    for (int r = 0; r < columnSheet.RowCount(); ++r)
        for (int c : {0, 2})
            if (!columnSheet.Text(r, c).isEmpty())
                written << columnSheet.Text(r, c);
    EXPECT_EQ(written, codes);
    // Rounds up to whole rows: 3 codes need (3 + 1) / 2 = 2 rows, and 4 codes need (4 + 1) / 2 = 2
    // as well.
    EXPECT_EQ(columnSheet.RowCount(), (codes.size() + 1) / 2);
    EXPECT_TRUE(columnSheet.Text(0, 1).isEmpty()) << "the names stay out";

    // A Chinese-headed .xls under the list's own captions comes in.
    const QString xls = out.filePath(QStringLiteral("新客户.xls"));
    // The data rows are one cell shorter than the heading, so the unknown third column has no
    // values, and the first name holds an apostrophe on purpose.
    ASSERT_TRUE(testsupport::WriteXls(
        xls, {{QStringLiteral("客户"),
               {{grid.TextMatrix(0, codeCol), grid.TextMatrix(0, nameCol), QStringLiteral("不认识的列")},
                {QStringLiteral("X001"), QStringLiteral("新客户'甲")},
                {QStringLiteral("X002"), QStringLiteral("新客户乙")}}}}));
    QStringList mapped;
    session->OnNextModal(ImportFile(xls, &mapped));
    session->Ui().AnswerMsgBox(platform::ui::vbOK); // the summary
    list->WinCmdMsg(shell::Id(shell::Command::ImportData));
    // The first two headings are matched by caption; the third fits no field and stays unmapped
    // without stopping the import.
    EXPECT_EQ(mapped, (QStringList{grid.TextMatrix(0, codeCol), grid.TextMatrix(0, nameCol), QString()}));
    // The apostrophe has to arrive in the stored name. Put unescaped into an SQL literal, it would
    // end the string early.
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From Pub_Customer Where Code=?"), {QStringLiteral("X001")}).toString(),
              QStringLiteral("新客户'甲"));
    EXPECT_TRUE(session->Ui().Messages().join('|').contains(QStringLiteral("已成功导入2记录！")))
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_TRUE(grid.FindRow(QStringLiteral("X002"), -1, codeCol) >= 0) << "the new records are shown in the list";

    // The CSV written above comes back in (its fixed row is the heading): a
    // plain import writes every row, so its customers are stored again.
    session->OnNextModal(ImportFile(out.filePath(QStringLiteral("客户.csv"))));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    list->WinCmdMsg(shell::Id(shell::Command::ImportData));
    // One row is the customer that was there from the start, the other the copy that came in from
    // the CSV.
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_Customer Where Code=?"), {firstCode}).toLongLong(), 2);
    // The count is the one from before the .xls import: the CSV was written earlier, so X001 and
    // X002 are not in it.
    EXPECT_TRUE(session->Ui().Messages().join('|').contains(
        QStringLiteral("已成功导入%1记录！对于重复记录系统会自动加上后缀字母").arg(customersBefore)))
        << session->Ui().Messages().join('|').toStdString();

    // Another account set receives the exchange file's customers.
    session.reset();
    // The first session is gone here, and list and grid went with its window, so neither may be
    // used from now on. The exchange file is still there because it lies in out, which belongs to
    // the test.
    session.emplace(GetParam());
    ASSERT_TRUE(session->IsReady()) << session->ErrorText().toStdString();
    dlgCustomer* other = OpenCustomers(*session);
    ASSERT_NE(other, nullptr);
    // Read before the import so that the last check can compare the file byte by byte; a file that
    // can't be opened gives an empty array.
    const QByteArray fileBefore = [&] {
        QFile f(exchangeFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const long before = long(Scalar(QStringLiteral("Select Count(*) From Pub_Customer")).toLongLong());
    const long maxBefore = long(Scalar(QStringLiteral("Select Max(ID) From Pub_Customer")).toLongLong());
    // Clears what the new session has gathered so far, so that the message count below covers this
    // import alone.
    session->Ui().Reset();
    session->Ui().AnswerOpenFile(exchangeFile);
    session->Ui().AnswerMsgBox(platform::ui::vbOK); // the summary
    // No window script is queued here: this menu entry asks for a file and then copies its
    // customers in, without the column matching of the import window.
    other->tbrTop_ButtonMenuClick(QStringLiteral("imptable"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_Customer")).toLongLong(), before + customersBefore)
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(session->Ui().Messages().size(), 1) << "records without groups go in unasked; only the summary";
    EXPECT_TRUE(session->Ui().ScriptProblems().isEmpty()) << session->Ui().ScriptProblems().toStdString();
    // If no customer had a number above the old maximum, Min would give Null, which reads as 0 and
    // fails the check.
    EXPECT_GT(Scalar(QStringLiteral("Select Min(ID) From Pub_Customer Where ID>?"), {qlonglong(maxBefore)}).toLongLong(),
              maxBefore);
    QFile after(exchangeFile);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), fileBefore) << "the exchange file is left as it was";
}

// The customers list opened over the contracts list: both have a grid named
// grdPage. Export and import act on the window whose command was pressed,
// even while the contracts' window is the active document.
TEST_P(ExchangeThroughMainWindow, TheCustomersWindowExportsItsOwnRowsWhileContractsAreActive) {
    QTemporaryDir out;
    // The contracts list is a dlgCustomer as well, so neither the class nor the grid's name tells
    // the two windows apart.
    auto* contracts = qobject_cast<dlgCustomer*>(session->Window().GetActiveDocEx(4, 0, 0));
    ASSERT_NE(contracts, nullptr);
    dlgCustomer* customers = OpenCustomers(*session);
    ASSERT_NE(customers, nullptr);
    auto* mdi = session->Window().findChild<QMdiArea*>();
    ASSERT_NE(mdi, nullptr);
    // Opening the customers came last, so the sub-window that contains the contracts is looked up
    // and made the active one again.
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (sub->isAncestorOf(contracts))
            mdi->setActiveSubWindow(sub);
    contracts->window()->activateWindow();
    MainWindowSession::Settle();

    platform::grid::GridControl& grid = *customers->grdPage();
    // With equal sizes the row count check below would pass even if the contracts had been
    // exported, so this is a condition for the test to mean anything.
    ASSERT_NE(grid.Rows(), contracts->grdPage()->Rows()) << "the fixture tells the two lists apart by their size";
    session->OnNextModal(ExportAs(dlgExport::kExcel, out.path(), QStringLiteral("客户")));
    session->Ui().AnswerMsgBox(platform::ui::vbNo); // not opened now
    // The button is pressed on the customers window itself while the contracts are active; the
    // rows that land in the workbook show which of the two the export followed.
    customers->tbrTop_ButtonClick(QStringLiteral("Export"));
    const auto book = platform::excel::OpenExcelFile(out.filePath(QStringLiteral("客户.xlsx")));
    ASSERT_TRUE(book.Ok()) << book.failure.text.toStdString() << session->Ui().Messages().join('|').toStdString();
    const auto& sheet = book.book->sheets.at(0);
    // Fatal, because the loops below read the sheet by the grid's row numbers and need both to
    // have the same length.
    ASSERT_EQ(sheet.RowCount(), grid.Rows());
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    ASSERT_GE(codeCol, 0);
    for (int c = 0; c < grid.Cols(); ++c)
        EXPECT_EQ(sheet.Text(0, c), grid.TextMatrix(0, c)) << c;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        EXPECT_EQ(sheet.Text(r, codeCol), grid.TextMatrix(r, codeCol)) << r;

    // An import started there lists its rows in the customers, not the contracts.
    const int contractRows = contracts->grdPage()->Rows();
    const QString xls = out.filePath(QStringLiteral("新客户.xls"));
    ASSERT_TRUE(testsupport::WriteXls(
        xls, {{QStringLiteral("客户"),
               {{grid.TextMatrix(0, codeCol), grid.TextMatrix(0, grid.ColIndex(QStringLiteral("Name")))},
                {QStringLiteral("Y001"), QStringLiteral("后来的客户")}}}}));
    session->OnNextModal(ImportFile(xls));
    session->Ui().AnswerMsgBox(platform::ui::vbOK); // the summary
    customers->tbrTop_ButtonClick(QStringLiteral("Import"));
    // A code that isn't found gives a row below FixedRows(), so this also fails when the new
    // customer is missing from the list.
    EXPECT_GE(grid.FindRow(QStringLiteral("Y001"), -1, codeCol), grid.FixedRows());
    EXPECT_EQ(contracts->grdPage()->Rows(), contractRows);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// Merging by code with the list showing every group: the import window
// shows no group, and the merged customers keep theirs; a group picked in
// the window is the one they get. The list shows each merged customer once,
// with its new name.
// A second field given the caption of the name column: the heading with
// that caption still fills the name, the first field of the caption.
TEST_P(ExchangeThroughMainWindow, AHeadingTwoFieldsShareImportsIntoTheFirst) {
    QTemporaryDir out;
    dlgCustomer* list = OpenCustomers(*session);
    ASSERT_NE(list, nullptr);
    platform::grid::GridControl& grid = *list->grdPage();
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    const int nameCol = grid.ColIndex(QStringLiteral("Name"));
    ASSERT_GE(codeCol, 0);
    ASSERT_GE(nameCol, 0);
    const QString nameCaption = grid.TextMatrix(0, nameCol);
    // The test doesn't know which grid type the list uses, so it fetches each one whose Name field
    // carries this caption and changes them all.
    const auto types = core::gDbSys->OpenRsParams(
        QStringLiteral("Select Distinct GridType From GridDisp Where [Key]='Name' And Caption=?"), {nameCaption});
    std::vector<qlonglong> gridTypes;
    // A failed query gives a null record set and skips the loop; the check after it then reports
    // the empty list.
    for (; types && !types->Eof(); types->MoveNext())
        gridTypes.push_back(types->Value(0).toLongLong());
    ASSERT_FALSE(gridTypes.empty());
    // The old SName row of the grid type goes first, so that the type ends up with one such row.
    // The new rows get the IDs 990000, 990001 and so on, which keeps them apart when several types
    // are changed.
    for (size_t i = 0; i < gridTypes.size(); ++i) {
        // The short name, after the name, now captioned as the name.
        ASSERT_TRUE(core::gDbSys->ExecSql(
            QStringLiteral("Delete From GridDisp Where GridType=%1 And [Key]='SName'").arg(gridTypes[i])));
        ASSERT_TRUE(core::gDbSys->ExecSql(
            QStringLiteral("Insert Into GridDisp (ID,GridType,OrderNo,[Key],Caption) Values (%1,%2,99,'SName','%3')")
                .arg(990000 + qlonglong(i))
                .arg(gridTypes[i])
                .arg(nameCaption)))
            << core::gDbSys->ErrorText().toStdString();
    }

    const QString xls = out.filePath(QStringLiteral("同名.xls"));
    ASSERT_TRUE(testsupport::WriteXls(xls, {{QStringLiteral("客户"),
                                             {{grid.TextMatrix(0, codeCol), nameCaption},
                                              {QStringLiteral("C901"), QStringLiteral("同名客户")}}}}));
    QStringList mapped;
    session->OnNextModal(ImportFile(xls, &mapped));
    session->Ui().AnswerMsgBox(platform::ui::vbOK); // the summary
    list->tbrTop_ButtonClick(QStringLiteral("Import"));
    // The mapping shows captions, and both fields now have the same one, so this can't tell which
    // field was chosen. The stored Name and SName read next can.
    EXPECT_EQ(mapped, (QStringList{grid.TextMatrix(0, codeCol), nameCaption}));
    const auto rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select Name, SName From Pub_Customer Where Code=?"),
                                               {QStringLiteral("C901")});
    ASSERT_TRUE(rs && !rs->Eof()) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("同名客户"));
    // Comparing with QString() accepts Null and an empty text alike; what matters is that the
    // imported name did not land here.
    EXPECT_EQ(rs->Value(1).toString(), QString());
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(ExchangeThroughMainWindow, AMergeImportKeepsTheGroupsUnlessOneIsPicked) {
    QTemporaryDir out;
    dlgCustomer* list = OpenCustomers(*session);
    ASSERT_NE(list, nullptr);
    platform::grid::GridControl& grid = *list->grdPage();
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    const int nameCol = grid.ColIndex(QStringLiteral("Name"));
    ASSERT_GE(codeCol, 0);
    ASSERT_GE(nameCol, 0);
    // Reads GroupID and ObjID together, because a picked group has to reach both columns and a
    // merge without one must leave both alone. An unknown code gives a pair of zeros.
    const auto groupOf = [](const char* code) {
        return std::pair{Scalar(QStringLiteral("Select GroupID From Pub_Customer Where Code=?"), {code}).toLongLong(),
                         Scalar(QStringLiteral("Select ObjID From Pub_Customer Where Code=?"), {code}).toLongLong()};
    };
    const auto c001 = groupOf("C001");
    const auto c003 = groupOf("C003");
    // If both were in one group, a merge that put them all into the same group could go unnoticed.
    ASSERT_NE(c001.first, c003.first) << "two customers of different groups";
    ASSERT_GT(c001.first, 0);
    const int rowsBefore = grid.Rows();

    const QString xls = out.filePath(QStringLiteral("改名.xls"));
    ASSERT_TRUE(testsupport::WriteXls(xls, {{QStringLiteral("客户"),
                                             {{grid.TextMatrix(0, codeCol), grid.TextMatrix(0, nameCol)},
                                              {QStringLiteral("C001"), QStringLiteral("华信建设（改名）")},
                                              {QStringLiteral("C003"), QStringLiteral("城南物业（改名）")}}}}));
    // Plays the import window with merging ticked and the group named, or
    // with the group box as it comes up (which must show no group).
    const auto mergeWithGroup = [&](const QString& group) -> MainWindowSession::ModalScript {
        // The inner lambda copies group, since the reference it came in by is no longer valid when
        // the window finally opens.
        return [=](QDialog& dialog) {
            auto* importer = qobject_cast<dlgImpData*>(&dialog);
            ASSERT_NE(importer, nullptr);
            ASSERT_TRUE(importer->OpenImportSource(xls));
            if (group.isEmpty()) {
                // Index -1 means that nothing is selected. A preselected group would be written to
                // the merged customers and move them.
                EXPECT_EQ(importer->cmbGroup->currentIndex(), -1) << importer->cmbGroup->currentText().toStdString();
            } else {
                // findText gives -1 for a name that isn't listed; no group would then be picked,
                // and the group checks after the second merge would fail.
                importer->cmbGroup->setCurrentIndex(importer->cmbGroup->findText(group));
                importer->cmbGroup_Click();
            }
            // Has to be ticked in each run, since a plain import would add C001 and C003 as
            // further records instead of renaming the stored ones.
            importer->chkImpCol->setChecked(true);
            importer->tbrTop_ButtonClick(QStringLiteral("Import"));
            importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
        };
    };

    session->OnNextModal(mergeWithGroup(QString()));
    session->Ui().AnswerMsgBox(platform::ui::vbOK); // the summary
    list->tbrTop_ButtonClick(QStringLiteral("Import"));
    // Both columns must equal the pair read before the import, so an emptied group counts as a
    // failure just like a changed one.
    EXPECT_EQ(groupOf("C001"), c001);
    EXPECT_EQ(groupOf("C003"), c003);
    EXPECT_EQ(Scalar(QStringLiteral("Select Name From Pub_Customer Where Code=?"), {QStringLiteral("C003")}).toString(),
              QStringLiteral("城南物业（改名）"));
    EXPECT_EQ(grid.Rows(), rowsBefore) << "merged customers are not listed twice";
    // The stored name was checked above; this checks that the open list shows it too, without
    // being opened again.
    const int row = grid.FindRow(QStringLiteral("C003"), -1, codeCol);
    ASSERT_GE(row, grid.FixedRows());
    EXPECT_EQ(grid.TextMatrix(row, nameCol), QStringLiteral("城南物业（改名）"));

    const qlonglong general =
        Scalar(QStringLiteral("Select ID From Pub_CusGroup Where Name=?"), {QStringLiteral("一般客户")}).toLongLong();
    ASSERT_GT(general, 0);
    // Imports the same workbook again. The names are already the new ones, so the groups are what
    // this second merge changes.
    session->OnNextModal(mergeWithGroup(QStringLiteral("一般客户")));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    list->tbrTop_ButtonClick(QStringLiteral("Import"));
    EXPECT_EQ(groupOf("C001"), std::pair(general, general));
    EXPECT_EQ(groupOf("C003"), std::pair(general, general));
    EXPECT_EQ(grid.Rows(), rowsBefore);
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// "导入内容插入到选定行之后": the new customers are put at the list's cursor
// and the whole list is numbered again, each record's OrderNo following its
// row, so the order holds when the list is opened again.
TEST_P(ExchangeThroughMainWindow, RecordsImportedAtTheCursorTakeTheirPlaceInTheListOrder) {
    QTemporaryDir out;
    dlgCustomer* list = OpenCustomers(*session);
    ASSERT_NE(list, nullptr);
    platform::grid::GridControl& grid = *list->grdPage();
    const int codeCol = grid.ColIndex(QStringLiteral("Code"));
    const int nameCol = grid.ColIndex(QStringLiteral("Name"));
    ASSERT_GE(codeCol, 0);
    // With a single customer, the place after the cursor and the end of the list would be the
    // same, and the test could not tell them apart.
    ASSERT_GT(grid.Rows(), grid.FixedRows() + 1) << "two customers listed";
    const QString xls = out.filePath(QStringLiteral("插入.xls"));
    ASSERT_TRUE(testsupport::WriteXls(xls, {{QStringLiteral("客户"),
                                             {{grid.TextMatrix(0, codeCol), grid.TextMatrix(0, nameCol)},
                                              {QStringLiteral("K001"), QStringLiteral("插入的客户甲")},
                                              {QStringLiteral("K002"), QStringLiteral("插入的客户乙")}}}}));
    // Puts the cursor on the first customer before the import window opens; the new records are
    // expected after this row.
    grid.SetRow(grid.FixedRows());
    session->OnNextModal([&](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr);
        ASSERT_TRUE(importer->OpenImportSource(xls));
        importer->chkImpRowPos->setChecked(true); // no group picked: the list shows them all
        importer->tbrTop_ButtonClick(QStringLiteral("Import"));
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    });
    session->Ui().AnswerMsgBox(platform::ui::vbOK); // the summary
    list->tbrTop_ButtonClick(QStringLiteral("Import"));
    const int first = grid.FindRow(QStringLiteral("K001"), -1, codeCol);
    ASSERT_GT(first, grid.FixedRows()) << "put after the first customer, not at the end";
    // Records appended at the end would have K001 in row Rows() - 2. With one fixed row, five
    // customers and the two new ones there are 8 rows, so K001 would be in row 6 and must be above
    // it.
    EXPECT_LT(first, grid.Rows() - 2);
    EXPECT_EQ(grid.TextMatrix(first + 1, codeCol), QStringLiteral("K002"));
    // A Null group reads as 0, so Null and 0 both pass as no group.
    EXPECT_LE(Scalar(QStringLiteral("Select GroupID From Pub_Customer Where Code='K001'")).toLongLong(), 0) << "no group";
    // Goes through the whole list and not just the new rows, since the customers below them have
    // moved down and need new numbers too. With one fixed row, the first customer must have number
    // 1 in column 0 and OrderNo 1.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QString code = grid.TextMatrix(r, codeCol);
        EXPECT_EQ(grid.TextMatrix(r, 0), QString::number(r)) << code.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("Select OrderNo From Pub_Customer Where Code=?"), {code}).toLongLong(), r)
            << code.toStdString();
    }
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

// The import window's options come back as they were left, but for merging,
// which rewrites stored records: it starts clear every time.
TEST_P(ExchangeThroughMainWindow, MergingStartsClearInEachImportWhileTheOtherOptionsComeBack) {
    dlgCustomer* list = OpenCustomers(*session);
    ASSERT_NE(list, nullptr);
    std::vector<std::pair<bool, bool>> seen; // (merge, code prompt) as each window came up
    // One script serves both windows. It holds seen by reference, so each run adds its own pair to
    // the same vector.
    const auto tickBoth = [&](QDialog& dialog) {
        auto* importer = qobject_cast<dlgImpData*>(&dialog);
        ASSERT_NE(importer, nullptr);
        // Recorded before anything is ticked; afterwards it would only show the script's own
        // clicks.
        seen.emplace_back(importer->chkImpCol->isChecked(), importer->chkCheck->isChecked());
        // click() toggles, so it is called only on a clear box. Unlike setChecked(), it also sends
        // the clicked signal, as a user's press would.
        if (!importer->chkImpCol->isChecked())
            importer->chkImpCol->click();
        if (!importer->chkCheck->isChecked())
            importer->chkCheck->click();
        // Leaves without importing, so the options have to be kept by closing the window alone.
        importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
    };
    session->OnNextModal(tickBoth);
    list->tbrTop_ButtonClick(QStringLiteral("Import"));
    session->OnNextModal(tickBoth);
    list->tbrTop_ButtonClick(QStringLiteral("Import"));
    ASSERT_EQ(seen.size(), 2u);
    // Only the second window is checked, as the first depends on the options stored before the
    // test. There merging is clear although it was ticked, while the code prompt is still set.
    EXPECT_EQ(seen[1], std::pair(false, true));
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

TEST_P(ExchangeThroughMainWindow, TwoPicturesAttachedToAContractOneOpenedAndMadeItsPicture) {
    auto* contracts = qobject_cast<dlgCustomer*>(session->Window().GetActiveDocEx(4, 0, 0));
    ASSERT_NE(contracts, nullptr);
    contracts->findChild<QTabBar*>(QStringLiteral("TabPropEx"))->setCurrentIndex(3); // 附件
    auto* thumbnails = contracts->findChild<QListWidget*>(QStringLiteral("lstProp"));
    ASSERT_NE(thumbnails, nullptr);
    const int before = thumbnails->count();
    // The first listed contract is taken to be the current one; the last check expects the picture
    // on this ID.
    const qlonglong contract = contracts->grdPage()->TextMatrix(contracts->grdPage()->FixedRows(),
                                                                contracts->grdPage()->ColIndex(QStringLiteral("ID")))
                                   .toLongLong();
    const QStringList pictures = PickNewFiles(*session, {"现场.jpg", "签字页.png"});
    contracts->WinCmdMsg(shell::Id(shell::Command::PropAdd));
    ASSERT_EQ(thumbnails->count(), before + 2) << session->Ui().Messages().join('|').toStdString();
    // The name is stored without its extension: 签字页.png is found as 签字页. Max reduces the answer to
    // one path should several rows have that name.
    const QString copy = Scalar(QStringLiteral("Select Max(FilePath) From HT_File Where FileName=?"),
                                {QStringLiteral("签字页")}).toString();
    ASSERT_TRUE(QFile::exists(copy)) << copy.toStdString();
    EXPECT_NE(copy, pictures[1]) << "the attachment is a copy in the attachment folder";

    // Thumbnails carry the path of their file as user data, so the copied picture is found by its
    // path, whatever place it has in the list.
    int row = -1;
    for (int i = 0; i < thumbnails->count(); ++i)
        if (thumbnails->item(i)->data(Qt::UserRole).toString() == copy)
            row = i;
    ASSERT_GE(row, 0);
    thumbnails->setCurrentRow(row);
    contracts->WinCmdMsg(shell::Id(shell::Command::PropFind)); // 查看
    // Takes the last recorded open, which belongs to the command just sent, and checks that the
    // copy was opened and not the picked original.
    const auto opened = session->Ui().ShownOf(platform::ui::DialogKind::ShellOpen);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().text, copy);

    contracts->WinCmdMsg(23); // 设置为缺省照片
    // The command works on the selected thumbnail, and the contract record must now hold the path
    // of the copy.
    EXPECT_EQ(Scalar(QStringLiteral("Select ImgUrl From HTB Where ID=?"), {contract}).toString(), copy);
}

// With the attachment server in use (list command 21) the attachment tab
// lists its rows in a grid: files added there appear as rows, the current
// row is renamed in place, and two selected rows go together, logged.
TEST_P(ExchangeThroughMainWindow, AttachmentRowsAreAddedRenamedAndDeletedInListMode) {
    auto* contracts = qobject_cast<dlgCustomer*>(session->Window().GetActiveDocEx(4, 0, 0));
    ASSERT_NE(contracts, nullptr);
    contracts->WinCmdMsg(21);
    contracts->findChild<QTabBar*>(QStringLiteral("TabPropEx"))->setCurrentIndex(3);  // 附件
    contracts->findChild<QTabBar*>(QStringLiteral("TabPropPic"))->setCurrentIndex(2); // 列表模式
    auto* rows = contracts->findChild<platform::grid::GridControl*>(QStringLiteral("grdPropPic"));
    ASSERT_NE(rows, nullptr);
    const int before = rows->Rows();
    // Looks the name up afresh on each call, because adding and renaming can change where a row
    // is; -1 means that the name isn't listed.
    const auto rowOf = [rows](const QString& name) {
        for (int row = rows->FixedRows(); row < rows->Rows(); ++row)
            if (rows->TextMatrix(row, rows->ColIndex(QStringLiteral("FileName"))) == name)
                return row;
        return -1;
    };

    PickNewFiles(*session, {"验收单.pdf", "发票.pdf"});
    contracts->WinCmdMsg(shell::Id(shell::Command::PropAdd));
    ASSERT_EQ(rows->Rows(), before + 2) << session->Ui().Messages().join('|').toStdString();

    rows->SetRow(rowOf(QStringLiteral("发票")));
    // This answer is for the rename prompt. The two from PickNewFiles were meant for the prompts
    // while adding, so none of them should be left over here.
    session->Ui().AnswerInput(QStringLiteral("增值税发票"));
    contracts->WinCmdMsg(shell::Id(shell::Command::PropEdit));
    EXPECT_GE(rowOf(QStringLiteral("增值税发票")), rows->FixedRows());
    EXPECT_EQ(
        Scalar(QStringLiteral("Select Count(*) From HT_File Where FileName=?"), {QStringLiteral("增值税发票")}).toInt(),
        1);

    const int first = rowOf(QStringLiteral("验收单")), second = rowOf(QStringLiteral("增值税发票"));
    // The IDs are read while the rows are still there, as the checks after the delete need them
    // and the grid no longer has them.
    const QString firstID = rows->TextMatrix(first, rows->ColIndex(QStringLiteral("ID")));
    const QString secondID = rows->TextMatrix(second, rows->ColIndex(QStringLiteral("ID")));
    rows->SetIsSelected(first, true);
    rows->SetIsSelected(second, true);
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    contracts->WinCmdMsg(shell::Id(shell::Command::PropDelete));
    EXPECT_EQ(rows->Rows(), before + 2) << "answering No deletes nothing";

    // Selects both rows again, so the second attempt doesn't depend on the selection outliving the
    // refused one.
    rows->SetIsSelected(first, true);
    rows->SetIsSelected(second, true);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    contracts->WinCmdMsg(shell::Id(shell::Command::PropDelete));
    EXPECT_EQ(rows->Rows(), before);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From HT_File Where ID In (?, ?)"),
                     {firstID.toLongLong(), secondID.toLongLong()})
                  .toInt(),
              0);
    // One log entry covers both rows. If the upper row had ID 101 and the lower 102, Action would
    // be 删除,102,101 and BillCode would end in 101, the row reached last when going from the bottom
    // up.
    EXPECT_EQ(Scalar(QStringLiteral("Select Max(Action) From Sys_Log Where Operation=? And BillCode=?"),
                     {QStringLiteral("删除"), QStringLiteral("Delete From HT_File Where ID =") + firstID})
                  .toString(),
              QStringLiteral("删除,") + secondID + QLatin1Char(',') + firstID)
        << "the IDs from the last selected row up";
    EXPECT_EQ(session->Ui().ScriptProblems(), QString());
}

} // namespace

} // namespace exchangemainwindowtests
