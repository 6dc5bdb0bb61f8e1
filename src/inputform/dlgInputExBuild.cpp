// Building the input form from its record type: the DBTblList row into the
// form's members, one input per DBTblField row, the print templates, and the
// settings stored per type once the record is in the inputs.
#include "InputFormState.h"

#include "controls/ComboLists.h"
#include "controls/ControlItems.h"
#include "controls/InputFit.h"
#include "controls/InputLayout.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/SqlLookupSupport.h"
#include "core/StructureVersions.h"
#include "core/SysIni.h"
#include "core/UserLists.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExComboLists.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "lists/LoadCmbList.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "startup/AccountSetParameters.h"
#include "startup/mdlSoftParm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using platform::db::Recordset;

// A column the row lacks leaves the member as it was.
void ReadDefText(Recordset& rs, const char* column, QString& member) {
    const QString name = QString::fromLatin1(column);
    if (!rs.HasField(name))
        return;
    const QVariant value = rs.Value(name);
    member = value.isNull() ? QString() : value.toString();
}

void ReadDefNumber(Recordset& rs, const char* column, long& member) {
    const QString name = QString::fromLatin1(column);
    if (rs.HasField(name))
        member = long(core::LeadingNumber(rs.Value(name).toString()));
}

// The automatic-numbering flag is a yes/no: a number (not 0 is yes) or the
// words True/False; anything else is a broken definition row, not a "no".
void ReadDefFlag(Recordset& rs, const char* column, bool& member) {
    const QString name = QString::fromLatin1(column);
    if (!rs.HasField(name))
        return;
    const QVariant value = rs.Value(name);
    if (value.isNull())
        return;
    const QString text = value.toString();
    const std::optional<bool> flag = core::YesNoOf(text);
    if (!flag)
        throw std::runtime_error(std::string(column) + " is not a yes/no value: " + text.toStdString());
    member = *flag;
}

const QString kCustomerFieldList = QStringLiteral("Code|Name|QQ|MobileTel|Phone|CorpWebUrl");

} // namespace

void dlgInputEx::InitDynamicControl() {
    core::LoggedSteps steps(this, QStringLiteral("InitDynamicControl"));
    const bool built = steps.Run([&] {
        auto* sys = core::gDbSys.get();
        if (!sys)
            return false;
        const auto def = sys->OpenRsParams(QStringLiteral("Select * From DBTblList Where ID=?"), {qlonglong(mlngGridType)});
        if (!def || def->Eof())
            throw std::runtime_error("no record type");
        Recordset& rs = *def;
        ReadDefText(rs, "tblName", d->mstrTableName);
        QString group;
        ReadDefText(rs, "TableGroup", group);
        if (!group.isEmpty())
            d->mstrTableGroup = group;
        ReadDefText(rs, "Caption", d->mstrCaption);
        ReadDefText(rs, "ParentPath", d->mstrParentPath);
        ReadDefText(rs, "RptFileName", d->mstrRptFileName);
        ReadDefFlag(rs, "AutoCode", d->mbAutoCode);
        ReadDefText(rs, "PreCode", d->mstrPreCode);
        ReadDefText(rs, "DateField", d->mstrDateField);
        ReadDefText(rs, "Format", d->mstrFormat);
        ReadDefNumber(rs, "NeedAuth", d->mlngNeedAuth);
        d->mstrRelField = QStringLiteral("PID");
        if (core::gSysVer >= 1) {
            ReadDefText(rs, "TableView", d->mstrTableView);
            ReadDefText(rs, "TableSub", mstrTableSub);
            ReadDefText(rs, "TableSubView", mstrTableSubView);
            ReadDefText(rs, "DateCode", d->mstrDateCode);
            ReadDefText(rs, "TableRel", mstrTableRel);
            ReadDefNumber(rs, "GridTypeC", mlngGridTypeC);
            ReadDefText(rs, "TGField", d->mstrTGField);
            ReadDefText(rs, "RelField", d->mstrRelField);
            d->mstrRelField = d->mstrRelField.trimmed();
            if (d->mstrRelField.isEmpty())
                d->mstrRelField = QStringLiteral("PID");
            ReadDefNumber(rs, "PropType", d->mlngPropType);
            long msgID = 0;
            ReadDefNumber(rs, "MsgID", msgID);
            if (msgID > 0)
                d->mlngMsgID = msgID;
        }
        if (core::gSysVer >= 4) {
            ReadDefNumber(rs, "ShowSelObj", d->mlngShowSelObj);
            ReadDefNumber(rs, "GridTypeG", mlngGridTypeG);
            ReadDefNumber(rs, "ShowExec", d->mlngShowExec);
        }
        if (d->mlngShowSelObjSet == 1)
            d->mlngShowSelObj = 1;
        if (d->mlngObjID == kViewOnly)
            SetFormCaption(d->mstrCaption + QStringLiteral("查看"));

        const auto fields = sys->OpenRsParams(
            QStringLiteral("SELECT DBTblList.*, DBTblField.* FROM DBTblList INNER JOIN DBTblField ON "
                           "DBTblList.ID = DBTblField.ObjID Where DBTblField.ObjID=? Order By DBTblField.[Row], "
                           "DBTblField.Col"),
            {qlonglong(mlngGridType)});
        if (!fields || fields->Eof()) {
            if (d->mlngObjID != kViewOnly) {
                platform::ui::MsgBox(QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！"),
                                     platform::ui::vbExclamation);
                frameAuth->hide();
            }
            return false;
        }
        d->mCtrlItems = std::make_unique<ControlItems>();
        d->mCtrlItems->SetForm(this, frameParent);
        d->mCtrlItems->SetRemarkTextBox(this, 3);
        mdlControl::InitControls(d->mCtrlItems.get(), *fields);
        mdlControl::FitControlsToFonts(*d->mCtrlItems);
        ControlItems* items = d->mCtrlItems.get();
        connect(items, &ControlItems::Change, this, [this](ControlItem* item) { mCtrlItems_Change(item); });
        connect(items, &ControlItems::Click, this, [this](ControlItem* item) { mCtrlItems_Click(item); });
        connect(items, &ControlItems::KeyPress, this,
                [this](ControlItem* item, short& keyAscii) { mCtrlItems_KeyPress(item, keyAscii); });
        connect(items, &ControlItems::GotFocus, this, [this](ControlItem* item) { mCtrlItems_GotFocus(item); });
        connect(items, &ControlItems::Validate, this,
                [this](ControlItem* item, bool& cancel) { mCtrlItems_Validate(item, cancel); });
        return true;
    });
    if (!built)
        return;

    if (!d->mstrCaptionFlag.isEmpty())
        SetFormCaption(d->mstrCaption + QStringLiteral("_") + d->mstrCaptionFlag);
    else if (d->mlngOperType == kAdd || d->mlngOperType == kCopyAdd)
        SetFormCaption(d->mstrCaption + QStringLiteral("_增加"));
    else if (d->mlngOperType == kEdit)
        SetFormCaption(d->mstrCaption + QStringLiteral("_修改"));
    else if (d->mlngOperType == kApprove)
        SetFormCaption(d->mstrCaption + QStringLiteral("_审批"));
    if (d->mstrTableName == QStringLiteral("Equip_DBM"))
        d->mstrTableGroup = QStringLiteral("equip_group");
    if (mlngGridType == 12 && d->mtrvParent)
        d->mstrTableName = d->mtrvParent->Tag().toString();

    // The panel is as large as its inputs; beyond 20 rows it scrolls.
    frameParent->resize(frameParent->childrenRect().united(QRect(0, 0, 1, 1)).size() + QSize(8, 8));
    scrollParent->setVerticalScrollBarPolicy(d->mCtrlItems->Rows > 20 ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
}

void dlgInputEx::LoadRptFileList() {
    // The template list is an offer only: a name or list that cannot be shown
    // leaves the combo as it is, and printing asks for a template then.
    core::PassOver([&] { cmbFile->setEditText(d->mstrRptFileName); });
    // A template list that cannot be read stays empty.
    core::PassOver([&] {
        QString key = QStringLiteral("dlgInputExcmbFile") + QString::number(mlngGridType);
        mdlControl::LoadComboListBySql(cmbFile, core::gDbSys.get(),
                                       QStringLiteral("Select * From DBTblDftRpt Where ObjID= ") +
                                           QString::number(mlngGridType) + QStringLiteral(" Order By OrderNo"),
                                       QStringLiteral("FileName"), key, true);
    });
    // Likewise: the template remembered stays the one chosen before.
    core::PassOver([&] {
        if (!cmbFile->currentText().isEmpty())
            d->mstrRptFileName = cmbFile->currentText();
    });
}

void dlgInputEx::InitFormSet() {
    // A per-table setting that fails ends the settings there; the form still
    // opens with what was set, and its loading goes on.
    core::PassOver([&] {
        const QString type = QString::number(mlngGridType);
        if (mlngGridTypeC > 0) {
            mdlGridEx::InitGridByType(*grdPage, mlngGridTypeC, true, 0);
            mdlGridEx::InitGridComboList(*grdPage, mlngGridTypeC, false);
            // Lines are typed in place while the record is written; the
            // edit rules decide cell by cell.
            if (d->mlngOperType != kApprove)
                grdPage->SetEditable(platform::grid::EditKbdMouse);
            ShowUserListButtons();
            if (d->mlngOperType == kEdit || d->mlngOperType == kApprove)
                LoadProp();
        }
        cmdAddLike->setVisible(mlngGridType == 6027);
        chkAddType->setChecked(
            core::LeadingNumber(mdlReg::GetRegSetting(QStringLiteral("AddType") + type, 0).toString()) != 0);
        chkAddType->setVisible(d->mlngOperType != kEdit);
        chkCheckCode->setChecked(
            core::LeadingNumber(
                mdlReg::GetRegSetting(QStringLiteral("dlgInputExCheckCode") + type, 1).toString()) != 0);
        chkCheckCode->hide();
        d->mstrCheckCode = QStringLiteral("1");
        const QString listDefault = d->mstrTableGroup == QStringLiteral("Pub_CusGroup") ? kCustomerFieldList : QString();
        d->mstrFieldList = mdlSystem::ReadParmValue(QStringLiteral("fieldlist") + d->mstrTableName, listDefault).toString();
        d->mstrFieldCrypt = mdlSystem::ReadParmValue(QStringLiteral("fieldcrypt") + type, QString()).toString();
        d->mstrFieldStrict = mdlSystem::ReadParmValue(QStringLiteral("fieldstrict") + type, QString()).toString();
        lblTXM->setVisible(d->mlngPropType > 0);
        txtBarCode->setVisible(d->mlngPropType > 0);
        if (d->mlngPropType == 6)
            PropButton(QStringLiteral("Add"))->setVisible(false);
        switch (mlngGridType) {
        case 5036:
            PropButton(QStringLiteral("Export"))->setVisible(true);
            break;
        case 5101:
            TopButton(QStringLiteral("Print"))->setVisible(false);
            break;
        case 6022:
            lblTXM->hide();
            txtBarCode->hide();
            break;
        case 6027:
            cmdAddLike->setText(QStringLiteral("入库确定"));
            cmdAddLike->hide();
            break;
        case 6053:
        case 6073:
        case 6093:
            break;
        default:
            PropButton(QStringLiteral("Add"))->setVisible(true);
            break;
        }
        // The audit list names record types, each followed by ",": a type
        // is listed only as a whole item.
        QAction* audit = TopButton(QStringLiteral("Audit"));
        if (core::UserListItems(startup::gCheckList).contains(type)) {
            audit->setVisible(true);
            lblFlag->setText(d->mlngCheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核"));
            lblFlag->show();
            audit->setText(d->mlngCheckFlag == 0 ? core::gStrAudit : core::gStrUnAudit);
        } else {
            lblFlag->hide();
        }
        if (d->mlngShowExec == 1) {
            TopButton(QStringLiteral("Exec"))->setVisible(true);
            lblExec->show();
            lblExec->setText(d->mlngFlagE == 0 ? QStringLiteral("未执行") : QStringLiteral("已执行"));
            TopButton(QStringLiteral("Exec"))->setText(d->mlngFlagE == 0 ? QStringLiteral("执行")
                                                                          : QStringLiteral("反执行"));
        }
        if (d->mlngAuthMode > 0 || d->mlngNeedAuth == 1) {
            mdlGridEx::InitGridByType(*grdAuth, inputform::kApprovalGridType, true, 0);
            // The approver columns open their pick button on an edit.
            grdAuth->SetEditable(platform::grid::EditKbdMouse);
            if (d->mlngAuthMode == 1 || startup::gPrintFlagAuth == 1) {
                TopButton(QStringLiteral("Print"))->setVisible(false);
                cmbFile->hide();
            }
            cmbAuthResult->clear();
            mdlSystem::LoadCmbList(cmbAuthResult, QStringLiteral("AuthResult"), true, 0);
            if (d->mlngAuthMode == 1)
                tbrProp->setEnabled(false);
            // The maker decides nothing in the flow: no result, no note, and
            // no steps approved yet to look back on.
            if (d->mlngAuthMode == 0)
                for (const char* hidden :
                     {"lblAuthed", "lblAuthManList", "lblAuthResult", "cmbAuthNote", "lblAuthsug", "cmbAuthResult"})
                    if (QWidget* widget = findChild<QWidget*>(QString::fromLatin1(hidden)))
                        widget->hide();
            ShowAuthState();
            frameAuth->show();
        } else {
            frameAuth->hide();
        }
        if (mstrTableRel.isEmpty())
            PropButton(QStringLiteral("Sel"))->setVisible(false);
        ArrangePanes();
    });
}

// The record's approval history in the flow it is in: a record submitted
// again into another flow does not show the steps of the first.
void dlgInputEx::LoadAuthInfo() {
    auto* db = inputform::AccountSet();
    if (!db || d->mlngID <= 0)
        return;
    const auto rs = db->OpenRsParams(
        QStringLiteral("Select * From OA_AuthStep Where DBID=? And FlowID=? And ObjID=? Order By ID"),
        {qlonglong(mlngGridType), qlonglong(d->mlngFlowID), qlonglong(d->mlngID)});
    grdAuth->SetRows(grdAuth->FixedRows());
    if (rs)
        mdlGridEx::LoadGridByRs(*grdAuth, *rs, true, 0, false);
}

void dlgInputEx::ArrangePanes() {
    const bool lines = mlngGridTypeC > 0;
    // The lower tabs show for lines, an approval in hand or a type that goes
    // through a flow; once shown, the approval tab stays unless the record
    // neither approves nor needs any approval.
    TabProp->setVisible(lines || d->mlngAuthMode > 0 || d->mlngNeedAuth == 1);
    TabProp->setTabVisible(0, lines);
    TabProp->setTabVisible(1, d->mlngAuthMode != 0 || d->mlngNeedAuth != 0);
    TabProp->setCurrentIndex(lines ? 0 : 1);
    if (d->mlngShowNav != -1)
        findChild<QWidget*>(QStringLiteral("picLeft"))->hide();
}
