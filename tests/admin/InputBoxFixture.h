#pragma once

#include "security/AccountSetFixture.h"

#include "admin/dlgInput.h"
#include "controls/ModalShow.h"
#include "core/mdlReg.h"
#include "lists/DropDownGlobals.h"
#include "lists/QStringPrinting.h"
#include "support/ScopedEnv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace admintest {

using securitytest::Engine;

using securitytest::EngineName;

// The input box over a fresh account set (file or server) and the
// configuration database, with the rows its modes list:
//   users      李四 (3), 王五 (4, a permission template), 赵六 (5), beside
//              the template's Admin (2) and its group (1);
//   vendors    甲公司 (7, OrderNo 2) and 乙公司 (8, OrderNo 1), in place of the
//              template's demonstration vendors;
//   rate types 按小时 (1) and 按天 (2);
//   bill types 采购订单 (901, edition 4), 销售订单 (902, edition 3, hidden),
//              报价单 (903, edition 4, IsHide empty) in the configuration;
//   columns    of grid type 9001: A 甲 (OrderNo 3), B 乙 (1), AB 甲乙 (2).
// The review opinions are the template's own. Options and placements go to
// a registry folder of the test's own and to the configuration's placement
// table, as after start-up.
class InputBoxTest : public securitytest::AccountSetWithOptionsTest {
protected:
    void SetUp() override {
        OpenWithOptions();
        if (HasFatalFailure() || IsSkipped())
            return;
        core::gUserName = QStringLiteral("李四");
        core::gUserID = 3;
        Exec("Insert Into Sys_Users (ID,Name,ParentID,OrderNo) Values (3,'李四',1,3)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,OrderNo,IsTemp) Values (4,'王五',1,4,1)");
        Exec("Insert Into Sys_Users (ID,Name,ParentID,OrderNo) Values (5,'赵六',1,5)");
        Exec("Delete From Pub_Vender"); // the template's demonstration vendors
        Exec("Insert Into Pub_Vender (ID,Code,Name,OrderNo) Values (7,'V01','甲公司',2)");
        Exec("Insert Into Pub_Vender (ID,Code,Name,OrderNo) Values (8,'V02','乙公司',1)");
        lists::gDicRateType = std::vector<lists::RateType>{{QStringLiteral("按小时"), 1}, {QStringLiteral("按天"), 2}};
        ExecSys("Delete From OrderList"); // the shipped bill kinds make way for the fixture's
        ExecSys("Insert Into OrderList (ID,Name,SoftID,IsHide) Values (901,'采购订单',4,0)");
        ExecSys("Insert Into OrderList (ID,Name,SoftID,IsHide) Values (902,'销售订单',3,1)");
        ExecSys("Insert Into OrderList (ID,Name,SoftID,IsHide) Values (903,'报价单',4,Null)");
        ExecSys("Insert Into GridDisp (ID,GridType,OrderNo,[Key],Caption) Values (90011,9001,3,'A','甲')");
        ExecSys("Insert Into GridDisp (ID,GridType,OrderNo,[Key],Caption) Values (90012,9001,1,'B','乙')");
        ExecSys("Insert Into GridDisp (ID,GridType,OrderNo,[Key],Caption) Values (90013,9001,2,'AB','甲乙')");
    }
    void TearDown() override {
        controls::ResetModalRunner();
        lists::ResetDropDownGlobals();
        AccountSetWithOptionsTest::TearDown();
    }

    // The entries of a combo box as "text=item data".
    static QStringList Entries(const QComboBox& cmb) {
        QStringList entries;
        for (int i = 0; i < cmb.count(); ++i)
            entries.append(cmb.itemText(i) + QLatin1Char('=') + cmb.itemData(i).toString());
        return entries;
    }
    // The items of the tick list as "text=item data", "+" after a ticked one.
    static QStringList Entries(const QListWidget& list) {
        QStringList entries;
        for (int i = 0; i < list.count(); ++i) {
            const QListWidgetItem* item = list.item(i);
            entries.append(item->text() + QLatin1Char('=') + item->data(Qt::UserRole).toString() +
                           (item->checkState() == Qt::Checked ? QStringLiteral("+") : QString()));
        }
        return entries;
    }
    // Which of cmbField, txtEdit, cmbEdit and lstBox show, as "FTEL" with "-"
    // for a hidden one.
    static QString Shown(const dlgInput& box) {
        QString shown;
        shown += box.cmbField->isVisibleTo(&box) ? QLatin1Char('F') : QLatin1Char('-');
        shown += box.txtEdit->isVisibleTo(&box) ? QLatin1Char('T') : QLatin1Char('-');
        shown += box.cmbEdit->isVisibleTo(&box) ? QLatin1Char('E') : QLatin1Char('-');
        shown += box.lstBox->isVisibleTo(&box) ? QLatin1Char('L') : QLatin1Char('-');
        return shown;
    }
};

} // namespace admintest
