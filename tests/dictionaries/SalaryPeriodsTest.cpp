/*
 * Checks salary periods from the windows down to the stored rows: editing attendance days, making,
 * deleting and opening a period, filling its salary rows from members and the default period, and
 * choosing a period for an import. The window tests call button handlers directly, after queueing
 * the answers for the dialogs and message boxes those handlers will raise, and then compare grid,
 * messages and database. Period creation and rebuilding are also called without a window. A last
 * test without a main window covers month lengths, period names and the columns kept from the
 * default period.
 */
#include "DictionaryTestSupport.h"

#include "dictionaries/SalaryPeriods.h"
#include "dictionaries/dlgImpSet.h"
#include "dictionaries/dlgInputDate.h"
#include "dictionaries/dlgWzdGZ.h"

#include "platform/ui/MsgBoxStyle.h"
#include "shell/frmMain.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>

namespace salaryperiodstests {

// Salary periods: the month-end window of the main window (月末处理), the
// period window's open mode with the year and month dialog, the salary rows
// a period is made with, and the import settings.
namespace {

using namespace dictionarytests;
using platform::grid::GridControl;
using testsupport::MainWindowSession;

class SalaryPeriods : public testsupport::MainWindowOnEngines {
protected:
    // The year and month dialog answered with these texts.
    void AnswerDate(const QString& year, const QString& month) {
        // The answer is queued before the click that opens the dialog and runs later, which is why
        // the texts are captured by value.
        session->OnNextModal([year, month](QDialog& dialog) {
            auto* input = qobject_cast<dlgInputDate*>(&dialog);
            ASSERT_NE(input, nullptr) << dialog.objectName().toStdString();
            input->txtYear->setText(year);
            input->cmbPeriod->setCurrentText(month);
            input->cmdOK_Click();
            // Modal is 1 once the input is accepted. After a refusal, such as month 13, the dialog
            // is cancelled so that the modal call can return to the test.
            if (input->Modal != 1)
                input->cmdCancel_Click();
        });
    }
};

// The grid accepts typing in QQDays and refuses it in Name. The row found by its name 2026年2月 is
// the period with ID 2, which the queries below rely on.
TEST_P(SalaryPeriods, MonthEndEditsOnlyTheFullAttendanceDays) {
    session->Pick(shell::Command::MonthEnd);
    auto* window = MainWindowSession::OpenWindowOf<dlgWzdGZ>(QStringLiteral("dlgWzdGZ"));
    ASSERT_NE(window, nullptr) << MainWindowSession::OpenWindowNames().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("月末处理"));
    for (const char* key : {"OK", "Cancel", "Add", "Delete"})
        EXPECT_FALSE(window->ToolButton(QString::fromLatin1(key))->isVisible()) << key;
    EXPECT_EQ(window->mlngZTID, 1);
    GridControl& grid = *window->grdPage;
    const int row = RowOf(grid, "Name", QStringLiteral("2026年2月"));
    ASSERT_GE(row, grid.FixedRows());

    EXPECT_FALSE(Type(grid, row, Col(grid, "Name"), QStringLiteral("改名")));
    ASSERT_TRUE(Type(grid, row, Col(grid, "QQDays"), QStringLiteral("21.5")));
    EXPECT_DOUBLE_EQ(AdoValue(QStringLiteral("Select QQDays From GZ_GZZT Where ID=2")).toDouble(), 21.5);
    session->Ui().Reset();
    // Joined into an Update as it stands, this text would set the days of all periods to 0. The
    // value 22 still stored for period 1 shows that it never got that far.
    ASSERT_TRUE(Type(grid, row, Col(grid, "QQDays"), QStringLiteral("0 Where 1=1")));
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("[0 Where 1=1]不是数字，修改没有保存！")});
    // After the refusal the cell goes back to the last stored value, not to what was typed.
    EXPECT_EQ(grid.TextMatrix(row, Col(grid, "QQDays")), QStringLiteral("21.5"));
    EXPECT_DOUBLE_EQ(AdoValue(QStringLiteral("Select QQDays From GZ_GZZT Where ID=1")).toDouble(), 22);

    // A double click opens nothing in this mode.
    grid.Select(row, 1);
    window->grdPage_DblClick();
    EXPECT_EQ(window->ModalResult, 0);
    window->close();
}

TEST_P(SalaryPeriods, APeriodIsMadeAndDeletedWithItsSalaryRows) {
    // A member whose employee no longer exists gets no row.
    AdoExec(QStringLiteral("Insert Into GZ_ZTRYB (ZTID, EmpID) Values (1, 999)"));
    dlgWzdGZ window(&session->Window());
    // Init(0) gives the mode that can make and delete periods; its Add button shows, while the
    // month-end window hides it.
    window.Init(0);
    window.Form_Load();
    EXPECT_TRUE(window.ToolButton(QStringLiteral("Add"))->isVisible());
    ASSERT_EQ(window.mlngZTID, 1);

    struct PeriodCase {
        QString year, month;
        QString message; // empty: made
        long days;
    };
    // The cases run in order and share the database: the last repeats the first and is refused
    // because that period now exists. February has 29 days in 2020 but 28 in 2100, since a century
    // year is a leap year only when 400 divides it.
    const PeriodCase cases[] = {
        {QStringLiteral("2020"), QStringLiteral("2"), {}, 29},
        {QStringLiteral("2100"), QStringLiteral("2"), {}, 28},
        {QStringLiteral("2019"), QStringLiteral("4"), {}, 30},
        {QStringLiteral("2019"), QStringLiteral("13"), QStringLiteral("月份必须在1到12之间!"), 0},
        {QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("年份必须在1900到2999之间!"), 0},
        {QStringLiteral("2020"), QStringLiteral("2"), QStringLiteral("帐套 已经存在,请重新输入!"), 0},
    };
    GridControl& grid = *window.grdPage;
    for (const PeriodCase& c : cases) {
        const long before = AdoCount(QStringLiteral("Select Count(*) From GZ_GZZT"));
        const int rows = grid.Rows();
        // The new period's row comes right after the current one.
        const int current = RowOf(grid, "Name", QStringLiteral("2026年1月"));
        ASSERT_GE(current, grid.FixedRows());
        // A period just made becomes the current row, so the starting row is chosen again on each
        // pass; otherwise the expected position, current + 1, would not hold.
        grid.Select(current, 1);
        session->Ui().Reset();
        AnswerDate(c.year, c.month);
        window.tbrTop_ButtonClick(QStringLiteral("Add"));
        const QString name = c.year + QStringLiteral("年") + c.month + QStringLiteral("月");
        // A refused period must leave no trace: one message, the same number of stored periods and
        // the same number of grid rows.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(session->Ui().Messages(), QStringList{c.message}) << name.toStdString();
            EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZZT")), before) << name.toStdString();
            EXPECT_EQ(grid.Rows(), rows) << name.toStdString();
            continue;
        }
        EXPECT_EQ(session->Ui().Messages(), QStringList()) << name.toStdString();
        // AdoCount serves here to read a single number, the new period's ID, found by account set
        // and name.
        const long id = AdoCount(QStringLiteral("Select ID From GZ_GZZT Where ZTID=1 And Name=?"), {name});
        ASSERT_GT(id, 0) << name.toStdString();
        ASSERT_EQ(grid.Rows(), rows + 1) << name.toStdString();
        EXPECT_EQ(grid.Row(), current + 1) << name.toStdString();
        EXPECT_EQ(grid.TextMatrix(current + 1, Col(grid, "Name")), name);
        EXPECT_EQ(grid.TextMatrix(current + 1, Col(grid, "ID")), QString::number(id));
        EXPECT_EQ(grid.TextMatrix(current + 1, Col(grid, "GZMonth")), c.month);
        EXPECT_EQ(AdoCount(QStringLiteral("Select GZDays From GZ_GZZT Where ID=?"), {qlonglong(id)}), c.days);
        // The two existing members, with the default period's values.
        EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=?"), {qlonglong(id)}), 2);
        // Employee 1's F1 and employee 2's F2 are checked on different rows, so values copied to
        // the wrong member would show.
        EXPECT_EQ(AdoCount(QStringLiteral("Select F1 From GZ_GZDetail Where ObjID=? And EmpID=1"), {qlonglong(id)}), 5000);
        EXPECT_EQ(AdoCount(QStringLiteral("Select F2 From GZ_GZDetail Where ObjID=? And EmpID=2"), {qlonglong(id)}), 600);
        EXPECT_EQ(AdoValue(QStringLiteral("Select GZDepartMent From GZ_GZDetail Where ObjID=? And EmpID=2"), {qlonglong(id)}).toString(),
                  QStringLiteral("财务部"));
        // Salary totals and flags are the new period's own.
        EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=? And (YFGZ<>0 Or [SUM]<>0)"), {qlonglong(id)}), 0);
    }
    // The same month in another salary account set is made.
    QString refusal;
    // Set 1 already has 2020年2月 from the first case. Set 2 may still have it, because a period's
    // name must be unique only within its account set.
    EXPECT_TRUE(dictionaries::CreatePeriod(*core::gDbAdo, 2, 2020, 2, refusal).has_value()) << refusal.toStdString();

    // Deleting takes the salary rows along; declining keeps both.
    const int row = RowOf(grid, "Name", QStringLiteral("2019年4月"));
    ASSERT_GE(row, grid.FixedRows());
    // The ID is read while the row still exists; after the delete the grid can no longer supply it
    // for the two count queries.
    const long id = long(grid.TextMatrix(row, Col(grid, "ID")).toLongLong());
    grid.Select(row, 1);
    session->Ui().Reset();
    session->Ui().AnswerMsgBox(platform::ui::vbNo);
    window.tbrTop_ButtonClick(QStringLiteral("Delete"));
    // The grid's own delete question, listing the chosen period.
    ASSERT_EQ(session->Ui().Messages().size(), 1);
    EXPECT_TRUE(session->Ui().Messages().first().startsWith(QStringLiteral("是否删除下列行？删除后数据将不可恢复：")))
        << session->Ui().Messages().first().toStdString();
    EXPECT_TRUE(session->Ui().Messages().first().contains(QStringLiteral("2019年4月")));
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=?"), {qlonglong(id)}), 2);
    // The period is looked up and selected again, so the second delete does not depend on where
    // the declined one left the cursor.
    grid.Select(RowOf(grid, "Name", QStringLiteral("2019年4月")), 1);
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    window.tbrTop_ButtonClick(QStringLiteral("Delete"));
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZZT Where ID=?"), {qlonglong(id)}), 0);
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=?"), {qlonglong(id)}), 0);
    window.Form_Unload();
}

// Two members are added, but the question speaks of 3 employees against 2 salary rows: number 999
// has no employee record and is not counted.
TEST_P(SalaryPeriods, OpeningAPeriodOffersTheMissingMembers) {
    AdoExec(QStringLiteral("Insert Into GZ_ZTRYB (ZTID, EmpID) Values (1, 3)"));
    AdoExec(QStringLiteral("Insert Into GZ_ZTRYB (ZTID, EmpID) Values (1, 999)"));
    dlgWzdGZ window(&session->Window());
    window.Init(0);
    window.Form_Load();
    GridControl& grid = *window.grdPage;
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    // Row 0 holds no period, so OK has nothing to open and ModalResult stays 0. The queued vbOK
    // answers a message if one comes.
    grid.SetRow(0);
    window.tbrTop_ButtonClick(QStringLiteral("OK"));
    EXPECT_EQ(window.ModalResult, 0);

    // A salary row without an ID of its own is tidied away on opening.
    AdoExec(QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, EmpID) Values (0, 1, 2)"));
    grid.Select(RowOf(grid, "Name", QStringLiteral("2026年1月")), 1);
    session->Ui().Reset();
    session->Ui().AnswerMsgBox(platform::ui::vbYes);
    window.tbrTop_ButtonClick(QStringLiteral("OK"));
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ID=0")), 0);
    // The row with ID 0 belonged to this period. Had it been counted, 3 members would have met 3
    // salary rows and no question would come, so the tidying has to run before the comparison.
    EXPECT_EQ(session->Ui().Messages(),
              QStringList{QStringLiteral("帐套的员工数[3]大于工资表的员工数[2]，是否把那些员工加入到工资表中？")});
    EXPECT_EQ(window.ModalResult, 1);
    EXPECT_EQ(window.mlngGZZTID, 1);
    EXPECT_EQ(window.mlngIsJZ, 1);
    EXPECT_EQ(window.FileName, QStringLiteral("2026年1月"));
    // The deleted employee gets no row.
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=1")), 3);
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=1 And EmpID=999")), 0);

    // Rebuilding a period starts again from the members and the default period.
    ASSERT_TRUE(dictionaries::InitGZZTInfo(*core::gDbAdo, 2, 1));
    EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=2")), 3);
    EXPECT_EQ(AdoCount(QStringLiteral("Select F1 From GZ_GZDetail Where ObjID=2 And EmpID=2")), 4500);
    window.Form_Unload();
}

// What a new period's salary rows hold comes from the members and the
// default period: none without members, the columns' defaults without a
// default period, and with one its numeric values but not its yes/no ones.
TEST_P(SalaryPeriods, ANewPeriodsRowsFollowTheMembersAndTheDefaultPeriod) {
    AdoExec(QStringLiteral("Alter Table GZ_GZDetail Add Paid bit Default 1"));
    // Existing rows get 0 while the column's default is 1, so a new row holding 1 must have taken
    // the default and not a copied value.
    AdoExec(QStringLiteral("Update GZ_GZDetail Set Paid=0"));
    // Row 1 is in the default period; its empty F2 is what the third case expects to arrive as 0.
    AdoExec(QStringLiteral("Update GZ_GZDetail Set F2=Null Where ID=1"));
    AdoExec(QStringLiteral("Insert Into GZ_ZTB (ID, ParentID, Code, Name, OrderNo, IsSys) Values (3, 0, '03', ?, 3, 0)"),
            {QStringLiteral("无人帐套")});
    struct SetCase {
        const char* what;
        long set;
        long rows;
        double f1, f2; // of the first member's row
    };
    const SetCase cases[] = {
        {"a set without members", 3, 0, 0, 0},
        {"no default period", 2, 1, 0, 0},
        {"a default period, an empty value as 0", 1, 2, 5000, 0},
    };
    for (const SetCase& c : cases) {
        QString refusal;
        const std::optional<dictionaries::NewPeriod> period = dictionaries::CreatePeriod(*core::gDbAdo, c.set, 2027, 3, refusal);
        ASSERT_TRUE(period.has_value()) << c.what << " " << refusal.toStdString();
        const QVariantList objID{qlonglong(period->id)};
        EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=?"), objID), c.rows) << c.what;
        if (c.rows == 0)
            continue;
        // The lowest employee number stands for the first member, whose values f1 and f2 describe.
        const long emp = AdoCount(QStringLiteral("Select Min(EmpID) From GZ_GZDetail Where ObjID=?"), objID);
        const QVariantList first{qlonglong(period->id), qlonglong(emp)};
        EXPECT_DOUBLE_EQ(AdoValue(QStringLiteral("Select F1 From GZ_GZDetail Where ObjID=? And EmpID=?"), first).toDouble(), c.f1) << c.what;
        EXPECT_DOUBLE_EQ(AdoValue(QStringLiteral("Select F2 From GZ_GZDetail Where ObjID=? And EmpID=?"), first).toDouble(), c.f2) << c.what;
        EXPECT_EQ(AdoCount(QStringLiteral("Select Count(*) From GZ_GZDetail Where ObjID=? And Paid=1"), objID), c.rows) << c.what;
        // The department is filled for set 2 as well, which has no default period to copy it from.
        EXPECT_FALSE(AdoValue(QStringLiteral("Select GZDepartMent From GZ_GZDetail Where ObjID=? And EmpID=?"), first)
                         .toString()
                         .isEmpty())
            << c.what;
    }
}

// Esc is the Cancel button; the close box hands back nothing.
TEST_P(SalaryPeriods, TheYearAndMonthDialogIsCancelledByEsc) {
    dlgInputDate escaped(&session->Window());
    escaped.Form_Load();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once, so Modal can be read on the next line without running an
    // event loop. 2 means cancelled, 1 accepted, and 0 that neither button was used.
    QCoreApplication::sendEvent(&escaped, &esc);
    EXPECT_EQ(escaped.Modal, 2);
    dlgInputDate closed(&session->Window());
    closed.Form_Load();
    closed.show();
    closed.close();
    EXPECT_EQ(closed.Modal, 0);
}

// A year typed with letters after it is read by its leading number; an
// opening after that starts again from the current year and month.
TEST_P(SalaryPeriods, TheYearAndMonthDialogReadsTheLeadingYearAndReopensAtToday) {
    dlgInputDate dialog(&session->Window());
    dialog.Form_Load();
    dialog.txtYear->setText(QStringLiteral("2019abc"));
    dialog.cmbPeriod->setCurrentText(QStringLiteral("3"));
    session->Ui().Reset();
    dialog.cmdOK_Click();
    EXPECT_EQ(session->Ui().Messages(), QStringList());
    EXPECT_EQ(dialog.Modal, 1);
    EXPECT_EQ(dialog.mlngYear, QStringLiteral("2019"));
    EXPECT_EQ(dialog.mlngMonth, QStringLiteral("3"));

    // The same dialog object is loaded a second time, so the 2019 and 3 of the first round would
    // still be there if loading did not reset them.
    dialog.Form_Load();
    EXPECT_EQ(dialog.txtYear->text(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(dialog.cmbPeriod->currentText(), QString::number(QDate::currentDate().month()));
}

TEST_P(SalaryPeriods, TheImportSettingsHandBackAPeriodOfTheChosenSet) {
    dlgImpSet dialog(&session->Window());
    dialog.Init(8003);
    dialog.Form_Load();
    ASSERT_EQ(dialog.cmbZT->currentText(), QStringLiteral("管理人员工资"));
    EXPECT_EQ(dialog.cmbGZZT->count(), 2);
    // Items of kind 0 only.
    EXPECT_EQ(dialog.grdPage->Rows() - dialog.grdPage->FixedRows(), 2);
    dialog.cmbZT->setCurrentIndex(1);
    // The handler is called by hand after the index is set; it refills the period list for the
    // chosen set. The second set has no period, which makes the OK below fail with mRet still 0.
    dialog.cmbZT_Click();
    EXPECT_EQ(dialog.cmbGZZT->count(), 0);
    session->Ui().Reset();
    dialog.tbrTop_ButtonClick(QStringLiteral("OK"));
    EXPECT_EQ(session->Ui().Messages(), QStringList{QStringLiteral("请选择要导入的工资帐套！")});
    EXPECT_EQ(dialog.mRet, 0);
    dialog.cmbZT->setCurrentIndex(0);
    dialog.cmbZT_Click();
    // The index counts from 0, so this is the second of the set's two periods, and the dialog
    // hands back its ID 2.
    dialog.cmbGZZT->setCurrentIndex(1);
    dialog.tbrTop_ButtonClick(QStringLiteral("OK"));
    EXPECT_EQ(dialog.mRet, 1);
    EXPECT_EQ(dialog.mlngGZZTID, 2);
}

QV_ON_BOTH_ENGINES(Dictionaries, SalaryPeriods);

TEST(SalaryPeriodNames, DaysAndNamesOfAMonth) {
    struct Case {
        int year, month, days;
    };
    // A month outside 1 to 12 gives 0 days instead of a guess. 2000 and 2100 take opposite sides
    // of the century rule: 400 divides the first but not the second.
    for (const Case& c : {Case{2020, 2, 29}, Case{2100, 2, 28}, Case{2000, 2, 29}, Case{2019, 4, 30}, Case{2019, 13, 0},
                          Case{2019, 0, 0}})
        EXPECT_EQ(dictionaries::DaysOfMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    EXPECT_EQ(dictionaries::PeriodName(2020, 2), QStringLiteral("2020年2月"));
    // The names come in mixed case: the column queried as SUM above is asked for here as sum and
    // must still be recognised.
    for (const char* kept : {"sum", "SJ", "QQDays", "EmpID", "flagf"})
        EXPECT_TRUE(dictionaries::IsKeptFromDefault(QString::fromLatin1(kept))) << kept;
    EXPECT_FALSE(dictionaries::IsKeptFromDefault(QStringLiteral("F1")));
}

} // namespace

} // namespace salaryperiodstests
