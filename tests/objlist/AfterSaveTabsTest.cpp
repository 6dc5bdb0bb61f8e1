#include "ListTestWindows.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "objlist/ListState.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"

#include <QDialog>
#include <QTabBar>

#include <gtest/gtest.h>

// Rows added on a contract's tabs in the running program bring the contract's
// sums and its project's along.
namespace aftersavetabs_test {

using listtest::Scalar;
using objlist::dlgCustomer;

class AfterSaveTabs : public testsupport::MainWindowOnEngines {
protected:
    void SetUp() override {
        MainWindowOnEngines::SetUp();
        if (!Started())
            return;
        window = listtest::StartWindow(*session);
        ASSERT_NE(window, nullptr);
        window->grdPage()->SetRow(window->grdPage()->FixedRows());
        contract = window->State().curID;
        ASSERT_GT(contract, 0);
    }

    void ShowTab(const QString& caption) {
        auto* tabs = window->findChild<QTabBar*>(QStringLiteral("TabPropEx"));
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                return tabs->setCurrentIndex(i);
        FAIL() << caption.toStdString();
    }

    // Adds a row on the current tab through its input form, typed and saved as the user does.
    void AddRow(const QList<QPair<const char*, QString>>& typed) {
        session->OnNextModal([typed](QDialog& dialog) {
            auto* form = dialog.findChild<dlgInputEx*>();
            ASSERT_NE(form, nullptr);
            for (const auto& [field, text] : typed) {
                ControlItem* item = form->CtrlItems()->GetItem(QString::fromLatin1(field));
                ASSERT_NE(item, nullptr) << field;
                item->SetText(text);
            }
            form->tbrTop_ButtonClick(QStringLiteral("OK"));
        });
        window->ProcProp(2);
    }

    double Number(const QString& sql) { return Scalar(sql, {qlonglong(contract)}).toDouble(); }

    dlgCustomer* window = nullptr;
    long contract = 0;
};

QV_ON_BOTH_ENGINES(BothEngines, AfterSaveTabs);

TEST_P(AfterSaveTabs, ASettlementAndAReceiptChangeTheContractsAndItsProjectsSums) {
    // The contract belongs to the demonstration project.
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update HTB Set XMID=1 Where ID=?"), {qlonglong(contract)}));
    const double total = Number(QStringLiteral("Select TotalPrice From HTB Where ID=?"));

    ShowTab(QStringLiteral("结算记录"));
    AddRow({{"JSMoney", QStringLiteral("150")}, {"JSDate", QStringLiteral("2026-03-05")}, {"GCJSQK", QStringLiteral("一期已结")}});
    EXPECT_EQ(Number(QStringLiteral("Select SumJSMoney From HTB Where ID=?")), 150)
        << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(Number(QStringLiteral("Select SumWJSMoney From HTB Where ID=?")), total - 150);
    EXPECT_EQ(listtest::GridColumn(*window->grdPage(), "GCJSQK").value(0), QStringLiteral("一期已结"))
        << "the list shows the contract as it now stands";

    ShowTab(QStringLiteral("收付款记录"));
    const double before = Number(QStringLiteral("Select Sum(SSMoney) From HT_SFB Where ObjID=?"));
    AddRow({{"YSMoney", QStringLiteral("5000")}, {"SSMoney", QStringLiteral("1000")}, {"SSDate", QStringLiteral("2026-03-06")}});
    EXPECT_EQ(Number(QStringLiteral("Select SumYSFMoney From HTB Where ID=?")), before + 1000)
        << session->Ui().Messages().join('|').toStdString();
    const double projectReceived =
        Scalar(QStringLiteral("Select Sum(SumYSFMoney) From HTB Where XMID=1")).toDouble() / 10000;
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("Select SumYSF From HT_XMB Where ID=1")).toDouble(), projectReceived);
    EXPECT_GT(projectReceived, 0);
}

} // namespace aftersavetabs_test
