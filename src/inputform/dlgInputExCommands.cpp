// The commands of the input form's top toolbar and its drop-down menus:
// save, submit, cancel, audit, execute, print, the record type's designer,
// the import and export of its design and the per-type field lists.
#include "InputFormState.h"

#include "admin/dlgInput.h"
#include "controls/ControlItems.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/OperationLog.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "grid/mdlGridExStyleFiles.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "rules/aftersave/ContractSums.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"
#include "startup/AccountSetParameters.h"
#include "windows/CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

namespace {

using platform::ui::MsgBox;
using platform::ui::vbExclamation;
using platform::ui::vbInformation;

// The rows of a recordset as data: one map of column name to value per row.
// A recordset that cannot be rewound gives the rows from where it stands, and
// the log says why the preview may lack some.
QVariantList RowsOf(const platform::db::RecordsetPtr& rs, core::LoggedSteps& steps) {
    // A null recordset, or one whose State is 0, gives an empty list, so ProcPrintPreview can pass
    // the result on without checking its queries first.
    QVariantList rows;
    if (!rs || rs->State() == 0)
        return rows;
    // Bof and Eof are both true when there are no rows at all. In every other case the cursor may
    // stand anywhere, or past the end after an earlier read, so it is rewound before the loop.
    if (!rs->Bof() || !rs->Eof())
        steps.Run([&] { rs->MoveFirst(); });
    for (; !rs->Eof(); rs->MoveNext()) {
        QVariantMap row;
        // Inserting into the map replaces an equal key, so if two columns carry the same name, as
        // a join can produce, the later column's value is the one kept.
        for (int i = 0; i < rs->FieldCount(); ++i)
            row.insert(rs->FieldAt(i).name, rs->Value(i));
        rows.append(row);
    }
    // The loop leaves the cursor past the last row. The recordset may be the form's own, and code
    // that tests Eof before reading a value would then find nothing, so it is put back on the
    // first row.
    steps.Run([&] { rs->MoveFirst(); });
    return rows;
}

// What the audit and execute commands write: the flag, its date and its user.
struct FlagColumns {
    // The first three members are column names that go straight into SQL text, so they must be
    // plain Latin-1 identifiers of the record's table.
    const char* flag;
    const char* date;
    const char* user;
    // The message texts are UTF-8 and are shown through fromUtf8. The first three explain a
    // refusal; done confirms setting the flag and undone confirms clearing it.
    const char* unsupported;
    const char* unsaved;
    const char* already;
    const char* done;
    const char* undone;
};

// The initializer is positional: flag, date and user column first, then the five messages in the
// order of the struct. Swapping two entries still compiles, but writes the wrong column or shows
// the wrong text.
constexpr FlagColumns kAuditColumns{"CheckFlag",     "AuthDate",        "AuthMan",
                                    "不支持审核操作！", "还未保存不能审核！", "已经审核不能再审核！",
                                    "单据审核成功！", "单据反审核成功！"};
constexpr FlagColumns kExecColumns{"FlagE",         "FKDate",          "ExecMan",
                                   "不支持执行操作！", "还未保存不能执行！", "已经执行不能再执行！",
                                   "单据执行成功！", "单据反执行成功！"};

// These must stay the same three columns that the Update in WriteRecordFlag sets, because the
// callers hand this list to NoteOwnWrite as the account of what was changed.
QStringList WrittenColumns(const FlagColumns& columns) {
    return {QString::fromLatin1(columns.flag), QString::fromLatin1(columns.date), QString::fromLatin1(columns.user)};
}

// Refused means no update was tried and the user has been told why, so the callers stop. Failed
// means the update was tried but not confirmed: the form's flag, label and button stay as they
// were. Written means checked and committed.
enum class FlagWrite { Refused, Failed, Written };

// Sets or clears a flag of the stored record. What the user is refused is
// decided by the stored flag, not by what the form loaded: the statement
// only changes a row whose flag still differs, the form's state follows
// only when the row now holds the requested flag, and the date is bound.
FlagWrite WriteRecordFlag(platform::db::DbGate11* db, const QString& table, long id, const FlagColumns& columns, long lFlag) {
    const QString flag = QString::fromLatin1(columns.flag);
    // A table name cannot be bound as a parameter, so it is joined into the text after IsPlainName
    // accepts it, while the ID is bound. A missing gate, a refused name and a query that gives no
    // recordset all end in the same "unsupported" message.
    const auto probe = db && inputform::IsPlainName(table)
                           ? db->OpenRsParams(QStringLiteral("Select ") + flag + QStringLiteral(" From ") +
                                                  table + QStringLiteral(" Where ID=?"),
                                              {qlonglong(id)})
                           : nullptr;
    if (!probe) {
        MsgBox(QString::fromUtf8(columns.unsupported), vbExclamation);
        return FlagWrite::Refused;
    }
    // No row under this ID, or an ID of zero or less, means the record has not been stored yet and
    // there is nothing to flag.
    if (probe->Eof() || id <= 0) {
        MsgBox(QString::fromUtf8(columns.unsaved), vbExclamation);
        return FlagWrite::Refused;
    }
    // This refusal applies to setting alone. With a stored 1, a request for 1 stops here, while a
    // request for 0 goes on to the update.
    if (lFlag == 1 && core::LeadingNumber(probe->Value(0).toString()) == 1) {
        MsgBox(QString::fromUtf8(columns.already), vbExclamation);
        return FlagWrite::Refused;
    }
    // For the audit columns and a table T this gives "Update T Set CheckFlag=?, AuthDate=?,
    // AuthMan=? Where ID=?". The placeholders fix the order of the values in params below.
    const QString set = QStringLiteral("Update ") + table + QStringLiteral(" Set ") + flag +
                        QStringLiteral("=?, ") + QLatin1String(columns.date) + QStringLiteral("=?, ") +
                        QLatin1String(columns.user) + QStringLiteral("=? Where ID=?");
    // Setting stores 1, today at the start of the day and the current user. Clearing stores 0, a
    // null date and an empty user, so no trace of the earlier mark stays in these columns. The ID
    // comes last to match the Where clause.
    const QVariantList params = lFlag == 1 ? QVariantList{1, QDate::currentDate().startOfDay(), core::gUserName,
                                                          qlonglong(id)}
                                           : QVariantList{0, QVariant(), QString(), qlonglong(id)};
    // The flag may have been set by someone else since the probe, so the update tests it again.
    // Null needs its own test because in SQL "Null<>1" is not true, and a row never flagged would
    // otherwise be skipped. Clearing adds no condition.
    const QString unlessDone = lFlag == 1 ? QStringLiteral(" And (") + flag + QStringLiteral(" Is Null Or ") + flag +
                                                QStringLiteral("<>1)")
                                          : QString();
    bool written = false;
    {
        // The inner block ends the transaction's lifetime before a message box opens, so a dialog
        // waiting for the user does not keep it alive.
        platform::db::Transaction transaction(*db);
        if (transaction.IsOpen() && db->ExecSqlParams(set + unlessDone, params)) {
            // An update that matches no row is still a successful statement, so success is judged
            // by reading the row back inside the same transaction.
            const auto after = db->OpenRsParams(QStringLiteral("Select ") + flag + QStringLiteral(", ") +
                                                    QLatin1String(columns.user) + QStringLiteral(" From ") +
                                                    table + QStringLiteral(" Where ID=?"),
                                                {qlonglong(id)});
            // The user is compared too when setting: if B flagged the row just before A's update,
            // the flag reads 1 but the name is B's, and A gets a failure. Commit stands last in
            // the chain so that it runs after all these checks have passed.
            written = after && !after->Eof() && core::LeadingNumber(after->Value(0).toString()) == lFlag &&
                      (lFlag == 0 || after->Value(1).toString() == core::gUserName) && transaction.Commit();
        }
    }
    if (!written) {
        MsgBox(QStringLiteral("无法完成此操作"), vbExclamation);
        return FlagWrite::Failed;
    }
    MsgBox(QString::fromUtf8(lFlag == 1 ? columns.done : columns.undone), vbInformation);
    return FlagWrite::Written;
}

} // namespace

// The two toolbar events never end in an error: the commands they run
// report their own failures, and a step that fails anyway is passed over.
void dlgInputEx::tbrTop_ButtonClick(const QString& key) {
    core::PassOver([&] { RunTopButton(key); });
}

void dlgInputEx::RunTopButton(const QString& key) {
    if (key == QStringLiteral("OK")) {
        SaveData(true);
    } else if (key == QStringLiteral("BatchSubmit")) {
        SaveAuthInfo();
    } else if (key == QStringLiteral("Cancel")) {
        ProcCancel();
    } else if (key == QStringLiteral("Audit")) {
        // The button's caption carries the state: while it reads gStrAudit a click sets the flag,
        // with any other text it clears it. ProcAudit switches the caption after a confirmed
        // write, so both places must use the same strings.
        ProcAudit(TopButton(key)->text() == core::gStrAudit ? 1 : 0);
    } else if (key == QStringLiteral("Exec")) {
        // The caption decides here as well. The literal must match the one ProcExec puts back on
        // the button, or the next click would clear instead of set.
        ProcExec(TopButton(key)->text() == QStringLiteral("执行") ? 1 : 0);
    } else if (key == QStringLiteral("Design")) {
        if (mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Execute)) {
            MsgBox(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"), vbExclamation);
            return;
        }
        shell::WindowRequest request;
        request.kind = shell::WindowKind::Designer;
        request.function = QStringLiteral("样式设计");
        request.setUp = {{QStringLiteral("InitEx"),
                          {qlonglong(mlngGridType), qlonglong(core::gSoftID), QStringLiteral("DBTblDftRpt")}}};
        request.instance = shell::WindowInstance::New;
        request.show = shell::WindowShow::Modal;
        // The value stays false if OpenWindow throws, so the template list is emptied and reloaded
        // only when the designer was reported as opened.
        bool designed = false;
        core::PassOver([&] { designed = shell::OpenWindow(request); });
        if (designed) {
            cmbFile->clear();
            LoadRptFileList();
        }
    } else if (key == QStringLiteral("Print")) {
        // What is printed is what is stored.
        if (SaveData(false))
            ProcPrintPreview(0, 0);
    }
}

void dlgInputEx::tbrTop_ButtonMenuClick(const QString& itemKey) {
    core::PassOver([&] { RunTopMenuItem(itemKey); });
}

void dlgInputEx::RunTopMenuItem(const QString& itemKey) {
    // Keys are compared in lower case, so "PrintDirect" and "printdirect" select the same command.
    // A new key must be written in lower case in the comparisons below, or it will not match.
    const QString key = itemKey.toLower();
    // The arguments are lType and lDirectToPrint: the toolbar's Print passes 0 and 0, this item 0
    // and 1, and "printset" 1 and 0.
    if (key == QStringLiteral("printdirect")) {
        ProcPrintPreview(0, 1);
    } else if (key == QStringLiteral("printset")) {
        ProcPrintPreview(1, 0);
    } else if (key == QStringLiteral("styleexp") || key == QStringLiteral("styleimp")) {
        // Importing replaces the record type's definitions: the designer's right.
        if (mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Execute)) {
            MsgBox(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"), vbExclamation);
            return;
        }
        mdlGridEx::GridDispImpExp(key == QStringLiteral("styleimp") ? mdlGridEx::kStyleImport : mdlGridEx::kStyleExport,
                                  d->mgrdParent, mlngGridType, 0, mlngGridType);
    } else if (key == QStringLiteral("setfield") || key == QStringLiteral("setcryptfield") ||
               key == QStringLiteral("setfieldstrict") || key == QStringLiteral("setfieldpermgrade")) {
        if (!mdlSystem::IsAdministratorMsg())
            return;
        // The field list is stored under the table name, so types that share a table share that
        // list. The crypt and strict lists are stored per type: type 4006 uses "fieldcrypt4006"
        // and "fieldstrict4006".
        const QString type = QString::number(mlngGridType);
        if (key == QStringLiteral("setfield"))
            EditFieldList(dlgInput::kModeCheckFields, d->mstrFieldList, QStringLiteral("fieldlist") + d->mstrTableName);
        else if (key == QStringLiteral("setcryptfield"))
            EditFieldList(dlgInput::kModeSecretFields, d->mstrFieldCrypt, QStringLiteral("fieldcrypt") + type);
        else if (key == QStringLiteral("setfieldstrict"))
            EditFieldList(dlgInput::kModeStrictFields, d->mstrFieldStrict, QStringLiteral("fieldstrict") + type);
    }
}

// The list is passed by reference and serves both ways: it fills the dialog and, once confirmed,
// receives the new choice.
void dlgInputEx::EditFieldList(long mode, QString& list, const QString& code) {
    dlgInput dialog(this);
    dialog.SetGridType(mlngGridType);
    dialog.Init(mode, list, QString());
    controls::ShowModal(dialog);
    // Any result other than 1 leaves both the form's list and the stored parameter as they were.
    if (dialog.mRet != 1)
        return;
    QString chosen;
    // Each entry is cut just after its first bar, and the bar is kept as the separator: checked
    // items "Code|x" and "Name|y" give "Code|Name|". Unchecked items and items without a bar add
    // nothing, so with nothing checked an empty list is saved.
    for (int i = 0; i < dialog.lstBox->count(); ++i) {
        const QString text = dialog.lstBox->item(i)->text();
        const int bar = text.indexOf(QLatin1Char('|'));
        if (dialog.lstBox->item(i)->checkState() == Qt::Checked && bar >= 0)
            chosen += text.left(bar + 1);
    }
    // The open form and the stored parameter are changed together, so the choice holds for this
    // form as well as for later reads of the parameter.
    list = chosen;
    mdlSystem::SaveParmValue(code, chosen);
}

// The commands trap their own failures: an error of the database or the
// record ends the command, is logged, and never reaches the toolbar.
void dlgInputEx::ProcAudit(long lFlag) {
    try {
        if (mdlSystem::IsNoPermMsg(d->mlngMsgID, shell::RecordOperation::Audit))
            return;
        const FlagWrite outcome = WriteRecordFlag(RecordDb(), d->mstrTableName, d->mlngID, kAuditColumns, lFlag);
        if (outcome == FlagWrite::Refused)
            return;
        // The caption is read before it is switched below, so the log entry names the command the
        // user pressed and not its opposite.
        QAction* button = TopButton(QStringLiteral("Audit"));
        const QString action = d->mstrCaption + QStringLiteral(":") + button->text();
        if (outcome == FlagWrite::Written) {
            // The update went straight to the table and not through the recordset the form holds,
            // so the form is told which columns changed under it.
            NoteOwnWrite(WrittenColumns(kAuditColumns), QStringLiteral("ProcAudit"));
            d->mlngCheckFlag = lFlag;
            lblFlag->setText(lFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核"));
            button->setText(lFlag != 0 ? core::gStrUnAudit : core::gStrAudit);
        }
        // A missing recordset, one without a current row and an unknown column all read as empty
        // text, so building the log entry does not depend on which columns a record type has. The
        // tests must keep this order.
        const auto read = [](const platform::db::RecordsetPtr& rs, const char* field) {
            const QString name = QString::fromLatin1(field);
            return rs && !rs->Eof() && rs->HasField(name) ? rs->Value(name).toString() : QString();
        };
        QString code;
        QString text;
        // Type 4006 is logged under its owner's code and name, with the record's own SFKName in
        // brackets: an owner "A" and a value "B" give "A[B]". Other types use their own Code and
        // Name.
        if (mlngGridType == 4006) {
            code = read(d->mrsParent, "Code");
            text = read(d->mrsParent, "Name") + QStringLiteral("[") + read(mAdoRs, "SFKName") + QStringLiteral("]");
        } else {
            code = read(mAdoRs, "Code");
            text = read(mAdoRs, "Name");
        }
        mdlJxc::AddLogInfoEx(code, text, action, 0);
        RefreshSavedRow(0);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcAudit"), QStringLiteral("cOrder"), QString::fromUtf8(e.what()));
    }
}

void dlgInputEx::ProcExec(long lFlag) {
    try {
        if (mdlSystem::IsNoPermMsg(d->mlngMsgID, shell::RecordOperation::Execute))
            return;
        // A null gate comes back as Refused and ends the command, which the dereference of
        // RecordDb() further down relies on.
        const FlagWrite outcome = WriteRecordFlag(RecordDb(), d->mstrTableName, d->mlngID, kExecColumns, lFlag);
        if (outcome == FlagWrite::Refused)
            return;
        if (outcome == FlagWrite::Written) {
            NoteOwnWrite(WrittenColumns(kExecColumns), QStringLiteral("ProcExec"));
            // The form's flag, the label and the caption change together, and only after a
            // confirmed write. RunTopButton reads the caption to choose the next direction.
            d->mlngFlagE = lFlag;
            lblExec->setText(lFlag == 1 ? QStringLiteral("已执行") : QStringLiteral("未执行"));
            TopButton(QStringLiteral("Exec"))->setText(lFlag != 0 ? QStringLiteral("反执行") : QStringLiteral("执行"));
        }
        // A payment of a contract changes what the contract has paid; a
        // payment the form knows no contract of touches none.
        if (d->mstrTableName.compare(QLatin1String("HT_FKB"), Qt::CaseInsensitive) == 0 && d->mlngObjID > 0)
            mdlControl::UpdateHTLR(*RecordDb(), QStringLiteral("HTB"), d->mlngObjID, d->mstrTableName, d->mlngID);
        RefreshSavedRow(0);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcExec"), QStringLiteral("cOrder"), QString::fromUtf8(e.what()));
    }
}

// The record on its report template. The report window receives the
// template, the record's rows and the company's values: data only, never
// the connection or its credentials.
QString dlgInputEx::RecordTemplatePath() const {
    // completeBaseName drops the folder and the last suffix: with the parent path "P", a file name
    // "x/a.b.rpt" leads to "P/a.b.tab" below the template folder.
    return core::gDftPathRpt + QStringLiteral("/") + d->mstrParentPath + QStringLiteral("/") +
           QFileInfo(d->mstrRptFileName).completeBaseName() + QStringLiteral(".tab");
}

void dlgInputEx::ProcPrintPreview(long lType, long lDirectToPrint) {
    try {
        if (mdlSystem::IsNoPermMsg(d->mlngMsgID, shell::RecordOperation::Print))
            return;
        // Where approval applies, by mode or by need, the status label must read exactly this
        // text. The label acts as state here, so rewording it elsewhere would block printing. The
        // test covers the print settings command too.
        if ((d->mlngAuthMode > 0 || d->mlngNeedAuth == 1) && lblAuthStatus->text() != QStringLiteral("办理审结")) {
            MsgBox(QStringLiteral("还未办理审结，不能打印！"), vbExclamation);
            return;
        }
        platform::db::DbGate11* db = RecordDb();
        // Values reach the template under "l_" plus the lower-case name, so a Code of "CorpName"
        // becomes "l_corpname". The owner's columns join the same map later and replace a company
        // value of the same name.
        QVariantMap parms;
        platform::db::DbGate11* accountSet = inputform::AccountSet();
        if (const auto info = accountSet ? accountSet->OpenRs(QStringLiteral("Select * From Sys_Info")) : nullptr)
            for (; !info->Eof(); info->MoveNext())
                parms.insert(QStringLiteral("l_") + info->Value(QStringLiteral("Code")).toString().toLower(),
                             info->Value(QStringLiteral("Cont")).toString());
        const QString base = QFileInfo(d->mstrRptFileName).completeBaseName();
        const QString path = RecordTemplatePath();
        if (!QFileInfo::exists(path)) {
            MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"),
                   vbExclamation);
            return;
        }
        // This one template is held back until the record's WGState reads "完工". A missing row or
        // column counts as not finished. With lType 1 the test is skipped.
        if (base == QStringLiteral("工程项目财务结算单") && lType == 0) {
            const bool finished = mAdoRs && !mAdoRs->Eof() && mAdoRs->HasField(QStringLiteral("WGState")) &&
                                  mAdoRs->Value(QStringLiteral("WGState")).toString() == QStringLiteral("完工");
            if (!finished) {
                MsgBox(QStringLiteral("项目信息还有未完善的部分，具体请查看该项目属性页对应项目结算信息,建议先做完该项目的"
                                      "项目审核工作再打印!"),
                       vbExclamation);
                return;
            }
        }
        const QVariantList id{qlonglong(d->mlngID)};
        platform::db::RecordsetPtr main;
        platform::db::RecordsetPtr sub;
        // Below 1 the form prints a single record: its owner's recordset if there is one, else its
        // own, unless a view is named. From 1 up it prints the record with its detail rows.
        if (mlngGridTypeC < 1) {
            main = d->mrsParent ? d->mrsParent : mAdoRs;
            if (!d->mstrTableView.isEmpty() && inputform::IsPlainName(d->mstrTableView))
                main = db->OpenRsParams(QStringLiteral("Select * From ") + d->mstrTableView + QStringLiteral(" Where ID=?"), id);
            // With approval needed, the second row set holds the steps submitted or passed for
            // this record, in ID order and without step 0. Otherwise it is the form's own
            // recordset.
            sub = d->mlngNeedAuth == 1
                      ? db->OpenRsParams(QStringLiteral("Select * From OA_AuthStep Where (AuthResult=? Or AuthResult=?) "
                                                        "And DBID=? And FlowID=? And ObjID=? And StepNo<>0 Order By ID"),
                                         {QStringLiteral("提交"), QStringLiteral("通过"), qlonglong(mlngGridType),
                                          qlonglong(d->mlngFlowID), qlonglong(d->mlngID)})
                      : mAdoRs;
        } else {
            main = mAdoRs;
            // The bounds are exclusive: 6001 to 6999 take the joined equipment columns, 6000 and
            // 7000 do not. The equipment's columns come before P.*, so for a shared name the
            // record's own value is the one RowsOf keeps.
            if (d->mstrTableName == QStringLiteral("Equip_WX") && mlngGridTypeC > 6000 && mlngGridTypeC < 7000)
                main = db->OpenRsParams(
                    QStringLiteral("Select M.Code, M.BarCode, M.Name, M.XHType, M.Factory, M.GBCode, M.OriginValue, "
                                   "M.BuildDate, M.BuyDate, M.EmpMan, M.UseDepartment, M.UseState, M.Address, M.BGMan, P.* "
                                   "From EquipMent As M Inner Join Equip_WX As P On M.ID=P.ObjID Where P.ID=?"),
                    id);
            else if (mlngGridType == 4051 || mlngGridType == 4054)
                main = db->OpenRsParams(QStringLiteral("Select M.BarCode, P.* From HTB As M Inner Join ") + d->mstrTableName +
                                            QStringLiteral(" As P On M.Code=P.HTCode Where P.ID=?"),
                                        id);
            // A join that gives no recordset falls back to the form's own, so the template still
            // gets the record, without the joined columns.
            if (!main)
                main = mAdoRs;
            // The view name is a member, so this default stays in place for later prints from the
            // same form.
            if (mstrTableSubView.isEmpty())
                mstrTableSubView = mstrTableSub;
            // Both names are joined into the SQL text and must be plain. If either is not, sub
            // stays null and the fallback below applies.
            if (inputform::IsPlainName(mstrTableSubView) && inputform::IsPlainName(d->mstrRelField))
                sub = db->OpenRsParams(QStringLiteral("Select * From ") + mstrTableSubView + QStringLiteral(" Where ") +
                                           d->mstrRelField + QStringLiteral("=?"),
                                       id);
            // The owner's values are offered to the template under their names.
            if (d->mrsParent && !d->mrsParent->Eof())
                for (int i = 0; i < d->mrsParent->FieldCount(); ++i)
                    parms.insert(QStringLiteral("l_") + d->mrsParent->FieldAt(i).name.toLower(),
                                 d->mrsParent->Value(i).toString());
        }
        // Without detail rows of its own the template receives the main rows in both places.
        if (!sub)
            sub = main;
        shell::WindowRequest request;
        request.kind = shell::WindowKind::PrintPreview;
        request.function = QStringLiteral("打印预览");
        core::LoggedSteps steps(this, QStringLiteral("ProcPrintPreview"));
        // RowsOf copies the rows into plain lists here, before the window opens, so the preview
        // does not move the cursors of the form's recordsets.
        request.setUp = {{QStringLiteral("Init"), {qlonglong(lType), path, RowsOf(main, steps), RowsOf(sub, steps)}}};
        // The choice between preview and direct printing is passed on for lType 0 alone; the print
        // settings command leaves this step out.
        if (lType == 0)
            request.setUp.push_back({QStringLiteral("SetDirectToPrint"), {qlonglong(lDirectToPrint)}});
        request.setUp.push_back({QStringLiteral("SetParms"), {parms, QString(), QVariant()}});
        request.instance = shell::WindowInstance::New;
        request.show = shell::WindowShow::Modal;
        shell::OpenWindow(request);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcPrintPreview"), QString(), QString::fromUtf8(e.what()));
    }
}
