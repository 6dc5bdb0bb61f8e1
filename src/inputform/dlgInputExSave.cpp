// Saving the record: the checks in their order, then the record, its detail
// lines and the updates that depend on them written in one transaction
// (nothing stays when one of them fails, and the form stays open to try
// again), then the caller's grid row and the form's result.
#include "InputFormState.h"

#include "controls/ControlItems.h"
#include "controls/GridFormulas.h"
#include "controls/RequiredFields.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FailureCause.h"
#include "core/Numbers.h"
#include "core/OperationLog.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/SqlLookup.h"
#include "core/SqlLookupSupport.h"
#include "core/UserLists.h"
#include "grid/GridRowOperations.h"
#include "grid/mdlGridExLoad.h"
#include "lists/OrderNumbering.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "records/ApprovalLists.h"
#include "records/RecordDeletion.h"
#include "rules/aftersave/AfterSave.h"
#include "security/UserPermissions.h"
#include "windows/CommandIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>

#include <algorithm>
#include <optional>

namespace {

// The saved record has no row of the calling list to be shown in.
constexpr int kNoListRow = -1;

using platform::ui::MsgBox;
using platform::ui::vbExclamation;
using platform::ui::vbQuestion;
using platform::ui::vbYes;
using platform::ui::vbYesNo;

// The busy pointer for as long as the write runs.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

double InputNumber(ControlItems& items, const char* field) {
    ControlItem* item = items.GetItem(QString::fromLatin1(field));
    return item ? core::LeadingNumber(item->Text()) : 0;
}

// The sum a statement of the owner's stored rows reads, the stored record
// besides (an ID of 0: none) left out; nothing when it cannot be read.
std::optional<double> StoredSum(platform::db::DbGate11* db, QString sql, QVariantList params, long besides) {
    if (!db)
        return std::nullopt;
    if (besides != 0) {
        sql += QStringLiteral(" And ID<>?");
        params.append(qlonglong(besides));
    }
    const auto rs = db->OpenRsParams(sql, params);
    if (!rs)
        return std::nullopt;
    return rs->Eof() ? 0.0 : core::LeadingNumber(rs->Value(0).toString());
}

// What the owner's stored payments apply for.
std::optional<double> StoredPayments(platform::db::DbGate11* db, long owner, long besides) {
    return StoredSum(db, QStringLiteral("Select Sum(FKMoneySQ) From HT_FKB Where ObjID=?"), {qlonglong(owner)}, besides);
}

// What the owner's stored receipts of the instalment named add up to. A
// receipt without a name belongs to no instalment.
std::optional<double> StoredReceipts(platform::db::DbGate11* db, long owner, const QString& instalment, long besides) {
    if (db && instalment.trimmed().isEmpty())
        return 0.0;
    return StoredSum(db, QStringLiteral("Select Sum(SSMoney) From HT_SFB Where ObjID=? And SFKName=?"),
                     {qlonglong(owner), instalment}, besides);
}

// Whether a goods row other than the one edited (an ID of 0: none) holds
// the code, compared as the database compares texts (letter case aside on
// both engines); nothing when it cannot be read.
std::optional<bool> GoodsCodeHeld(platform::db::DbGate11* db, const QString& code, long besides) {
    if (!db)
        return std::nullopt;
    const auto rs = db->OpenRsParams(QStringLiteral("Select ID From Pub_CJB Where Code=? And ID<>?"),
                                     {code, qlonglong(besides)});
    if (!rs)
        return std::nullopt;
    return !rs->Eof();
}

// A text as one line: blanks around it, typed "\r" sequences and line
// breaks taken out.
QString OneLine(QString text) {
    text = text.trimmed();
    text.remove(QStringLiteral("\\r"));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

} // namespace

bool dlgInputEx::SaveData(bool bHide) {
    ControlItems* items = d->mCtrlItems.get();
    if (mlngGridType == 5101)
        MsgBox(QStringLiteral("注意：流程选择不能保存！"), vbExclamation);
    if (lblFlag->isVisibleTo(this) && d->mlngCheckFlag == 1) {
        MsgBox(QStringLiteral("单据记录已审核，不能再修改！"), vbExclamation);
        return false;
    }
    const long operation = d->mlngOpenedOperType == kCopyAdd ? kAdd : d->mlngOpenedOperType;
    if (mdlSystem::IsNoPermMsg(d->mlngMsgID, operation))
        return false;
    if (d->mlngObjID == kViewOnly)
        return true;
    if (!items || !mdlControl::IsValidData(items))
        return false;
    if (!IsCanSaveObj())
        return false;

    if (!d->mbSaved) {
        ControlItem* pwd = items->GetItem(QStringLiteral("Pwd"));
        ControlItem* pwdEx = items->GetItem(QStringLiteral("PwdEx"));
        if (pwd && pwdEx && pwd->Text() != pwdEx->Text()) {
            MsgBox(QStringLiteral("两次密码输入不一致！"), vbExclamation);
            return false;
        }
        if (ControlItem* group = items->GetItem(QStringLiteral("GroupID"))) {
            if (!group->cmbBox || group->cmbBox->currentIndex() < 0) {
                MsgBox(QStringLiteral("请选定分组！"), vbExclamation);
                // The refusal has been shown; a field that cannot take the focus leaves it where it was.
                core::PassOver([&] { group->SetFocus(); });
                return false;
            }
        }
        if (!IsValidDataEx())
            return false;
        if ((d->mlngOperType == kAdd || d->mlngOperType == kCopyAdd) && core::LeadingNumber(d->mstrCheckCode) == 1) {
            ControlItem* code = items->GetItem(QStringLiteral("Code"));
            if (code && !HoldsDrawnNumber(QStringLiteral("Code"))) {
                if (mdlSystem::IsExistRs(d->mstrTableName, code->Text(), QStringLiteral("Code")) &&
                    MsgBox(QStringLiteral("编码[") + code->Text() + QStringLiteral("]已存在，是否继续增加？"),
                           vbYesNo | vbQuestion) != vbYes)
                    return false;
            }
        }
        if (!WriteRecordAndLines())
            return false;
        // An added record has no row of the list until one is inserted for it:
        // the current row is another record's and is never written over.
        int row = (d->mlngOperType == kAdd || d->mlngOperType == kCopyAdd) ? kNoListRow : 0;
        if (!d->mbFromTree)
            // The record is stored; a list row that cannot be added shows it at the list's next loading.
            core::PassOver([&] { row = UpdateParentGrid(d->mlngOperType); });
        RefreshSavedRow(row);
    }

    mRet = 1;
    const bool keepAdding = chkAddType->isChecked() && d->mlngOperType != kEdit;
    if (keepAdding) {
        GetNewCode();
    } else {
        // The record exists now: a later save updates it.
        if (d->mlngOperType == kAdd || d->mlngOperType == kCopyAdd)
            d->mlngOperType = kEdit;
        if (bHide)
            HideForm();
    }
    d->mbChanged = false;
    d->mbSaved = !keepAdding;
    return true;
}

// The log names what was stored: the record's own code as the save left it
// (a drawn number another workstation took is replaced inside the save).
void dlgInputEx::NoteSavedRecord(const QString& code) {
    for (auto& saved : d->mSavedRecords)
        if (saved.first == d->mlngID) {
            saved.second = code;
            return;
        }
    d->mSavedRecords.append({d->mlngID, code});
}

QStringList dlgInputEx::SavedRecordCodes() const {
    QStringList codes;
    for (const auto& saved : d->mSavedRecords)
        codes << saved.second;
    return codes;
}

bool dlgInputEx::WriteRecordAndLines() {
    auto* db = RecordDb();
    if (!db)
        return false;
    BusyPointer busy;
    QString failure;
    bool saved = false;
    bool changed = false;
    bool firstSave = false;
    QStringList renumbered;
    QHash<QString, QVariant> stored;
    QString storedCode;
    // The log row goes in the save's transaction where the log lies in the
    // record's own database.
    const bool logInSave = !d->mSaveLogAction.isEmpty() && db == core::gDbAdo.get();
    {
        platform::db::Transaction transaction(*db);
        try {
            if (!transaction.IsOpen())
                throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
            renumbered = ClaimDrawnCodes(*db);
            if (!SerialControls(false, d->mlngOperType))
                return false; // the inputs said why
            if (mlngGridTypeC > 0 && !SaveProp())
                throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
            const QString upper = d->mstrTableName.toUpper();
            if (upper == QStringLiteral("HTB") || upper == QStringLiteral("HT_GCB") ||
                upper == QStringLiteral("HT_SKB") || upper == QStringLiteral("HT_FKMX"))
                mdlControl::UpdateGridFunc(d->mstrTableName, d->mlngID, mlngGridType, nullptr);
            // The records that depend on this one follow it within the same
            // save; the equipment and plan updates come after them and see
            // what they wrote.
            const bool noSingleRecord = mlngGridType == 4077 || mlngGridType == 4106;
            if (mdlControl::AfterSaveAppliesTo(d->mstrTableName, d->mstrTableGroup))
                mdlControl::UpdateAfterSave(*db, d->mCtrlItems.get(), d->mstrTableName, d->mlngObjID,
                                            noSingleRecord ? 0 : d->mlngID);
            CalcProp();
            if (d->mlngNeedAuth > 0)
                WriteReviewListRow(*db);
            // The record as stored, and its log row, go or stay with the save.
            // A record is logged once an opening, by its first save.
            if (inputform::IsPlainName(d->mstrTableName) && d->mlngID > 0)
                storedCode = ReadStoredRecord(*db, &stored);
            firstSave = std::none_of(d->mSavedRecords.cbegin(), d->mSavedRecords.cend(),
                                     [&](const auto& saved) { return saved.first == d->mlngID; });
            if (logInSave && firstSave)
                mdlJxc::AddLogInfoEx(storedCode, QString(), d->mSaveLogAction, 0);
            if (!transaction.Commit())
                throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
            saved = true;
        } catch (const std::exception&) {
            const core::ErrInfo error = core::CurrentError();
            changed = error.Number == platform::errnum::RowChanged;
            failure = error.Description;
            mdlFile::WriteErrorLog(this, QStringLiteral("SaveData"), d->mstrTableName, failure);
        }
    }
    if (saved) {
        NoteReadRecord(stored);
        NoteSavedRecord(storedCode);
        if (!logInSave && firstSave && !d->mSaveLogAction.isEmpty())
            mdlJxc::AddLogInfoEx(storedCode, QString(), d->mSaveLogAction, 0);
        if (!renumbered.isEmpty())
            MsgBox(renumbered.join(QLatin1Char('\r')), platform::ui::vbInformation);
        BuildRepairPartsBill();
        return true;
    }
    // Nothing of the record stays; a new record gives its number back. What
    // was typed stays in the form, to be saved again.
    if (d->mlngOperType == kAdd || d->mlngOperType == kCopyAdd)
        d->mlngID = 0;
    if (changed) {
        TellRecordChanged();
        return false;
    }
    MsgBox(QStringLiteral("保存失败：") + core::FailureCauseForUser(failure, db), vbExclamation);
    return false;
}

bool dlgInputEx::HoldsDrawnNumber(const QString& field) const {
    if (d->mlngOperType != kAdd && d->mlngOperType != kCopyAdd)
        return false;
    const ControlItem* input = d->mCtrlItems ? d->mCtrlItems->GetItem(field) : nullptr;
    const QString drawn = d->mDrawnCodes.value(field);
    return input && !drawn.isEmpty() && input->Text() == drawn &&
           (field.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0 ||
            field.compare(QLatin1String("BillCode"), Qt::CaseInsensitive) == 0);
}

QStringList dlgInputEx::ClaimDrawnCodes(platform::db::DbGate11& db) {
    QStringList told;
    // Numbers are drawn on the account set; a form given another database
    // keeps the number it shows.
    if (!d->mCtrlItems || &db != core::gDbAdo.get() || !inputform::IsPlainName(d->mstrTableName))
        return told;
    bool held = false;
    for (const QString& field : {QStringLiteral("Code"), QStringLiteral("BillCode")}) {
        // A number the user typed is theirs: the duplicate checks asked about it.
        if (!HoldsDrawnNumber(field))
            continue;
        ControlItem* input = d->mCtrlItems->GetItem(field);
        const QString drawn = d->mDrawnCodes.value(field);
        if (!held && !mdlSystem::HoldNumbering(db, d->mstrTableName))
            throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
        held = true;
        if (!mdlSystem::IsExistRs(d->mstrTableName, drawn, field))
            continue;
        const QString next = mdlSystem::GetOrderCodeEx(int(d->mlngObjID), d->mstrTableName, field, d->mstrPreCode,
                                                       d->mstrFormat, QDate::currentDate().toString(Qt::ISODate),
                                                       d->mstrDateField);
        if (next.isEmpty())
            throw platform::AppError(platform::errnum::DatabaseError,
                                     QStringLiteral("编号[%1]已被占用，无法取得新的编号").arg(drawn));
        const bool filling = d->mbFilling;
        d->mbFilling = true;
        input->SetText(next);
        d->mbFilling = filling;
        d->mDrawnCodes.insert(field, next);
        told << QStringLiteral("编号[%1]已被其他用户使用，本记录已保存为编号[%2]。").arg(drawn, next);
    }
    return told;
}

// The review list shows the record as written, so its row is read back
// inside the save's transaction and goes or stays with the record.
void dlgInputEx::WriteReviewListRow(platform::db::DbGate11& db) {
    const auto saved = db.OpenRsParams(QStringLiteral("Select * From %1 Where ID=?").arg(d->mstrTableName),
                                       {qlonglong(d->mlngID)});
    if (!saved || saved->Eof())
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    mdlDoc::AddEditAuthList(mlngGridType, d->mstrCaption, d->mstrTableName, *saved);
}

// An approver named in the step the record waits for acts on another
// user's record by that naming: the approval form opened from an entry list
// carries no command whose approval right could grant it.
bool dlgInputEx::IsApproverOfTheWaitingStep() const {
    return d->mlngAuthMode == 1 && core::UserListNames(txtAuthManList->text(), core::gUserName);
}

bool dlgInputEx::IsCanSaveObj() {
    ControlItems* items = d->mCtrlItems.get();
    // A record this opening added is checked as added: its maker needs no
    // edit right to save it again.
    const bool editing = d->mlngOpenedOperType == kEdit;
    if (editing && mAdoRs)
        // A row whose id cannot be read keeps the id the form holds; the rights below test that one.
        core::PassOver([&] {
            mAdoRs->MoveFirst();
            d->mlngID = long(core::LeadingNumber(mAdoRs->Value(QStringLiteral("ID")).toString()));
        });
    // A record in its approval flow changes only through the flow.
    if (editing && d->mlngNeedAuth == 1 &&
        !mdlDoc::IsCanEditDelRs(d->mlngMsgID, d->mlngID, d->mstrTableName))
        return false;
    switch (mlngGridType) {
    case 4048:
        if (editing && mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Audit)) {
            bool own = false;
            for (const char* field : {"PrjManager", "FZMan", "JSMan"})
                if (ControlItem* item = items->GetItem(QString::fromLatin1(field)); item && item->Text() == core::gUserName)
                    own = true;
            if (!own) {
                MsgBox(QStringLiteral("只有具有项目管理审核权限能够修改项目信息，或者自己建立的项目能够修改自己的项目！ "),
                       vbExclamation);
                return false;
            }
        }
        break;
    case 4:
    case 5122:
        break;
    default:
        if (!d->mstrBillMan.isEmpty() && d->mstrBillMan != core::gUserName && mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Audit) &&
            !IsApproverOfTheWaitingStep()) {
            MsgBox(QStringLiteral("只有具审核权限能够修改其他人的信息，无审核权限只能修改自己的信息！ "), vbExclamation);
            return false;
        }
        break;
    }
    if (mlngGridTypeC > 0 && d->mlngPropType == 6 && grdPage->Rows() <= grdPage->FixedRows()) {
        MsgBox(QStringLiteral("还未引用资产，请先引用再保存！"), vbExclamation);
        return false;
    }
    return true;
}

bool dlgInputEx::IsValidDataEx() {
    bool result = true;
    ControlItems* items = d->mCtrlItems.get();
    if (d->mstrTableName.compare(QLatin1String("Pub_CJB"), Qt::CaseInsensitive) == 0 && !IsGoodsCodeFree())
        return false;
    if (!d->mstrTableName.isEmpty()) {
        const QString group = d->mstrTableGroup.toLower();
        if (group == QStringLiteral("pub_cusgroup") || group == QStringLiteral("rs_empgroup") ||
            group == QStringLiteral("pub_vengroup") || group == QStringLiteral("equip_group") ||
            group == QStringLiteral("pub_cjgroup"))
            result = IsValidCrm(items, d->mstrTableName, 0);
        else if (group == QStringLiteral("sys_ugroup") || group == QStringLiteral("ht_group"))
            result = IsValidCrm(items, d->mstrTableName, 1);
    }
    const QString table = d->mstrTableName.toUpper();
    if (table == QStringLiteral("HT_SFB") && items->GetItem(QStringLiteral("SSMoney")) &&
        items->GetItem(QStringLiteral("YSMoney"))) {
        // The receipt is weighed against what its instalment still has open:
        // the instalment's amount less what its other stored receipts took.
        // Only a stored record is replaced by what the form holds; while
        // keep-adding, the receipt saved just before counts like the others.
        const double ss = InputNumber(*items, "SSMoney");
        const double ys = InputNumber(*items, "YSMoney");
        const ControlItem* name = items->GetItem(QStringLiteral("SFKName"));
        const bool stored = d->mlngOperType != kAdd && d->mlngOperType != kCopyAdd;
        const std::optional<double> received =
            StoredReceipts(RecordDb(), d->mlngObjID, name ? name->Text() : QString(), stored ? d->mlngID : 0);
        if (!received) {
            mdlFile::WriteErrorLog(this, QStringLiteral("IsValidDataEx"), QStringLiteral("HT_SFB"));
            return false;
        }
        const double open = ys - *received;
        if (open < ss) {
            const QString limit = *received == 0
                                      ? QStringLiteral("]大于收付款计划金额[") + inputform::ShortText(ys)
                                      : QStringLiteral("]大于收付款计划未收付金额[") + inputform::ShortText(open);
            if (MsgBox(QStringLiteral("实际收款[") + inputform::ShortText(ss) + limit +
                           QStringLiteral("]，是否强制执行本次操作？"),
                       vbYesNo | vbQuestion) != vbYes)
                return false;
        }
    } else if (table == QStringLiteral("HT_FKB") && items->GetItem(QStringLiteral("FKMoneySQ"))) {
        if (!d->mrsParent || d->mrsParent->Eof() || !d->mrsParent->HasField(QStringLiteral("TotalPrice")))
            return false;
        // Only a stored record is replaced by what the form holds. While
        // keep-adding, the form still names the record saved just before,
        // which counts like every other stored payment.
        const bool stored = d->mlngOperType != kAdd && d->mlngOperType != kCopyAdd;
        const std::optional<double> others = StoredPayments(RecordDb(), d->mlngObjID, stored ? d->mlngID : 0);
        if (!others) {
            mdlFile::WriteErrorLog(this, QStringLiteral("IsValidDataEx"), QStringLiteral("HT_FKB"));
            return false;
        }
        const double total = core::LeadingNumber(d->mrsParent->Value(QStringLiteral("TotalPrice")).toString());
        const double payments = *others + InputNumber(*items, "FKMoneySQ");
        if (total < payments) {
            MsgBox(QStringLiteral("总付款金额[") + inputform::ShortText(payments) + QStringLiteral("]合同总金额[") +
                       inputform::ShortText(total) + QStringLiteral("]"),
                   vbExclamation);
            return false;
        }
    }
    return result;
}

// Bill lines and stock are kept under the goods code, so a second goods
// item with a code would share the first one's, and a later change of its
// code would carry them off: a code another goods item holds is refused, on
// adding as on editing. A number the form drew is left to the save, which
// draws another when it was taken meanwhile.
bool dlgInputEx::IsGoodsCodeFree() {
    ControlItem* code = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("Code")) : nullptr;
    if (!code || code->Text().isEmpty() || HoldsDrawnNumber(QStringLiteral("Code")))
        return true;
    const bool isNew = d->mlngOperType == kAdd || d->mlngOperType == kCopyAdd;
    const std::optional<bool> held = GoodsCodeHeld(RecordDb(), code->Text(), isNew ? 0 : d->mlngID);
    if (!held) {
        auto* db = RecordDb();
        mdlFile::WriteErrorLog(this, QStringLiteral("IsGoodsCodeFree"), code->Text(),
                               db ? db->ErrorText() : QString());
        MsgBox(QStringLiteral("保存失败：") + core::FailureCauseForUser(QString(), db), vbExclamation);
        return false;
    }
    if (*held) {
        MsgBox(QStringLiteral("编码") + code->Text() + QStringLiteral("已经存在，请重新输入!"), vbExclamation);
        // The refusal has been shown; a field that cannot take the focus leaves it where it was.
        core::PassOver([&] { code->SetFocus(); });
        return false;
    }
    return true;
}

bool dlgInputEx::IsValidCrm(ControlItems* ctrlItems, const QString& strTableName, long lForce) {
    auto* db = RecordDb();
    if (!ctrlItems || !db)
        return false;
    QString sql;
    try {
        if (!inputform::IsPlainName(strTableName))
            throw platform::AppError(platform::errnum::InvalidArgument, strTableName);
        for (const QString& field : inputform::ListedFields(d->mstrFieldList)) {
            ControlItem* item = ctrlItems->GetItem(field);
            if (!item || !inputform::IsPlainName(field))
                continue;
            const QString text = OneLine(item->Text());
            item->SetText(text);
            if (text.isEmpty() || HoldsDrawnNumber(field))
                continue;
            // The record being edited is never its own duplicate: it is left
            // out by its ID, whatever its code.
            const bool isNew = d->mlngOperType == kAdd || d->mlngOperType == kCopyAdd;
            sql = QStringLiteral("Select ") + field + QStringLiteral(" From ") + strTableName + QStringLiteral(" Where ") +
                  field + QStringLiteral("=?") + (isNew ? QString() : QStringLiteral(" And ID<>?"));
            QVariantList params{text};
            if (!isNew)
                params.append(qlonglong(d->mlngID));
            const auto rs = db->OpenRsParams(sql, params);
            if (!rs)
                throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
            if (rs->Eof())
                continue;
            const QString found = rs->Value(0).toString();
            if (lForce == 1) {
                MsgBox(field + QStringLiteral("[") + found + QStringLiteral("]资料已经存在,不能保存，请修改后再保存!"),
                       vbExclamation);
                // The refusal has been shown; a field that cannot take the focus leaves it where it was.
                core::PassOver([&] { item->SetFocus(); });
                return false;
            }
            if (MsgBox(field + QStringLiteral("[") + found + QStringLiteral("]资料已经存在，是否继续录入？"),
                       vbYesNo | vbQuestion) != vbYes) {
                // The refusal has been shown; a field that cannot take the focus leaves it where it was.
                core::PassOver([&] { item->SetFocus(); });
                return false;
            }
        }
    } catch (const std::exception&) {
        mdlFile::WriteErrorLog(this, QStringLiteral("IsValidCrm"), QStringLiteral("strsql=") + sql);
        // The check could not run: the user learns why the save stopped.
        if (db->ConnectionLost())
            MsgBox(QStringLiteral("保存失败：") + core::FailureCauseForUser(QString(), true), vbExclamation);
        return false;
    }
    return true;
}

QString dlgInputEx::GetNewCode() {
    if (!d->mCtrlItems)
        return QString();
    const bool filling = d->mbFilling;
    d->mbFilling = true;
    QString result;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const auto draw = [&](const QString& field, const QString& prefix, const QString& format) {
        const QString code = mdlSystem::GetOrderCodeEx(int(d->mlngObjID), d->mstrTableName, field, prefix, format,
                                                       today, d->mstrDateField);
        d->mDrawnCodes.insert(field, code);
        return code;
    };
    if (d->mbAutoCode) {
        if (ControlItem* code = d->mCtrlItems->GetItem(QStringLiteral("Code")); code && mlngGridType != 6020)
            // A number that cannot be drawn leaves the field as it was, for the user to fill.
            core::PassOver([&] { code->SetText(draw(QStringLiteral("Code"), d->mstrPreCode, d->mstrFormat)); });
        if (ControlItem* billCode = d->mCtrlItems->GetItem(QStringLiteral("BillCode")))
            // Likewise for the bill number.
            core::PassOver([&] {
                billCode->SetText(draw(QStringLiteral("BillCode"), d->mstrPreCode, d->mstrFormat));
                result = billCode->Text();
            });
    }
    if (ControlItem* barCode = d->mCtrlItems->GetItem(QStringLiteral("BarCode"))) {
        bool numeric = false;
        d->mstrFormat.toDouble(&numeric);
        // Likewise for the bar code.
        core::PassOver([&] {
            barCode->SetText(draw(QStringLiteral("BarCode"), QString(),
                                  numeric ? d->mstrFormat : QStringLiteral("00000000")));
        });
    }
    d->mbFilling = filling;
    return result;
}

QVariant dlgInputEx::UpdateObjectState(const QString& strTableName, long lID, platform::db::RecordsetPtr& rs) {
    if (!rs && inputform::IsPlainName(strTableName))
        if (platform::db::DbGate11* db = inputform::AccountSet())
            rs = db->OpenRsParams(QStringLiteral("Select * From ") + strTableName + QStringLiteral(" Where ID=?"),
                                  {qlonglong(lID)});
    return QVariant();
}

int dlgInputEx::UpdateParentGrid(long lOperType) {
    platform::grid::GridControl* grid = d->mgrdParent;
    if (!grid)
        return 0;
    int row = grid->Row();
    if (lOperType == kAdd || lOperType == kCopyAdd) {
        // The insertion passes over its own failures: a list that did not
        // grow has no row of the record, only other records' rows.
        const int before = grid->Rows();
        row = mdlGridEx::GridInsertRow(grid, true);
        if (grid->Rows() != before + 1)
            return kNoListRow;
    }
    // A child record's row is an outline node under its parent, as the
    // list's own loading shows child rows.
    if (d->mlngPID != 0 && row > 0) {
        grid->SetIsSubtotal(row, true);
        grid->SetRowOutlineLevel(row, 1);
    }
    return row;
}

void dlgInputEx::RefreshSavedRow(int row) {
    core::LoggedSteps steps(this, QStringLiteral("SaveData"));
    steps.Run([&] {
        auto* db = RecordDb();
        if (!db)
            return;
        const QString& view = d->mstrTableView;
        const QString& group = d->mstrTableGroup;
        const QString& tg = d->mstrTGField;
        platform::db::RecordsetPtr rs;
        const QVariantList id{qlonglong(d->mlngID)};
        if (!view.isEmpty() && inputform::IsPlainName(view)) {
            rs = db->OpenRsParams(QStringLiteral("Select * From ") + view + QStringLiteral(" Where ID=?"), id);
        } else if (!tg.isEmpty() && !group.isEmpty() && inputform::IsPlainName(group) &&
                   (tg.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0 ||
                    tg.compare(QLatin1String("GroupID"), Qt::CaseInsensitive) == 0 ||
                    tg.compare(QLatin1String("PermID"), Qt::CaseInsensitive) == 0)) {
            const bool owner = tg.compare(QLatin1String("ObjID"), Qt::CaseInsensitive) == 0;
            rs = db->OpenRsParams(
                QStringLiteral("Select G.Code As %1Code,G.Name As %1Name, M.* From %2 As G RIGHT Join %3 As M On "
                               "G.ID=M.%4 Where M.ID=?")
                    .arg(owner ? QStringLiteral("Obj") : QStringLiteral("Group"), group, d->mstrTableName, tg),
                id);
        }
        if (!rs)
            rs = db->OpenRsParams(QStringLiteral("Select * From ") + d->mstrTableName + QStringLiteral(" Where ID=?"), id);
        if (!rs || rs->Eof())
            return;
        mAdoRs = rs;
        platform::grid::GridControl* grid = d->mgrdParent;
        if (!grid)
            return;
        const int target = row == 0 ? grid->Row() : row;
        if (target > 0)
            mdlGridEx::RefreshGridRowByRs(grid, *mAdoRs, target);
        if (ControlItem* groupInput = d->mCtrlItems->GetItem(QStringLiteral("GroupID")); groupInput && target > 0) {
            const int col = grid->ColIndex(QStringLiteral("GroupName"));
            if (col > 0)
                grid->SetTextMatrix(target, col, groupInput->Text());
        }
    });
}
