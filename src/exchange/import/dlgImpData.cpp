#include "dlgImpData.h"

#include "RecordImport.h"

#include "attachments/PlainNames.h"
#include "bills/posting/MemberTotals.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/MainWindowProgress.h"
#include "core/FileDialogs.h"
#include "core/FormPlacement.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "grid/GridCopyRows.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOrder.h"
#include "lists/ValueLists.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/excel/ExcelFiles.h"
#include "platform/grid/GridColor.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridGeometry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WaitCursor.h"
#include "security/DataScope.h"
#include "windows/LineReceivers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

#include <unordered_map>

namespace {

constexpr int kHeadingRow = 0;
constexpr int kMappingRow = 1;
constexpr int kFirstDataRow = 2;
const QString kNoField = QStringLiteral("无");

QCheckBox* Option(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The same for headings typed by people: blanks and letter case aside.
QString Loose(const QString& text) { return text.simplified().remove(QLatin1Char(' ')).toLower(); }

} // namespace

dlgImpData::dlgImpData(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgImpData"));
    setWindowTitle(QStringLiteral("导入记录"));
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    for (const auto& [key, text] : {std::pair{"Import", "导入"}, std::pair{"Cancel", "取消"}, std::pair{"Exit", "退出"}}) {
        QAction* action = tbrTop->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromLatin1(key));
        connect(action, &QAction::triggered, this, [this, k = QString::fromLatin1(key)] { tbrTop_ButtonClick(k); });
    }
    cmbGroup = new QComboBox(this);
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    chkAutoGroup = Option(this, "chkAutoGroup", QStringLiteral("自动匹配分组"));
    const char* typeTexts[] = {"&1.电子表格(*.xlsx;*.xls)", "&2.Access数据库(*.mdb)", "&3.CSV 文件(.csv)"};
    auto* frameType = new QGroupBox(QStringLiteral("导入类型："), this);
    auto* typeLayout = new QHBoxLayout(frameType);
    for (int i = 0; i < 3; ++i) {
        optDbType[i] = new QRadioButton(QString::fromUtf8(typeTexts[i]), frameType);
        optDbType[i]->setObjectName(QStringLiteral("optDbType%1").arg(i));
        typeLayout->addWidget(optDbType[i]);
    }
    auto* frameRange = new QGroupBox(QStringLiteral("范围："), this);
    auto* rangeLayout = new QHBoxLayout(frameRange);
    optRang[0] = new QRadioButton(QStringLiteral("全部行"), frameRange);
    optRang[1] = new QRadioButton(QStringLiteral("选定行"), frameRange);
    for (int i = 0; i < 2; ++i) {
        optRang[i]->setObjectName(QStringLiteral("optRang%1").arg(i));
        rangeLayout->addWidget(optRang[i]);
    }
    optRang[0]->setChecked(true);
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setReadOnly(true);
    cmdBrow = new QPushButton(QStringLiteral("..."), this);
    cmdBrow->setObjectName(QStringLiteral("cmdBrow"));
    cmdBrowEx = new QPushButton(QStringLiteral("重新载入"), this);
    cmdBrowEx->setObjectName(QStringLiteral("cmdBrowEx"));
    cmbSheet = new QComboBox(this);
    cmbSheet->setObjectName(QStringLiteral("cmbSheet"));
    chkCheck = Option(this, "chkCheck", QStringLiteral("编码相同时弹出提示"));
    chkCheckName = Option(this, "chkCheckName", QStringLiteral("名称相同时弹出提示"));
    chkCodeAuto = Option(this, "chkCodeAuto", QStringLiteral("根据编码自动填充信息"));
    chkDftDate = Option(this, "chkDftDate", QStringLiteral("日期为空时默认为当前日期"));
    chkImpCol = Option(this, "chkImpCol", QStringLiteral("编码相同时合并导入内容"));
    chkImpRowPos = Option(this, "chkImpRowPos", QStringLiteral("导入内容插入到选定行之后"));
    grdTbl = new platform::grid::GridControl(this);
    grdTbl->setObjectName(QStringLiteral("grdTbl"));

    auto* top = new QHBoxLayout;
    auto* lblGroup = new QLabel(QStringLiteral("请选择导入组"), this);
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    lblGroup->setBuddy(cmbGroup);
    top->addWidget(tbrTop);
    top->addWidget(lblGroup);
    top->addWidget(cmbGroup, 1);
    top->addWidget(chkAutoGroup);
    lblGroupHint = new QLabel(this);
    lblGroupHint->setObjectName(QStringLiteral("lblGroupHint"));
    auto* panel = new QGridLayout;
    panel->addWidget(frameType, 0, 0, 1, 2);
    panel->addWidget(frameRange, 0, 2);
    panel->addWidget(new QLabel(QStringLiteral("从文件导入："), this), 1, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFile, 1);
    fileRow->addWidget(cmdBrow);
    fileRow->addWidget(cmdBrowEx);
    panel->addLayout(fileRow, 1, 1, 1, 2);
    panel->addWidget(new QLabel(QStringLiteral("工作表："), this), 2, 0);
    panel->addWidget(cmbSheet, 2, 1, 1, 2);
    QCheckBox* options[] = {chkCheck, chkCheckName, chkCodeAuto, chkDftDate, chkImpCol, chkImpRowPos};
    for (int i = 0; i < 6; ++i)
        panel->addWidget(options[i], 3 + i / 3, i % 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lblGroupHint);
    layout->addLayout(panel);
    layout->addWidget(grdTbl, 1);

    for (QCheckBox* box : options)
        if (box != chkImpCol)
            connect(box, &QCheckBox::clicked, this, [this, box] { SaveOption(box); });
    connect(chkAutoGroup, &QCheckBox::clicked, this, [this] { SaveOption(chkAutoGroup); });
    // Rows grouped by their group column take no group from the box.
    connect(chkAutoGroup, &QCheckBox::toggled, this, [this](bool on) {
        cmbGroup->setEnabled(!on);
        ShowGroupHint();
    });
    connect(chkImpCol, &QCheckBox::toggled, this, [this] { ShowGroupHint(); });
    connect(cmdBrow, &QPushButton::clicked, this, [this] { cmdBrow_Click(); });
    connect(cmdBrowEx, &QPushButton::clicked, this, [this] { cmdBrowEx_Click(); });
    connect(cmbSheet, &QComboBox::activated, this, [this] { cmbSheet_Click(); });
    connect(cmbGroup, &QComboBox::activated, this, [this] { cmbGroup_Click(); });
    connect(grdTbl, &platform::grid::GridControl::BeforeEdit, this,
            [this](int row, int col, bool&) { grdTbl_BeforeEdit(row, col); });
    connect(grdTbl, &platform::grid::GridControl::AfterEdit, this, [this](int row, int col) { grdTbl_AfterEdit(row, col); });
    resize(900, 600);
    SetImportEnabled(false);
}

dlgImpData::~dlgImpData() = default;

void dlgImpData::LoadOptions() {
    // A stored index that names no button leaves its buttons as they are.
    const int type = int(mdlReg::GetRegSetting(QStringLiteral("ImportDataDbType"), 0).toLongLong());
    if (type >= 0 && type < 3)
        optDbType[type]->setChecked(true);
    const int range = int(mdlReg::GetRegSetting(QStringLiteral("ImportDataRang"), 0).toLongLong());
    if (range >= 0 && range < 2)
        optRang[range]->setChecked(true);
    for (QCheckBox* box : {chkCheck, chkCheckName, chkCodeAuto, chkDftDate, chkImpRowPos, chkAutoGroup})
        box->setChecked(mdlReg::GetRegSetting(QStringLiteral("dlgImpData") + box->objectName(), 0).toLongLong() != 0);
    // Merging rewrites stored records: it is chosen for each import anew,
    // never left on from an earlier one.
    chkImpCol->setChecked(false);
    cmbGroup->setEnabled(!chkAutoGroup->isChecked());
}

void dlgImpData::SaveOption(QCheckBox* box) {
    mdlReg::SaveRegSetting(QStringLiteral("dlgImpData") + box->objectName(), box->isChecked() ? 1 : 0);
}

void dlgImpData::Init(long lImpType, QWidget* frmParent, platform::grid::GridControl* grid, long gridType,
                      const QString& tableGroup, const QString& table, long parentID, const QString& caption) {
    ModalResult = 2;
    mlngImpType = lImpType;
    mfrmParent = frmParent;
    mGrid = grid;
    mlngGridType = gridType;
    mstrTableGroup = tableGroup;
    mstrTable = table;
    mlngParentID = mlngGroupID = parentID;
    mstrCaption = caption;
    setWindowTitle(caption.isEmpty() ? QStringLiteral("导入记录") : QStringLiteral("导入记录[") + caption + QLatin1Char(']'));
    mdicCaption.Clear();
    mstrComboList = kNoField + QLatin1Char('|') + mdlSystem::GetGridDispList(int(gridType), mdicCaption,
                                                                             QStringLiteral("Caption"));
    LoadOptions();
    cmbGroup->clear();
    if (core::gDbAdo && exchange::IsPlainName(tableGroup)) {
        // Only the groups the user may see, in their own order.
        const QString lower = tableGroup.toLower();
        const QString filter = lower == QLatin1String("pub_cusgroup") || lower == QLatin1String("equip_group") ||
                                       lower == QLatin1String("mem_group") || lower == QLatin1String("ht_group")
                                   ? mdlSystem::GetPermGroupFilter(tableGroup, QStringLiteral("ID"), 0, 0, 0)
                                   : QString();
        const QString select = QStringLiteral("Select ID, Name From ") + tableGroup +
                               (filter.isEmpty() ? QString() : QStringLiteral(" Where ") + filter);
        auto rs = core::gDbAdo->OpenRs(select + QStringLiteral(" Order By OrderNo"));
        if (!rs) // the box stays empty; the rows keep the caller's group
            mdlFile::WriteErrorLog(QStringLiteral("dlgImpData"), QStringLiteral("Form_Load"), select,
                                   core::gDbAdo->ErrorText());
        for (; rs && !rs->Eof(); rs->MoveNext())
            cmbGroup->addItem(rs->Value(1).toString(), rs->Value(0).toLongLong());
        // The box shows the group the rows will get: the caller's (the last
        // entry carrying it), or none until the user picks one (no group or
        // all groups in the list).
        int current = -1;
        for (int i = 0; i < cmbGroup->count(); ++i)
            if (cmbGroup->itemData(i).toLongLong() == qlonglong(parentID))
                current = i;
        cmbGroup->setCurrentIndex(current);
    }
    ShowGroupHint();
    RestorePlacement();
}

void dlgImpData::InitEx(QWidget* frmParent, platform::grid::GridControl* grid, long gridType, const QString& lineTable,
                        long objID, shell::ImportedRowsReceiver* receiver) {
    ModalResult = 2;
    mlngImpType = 1;
    mfrmParent = frmParent;
    mGrid = grid;
    mlngGridType = gridType;
    mstrTable = lineTable;
    mlngObjID = objID;
    mReceiver = receiver;
    mdicCaption.Clear();
    // Lines may carry a value typed in the mapping row as well as a listed one.
    mstrComboList = mdlSystem::GetGridDispList(int(gridType), mdicCaption, QStringLiteral("Caption"));
    LoadOptions();
    cmbGroup->clear();
    cmbGroup->hide();
    ShowGroupHint();
    RestorePlacement();
}

void dlgImpData::InitTree(QWidget* frmParent, long parentID, long gridType, const QString& tableGroup,
                          const QString& table, const QString& caption) {
    Init(2, frmParent, nullptr, gridType, tableGroup, table, parentID, caption);
    mlngIsTree = 1;
    ShowGroupHint();
}

void dlgImpData::RestorePlacement() {
    mdlReg::LoadFormPosEx(*this, QString::number(mlngGridType));
}

void dlgImpData::done(int result) {
    mdlReg::SaveRegSetting(QStringLiteral("ImportDataRang"), optRang[0]->isChecked() ? 0 : 1);
    // The file kind the next import window starts with, when one is chosen.
    for (int i = 0; i < 3; ++i)
        if (optDbType[i]->isChecked())
            mdlReg::SaveRegSetting(QStringLiteral("ImportDataDbType"), i);
    mdlReg::SaveFormPosEx(*this, QString::number(mlngGridType));
    QDialog::done(result);
}

QString dlgImpData::FieldKeyOfCaption(const QString& caption) const {
    if (caption.isEmpty() || caption == kNoField)
        return {};
    for (const clsCalcParm& item : mdicCaption.Items())
        if (item.name == caption)
            return item.Key;
    return {};
}

bool dlgImpData::OpenImportSource(const QString& path) {
    const platform::ui::WaitCursor wait;
    txtFile->setText(path);
    mdlReg::SaveRegSetting(QStringLiteral("ImportDataFile"), path);
    SetImportEnabled(false);
    // A file that is not there (a stale name in the box) reads nothing:
    // the preview in hand stays as it is, and cannot be imported for it.
    const QString file = path.trimmed();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    mTables.clear();
    cmbSheet->clear();
    grdTbl->SetRows(0);
    grdTbl->SetCols(0);
    const bool database = file.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) ||
                          file.endsWith(QLatin1String(".accdb"), Qt::CaseInsensitive);
    const bool csv = file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    const platform::excel::OpenResult opened = platform::excel::OpenExcelFile(file);
    if (!opened.Ok()) {
        if (database)
            platform::ui::MsgBox(QStringLiteral("请使用数据库文件格式") + opened.failure.text);
        else
            platform::ui::MsgBox(opened.failure.text, platform::ui::vbExclamation);
        return false;
    }
    // Empty rows stay, so the preview's numbers are the file's records.
    mTables = platform::excel::TablesOf(*opened.book,
                                        database || csv ? platform::excel::TableNaming::DatabaseTable
                                                        : platform::excel::TableNaming::Sheet,
                                        platform::excel::EmptyRows::Keep);
    // A text file has no sheets or tables to choose from.
    if (!csv)
        for (const auto& table : mTables)
            cmbSheet->addItem(table.name);
    if (mTables.empty()) {
        platform::ui::MsgBox(platform::excel::Failure(platform::excel::ExcelError::MissingPart, file).text,
                             platform::ui::vbExclamation);
        return false;
    }
    cmbSheet->setCurrentIndex(csv ? -1 : 0);
    FillTable(0);
    return true;
}

void dlgImpData::FillTable(int index) {
    if (index < 0 || index >= int(mTables.size()))
        return;
    const platform::excel::DataTable& table = mTables[size_t(index)];
    grdTbl->SetRedraw(false);
    grdTbl->SetRows(0);
    grdTbl->SetCols(0);
    grdTbl->SetCols(int(table.fields.size()) + 1);
    grdTbl->SetRows(kFirstDataRow + int(table.rows.size()));
    grdTbl->SetFixedRows(1);
    grdTbl->SetFixedCols(1);
    // Each field's name heads its column and stands in the mapping row
    // until a field of the grid type is matched or chosen for it.
    for (int c = 0; c < table.fields.size(); ++c) {
        grdTbl->SetTextMatrix(kHeadingRow, c + 1, table.fields[c]);
        grdTbl->SetTextMatrix(kMappingRow, c + 1, table.fields[c]);
        grdTbl->SetColComboList(c + 1, mstrComboList);
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const int row = kFirstDataRow + int(r);
        grdTbl->SetTextMatrix(row, 0, QString::number(r + 1));
        QVector<QString> texts(table.fields.size() + 1);
        for (int c = 0; c < table.rows[r].size(); ++c)
            texts[c + 1] = table.rows[r][c];
        texts[0] = QString::number(r + 1);
        grdTbl->SetRowTexts(row, texts);
    }
    // The mapping row is the one the user edits: it stands out.
    if (grdTbl->Cols() > 1)
        grdTbl->SetCell(platform::grid::CellBackColor, kMappingRow, 1, kMappingRow, grdTbl->Cols() - 1,
                        qlonglong(platform::grid::ColorInfoBackground));
    grdTbl->SetEditable(2);
    MatchImportColumns();
    FitColumnWidths();
    grdTbl->SetRedraw(true);
    // A sheet without rows is shown too; Import then says there is nothing.
    SetImportEnabled(true);
}

void dlgImpData::MatchImportColumns() {
    for (int c = 1; c < grdTbl->Cols(); ++c) {
        const QString heading = grdTbl->TextMatrix(kHeadingRow, c);
        QString key, caption;
        // Fields that share a caption: the first is meant, as when the
        // caption is picked by hand.
        for (const clsCalcParm& item : mdicCaption.Items())
            if (item.name == heading) {
                key = item.Key;
                caption = item.name;
                break;
            }
        if (key.isEmpty())
            for (const clsCalcParm& item : mdicCaption.Items())
                if (!item.name.isEmpty() &&
                    (Loose(item.name) == Loose(heading) || item.Key.compare(heading.trimmed(), Qt::CaseInsensitive) == 0)) {
                    key = item.Key;
                    caption = item.name;
                    break;
                }
        // A heading that is no field leaves its column as it stands.
        if (key.isEmpty())
            continue;
        grdTbl->SetColKey(c, key);
        grdTbl->SetTextMatrix(kMappingRow, c, caption);
        grdTbl->SetTextMatrix(kHeadingRow, c, caption);
    }
}

// Each data column as wide as its widest text, measured once after the fill.
void dlgImpData::FitColumnWidths() {
    const QFontMetrics metrics(grdTbl->font());
    for (int c = 1; c < grdTbl->Cols(); ++c) {
        int widest = 0;
        for (int r = 0; r < grdTbl->Rows(); ++r) {
            const QString text = grdTbl->TextMatrix(r, c);
            if (!text.isEmpty())
                widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        grdTbl->SetColWidth(c, platform::grid::PixelsToTwips(widest + 12));
    }
}

// Only the mapping row offers the fields; data cells are edited as text.
void dlgImpData::grdTbl_BeforeEdit(int row, int col) {
    if (col >= 1)
        grdTbl->SetColComboList(col, row == kMappingRow ? mstrComboList : QString());
}

// The field chosen in the mapping row heads its column, "无" included.
void dlgImpData::grdTbl_AfterEdit(int row, int col) {
    if (row != kMappingRow || col < 1)
        return;
    const QString caption = grdTbl->TextMatrix(kMappingRow, col);
    grdTbl->SetColKey(col, FieldKeyOfCaption(caption));
    grdTbl->SetTextMatrix(kHeadingRow, col, caption);
}

QString dlgImpData::ColumnMapping(int col) const {
    return grdTbl->ColKey(col).isEmpty() ? QString() : grdTbl->TextMatrix(kHeadingRow, col);
}

void dlgImpData::cmdBrow_Click() {
    int type = 0;
    for (int i = 0; i < 3; ++i)
        if (optDbType[i]->isChecked())
            type = i;
    // The system's Open dialog for the kind of source, starting where the
    // file in the box lies (the export folder while it is empty). The
    // workbook kind's filter keeps its all-files entry, so an .xlsx workbook
    // can be chosen too.
    static const char* const kKinds[] = {"xls", "mdb", "csv"};
    QString kind = QString::fromLatin1(kKinds[type]);
    const QString file = txtFile->text().trimmed();
    QString folder = file.isEmpty() ? QString() : QFileInfo(file).path();
    if (folder.isEmpty())
        folder = core::gDftPathOutput;
    const QString chosen = mdlFile::ShowOpenDialog(folder + QLatin1Char('/'), kind, false, folder);
    if (chosen.isEmpty()) {
        // A cancel leaves no source chosen: the box is emptied and nothing
        // can be imported until a file is chosen again.
        txtFile->clear();
        SetImportEnabled(false);
        return;
    }
    OpenImportSource(chosen);
}

void dlgImpData::cmdBrowEx_Click() {
    const QString file = txtFile->text().trimmed();
    // A workbook read again shows its first sheet; the list is not offered
    // again until the file is chosen anew.
    if (!OpenImportSource(txtFile->text()) || file.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) ||
        file.endsWith(QLatin1String(".accdb"), Qt::CaseInsensitive))
        return;
    cmbSheet->clear();
    if (!file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        ShowReloadedLayout();
}

// A reloaded workbook keeps the layout its reader gives: the rows are
// numbered as they stood with the sheet's heading still in place (the
// mapping row 1, the data from 3), and a heading that matched no field
// leaves its column without a name. Its colouring is the reader's too: the
// data cells tinted in black, not bold, and the mapping row in the grid's
// own look.
void dlgImpData::ShowReloadedLayout() {
    const int last = grdTbl->Cols() - 1;
    if (last >= 1) {
        grdTbl->SetCell(platform::grid::CellBackColor, kMappingRow, 1, kMappingRow, last,
                        qlonglong(grdTbl->BackColor()));
        if (grdTbl->Rows() > kFirstDataRow) {
            const int bottom = grdTbl->Rows() - 1;
            grdTbl->SetCell(platform::grid::CellBackColor, kFirstDataRow, 1, bottom, last,
                            qlonglong(platform::grid::ColorInfoBackground));
            grdTbl->SetCell(platform::grid::CellForeColor, kFirstDataRow, 1, bottom, last, qlonglong(0));
            grdTbl->SetCell(platform::grid::CellFontBold, kFirstDataRow, 1, bottom, last, false);
        }
    }
    grdTbl->SetTextMatrix(kMappingRow, 0, QString::number(kMappingRow));
    for (int r = kFirstDataRow; r < grdTbl->Rows(); ++r)
        grdTbl->SetTextMatrix(r, 0, QString::number(r + 1));
    for (int c = 1; c < grdTbl->Cols(); ++c)
        if (grdTbl->ColKey(c).isEmpty()) {
            grdTbl->SetTextMatrix(kHeadingRow, c, QString());
            grdTbl->SetTextMatrix(kMappingRow, c, QString());
        }
}

void dlgImpData::cmbSheet_Click() { FillTable(cmbSheet->currentIndex()); }

void dlgImpData::cmbGroup_Click() {
    if (cmbGroup->currentIndex() >= 0)
        mlngGroupID = long(cmbGroup->currentData().toLongLong());
    ShowGroupHint();
}

bool dlgImpData::GroupChosen() const { return mlngGroupID > 0 && cmbGroup->findData(qlonglong(mlngGroupID)) >= 0; }

// What the import does with the records' groups, said before it runs: new
// records go into the chosen group, merged ones move into it (or keep their
// own when none is chosen), and the group column decides when grouping by
// name.
void dlgImpData::ShowGroupHint() {
    QString hint;
    if (mlngImpType == 0 && cmbGroup->count() > 0) {
        const QString group = GroupChosen() ? cmbGroup->itemText(cmbGroup->findData(qlonglong(mlngGroupID))) : QString();
        if (chkAutoGroup->isChecked())
            hint = QStringLiteral("记录按分组列的组名放入对应的组。");
        else if (chkImpCol->isChecked())
            hint = group.isEmpty() ? QStringLiteral("合并的记录保留原来的分组。")
                                   : QStringLiteral("合并的记录将移到所选的组[") + group + QStringLiteral("]。");
        else
            hint = group.isEmpty() ? QStringLiteral("请选择导入组：新记录放入所选的组。")
                                   : QStringLiteral("新记录放入所选的组[") + group + QStringLiteral("]。");
    }
    lblGroupHint->setText(hint);
    lblGroupHint->setVisible(!hint.isEmpty());
}

bool dlgImpData::ImportEnabled() const {
    for (QAction* action : tbrTop->actions())
        if (action->objectName() == QLatin1String("Import"))
            return action->isEnabled();
    return false;
}

void dlgImpData::SetImportEnabled(bool enabled) {
    for (QAction* action : tbrTop->actions())
        if (action->objectName() == QLatin1String("Import"))
            action->setEnabled(enabled);
}

void dlgImpData::tbrTop_ButtonClick(const QString& key) {
    if (key == QLatin1String("Import")) {
        if (ImportEnabled())
            ProcImpStart();
    } else if (key == QLatin1String("Cancel") || key == QLatin1String("Exit")) {
        ModalResult = 2;
        close();
    }
}

// The checks before a run; a run in progress refuses a second one.
void dlgImpData::ProcImpStart() {
    if (mBusy)
        return;
    // Heading and mapping row only: nothing to import from the whole sheet,
    // and no data row to select.
    if (grdTbl->Rows() <= kHeadingRow + 1 || (optRang[0]->isChecked() && grdTbl->Rows() <= kFirstDataRow)) {
        platform::ui::MsgBox(QStringLiteral("无数据内容可导入！      "), platform::ui::vbExclamation);
        return;
    }
    if (optRang[1]->isChecked()) {
        bool any = false;
        for (int r = kFirstDataRow; r < grdTbl->Rows() && !any; ++r)
            any = grdTbl->IsSelected(r);
        if (!any) {
            platform::ui::MsgBox(QStringLiteral("请选定数据内容，再导入！      "), platform::ui::vbExclamation);
            return;
        }
    }
    bool anyMapped = false;
    for (int c = 1; c < grdTbl->Cols(); ++c)
        anyMapped = anyMapped || !grdTbl->ColKey(c).isEmpty();
    if (!anyMapped) {
        platform::ui::MsgBox(QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！      "), platform::ui::vbExclamation);
        return;
    }
    mBusy = true;
    SetImportEnabled(false);
    try {
        if (mlngImpType == 1)
            ProcImpLines();
        else
            ProcInsDataEx();
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcImpStart"), QString(), QString::fromUtf8(e.what()));
    }
    mBusy = false;
    SetImportEnabled(true);
}

void dlgImpData::ProcInsDataEx() {
    if (!core::gDbAdo)
        return;
    mdlIO::RecordImportOptions options;
    options.table = mstrTable;
    options.groupID = mlngGroupID;
    options.autoGroup = chkAutoGroup->isChecked();
    options.checkCode = chkCheck->isChecked();
    options.checkName = chkCheckName->isChecked();
    options.merge = chkImpCol->isChecked();
    options.defaultDate = chkDftDate->isChecked();
    if (mlngImpType == 2) {
        options.ownerTable = mstrTableGroup;
        options.parentID = mlngParentID;
        options.merge = false;
        options.autoGroup = false;
        options.defaultDate = true;
        options.requireName = mlngIsTree == 1;
    }
    std::vector<mdlIO::ImportColumn> columns;
    for (int c = 1; c < grdTbl->Cols(); ++c)
        if (!grdTbl->ColKey(c).isEmpty())
            columns.push_back({c, grdTbl->ColKey(c)});
    std::vector<mdlIO::ImportRow> rows;
    for (int r = kFirstDataRow; r < grdTbl->Rows(); ++r) {
        if (optRang[1]->isChecked() && !grdTbl->IsSelected(r))
            continue;
        mdlIO::ImportRow row;
        row.sourceRow = r - kFirstDataRow + 1;
        for (int c = 0; c < grdTbl->Cols(); ++c)
            row.cells << grdTbl->TextMatrix(r, c);
        rows.push_back(std::move(row));
    }
    mdlIO::GroupsByName groups;
    if (options.autoGroup)
        groups = mdlIO::GroupsOf(*core::gDbAdo, mstrTableGroup);
    options.progress = [](int percent) { core::ProgressValue(percent); };
    core::ProgressOn(QStringLiteral("正在导入数据！"));
    const platform::ui::WaitCursor wait;
    const mdlIO::RecordImportResult result = mdlIO::ImportRecords(
        *core::gDbAdo, options, columns, rows,
        [](const QString& question) {
            return platform::ui::MsgBox(question, platform::ui::vbQuestion | platform::ui::vbYesNo) == platform::ui::vbYes;
        },
        groups);
    core::ProgressOff();
    if (!result.ok) {
        platform::ui::MsgBox(result.message, result.notice ? platform::ui::vbInformation : platform::ui::vbExclamation);
        return;
    }
    // A member's stored totals follow its payments and consumption; owners
    // of other tables have none.
    if (mlngImpType == 2 && mstrTableGroup.compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0)
        for (const auto& [owner, code] : result.owners)
            mdlJxc::UpdateMemberTotal(mstrTable, long(owner), code);
    // A tree is not reloaded here: its window shows the entries when reopened.
    if (mlngIsTree != 1)
        ReloadCaller(result.ids);
    platform::ui::MsgBox(
        mdlIO::ImportSummary(result, mlngIsTree == 1 ? QStringLiteral(",请退出后重新加载窗体！") : QString()),
        platform::ui::vbInformation);
}

// Lines: the rows imported (every data row, or the selected ones) are the
// preview's selection, the mapping row never among them.
void dlgImpData::ProcImpLines() {
    const bool all = optRang[0]->isChecked();
    for (int r = kMappingRow; r < grdTbl->Rows(); ++r)
        grdTbl->SetIsSelected(r, r >= kFirstDataRow && (all || grdTbl->IsSelected(r)));
    if (mReceiver) {
        mReceiver->GridImpMtlByBarCode(*grdTbl);
        QCoreApplication::processEvents();
        return;
    }
    if (!mGrid)
        return;
    mdlGridEx::GridCopySrcToDst(*grdTbl, *mGrid, chkCodeAuto->isChecked(), mstrTable, mlngObjID,
                                chkImpRowPos->isChecked() ? 1 : 0, chkCheck->isChecked());
}

// The records the run wrote, and only those, shown in the calling list: a
// merged record already listed is rewritten in its row, the others are added.
void dlgImpData::ReloadCaller(const std::vector<qlonglong>& ids) {
    if (!mGrid || ids.empty() || !exchange::IsPlainName(mstrTable))
        return;
    // The listed records' rows, found in one pass: a merge of many rows must
    // not search the grid once per record.
    std::unordered_map<qlonglong, int> listedRows;
    if (const int idCol = mGrid->ColIndex(QStringLiteral("ID")); idCol >= 0)
        for (int row = mGrid->FixedRows(); row < mGrid->Rows(); ++row)
            listedRows.emplace(mGrid->TextMatrix(row, idCol).toLongLong(), row);
    std::vector<qlonglong> listed;
    std::vector<qlonglong> added;
    for (const qlonglong id : ids)
        (listedRows.count(id) ? listed : added).push_back(id);
    // The records are read 500 at a time.
    const auto readInChunks = [&](const std::vector<qlonglong>& chosen, const auto& use) {
        for (size_t first = 0; first < chosen.size(); first += 500) {
            QStringList numbers;
            for (size_t i = first; i < std::min(chosen.size(), first + 500); ++i)
                numbers << QString::number(chosen[i]);
            if (const auto rs = core::gDbAdo->OpenRs(QStringLiteral("Select * From ") + mstrTable +
                                                     QStringLiteral(" Where ID In (") + numbers.join(QLatin1Char(',')) +
                                                     QStringLiteral(") Order By ID")))
                use(*rs);
        }
    };
    readInChunks(listed, [&](platform::db::Recordset& rs) {
        for (; !rs.Eof(); rs.MoveNext())
            if (const auto row = listedRows.find(rs.Value(QStringLiteral("ID")).toLongLong()); row != listedRows.end())
                mdlGridEx::RefreshGridRowByRs(mGrid, rs, row->second);
    });
    // Property rows are always added at the end, the list left as numbered.
    const bool atCursor = mlngImpType != 2 && chkImpRowPos->isChecked() && mGrid->Row() >= mGrid->FixedRows();
    readInChunks(added, [&](platform::db::Recordset& rs) {
        mdlGridEx::LoadGridByRs(*mGrid, rs, false, 0, false, atCursor ? 1 : 0);
    });
    // Records imported at the cursor take their place in the list's order:
    // the list is numbered again and each record keeps its row's number.
    if (mlngImpType != 2 && chkImpRowPos->isChecked()) {
        long first = 0;
        long last = 0;
        QString table = mstrTable;
        mdlGridEx::RefreshOrderNo(*mGrid, first, last, true, *core::gDbAdo, table);
    }
}
