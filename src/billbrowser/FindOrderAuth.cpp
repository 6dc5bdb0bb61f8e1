// The contract approval list: choosing the project, reviewing one item,
// releasing the project for settlement; and opening the current row.
#include "MainWindowOwner.h"
#include "ProjectSettlement.h"
#include "dlgFindOrder.h"

#include "admin/dlgInput.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/ModalShow.h"
#include "core/Clock.h"
#include "grid/mdlGridExLoad.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "records/RecordForms.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"
#include "windows/CommandIds.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace billbrowser;

namespace {

// A reviewed record's table is one the definitions name as a record type's
// table; a name read from a list cell is never taken on trust.
bool IsDefinedRecordTable(const QString& table) {
    // Each doubt ends in false: a name that is not plain, no system database, a failed query or a
    // count of zero. ProcAuthSel joins the name into an Update as text, because a table name
    // cannot be a query parameter, so this test has to come before that statement.
    if (!IsPlainName(table) || !core::gDbSys)
        return false;
    auto rs = core::gDbSys->OpenRsParams(QStringLiteral("Select Count(*) From DBTblList Where tblName=?"), {table});
    return rs && !rs->Eof() && core::NumberOf(rs->Value(0)) > 0;
}

} // namespace

// The pick comes in through SetControlText, which looks at mstrSelField to see what was being
// picked. The field name must therefore be set before the window opens.
void dlgFindOrder::cmdSelHT_Click() {
    mstrSelField = QStringLiteral("projname");
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::ListWindow, QStringLiteral("选择工程项目"),
        {{QStringLiteral("InitEx"), {4001, QStringLiteral("DBTblList")}}}, shell::WindowShow::Modal,
        shell::WindowInstance::New);
    request.receiver = static_cast<shell::ListPickReceiver*>(this);
    shell::OpenWindow(request);
}

void dlgFindOrder::cmdAuthTemp_Click() {
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Dictionary, QStringLiteral("编辑审核模板"),
        {{QStringLiteral("Init"),
          {QStringLiteral("308K"), shell::AccountSetDatabaseArg(), QStringLiteral("Pub_TypeDetail"), false}}},
        shell::WindowShow::Modal, shell::WindowInstance::New);
    shell::OpenWindow(request);
}

// Works in two stages. The text first goes into the panel input whose field name matches
// mstrSelField; then, for a project field only, the project is read and its approval items are
// listed. With mstrSelField "Customer" the input is filled and the method ends at the field test;
// with "projname" it goes on to HTB.
void dlgFindOrder::SetControlText(const QString& sCode, const QString& sText, long lID) {
    (void)sCode;
    const QString field = mstrSelField.toLower();
    if (mCtrlItems) {
        for (ControlItem* item : mCtrlItems->Inputs()) {
            if (item->FieldName.compare(mstrSelField, Qt::CaseInsensitive) == 0) {
                item->SetText(sText);
                break;
            }
        }
    }
    if (field != QLatin1String("htcode") && field != QLatin1String("projname"))
        return;
    try {
        // Without a positive ID or a matching HTB row the project members keep their former
        // values, and the list below is loaded for those.
        if (lID > 0 && core::gDbAdo) {
            auto rs = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From HTB Where ID=?"), {qlonglong(lID)});
            if (rs && !rs->Eof()) {
                mlngHTID = long(core::NumberOf(rs->Value(QStringLiteral("ID"))));
                mstrHTCode = rs->Value(QStringLiteral("Code")).toString();
                mstrHTName = rs->Value(QStringLiteral("Name")).toString();
                mstrGCType = rs->Value(QStringLiteral("GCType")).toString();
                mLblCode->setText(mstrHTCode);
                // A project stored without a name shows the picked text instead. mstrHTName itself
                // stays empty, and cmdAudid_Click takes an empty name as no project chosen.
                mTxtCode->setText(mstrHTName.isEmpty() ? sText : mstrHTName);
                mLblGCType->setText(mstrGCType);
            }
        }
        mstrSql = ApprovalItemsStatement(mlngHTID, mstrHTCode);
        LoadGrid(*mGrdPage, mstrSql);
    } catch (...) {
    }
}

// Reviews the current row in two places at once: the document in its own table and its approval
// row in HT_Auth. The right, the row, the two IDs and the table name are all checked before the
// opinion dialog opens, so nobody types an opinion that cannot be stored.
void dlgFindOrder::ProcAuthSel() {
    if (mdlSystem::IsNoPermMsg(mlngMsgID, shell::RecordOperation::Audit))
        return;
    const int row = mGrdPage->Row();
    if (row < mGrdPage->FixedRows() || row >= mGrdPage->Rows()) {
        platform::ui::MsgBox(QStringLiteral("请选中要审核的内容！"), platform::ui::vbOKOnly);
        return;
    }
    // OrderID is the key in the document's own table, named by the TableName column, and ID is the
    // key in HT_Auth. The two updates below differ in just this key and the table, so swapping
    // them would mark another record.
    const long orderID = long(core::RoundHalfEven(core::LeadingNumber(Cell(row, QStringLiteral("OrderID")))));
    const long authID = long(core::RoundHalfEven(core::LeadingNumber(Cell(row, QStringLiteral("ID")))));
    const QString table = Cell(row, QStringLiteral("TableName")).trimmed();
    // A template row whose document was never handed in has nothing to
    // review: no record and no approval row to write to.
    if (authID <= 0 || orderID <= 0 || table.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("该项目还没有提交审核的资料，无法审核！"), platform::ui::vbExclamation);
        return;
    }
    // The reviewer learns that nothing was reviewed, not only the log.
    if (!IsDefinedRecordTable(table)) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAuthSel"), table, QStringLiteral("未定义的资料表"));
        platform::ui::MsgBox(QStringLiteral("表名[%1]无效！").arg(table), platform::ui::vbExclamation);
        return;
    }
    // Nothing has been written at this point, so a dialog that cannot be set up or ends with mRet
    // other than 1 leaves the records and the list as they were.
    dlgInput input(billbrowser::MainWindowWidget());
    try {
        input.Init(dlgInput::kModeOpinion, QString(), QString());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAuthSel"));
        return;
    }
    controls::ShowModal(input);
    if (input.mRet != 1)
        return;
    const QString opinion = input.cmbEdit->currentText();
    // The clock is read once, so both tables and the grid cell carry the same review time.
    const QDateTime now = core::Now();
    // Both updates share this tail. The values given to Exec must follow its question marks:
    // opinion, user, time, then the ID of the row in that table.
    const QString update = QStringLiteral(" Set AuthResult=?, AuthMan=?, AuthDate=? Where ID=?");
    // The document and its approval row must agree on the result, so the two updates stand in one
    // transaction.
    platform::db::Transaction transaction(*core::gDbAdo);
    transaction.Exec(QStringLiteral("Update ") + table + update, {opinion, core::gUserName, now, qlonglong(orderID)});
    transaction.Exec(QStringLiteral("Update HT_Auth") + update, {opinion, core::gUserName, now, qlonglong(authID)});
    if (!transaction.Commit()) {
        const QString reason = core::gDbAdo->ErrorText();
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAuthSel"), table, reason);
        platform::ui::MsgBox(QStringLiteral("审核保存失败：") + reason, platform::ui::vbExclamation);
        return;
    }
    // The cells are changed after a successful commit, without a reload, so the list keeps its
    // rows and position. A column the layout does not have gives a negative index and is skipped.
    const QString nowText = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const auto& [key, value] : {std::pair{QStringLiteral("AuthMan"), core::gUserName},
                                     std::pair{QStringLiteral("AuthDate"), nowText},
                                     std::pair{QStringLiteral("AuthResult"), opinion}})
        if (const int col = mGrdPage->ColIndex(key); col >= 0)
            mGrdPage->SetTextMatrix(row, col, value);
}

// Settles a project in a fixed order: the audit right, a chosen project, the approval of its
// required items, the user's consent, and last the state in HTB. Each earlier step can end the
// method with nothing written.
void dlgFindOrder::cmdAudid_Click() {
    try {
        if (mdlSystem::IsNoPermMsg(mlngMsgID, shell::RecordOperation::Audit))
            return;
        if (mstrHTName.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("还未选择项目，请先选择项目！"), platform::ui::vbExclamation);
            return;
        }
        // The project's items as stored, not the rows a later search left in
        // the list.
        const Statement items = ApprovalItemsStatement(mlngHTID, mstrHTCode);
        auto rs = core::gDbAdo->OpenRsParams(items.sql, items.params);
        if (!rs) {
            mdlFile::WriteErrorLog(this, QStringLiteral("cmdAudid_Click"), items.sql, core::gDbAdo->ErrorText());
            return;
        }
        // The first required item without approval stops the settlement and is named in the
        // message. Only the exact result "同意" counts as approved, so an item with an empty result
        // blocks just as one with another opinion does. Whether an item is required depends on its
        // NeedAuth value, its caption and the project's mstrGCType.
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString caption = rs->Value(QStringLiteral("OrderCaption")).toString();
            const long needAuth = long(core::RoundHalfEven(core::NumberOf(rs->Value(QStringLiteral("NeedAuth")))));
            if (billbrowser::IsSettlementItemRequired(needAuth, caption, mstrGCType) &&
                rs->Value(QStringLiteral("AuthResult")).toString() != QStringLiteral("同意")) {
                platform::ui::MsgBox(QLatin1Char('[') + caption +
                                         QStringLiteral("]还有未审核的项目，请先审核完毕再进行项目结算！"),
                                     platform::ui::vbExclamation);
                return;
            }
        }
        if (platform::ui::MsgBox(QStringLiteral("是否要对项目【") + mstrHTName +
                                     QStringLiteral("】进行项目结算,单击是将结算！"),
                                 platform::ui::vbYesNo) != platform::ui::vbYes)
            return;
        // The project is found by its code, not by mlngHTID, so the state is set on whatever HTB
        // rows carry that code.
        if (!core::gDbAdo->ExecSqlParams(QStringLiteral("Update HTB Set WGState=? Where Code=?"),
                                         {QStringLiteral("完工"), mstrHTCode}))
            mdlFile::WriteErrorLog(this, QStringLiteral("cmdAudid_Click"), mstrHTCode, core::gDbAdo->ErrorText());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("cmdAudid_Click"));
    }
}

// Opens the first selected row, or the current row when none is selected. If neither gives a data
// row, row stays -1 or falls outside the list, and the range check ends the method quietly.
void dlgFindOrder::ProcSeeOrder() {
    try {
        int row = -1;
        if (mGrdPage->SelectedRows() > 0)
            row = mGrdPage->SelectedRow(0);
        else if (mGrdPage->Row() >= mGrdPage->FixedRows())
            row = mGrdPage->Row();
        if (row < mGrdPage->FixedRows() || row >= mGrdPage->Rows())
            return;
        if (mlngAuthMode == 1) {
            // ObjectEditFind is given the grid but no row number, so the chosen row is first made
            // the current one.
            mGrdPage->SetRow(row);
            mdlDoc::ObjectEditFind(mGrdPage, core::gDbAdo.get(), mlngMsgID);
            return;
        }
        auto order = std::make_shared<clsOrder>();
        // The bill number comes from Code when that column lies at index 1 or higher, and from
        // BillCode otherwise.
        const int codeCol = mGrdPage->ColIndex(QStringLiteral("Code"));
        order->Code = codeCol > 0 ? Cell(row, QStringLiteral("Code")) : Cell(row, QStringLiteral("BillCode"));
        order->SetOrderType(mlngOrderType);
        OpenBill(order, mlngOrderType, true, false);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcSeeOrder"));
    }
}
