/*
 * Shows a report control either as an editable grid or as printed pages, and turns menu commands
 * and dialogs into calls on that control. The table model stores no cells; it reads and writes the
 * control's active sheet directly. Changes travel from the control's Changed signal to Refresh,
 * which rebuilds the grid and queues a redraw of the pages, while grid selections travel the other
 * way through SyncSelection, with mSyncing keeping the two from feeding each other. The dialogs
 * take the control's selection and start from the values of its top-left cell. Sheet rows and
 * columns count from 1 and Qt's from 0, so each crossing between them shifts by one.
 */
#include "ReportView.h"

#include "ReportRender.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FontFamilies.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QSpinBox>

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>

namespace platform::report {

// The active sheet of the control as a table: texts (formulas as "=..."),
// fonts, alignment and colours; editing writes the cell's text or formula.
class SheetModel : public QAbstractTableModel {
public:
    explicit SheetModel(ReportControl& control) : c(control) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : c.Rows(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : c.Cols(); }

    // Model row 0, column 0 is sheet cell (1, 1), hence the + 1 on both coordinates.
    QVariant data(const QModelIndex& index, int role) const override {
        const Cell& cell = c.ActiveSheet().At(index.row() + 1, index.column() + 1);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // A formula appears as "=..." except when a filled report is displayed outside design
            // mode, where the cell's text is shown instead. The edit role still gets the formula
            // then, so an editor never starts from a filled-in result.
            return cell.formula.isEmpty() || (role == Qt::DisplayRole && c.IsFilled() && !c.DesignMode())
                       ? cell.text
                       : QStringLiteral("=") + cell.formula;
        case Qt::FontRole: {
            // A cell without a font name or a positive size of its own falls back to the sheet's,
            // each separately: a cell may have its own name and the sheet's size.
            QFont font(platform::ui::InstalledFontFamily(cell.format.fontName.isEmpty() ? c.ActiveSheet().fontName
                                                                                        : cell.format.fontName));
            font.setPointSizeF(cell.format.fontSize > 0 ? cell.format.fontSize : c.ActiveSheet().fontSize);
            font.setBold(cell.format.bold);
            font.setItalic(cell.format.italic);
            font.setUnderline(cell.format.underline);
            return font;
        }
        case Qt::TextAlignmentRole: {
            const CellFormat& f = cell.format;
            // Codes outside the tested ones, 0 included, fall to left and vertical centre. For
            // example, hAlign 3 with vAlign 0 gives AlignRight | AlignVCenter.
            int a = f.hAlign == 2 ? Qt::AlignHCenter : f.hAlign == 3 ? Qt::AlignRight : Qt::AlignLeft;
            a |= f.vAlign == 1 ? Qt::AlignTop : f.vAlign == 3 ? Qt::AlignBottom : Qt::AlignVCenter;
            return a;
        }
        case Qt::ForegroundRole:
            // An invalid colour means none was set; the empty QVariant leaves the choice to the
            // view's own palette.
            return cell.format.foreColor.isValid() ? QVariant(cell.format.foreColor) : QVariant();
        case Qt::BackgroundRole:
            return cell.format.backColor.isValid() ? QVariant(cell.format.backColor) : QVariant();
        case Qt::ToolTipRole:
            return cell.userString.isEmpty() ? QVariant() : QVariant(cell.userString);
        default:
            return {};
        }
    }

    // Text that starts with "=" is stored as a formula without the sign, so "=Count()" becomes
    // "Count()", the form that data() prefixes again.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole)
            return false;
        const QString text = value.toString();
        if (text.startsWith(QLatin1Char('=')))
            c.SetCellFormula(index.row() + 1, index.column() + 1, text.mid(1));
        else {
            // The old formula has to go first: data() prefers a formula over the text, so one left
            // in place would hide what was typed.
            c.SetCellFormula(index.row() + 1, index.column() + 1, QString());
            c.SetCellText(index.row() + 1, index.column() + 1, text);
        }
        return true;
    }

    // Cells are read-only only while a filled report is shown outside design mode.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        return c.DesignMode() || !c.IsFilled() ? f | Qt::ItemIsEditable : f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        // Columns carry letters and rows carry numbers, both counted from 1 like the sheet's own
        // coordinates.
        return ColumnLetters(section + 1);
    }

    // Makes the view read the row and column counts and all cells again. A reset also empties the
    // grid's selection model, which does so without signals, so SyncSelection does not run and the
    // control keeps the range it had.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

private:
    ReportControl& c;
};

// The initialisers follow the order of the members in the class: the model takes a reference to
// the control, so mControl has to be declared and built before mModel.
ReportView::ReportView(QWidget* parent)
    : QWidget(parent), mPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      mControl(new ReportControl(this)), mModel(new SheetModel(*mControl)),
      mGrid(new QTableView(this)), mPreview(nullptr), mStack(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("ExcelRpt"));
    mModel->setParent(this);
    mGrid->setObjectName(QStringLiteral("grdSheet"));
    // Setting the model creates the grid's selection model, so this has to come before the
    // connections to selectionModel() below. Setting another model later would leave those
    // connections on the old one.
    mGrid->setModel(mModel);
    // Without this policy the grid would not send customContextMenuRequested, on which the menu
    // depends.
    mGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pages are drawn on the report's own paper: the preview's printer
    // takes the sheet's page setup before each drawing.
    mPreview = new QPrintPreviewWidget(mPrinter.get(), this);
    mPreview->setObjectName(QStringLiteral("prvPages"));
    // The first widget added to an empty stacked layout becomes the current one, so the view
    // starts in design mode and the Refresh at the end of the constructor queues no preview.
    mStack->addWidget(mGrid);
    mStack->addWidget(mPreview);
    connect(mPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        printer->setPageLayout(PageLayoutOf(mControl->ActiveSheet().page));
        mControl->PrintTo(*printer);
    });
    connect(mControl, &ReportControl::Changed, this, &ReportView::Refresh);
    // Both signals are needed: the current cell can move without the selection changing, and a
    // selection can grow or shrink without the current cell moving.
    connect(mGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ReportView::SyncSelection);
    connect(mGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, &ReportView::SyncSelection);
    // The position comes in viewport coordinates, which leave out the headers, so it is mapped
    // from the viewport and not from the grid. exec() blocks until the menu closes, which keeps
    // the menu alive while its action runs.
    connect(mGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (auto menu = BuildMenu())
            menu->exec(mGrid->viewport()->mapToGlobal(at));
    });
    Refresh();
}

// The preview goes before the printer it draws on.
ReportView::~ReportView() { delete mPreview; }

// Refresh does not redraw the pages while the grid is showing, so they may be out of date by now
// and are drawn anew on each switch to the preview.
void ReportView::ShowDesign(bool design) {
    mStack->setCurrentWidget(design ? static_cast<QWidget*>(mGrid) : mPreview);
    if (!design)
        UpdatePreview();
}

// updatePreview() makes the widget send paintRequested, and the handler connected in the
// constructor prints the control onto the pages.
void ReportView::UpdatePreview() {
    mPrinter->setPageLayout(PageLayoutOf(mControl->ActiveSheet().page));
    mPreview->updatePreview();
}

bool ReportView::ShowsDesign() const { return mStack->currentWidget() == mGrid; }

// Brings the grid in line with the active sheet: contents, column widths, row heights and merged
// cells. It runs on each Changed signal, whatever the change was, and so rebuilds everything.
void ReportView::Refresh() {
    // SyncSelection is passing the grid's selection to the control. A model reset at this point
    // would wipe out the very selection the user is making.
    if (mSyncing)
        return;
    const Sheet& sheet = mControl->ActiveSheet();
    mModel->Reset();
    // Spans belong to the view, so those of cells that are no longer merged have to be cleared
    // before the present merges are set.
    mGrid->clearSpans();
    for (int c = 1; c <= sheet.Cols(); ++c)
        mGrid->setColumnWidth(c - 1, sheet.ColWidth(c));
    for (int r = 1; r <= sheet.Rows(); ++r)
        mGrid->setRowHeight(r - 1, sheet.RowHeight(r));
    // setSpan wants a zero-based corner and a size, whereas a merge holds its first and last
    // cells, both included. Rows 2 to 4 and columns 1 to 2 become setSpan(1, 0, 3, 2).
    for (const Merge& m : sheet.Merges())
        mGrid->setSpan(m.row1 - 1, m.col1 - 1, m.row2 - m.row1 + 1, m.col2 - m.col1 + 1);
    // The pages are drawn again once the changes of one command are in.
    if (!ShowsDesign() && !mPreviewPending) {
        // While the flag is set, further calls queue nothing, so ten changes in one command lead
        // to a single redraw.
        mPreviewPending = true;
        // The timer fires when control returns to the event loop. Having this as its context, it
        // does nothing once the view is gone.
        QTimer::singleShot(0, this, [this] {
            // Cleared before drawing, so that a later change can queue a redraw again. The mode is
            // tested a second time because the user may have gone back to the grid in the
            // meantime.
            mPreviewPending = false;
            if (!ShowsDesign())
                UpdatePreview();
        });
    }
}

// Hands the control one rectangle, the smallest that holds all selected cells. If only cells (1,
// 1) and (3, 4) are chosen, the control gets rows 1 to 3 and columns 1 to 4, including the cells
// in between.
void ReportView::SyncSelection() {
    const QModelIndexList chosen = mGrid->selectionModel()->selectedIndexes();
    const QModelIndex current = mGrid->currentIndex();
    // With neither a selection nor a current cell there is nothing to pass on, and the control
    // keeps its former range.
    if (chosen.isEmpty() && !current.isValid())
        return;
    // The starting values lie outside every real cell, so the first index visited sets all four
    // bounds.
    int r1 = INT_MAX, c1 = INT_MAX, r2 = 0, c2 = 0;
    // With nothing selected, the current cell alone serves as the selection.
    for (const QModelIndex& i : chosen.isEmpty() ? QModelIndexList{current} : chosen) {
        r1 = std::min(r1, i.row() + 1);
        c1 = std::min(c1, i.column() + 1);
        r2 = std::max(r2, i.row() + 1);
        c2 = std::max(c2, i.column() + 1);
    }
    // Covers the SetSelection call only: a Changed signal sent from within it finds the flag set,
    // and Refresh returns at once.
    mSyncing = true;
    mControl->SetSelection(r1, c1, r2, c2);
    mSyncing = false;
}

// Builds a new menu on each call, so user items and ticks show the control's state at that moment.
// The caller owns the menu, and its actions go with it.
std::unique_ptr<QMenu> ReportView::BuildMenu() {
    auto menu = std::make_unique<QMenu>(this);
    // The command text is both the action's object name and what it runs. The slot captures it by
    // value because it fires long after this lambda has returned.
    auto add = [&](const QString& caption, const QString& command) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(command);
        connect(action, &QAction::triggered, this, [this, command] { RunMenuCommand(command); });
        return action;
    };
    add(QStringLiteral("剪切"), QStringLiteral("Cut"));
    add(QStringLiteral("拷贝"), QStringLiteral("Copy"));
    add(QStringLiteral("粘贴"), QStringLiteral("Paste"));
    menu->addSeparator();
    add(QStringLiteral("合并单元格"), QStringLiteral("Merge"));
    add(QStringLiteral("取消合并"), QStringLiteral("Unmerge"));
    add(QStringLiteral("插入行"), QStringLiteral("InsertRow"));
    add(QStringLiteral("删除行"), QStringLiteral("DeleteRows"));
    add(QStringLiteral("插入列"), QStringLiteral("InsertColumn"));
    add(QStringLiteral("删除列"), QStringLiteral("DeleteColumns"));
    add(QStringLiteral("清除内容"), QStringLiteral("ClearCells"));
    for (const UserMenuItem& item : mControl->UserMenuItems()) {
        // Kind 3 is a separator and kind 2 an item with a tick; other kinds become plain items.
        if (item.kind == 3) {
            menu->addSeparator();
            continue;
        }
        QAction* action = add(item.caption, item.command);
        if (item.kind == 2) {
            action->setCheckable(true);
            // The tick of the word-wrap command comes from the control itself, as its state can
            // change apart from the item's stored tick.
            action->setChecked(item.command == QLatin1String(CmdAutoWrap) ? mControl->AutoWrap() : item.ticked);
        }
    }
    return menu;
}

// Carries out a command by its text, with the built-in names tested first. A user item whose
// command is "Cut" therefore runs the built-in cut and does not reach the UserMenuCommand signal.
void ReportView::RunMenuCommand(const QString& command) {
    ReportControl& c = *mControl;
    int r1, c1, r2, c2;
    c.GetSelection(r1, c1, r2, c2);
    // Gives no value when the prompt is cancelled, and the callers then leave the cells alone.
    auto ask = [](const QString& prompt, const QString& current) {
        return platform::ui::InputText(prompt, QStringLiteral("报表设计"), current);
    };
    if (command == QLatin1String("Cut"))
        c.EditCut();
    else if (command == QLatin1String("Copy"))
        c.EditCopy();
    else if (command == QLatin1String("Paste"))
        c.EditPaste();
    else if (command == QLatin1String("Merge"))
        c.MergeSelection(true);
    else if (command == QLatin1String("Unmerge"))
        c.MergeSelection(false);
    else if (command == QLatin1String("InsertRow"))
        c.InsertRow();
    else if (command == QLatin1String("DeleteRows"))
        c.DeleteRows();
    else if (command == QLatin1String("InsertColumn"))
        c.InsertColumn();
    else if (command == QLatin1String("DeleteColumns"))
        c.DeleteColumns();
    else if (command == QLatin1String("ClearCells"))
        c.ClearCells();
    else if (command == QLatin1String(CmdAutoWrap))
        c.SetAutoWrap(!c.AutoWrap());
    else if (command == QLatin1String(CmdChooseFont)) {
        // The dialog starts from the control's present font. On acceptance all five properties are
        // written, including those the user did not touch.
        QFontDialog dialog(this);
        QFont font(c.FontName());
        font.setPointSizeF(c.FontSize());
        font.setBold(c.Bold());
        font.setItalic(c.Italic());
        font.setUnderline(c.Underline());
        dialog.setCurrentFont(font);
        if (RunDialog(dialog) == QDialog::Accepted) {
            const QFont chosen = dialog.selectedFont();
            c.SetFontName(chosen.family());
            c.SetFontSize(chosen.pointSizeF());
            c.SetBold(chosen.bold());
            c.SetItalic(chosen.italic());
            c.SetUnderline(chosen.underline());
        }
    } else if (command == QLatin1String(CmdDateFormat)) {
        // The prompt offers the format of the top-left cell, but the answer is written to the
        // whole range.
        const CellFormat& f = c.ActiveSheet().At(r1, c1).format;
        if (const auto text = ask(QStringLiteral("日期格式（如 yyyy-MM-dd）："), f.dateFormat))
            c.SetDateFormat(r1, c1, r2, c2, text->trimmed());
    } else if (command == QLatin1String(CmdNumberFormat)) {
        const CellFormat& f = c.ActiveSheet().At(r1, c1).format;
        const QString current = QStringLiteral("%1,%2").arg(f.numberKind).arg(f.decimals);
        if (const auto text = ask(QStringLiteral("数字格式：类型,小数位（1 小数 4 百分比 5 千分位 8 文本）"), current)) {
            // value() yields an empty string for a missing part and toInt() yields 0 for text that
            // is no number. "5,2" sets kind 5 with 2 decimals, while "5" alone sets kind 5 with 0
            // decimals.
            const QStringList parts = text->split(QLatin1Char(','));
            c.SetNumberFormat(r1, c1, r2, c2, parts.value(0).trimmed().toInt(), parts.value(1).trimmed().toInt());
        }
    } else if (command == QLatin1String(CmdBarcode)) {
        // An answer that is not a number turns into 0, which the prompt lists as no barcode.
        const QString current = QString::number(c.ActiveSheet().At(r1, c1).format.barcodeType);
        if (const auto text = ask(QStringLiteral("条形码类型（0 无，20 Code128，8 Code39，13 EAN-13，58 二维码）："),
                                  current))
            c.SetCellBarcode(r1, c1, r2, c2, text->trimmed().toInt());
    } else if (command == QLatin1String(CmdUserValue)) {
        UserValueDialog();
    } else if (command == QLatin1String(CmdUserString)) {
        UserStringDialog();
    } else if (command == QLatin1String(CmdDataWizard)) {
        DataWizard();
    } else {
        // Unknown commands belong to the callers who added the item, and they hear of them through
        // the control's signal.
        emit c.UserMenuCommand(command);
    }
}

namespace {

// A choice from a list in a dialog of its own; -1 when the user backs out.
int ChooseItem(QWidget* parent, const QString& title, const QString& label, const QStringList& items, int current) {
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgChooseItem"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    // The clamp keeps an out-of-range current value usable: 12 in a list of eight preselects the
    // last item. The list must hold at least one item, as an empty one would give the clamp an
    // upper bound below its lower.
    dialog.setTextValue(items.value(std::clamp(current, 0, int(items.size()) - 1)));
    if (RunDialog(dialog) != QDialog::Accepted)
        return -1;
    // The choice is found again by its text, so the captions in a list have to differ from one
    // another.
    return int(items.indexOf(dialog.textValue()));
}

} // namespace

// Puts the chosen function into the top-left cell of the selection only, replacing any formula
// there.
bool ReportView::FunctionListDialog() {
    // The formulas stand without "=", as the control stores them. The list shown is built in the
    // same order, so the chosen index leads straight back into this table.
    static const std::pair<const char*, const char*> functions[] = {
        {"Sum(@SumP)", "合计：字段的所有记录之和"},
        {"PageSum(@SumP)", "分页小计：字段在本页的记录之和"},
        {"Count()", "记录数"},
        {"PageCount()", "本页记录数"},
        {"Page()", "当前页码"},
        {"MaxPage()", "总页数"},
        {"Now()", "打印时间"},
    };
    QStringList items;
    for (const auto& [formula, meaning] : functions)
        items << QString::fromUtf8(formula) + QStringLiteral("  ") + QString::fromUtf8(meaning);
    const int chosen = ChooseItem(this, QStringLiteral("函数列表"), QStringLiteral("请选择函数："), items, 0);
    if (chosen < 0)
        return false;
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    mControl->SetCellFormula(r1, c1, QString::fromUtf8(functions[chosen].first));
    return true;
}

// Starts from the colour of the top-left cell and colours the whole range. The final argument 1
// means the background, in the reading call as in the writing one; TextColorDialog passes 0 for
// the text.
bool ReportView::BackColorDialog() {
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    QColorDialog dialog(mControl->CellColor(r1, c1, 1), this);
    dialog.setWindowTitle(QStringLiteral("单元背景色"));
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    mControl->SetCellColor(r1, c1, r2, c2, dialog.currentColor(), 1);
    return true;
}

bool ReportView::TextColorDialog() {
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    QColorDialog dialog(mControl->CellColor(r1, c1, 0), this);
    dialog.setWindowTitle(QStringLiteral("字体颜色"));
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    mControl->SetCellColor(r1, c1, r2, c2, dialog.currentColor(), 0);
    return true;
}

// Shows the format of the top-left cell and, on OK, writes every field to the selection. In a
// range of mixed formats, the other cells thus take on the first cell's values even where the user
// changed nothing.
bool ReportView::CellPropertiesDialog() {
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    const CellFormat f = mControl->ActiveSheet().At(r1, c1).format;
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgCellProperties"));
    dialog.setWindowTitle(QStringLiteral("单元设置"));
    auto* form = new QFormLayout(&dialog);
    auto* kind = new QComboBox(&dialog);
    kind->setObjectName(QStringLiteral("cmbNumberKind"));
    const std::pair<int, const char*> kinds[] = {{NumberNone, "常规"}, {NumberFixed, "小数"}, {NumberPercent, "百分比"},
                                                 {NumberThousands, "千分位"}, {NumberText, "文本"}};
    // Each entry carries its number kind as item data, so the order of the list is free to differ
    // from the codes.
    for (const auto& [value, caption] : kinds)
        kind->addItem(QString::fromUtf8(caption), value);
    // findData() answers -1 for a kind that is not in the list; the first entry is then shown, and
    // OK would store that one.
    kind->setCurrentIndex(std::max(0, kind->findData(f.numberKind)));
    auto* decimals = new QSpinBox(&dialog);
    decimals->setObjectName(QStringLiteral("txtDecimals"));
    // The spin box holds values to this range, so it must be set before the value: 8 decimals
    // would show as 6.
    decimals->setRange(0, 6);
    decimals->setValue(f.decimals);
    auto* date = new QLineEdit(f.dateFormat, &dialog);
    date->setObjectName(QStringLiteral("txtDateFormat"));
    auto* horz = new QComboBox(&dialog);
    horz->setObjectName(QStringLiteral("cmbHorzAlign"));
    horz->addItems({QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")});
    // Alignment codes run from 1 to 3 and list positions from 0 to 2. An hAlign of 0 is shown as
    // left, just as the grid draws it; the + 1 further down turns the position back into a code.
    horz->setCurrentIndex(std::clamp(f.hAlign, 1, 3) - 1);
    auto* vert = new QComboBox(&dialog);
    vert->setObjectName(QStringLiteral("cmbVertAlign"));
    vert->addItems({QStringLiteral("居上"), QStringLiteral("居中"), QStringLiteral("居下")});
    vert->setCurrentIndex(std::clamp(f.vAlign, 1, 3) - 1);
    auto* wrap = new QCheckBox(QStringLiteral("文本自动换行"), &dialog);
    wrap->setObjectName(QStringLiteral("chkAutoWrap"));
    wrap->setChecked(f.wrap);
    form->addRow(QStringLiteral("数字格式"), kind);
    form->addRow(QStringLiteral("小数位数"), decimals);
    form->addRow(QStringLiteral("日期格式"), date);
    form->addRow(QStringLiteral("水平对齐"), horz);
    form->addRow(QStringLiteral("垂直对齐"), vert);
    form->addRow(wrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // The five changes are made with redrawing off and count as one step on screen. Redrawing has
    // to be switched on again on each path that leaves this block.
    mControl->EnableRedraw(false);
    mControl->SetNumberFormat(r1, c1, r2, c2, kind->currentData().toInt(), decimals->value());
    mControl->SetDateFormat(r1, c1, r2, c2, date->text().trimmed());
    mControl->SetHorzAlign(horz->currentIndex() + 1);
    mControl->SetVertAlign(vert->currentIndex() + 1);
    mControl->SetAutoWrap(wrap->isChecked());
    mControl->EnableRedraw(true);
    return true;
}

// Binds the top-left cell of the selection to a data field by writing "@" and the name as its
// text: Amount becomes "@Amount". A cancelled prompt or a blank name leaves the cell as it was.
bool ReportView::DataWizard() {
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    const QString current = DataFieldOf(mControl->CellText(r1, c1));
    const auto field = platform::ui::InputText(QStringLiteral("请输入该单元取数的字段名："), QStringLiteral("设置取数向导"), current);
    if (!field || field->trimmed().isEmpty())
        return false;
    // The cell shows the field: a formula it held gives way.
    mControl->SetCellFormula(r1, c1, QString());
    mControl->SetCellText(r1, c1, QStringLiteral("@") + field->trimmed());
    return true;
}

// Only a cancelled prompt gives up here. An empty answer is written like any other, which is how
// the user clears the string; the grid then shows no tooltip for these cells.
bool ReportView::UserStringDialog() {
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    const auto text = platform::ui::InputText(QStringLiteral("用户自定义字符串："), QStringLiteral("设置用户自定义字符串"),
                                              mControl->CellUserString(r1, c1));
    if (!text)
        return false;
    mControl->SetCellUserString(r1, c1, r2, c2, *text);
    return true;
}

bool ReportView::UserValueDialog() {
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    const auto text = platform::ui::InputText(QStringLiteral("用户自定义数值："), QStringLiteral("设置用户自定义数值"),
                                              QString::number(mControl->CellUserValue(r1, c1)));
    bool ok = false;
    const double value = text ? text->trimmed().toDouble(&ok) : 0;
    if (!ok)
        return false;
    mControl->SetCellUserValue(r1, c1, r2, c2, value);
    return true;
}

bool ReportView::InsertImageDialog(bool) {
    platform::ui::FileDialogRequest request;
    request.title = QStringLiteral("插入图片");
    request.filter = QStringLiteral("图片文件(*.bmp;*.jpg;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpeg;*.png;*.gif");
    const auto chosen = platform::ui::OpenFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return false;
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    // The answer is the control's own, so false can also mean that the picture was not inserted,
    // not just that the user backed out.
    return mControl->InsertPictureFile(true, chosen->first(), r1, c1, r2, c2);
}

bool ReportView::LineStyleDialog() {
    // The position in this list is the style number handed to DrawBorders, so the order must not
    // change and new styles go at the end.
    const QStringList styles{QStringLiteral("无"),   QStringLiteral("细线"),   QStringLiteral("中线"),
                             QStringLiteral("粗线"), QStringLiteral("点线"),   QStringLiteral("虚线"),
                             QStringLiteral("点划线"), QStringLiteral("点点划线")};
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    // The borders of a cell may differ; the top one of the first cell stands for them all as the
    // preselected style.
    const int current = mControl->ActiveSheet().At(r1, c1).format.borders[EdgeTop].style;
    const int style = ChooseItem(this, QStringLiteral("线型设置"), QStringLiteral("请选择线型："), styles, current);
    // Only a negative answer is a cancel. Style 0, the entry for no line, is a real choice and
    // goes on to DrawBorders.
    if (style < 0)
        return false;
    mControl->DrawBorders(r1, c1, r2, c2, style, Qt::black, 0);
    return true;
}

bool ReportView::SlashLineDialog() {
    int r1, c1, r2, c2;
    mControl->GetSelection(r1, c1, r2, c2);
    // As with the line styles, the list position is the stored code: 0 for no slash, 1 and 2 for
    // the two directions.
    const QStringList kinds{QStringLiteral("无斜线"), QStringLiteral("左上至右下"), QStringLiteral("左下至右上")};
    const int slash = ChooseItem(this, QStringLiteral("斜线设置"), QStringLiteral("请选择斜线："), kinds,
                                 mControl->ActiveSheet().At(r1, c1).format.slash);
    if (slash < 0)
        return false;
    mControl->SetSlashLine(r1, c1, r2, c2, slash);
    return true;
}

} // namespace platform::report
