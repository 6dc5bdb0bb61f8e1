// The editor's option boxes and their Click handlers (remembered per bill
// kind when the window closes; the print template per bill type at once), the pane rules they drive, the
// unit list of the code-entry row and the state of the line menu's return and
// delete.
#include "BillCommands.h"
#include "OrderState.h"

#include "bills/BillText.h"
#include "bills/mdlMtl.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "controls/PaneSizes.h"
#include "core/Twips.h"
#include "core/mdlReg.h"
#include "lists/LoadCmbList.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>

#include <algorithm>
#include <QToolBar>

namespace {

QString OptionName(const char* word, long id) { return QStringLiteral("dlgOrder") + QString::fromLatin1(word) + QString::number(id); }

long StoredOption(const char* word, long id, long fallback)
{
    return mdlReg::GetRegSetting(OptionName(word, id), qlonglong(fallback)).toLongLong() != 0 ? 1 : 0;
}

QCheckBox* AddCheck(QToolBar& bar, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), &bar);
    box->setObjectName(QString::fromLatin1(name));
    bar.addWidget(box);
    return box;
}

// Shows or hides a box the bar holds (a bar's widget follows its action).
void ShowOnBar(QToolBar& bar, QWidget* box, bool shown)
{
    for (QAction* action : bar.actions())
        if (bar.widgetForAction(action) == box)
            action->setVisible(shown);
}

} // namespace

long billeditor::gGCLInPutType = 1;

std::optional<bool> billeditor::LineCommandEnabled(long id, long propType, bool frontDesk, const clsMtl* line)
{
    if (propType != 1 || !line)
        return std::nullopt; // outside goods lines, and on a fixed row: unchanged
    if (id == Id(BillCommand::AddSettlementLine))
        return line->Amount() > 0 && line->TDFlag == 0 && line->IsSaved;
    if (id == Id(BillCommand::DeleteLine) && frontDesk)
        return !line->IsSaved; // a stored consumption is returned, never deleted
    return std::nullopt;
}

void dlgOrder::CmdBars_Update(long id, QAction& control)
{
    const platform::grid::GridControl& grid = *d->grdPage;
    const int row = grid.Row();
    if (row < grid.FixedRows() || row >= grid.Rows())
        return;
    const clsMtlPtr line = mdlMtl::LineOfRow(grid, row);
    if (const std::optional<bool> enabled =
            billeditor::LineCommandEnabled(id, d->mlngPropType, IsHotelMode(), line.get()))
        control.setEnabled(*enabled);
}

void dlgOrder::InitOptions()
{
    if (d->tbrOptions || !d->grdPage)
        return;
    auto* box = qobject_cast<QBoxLayout*>(layout());
    const int at = box ? box->indexOf(d->tbrLines ? static_cast<QWidget*>(d->tbrLines) : d->grdPage) : -1;
    if (at < 0)
        return;
    QToolBar& bar = *(d->tbrOptions = new QToolBar(this));
    bar.setObjectName(QStringLiteral("tbrOptions"));
    d->chkShowFZInPut = AddCheck(bar, "chkShowFZInPut", "辅助输入");
    // The scanning panel holds the mixed-entry box and the separator list;
    // a window without that panel gets them here, once.
    if (!d->chkBarCodeMode) {
        d->chkBarCodeMode = AddCheck(bar, "chkBarCodeMode", "带防伪码混合输入");
        connect(d->chkBarCodeMode, &QCheckBox::toggled, this, [this] { chkBarCodeMode_Click(); });
    }
    if (!d->cmbSep) {
        bar.addWidget(new QLabel(QStringLiteral("分隔符"), &bar));
        d->cmbSep = new QComboBox(&bar);
        d->cmbSep->setObjectName(QStringLiteral("cmbSep"));
        d->cmbSep->addItems({QStringLiteral("Tab键"), QStringLiteral("逗号")});
        bar.addWidget(d->cmbSep);
        connect(d->cmbSep, &QComboBox::currentIndexChanged, this,
                [this] { d->mstrBarCodeSep = d->cmbSep->currentText(); });
    }
    bar.addSeparator();
    d->chkMergeCode = AddCheck(bar, "chkMergeCode", "编码相同打印合并");
    d->chkPrintCM = AddCheck(bar, "chkPrintCM", "打印尺码");
    d->chkPrintGroup = AddCheck(bar, "chkPrintGroup", "按照商品类别打印");
    // The size-input flag is held for every window but not offered here.
    d->chkGCLInPutType = AddCheck(bar, "chkGCLInPutType", "显示尺码");
    // Where a bill prints stands beside the print button.
    QToolBar& print = d->tbrTop2 ? *d->tbrTop2 : bar;
    d->chkPriintDirect = AddCheck(print, "chkPriintDirect", "直接到打印机");
    print.addWidget(new QLabel(QStringLiteral("打印模板"), &print));
    d->cmbFile = new QComboBox(&print);
    d->cmbFile->setObjectName(QStringLiteral("cmbFile"));
    d->cmbFile->setMinimumWidth(160);
    print.addWidget(d->cmbFile);
    box->insertWidget(at, &bar);
    // The merge option is for goods lines only; printing by goods category
    // belongs to edition 22.
    ShowOnBar(bar, d->chkMergeCode, d->mlngPropType == 1);
    ShowOnBar(bar, d->chkPrintGroup, core::gSoftID == 22);
    ShowOnBar(bar, d->chkGCLInPutType, false);

    connect(d->chkShowFZInPut, &QCheckBox::toggled, this, [this] { chkShowFZInPut_Click(); });
    // The boxes' values are remembered when the window closes (StoreOptions).
    // A tick counts for every print of the open window (F10, 直接打印), not only for 打印.
    connect(d->chkMergeCode, &QCheckBox::toggled, this, [this](bool on) { d->mlngPrintMergeCode = on ? 1 : 0; });
    connect(d->chkPriintDirect, &QCheckBox::toggled, this, [this](bool on) { d->mlngPrintDirect = on ? 1 : 0; });
    connect(d->chkGCLInPutType, &QCheckBox::toggled, this, [](bool on) { billeditor::gGCLInPutType = on ? 1 : 0; });
    // Every choice of a template is remembered for the bill type at once.
    connect(d->cmbFile, &QComboBox::currentIndexChanged, this, [this] { cmbFile_Click(); });

    // The stored options; a value that changes runs its box's handler.
    d->chkPriintDirect->setChecked(StoredOption("PrintDirect", d->mlngID, 0) == 1);
    d->chkShowFZInPut->setChecked(StoredOption("ShowTMInput", d->mlngID, 0) == 1);
    // The printing merge flag starts as stored; the box's handler keeps it equal to the box.
    d->mlngPrintMergeCode = StoredOption("PrintMergeCode", d->mlngID, 0) == 1 ? 1 : 0;
    d->chkMergeCode->setChecked(d->mlngPrintMergeCode == 1);
    d->chkBarCodeMode->setChecked(StoredOption("BarCodeMode", d->mlngID, 0) == 1);
    // A separator the list does not hold leaves it without a choice.
    const QString sep = mdlReg::GetRegSetting(QStringLiteral("BarCodeSep"), QStringLiteral("Tab键")).toString();
    d->cmbSep->setCurrentIndex(d->cmbSep->findText(sep));
    d->mstrBarCodeSep = d->cmbSep->currentText();
    const long inputMode = mdlReg::GetRegSetting(OptionName("InputMode", d->mlngID), 0).toLongLong() == 1 ? 1 : 0;
    if (d->optInputMode[inputMode])
        d->optInputMode[inputMode]->setChecked(true);
    d->mlngPrintGroup = StoredOption("PrintGroup", d->mlngID, 0);
    d->chkPrintGroup->setChecked(d->mlngPrintGroup == 1);
    d->mlngBCard = StoredOption("BCard", d->mlngID, 0);
    billeditor::gGCLInPutType = mdlReg::GetRegSetting(QStringLiteral("GCLInPutType"), 1).toLongLong() != 0 ? 1 : 0;
    d->chkGCLInPutType->setChecked(billeditor::gGCLInPutType == 1);
    d->mlngShowCode = StoredOption("ShowCode", d->mlngID, 1);
    LoadPrintTemplates();
    // The code-entry row, where the window has one: its browse button, and
    // its unit list filled at the first focus.
    if (auto* browse = findChild<QAbstractButton*>(QStringLiteral("cmdBrow")))
        connect(browse, &QAbstractButton::clicked, this, [this] { cmdBrow_Click(); });
    if (auto* units = findChild<QComboBox*>(QStringLiteral("cmbUnit")))
        units->installEventFilter(this);
}

void dlgOrder::WatchUnitFocus(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->objectName() == QLatin1String("cmbUnit"))
        if (auto* units = qobject_cast<QComboBox*>(watched))
            billeditor::FillUnitsOnce(*units);
}

void dlgOrder::LoadPrintTemplates()
{
    QComboBox& list = *d->cmbFile;
    const QSignalBlocker quiet(list); // filling is no choice
    list.clear();
    try {
        if (core::gDbSys) {
            const platform::db::RecordsetPtr rs = core::gDbSys->OpenRsParams(
                QStringLiteral("Select FileName From OrderDftRpt Where ObjID = ? Order By OrderNo, ID"),
                {qlonglong(d->mlngOrderType)});
            for (; rs && !rs->Eof(); rs->MoveNext())
                list.addItem(bills::ValueText(rs->Value(0)));
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadPrintTemplates"));
    }
    if (list.count() == 0) {
        if (!d->mstrRptFileName.isEmpty())
            list.addItem(d->mstrRptFileName);
        return;
    }
    const int stored = static_cast<int>(
        mdlReg::GetRegSetting(OptionName("cmbFile", d->mlngOrderType), 0).toLongLong());
    list.setCurrentIndex(stored >= 0 && stored < list.count() ? stored : 0);
    // The bill type's own template, where the list holds it, is where a new
    // window starts.
    const int named = list.findText(d->mstrRptFileName);
    if (named >= 0)
        list.setCurrentIndex(named);
    // The selection made here is remembered too, as every choice is.
    cmbFile_Click();
}

void dlgOrder::cmbFile_Click()
{
    QComboBox& list = *d->cmbFile;
    if (list.currentIndex() < 0)
        return;
    mdlReg::SaveRegSetting(OptionName("cmbFile", d->mlngOrderType), static_cast<qint16>(list.currentIndex()));
    d->mstrRptFileName = list.currentText();
}

void dlgOrder::chkBarCodeMode_Click()
{
    d->mlngBarCodeMode = d->chkBarCodeMode->isChecked() ? 1 : 0;
    ApplyPaneRules();
}

void dlgOrder::chkShowFZInPut_Click()
{
    // The entry row only: the detail pane, which needs this option and the
    // barcode mode together, follows at the window's next layout pass.
    d->mlngShowFZInPut = d->chkShowFZInPut->isChecked() ? 1 : 0;
    if (d->entryRow)
        d->entryRow->setVisible(d->mlngShowFZInPut == 1);
}

void dlgOrder::StoreOptions() {
    // Printing after OK is the front desk's box, remembered per bill type
    // when the window closes, whether or not the bill was saved.
    if (IsHotelMode() && d->hotelUi.chkPrintOrder)
        mdlReg::SaveRegSetting(OptionName("chkPrintOrder", d->mlngID),
                               qlonglong(d->hotelUi.chkPrintOrder->isChecked() ? 1 : 0));
    if (!d->tbrOptions)
        return;
    try {
        mdlReg::SaveRegSetting(OptionName("ShowTMInput", d->mlngID), qlonglong(d->mlngShowFZInPut));
        mdlReg::SaveRegSetting(OptionName("PrintDirect", d->mlngID),
                               qlonglong(d->chkPriintDirect->isChecked() ? 1 : 0));
        mdlReg::SaveRegSetting(OptionName("PrintMergeCode", d->mlngID),
                               qlonglong(d->chkMergeCode->isChecked() ? 1 : 0));
        mdlReg::SaveRegSetting(OptionName("PrintGroup", d->mlngID), qlonglong(d->chkPrintGroup->isChecked() ? 1 : 0));
        if (!IsHotelMode()) { // the front desk remembers its own door-card and code boxes
            mdlReg::SaveRegSetting(OptionName("BCard", d->mlngID), qlonglong(d->mlngBCard));
            mdlReg::SaveRegSetting(OptionName("ShowCode", d->mlngID), qlonglong(d->mlngShowCode));
        }
        mdlReg::SaveRegSetting(OptionName("BarCodeMode", d->mlngID), qlonglong(d->mlngBarCodeMode));
        mdlReg::SaveRegSetting(QStringLiteral("BarCodeSep"), d->cmbSep->currentText());
        mdlReg::SaveRegSetting(QStringLiteral("GCLInPutType"), qlonglong(d->chkGCLInPutType->isChecked() ? 1 : 0));
        const bool manual = d->optInputMode[1] && d->optInputMode[1]->isChecked();
        mdlReg::SaveRegSetting(OptionName("InputMode", d->mlngID), qlonglong(manual ? 1 : 0));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Unload"));
    }
}

void dlgOrder::ApplyPaneRules()
{
    ApplyMainPaneRules();
    // The detail pane: anti-counterfeit codes with mixed barcode entry and
    // the entry row shown, or the approval opinions of the kinds under a flow;
    // shown at the width the kind remembers, else collapsed.
    const bool detail = d->mlngGridTypeD == 92 || (d->mlngBarCodeMode == 1 && d->mlngShowFZInPut == 1);
    if (d->grdDetail)
        d->grdDetail->setVisible(detail);
    if (d->grdDetailSum)
        d->grdDetailSum->setVisible(detail && d->mlngGridTypeC != 0);
    if (d->elcGrid) {
        billeditor::GridAreaPanes panes(*d->elcGrid);
        if (detail) {
            long state = 1;
            mdlControl::RegLoadSaveElasticPos(billeditor::DetailPaneEntry(d->mlngID), panes, billeditor::kColumns,
                                              billeditor::kDetailPane, state);
            if (state == 1 && panes.PaneSize(billeditor::kDetailPane, billeditor::kColumns) <= 20)
                panes.SetPaneSize(billeditor::kDetailPane, billeditor::kColumns, billeditor::kDetailPaneTwips);
        } else {
            panes.SetPaneSize(billeditor::kDetailPane, billeditor::kColumns, 1);
        }
        // The attachments stay collapsed beside the lines until the user
        // drags them open: the lines keep the window's height.
        if (d->elcPic && d->elcGrid->indexOf(d->elcPic) == billeditor::kAttachmentPane)
            panes.SetPaneSize(billeditor::kAttachmentPane, billeditor::kColumns, 1);
    }
    // The entry row, where the window has one, shows with 辅助输入.
    if (d->entryRow)
        d->entryRow->setVisible(d->mlngShowFZInPut == 1);
}

void billeditor::FillUnitsOnce(QComboBox& units)
{
    if (units.property(kUnitsLoaded).toBool())
        return;
    // The unit a look-up showed before the list was loaded stays shown.
    const QString shown = units.currentText();
    mdlSystem::LoadCmbList(&units, QStringLiteral("unit"), true, 0);
    units.setProperty(kUnitsLoaded, true);
    ShowUnit(units, shown);
}

void billeditor::ShowUnit(QComboBox& units, const QString& unit)
{
    int at = units.findText(unit);
    if (at < 0 && !unit.isEmpty()) {
        units.addItem(unit);
        at = units.count() - 1;
    }
    units.setCurrentIndex(at);
}

long dlgOrder::Option(const QString& word) const
{
    if (word == QLatin1String("BarCodeMode"))
        return d->mlngBarCodeMode;
    if (word == QLatin1String("ShowFZInPut"))
        return d->mlngShowFZInPut;
    if (word == QLatin1String("MergeCode") || word == QLatin1String("PrintMergeCode"))
        return d->mlngPrintMergeCode;
    if (word == QLatin1String("PrintDirect"))
        return d->mlngPrintDirect;
    if (word == QLatin1String("PrintGroup"))
        return d->mlngPrintGroup;
    if (word == QLatin1String("BCard"))
        return d->mlngBCard;
    if (word == QLatin1String("ShowCode"))
        return d->mlngShowCode;
    return 0;
}

QString dlgOrder::RptFileName() const { return d->mstrRptFileName; }

QString billeditor::DetailPaneEntry(long orderListID)
{
    return QStringLiteral("dlgOrderelcGrid") + QString::number(orderListID);
}

int billeditor::GridAreaPanes::PaneSize(int index, long orient) const
{
    return controls::SplitterPanes(mSplitter).PaneSize(index, orient);
}

void billeditor::GridAreaPanes::SetPaneSize(int index, long orient, int twips)
{
    QList<int> sizes = mSplitter.sizes();
    if (index < kDetailPane || index >= sizes.size()) {
        controls::SplitterPanes(mSplitter).SetPaneSize(index, orient, twips);
        return;
    }
    int total = mSplitter.width() - mSplitter.handleWidth() * int(sizes.size() - 1);
    if (total <= 0) {
        total = 0;
        for (const int size : sizes)
            total += size;
    }
    // The lines are the bill: a side pane never takes more than half the
    // width, whatever its content or a stored size asks for.
    sizes[index] = std::clamp(core::TwipsToPixels(twips), 0, std::max(total / 2, 0));
    int sides = 0;
    for (qsizetype pane = 1; pane < sizes.size(); ++pane)
        sides += sizes.at(pane);
    sizes[0] = std::max(total - sides, 0);
    mSplitter.setSizes(sizes);
}
