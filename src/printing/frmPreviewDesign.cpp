// The preview window's designer: the cell toolbar (tbRptEx), the template
// settings and formula menus (tbToolBarEx), the border menus, the font boxes,
// the format shown for the selection, and the switch between preview and
// design with its save question.
#include "frmPreview.h"

#include "core/ErrorLog.h"
#include "platform/base/AppError.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportFill.h"
#include "platform/report/ReportView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FontFamilies.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstdint>

using platform::ui::MsgBox;
namespace ui = platform::ui;

namespace {

// A drop-down button of a toolbar with its menu entries (text, key); each
// entry's action carries its key as object name.
QMenu* AddDropDown(QToolBar* bar, const QString& text, const QString& key,
                   const std::vector<std::pair<const char*, const char*>>& entries) {
    // Ownership runs down the chain: the button belongs to the bar and the menu to the button, so
    // nothing here is deleted by hand. The entries are not connected yet. A caller that wants them
    // to act does so through the returned menu, as BuildDesignBars does for tbToolBarEx.
    auto* button = new QToolButton(bar);
    button->setObjectName(key);
    button->setText(text);
    button->setToolTip(text);
    // A plain click opens the menu at once; the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    for (const auto& [entry, entryKey] : entries)
        menu->addAction(QString::fromUtf8(entry))->setObjectName(QString::fromUtf8(entryKey));
    button->setMenu(menu);
    bar->addWidget(button);
    return menu;
}

// Border kinds in menu order: the entry's position is the kind.
const char* const kDrawLineEntries[] = {"画所有线", "外框线",   "上表格线", "下表格线", "左表格线", "右表格线",
                                        "上下框线", "左右框线", "内框线",   "横框线",   "竖框线"};
// Must keep the same order and length as kDrawLineEntries, since the position is passed on as the
// kind for clearing too. An entry put in the middle would shift the meaning of those after it.
const char* const kClearLineEntries[] = {"所有表线", "外框线",   "上表格线", "下表格线", "左表格线", "右表格线",
                                         "上下框线", "左右框线", "内框线",   "横框线",   "竖框线"};

// The row-count settings keep to the range of a 16-bit whole number.
constexpr long kShortMin = -32768;
constexpr long kShortMax = 32767;

} // namespace

// Builds both design toolbars and hangs the border menus on two buttons of the main toolbar. The
// main toolbar and its entries in mButtons must therefore exist first. ShowCellFormat and the
// SetRowLabel click look up mRptExButtons with at(), so they in turn need this to have run.
void frmPreview::BuildDesignBars() {
    tbRptEx = new QToolBar(this);
    tbRptEx->setObjectName(QStringLiteral("tbRptEx"));
    cmbFontName = new QComboBox(tbRptEx);
    cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    cmbFontName->setMinimumContentsLength(12);
    cmbFontSize = new QComboBox(tbRptEx);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setEditable(true);
    // Without NoInsert, Enter would add the typed text to the list as an entry without item data.
    // cmbFontSize_Click would then take it for a listed size, read 0 from the missing data and
    // drop it.
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    tbRptEx->addWidget(cmbFontName);
    tbRptEx->addWidget(cmbFontSize);
    // The activated signal comes from the user's choice only, not from setCurrentText, so showing
    // the font of a selection does not write it back to the cells.
    connect(cmbFontName, &QComboBox::activated, this, [this] { cmbFontName_Click(); });
    connect(cmbFontSize, &QComboBox::activated, this, [this] { cmbFontSize_Click(); });
    // A size typed into the box counts once the user presses Enter.
    connect(cmbFontSize->lineEdit(), &QLineEdit::returnPressed, this, [this] { cmbFontSize_Click(); });

    // The first text is the key that tbRptEx_ButtonClick compares, letter for letter and with its
    // blanks; the second is the label and tooltip. A key changed here alone leaves a button that
    // does nothing and reports nothing.
    const std::pair<const char*, const char*> buttons[] = {
        {"cell combination", "单元组合"},   {"cell uncombination", "单元取消组合"},
        {"insert cell", "插入单元格"},      {"insert row", "前插行"},
        {"insert col", "前插列"},           {"ClearCell", "清除单元"},
        {"DeleteCell", "删除单元"},         {"DeleteRow", "删除行"},
        {"DeleteCol", "删除列"},            {"cell backcolor", "单元背景色"},
        {"text color", "字体颜色"},         {"Sum", "求和"},
        {"function", "函数列表"},           {"CellSet", "单元设置"},
        {"databasewizard", "数据库向导"},   {"OnSetCellUserStringValue", "设置用户自定义字符串"},
        {"SetRowLabel", "设置固定行表头"},
    };
    for (const auto& [key, tip] : buttons) {
        const QString k = QString::fromUtf8(key);
        QAction* action = tbRptEx->addAction(QString::fromUtf8(tip));
        action->setObjectName(k);
        action->setToolTip(QString::fromUtf8(tip));
        connect(action, &QAction::triggered, this, [this, k] { tbRptEx_ButtonClick(k); });
        mRptExButtons[k] = action;
    }
    // The pressed state stands for fixed header rows being set. Qt flips a checkable action before
    // it sends triggered, so the click handler has to set the state itself in each outcome.
    mRptExButtons[QStringLiteral("SetRowLabel")]->setCheckable(true);
    // The format drop-down's one entry is left without an effect: word wrap
    // is the main toolbar's button and the control's own menu item.
    AddDropDown(tbRptEx, QStringLiteral("报表设置"), QStringLiteral("Format"), {{"文本自动换行", "AutoWrap"}});

    tbToolBarEx = new QToolBar(this);
    tbToolBarEx->setObjectName(QStringLiteral("tbToolBarEx"));
    const std::vector<std::pair<const char*, const char*>> common = {
        {"设置取数向导", "databasewizard"},
        {"页面设置", "PrintPaperSet"},
        {"打印设置", "PrintSet"},
        {"设置每页打印行数", "SetOnePrintPageDetailZoneRows"},
        {"设置每页打印最少记录数", "SetMinRows"},
        {"设置打印页脚行数", "SetPageFooterRows"},
        {"设置打印页前脚行数", "SetPagePreFooterRows"},
        {"插入图片", "InsertImageFile"},
        {"插入图片到单元格", "InsertImageFileCell"},
        {"设置为动态图片格式", "SetAutoImg"},
        {"设置财务表头", "SetCellFinanceHeadType"},
        {"设置财务表览", "SetCellFinanceType"},
        {"删除财务类型", "SetCellNormalType"},
        {"设置多个子表", "SetSubRptList"},
    };
    // These keys too are matched in tbToolBarEx_ButtonMenuClick. The key databasewizard is used on
    // both bars without a clash, because each bar keeps its actions in a map of its own.
    const std::vector<std::pair<const char*, const char*>> formulas = {
        {"公式向导", "OnFunctionList"}, {"纵向求和", "SumVert"},   {"设置分页小计", "FieldPageCount"},
        {"设置打印页码", "PAGE"},       {"设置打印时间", "Now"},
    };
    for (QMenu* menu : {AddDropDown(tbToolBarEx, QStringLiteral("常规操作"), QStringLiteral("Common"), common),
                        AddDropDown(tbToolBarEx, QStringLiteral("函数公式"), QStringLiteral("Func"), formulas)})
        for (QAction* entry : menu->actions()) {
            const QString key = entry->objectName();
            mToolBarExEntries[key] = entry;
            connect(entry, &QAction::triggered, this, [this, key] { tbToolBarEx_ButtonMenuClick(key); });
        }

    // The pairs hold the label arrays as plain pointers, so their length is lost here.
    for (const auto& [buttonKey, entries] : {std::pair{QStringLiteral("DrawLine"), kDrawLineEntries},
                                             std::pair{QStringLiteral("ClearCellBorder"), kClearLineEntries}}) {
        // at() throws when the main toolbar has no button of this key, which would end the
        // building of the bars here.
        QAction* button = mButtons.at(buttonKey);
        auto* menu = new QMenu(this);
        menu->setObjectName(buttonKey + QStringLiteral("Menu"));
        // The bound is fixed to the eleven labels of each array, kinds 0 to 10. A new label needs
        // this bound raised, and a removed one needs it lowered, or the loop reads past the array.
        for (int kind = 0; kind <= 10; ++kind) {
            QAction* entry = menu->addAction(QString::fromUtf8(entries[kind]));
            // A copy under its own name, because a structured binding cannot be captured by a
            // lambda before C++20.
            const QString key = buttonKey;
            connect(entry, &QAction::triggered, this, [this, key, kind] { tbToolBar_ButtonMenuClick(key, kind); });
        }
        button->setMenu(menu);
        // The toolbar makes the button widget for an action itself, so it has to be fetched from
        // there. By default the menu would open only after the button is held down; instant popup
        // opens it on a click.
        if (auto* tool = qobject_cast<QToolButton*>(tbToolBar->widgetForAction(button)))
            tool->setPopupMode(QToolButton::InstantPopup);
        mBorderMenus[buttonKey] = menu;
    }
}

// Null for an unknown key, so callers must check. The lookup adds no empty entry to the map.
QAction* frmPreview::RptExButton(const QString& key) const {
    const auto it = mRptExButtons.find(key);
    return it == mRptExButtons.end() ? nullptr : it->second;
}

QAction* frmPreview::ToolBarExEntry(const QString& key) const {
    const auto it = mToolBarExEntries.find(key);
    return it == mToolBarExEntries.end() ? nullptr : it->second;
}

QMenu* frmPreview::BorderMenu(const QString& buttonKey) const {
    const auto it = mBorderMenus.find(buttonKey);
    return it == mBorderMenus.end() ? nullptr : it->second;
}

// Runs one cell toolbar button by its key. Changes to the sheet go straight to the control, and
// steps that need a dialog go to mView. An unknown key falls through all branches and does
// nothing.
void frmPreview::tbRptEx_ButtonClick(const QString& key) {
    platform::report::ReportControl& c = ExcelRpt();
    // A step the control refuses is passed over without a word.
    try {
        if (key == QLatin1String("cell combination")) {
            c.MergeSelection(true);
        } else if (key == QLatin1String("cell uncombination")) {
            c.MergeSelection(false);
        } else if (key == QLatin1String("insert cell")) {
            c.InsertCell();
        } else if (key == QLatin1String("insert row")) {
            c.InsertRow();
        } else if (key == QLatin1String("insert col")) {
            c.InsertColumn();
        } else if (key == QLatin1String("ClearCell")) {
            c.ClearCells();
        } else if (key == QLatin1String("DeleteCell")) {
            c.DeleteCells();
        } else if (key == QLatin1String("DeleteRow")) {
            c.DeleteRows();
        } else if (key == QLatin1String("DeleteCol")) {
            c.DeleteColumns();
        } else if (key == QLatin1String("cell backcolor")) {
            mView->BackColorDialog();
        } else if (key == QLatin1String("text color")) {
            mView->TextColorDialog();
        } else if (key == QLatin1String("Sum")) {
            int r1, c1, r2, c2;
            c.GetSelection(r1, c1, r2, c2);
            c.SumRange(r1, c1, r2, c2, 3);
            // The sum is followed by a commit here, as the font boxes do after their change; the
            // other branches leave that to the call they make.
            c.CommitFormat();
        } else if (key == QLatin1String("function")) {
            mView->FunctionListDialog();
        } else if (key == QLatin1String("CellSet")) {
            mView->CellPropertiesDialog();
        } else if (key == QLatin1String("databasewizard")) {
            mView->DataWizard();
        } else if (key == QLatin1String("OnSetCellUserStringValue")) {
            mView->UserStringDialog();
        } else if (key == QLatin1String("SetRowLabel")) {
            QAction* button = mRptExButtons.at(key);
            // The button works as a switch: any fixed header is removed first, whatever row is
            // current. With 2 rows fixed and the cursor on row 5, one click clears the header and
            // a second click fixes rows 1 to 5.
            if (c.FixedHeaderRows() > 0) {
                c.SetFixedHeaderRows(0);
                button->setChecked(false);
                return;
            }
            // The current row is the last row of the header, so its number is also the count of
            // fixed rows.
            const int rows = c.CurrentRow();
            if (c.SetFixedHeaderRows(rows)) {
                MsgBox(QStringLiteral("已经成功设置将前【") + QString::number(rows) + QStringLiteral("】行固定行表头！"),
                       ui::vbInformation);
                button->setChecked(true);
            } else {
                // The click pressed the button; it shows what the sheet holds.
                button->setChecked(c.FixedHeaderRows() > 0);
                MsgBox(QStringLiteral("设置固定表头失败，不能选择具有组合行的单元设置,请选择没有组合行的行设置！"),
                       ui::vbCritical);
            }
        }
    } catch (...) {
    }
}

// Asks for a whole number, with the current value offered as the default. An empty answer gives
// nullopt, which callers take as "change nothing". Text that is no number, or a number outside the
// range, throws; the menu handler's catch then logs it and the setting stays as it was.
std::optional<long> frmPreview::AskNumber(const QString& title, const QString& prompt, long current, long lowest,
                                          long highest) {
    const QString answer = ui::InputBox(prompt, title, QString::number(current)).trimmed();
    if (answer.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = answer.toDouble(&ok);
    if (!ok)
        throw platform::AppError(13, QStringLiteral("类型不匹配: ") + answer);
    // Halves go to the even neighbour, as whole-number conversions do.
    const double whole = std::nearbyint(value);
    // The range is tested after rounding and still as a double, so a huge entry such as 1e20 is
    // refused before the cast to long. Against a highest of 32767, 32767.4 rounds to 32767 and
    // passes, while 32767.5 rounds to 32768 and is refused.
    if (whole < double(lowest) || whole > double(highest))
        throw platform::AppError(6, QStringLiteral("溢出: ") + answer);
    return long(whole);
}

// Stores the formula, then recalculates two single cells of the same column: first the one in
// recalcFirstRow, then the formula's own. The order matters if the formula's value depends on the
// other cell.
void frmPreview::WriteFormula(int row, int col, const QString& formula, int recalcFirstRow) {
    platform::report::ReportControl& c = ExcelRpt();
    c.SetCellFormula(row, col, formula);
    c.RecalcRange(recalcFirstRow, col, recalcFirstRow, col);
    c.RecalcRange(row, col, row, col);
}

// Runs one entry of the settings and formula menus on the current selection. Unlike the cell
// toolbar, a failure here is logged, together with the index of the current tab. This also covers
// the errors AskNumber throws.
void frmPreview::tbToolBarEx_ButtonMenuClick(const QString& key) {
    platform::report::ReportControl& c = ExcelRpt();
    // The control's dialogs come to the front: the window stays an ordinary one.
    SetTopmost(false);
    try {
        int r1, c1, r2, c2;
        c.GetSelection(r1, c1, r2, c2);
        if (key == QLatin1String("databasewizard")) {
            mView->DataWizard();
        } else if (key == QLatin1String("PrintPaperSet")) {
            c.PageSetupDialog();
        } else if (key == QLatin1String("PrintSet")) {
            c.PrintSettingsDialog();
        } else if (key == QLatin1String("SetOnePrintPageDetailZoneRows")) {
            if (const auto rows = AskNumber(
                    QStringLiteral("设置每页打印的行数"),
                    QStringLiteral("说明：打印时每页显示的行数,不包括表头和表尾页脚、页前脚的行数(如果为0行,则表示没有设置每页打印的行数,"
                                   "系统按缺省进行分页)。 请输入每页打印的行数："),
                    c.DetailRowsPerPage(), kShortMin, kShortMax))
                c.SetDetailRowsPerPage(int(*rows));
        } else if (key == QLatin1String("SetMinRows")) {
            // The number lives in the user value of cell (1,2), where BindRptRecordsets reads it
            // as the lines per page. With 10 set and 23 detail records, 3 are left over, so 7
            // empty lines are added. Being a cell value and not a row setting of the control, it
            // may span the 32-bit range.
            if (const auto rows = AskNumber(
                    QStringLiteral("每页最少打印记录数"),
                    QStringLiteral("说明：设置了每页最少打印的记录数之后，如果表的记录数不足此记录数，则自动添加空行填充，"
                                   "如果为0则不自动填充空白行！"),
                    std::lround(c.CellUserValue(1, 2)), INT32_MIN, INT32_MAX))
                c.SetCellUserValue(1, 2, 1, 2, double(*rows));
        } else if (key == QLatin1String("SetPageFooterRows")) {
            if (const auto rows = AskNumber(
                    QStringLiteral("设置打印页脚行数"),
                    QStringLiteral("说明：页脚的行从报表最后一行向上算起。   如:报表共有20行,设置页脚行数是2行,则属于页脚的是第19,20行。"
                                   "                 请输入设置为打印页脚行数："),
                    c.FooterRows(), kShortMin, kShortMax))
                c.SetFooterRows(int(*rows));
        } else if (key == QLatin1String("SetPagePreFooterRows")) {
            if (const auto rows = AskNumber(
                    QStringLiteral("设置打印页前脚行数"),
                    QStringLiteral("说明：页前脚的行是从报表页脚前一行开始向上算起,如果没有页脚,则从最后一行开始。 "
                                   "如:报表共有20行,设置的页脚行数是0行,设置的页前脚是2行,则属于页前脚的是第19,20行，"
                                   "如:报表共有20行,设置的页脚行数是2行,设置的页前脚是2行,则属于页脚的是第19,20行,"
                                   "属于页前脚的是第17,18行。         请输入设置为打印页前脚行数："),
                    c.PreFooterRows(), kShortMin, kShortMax))
                c.SetPreFooterRows(int(*rows));
        } else if (key == QLatin1String("InsertImageFile")) {
            mView->InsertImageDialog(false);
        } else if (key == QLatin1String("InsertImageFileCell")) {
            mView->InsertImageDialog(true);
        } else if (key == QLatin1String("SetAutoImg")) {
            c.SetCellUserValue(r1, c1, r2, c2, 1005);
        } else if (key == QLatin1String("SetCellFinanceHeadType")) {
            c.SetFinanceHeadType(r1, c1, r2, c2);
        } else if (key == QLatin1String("SetCellFinanceType")) {
            c.SetFinanceType(r1, c1, r2, c2);
        } else if (key == QLatin1String("SetCellNormalType")) {
            // SetNormalType takes one cell at a time, so the selection is walked here; the two
            // finance types above take the whole range.
            for (int row = r1; row <= r2; ++row)
                for (int col = c1; col <= c2; ++col)
                    c.SetNormalType(row, col);
        } else if (key == QLatin1String("SetSubRptList")) {
            // The answer is kept in the user string of cell (2,2), which BuildSubRptList splits
            // into row and ID pairs. It works from the last pair to the first, so rows inserted
            // for a lower band do not move the bands above. This holds only if the pairs are
            // written in ascending row order, as in 2,7010 before 15,7012.
            const QString answer = ui::InputBox(
                QStringLiteral("说明： 设置多个子表属性例如 2,7010|15,7012 表示 从第二行打印 网格ID为7010的属性教育经历 "
                               "从第15行打印网格为7012的工作经历属性 "),
                QStringLiteral("设置多个子表打印属性"), c.CellUserString(2, 2));
            // An empty answer, whether cancelled or cleared, leaves the stored list as it is.
            if (!answer.isEmpty())
                c.SetCellUserString(2, 2, 2, 2, answer);
        } else if (key == QLatin1String("OnFunctionList")) {
            mView->FunctionListDialog();
        } else if (key == QLatin1String("SumVert")) {
            const QString column = platform::report::ColumnLetters(c1);
            // The formula starts at the top row of the selection and is written one row below it.
            // With r1 = 5 and column letter C, row 6 gets =Sum(C5:C0).
            const QString formula = QStringLiteral("=Sum(") + column + QString::number(r1) + QLatin1Char(':') + column +
                                    QStringLiteral("0)");
            WriteFormula(r1 + 1, c1, formula, r1 + 1);
        } else if (key == QLatin1String("FieldPageCount")) {
            // This formula and the two below go into the top left cell of the selection itself,
            // replacing what it holds; the cell beneath is recalculated first.
            WriteFormula(r1, c1, QStringLiteral("=FieldPageCount(\"@SumP\",0)"), r1 + 1);
            MsgBox(QStringLiteral("已经成功设置缺省对SumP字段做分页小计，如果要对其他字段做分页小计，请修改SumP"),
                   ui::vbExclamation);
        } else if (key == QLatin1String("PAGE")) {
            WriteFormula(r1, c1, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""), r1 + 1);
        } else if (key == QLatin1String("Now")) {
            WriteFormula(r1, c1, QStringLiteral("=Now()"), r1 + 1);
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(tbToolBarEx, QStringLiteral("tbToolBarEx_ButtonMenuClick"),
                               QString::number(tabRpt->currentIndex()), QString::fromUtf8(e.what()));
    }
}

// Draws or clears borders on the selection. The kind is the menu position, handed to the control
// unchanged. As on the cell toolbar, a refused step is passed over silently.
void frmPreview::tbToolBar_ButtonMenuClick(const QString& buttonKey, int kind) {
    platform::report::ReportControl& c = ExcelRpt();
    try {
        int r1, c1, r2, c2;
        c.GetSelection(r1, c1, r2, c2);
        if (buttonKey == QLatin1String("DrawLine")) {
            // The line styles of the box from 细线 on are the control's styles from thin on.
            const int style = std::max(cmbLineStyle->currentIndex(), 0) + 1;
            // With no style chosen the index is -1, which max lifts to 0, giving style 1; index 2
            // gives style 3. The line colour is read from the selection's first cell and used for
            // the whole range.
            c.DrawBorders(r1, c1, r2, c2, style, c.CellColor(r1, c1, 0), kind);
        } else if (buttonKey == QLatin1String("ClearCellBorder")) {
            c.ClearBorders(r1, c1, r2, c2, kind);
        }
    } catch (...) {
    }
}

void frmPreview::cmbFontName_Click() {
    ExcelRpt().SetFontName(cmbFontName->currentText());
    ExcelRpt().CommitFormat();
}

// Serves both a pick from the list and Enter in the edit field, so it first has to find out which
// of the two the box holds.
void frmPreview::cmbFontSize_Click() {
    try {
        // The list holds sizes in quarter points; a typed size is in points.
        const int index = cmbFontSize->currentIndex();
        // The index alone is not enough: typing, or setCurrentText on an editable box, changes the
        // text and leaves the index on an older entry. Only when the entry's text equals the shown
        // text does its data count. A data value of 42 then means 10.5 points.
        const bool listed = index >= 0 && cmbFontSize->itemText(index) == cmbFontSize->currentText();
        bool ok = listed;
        const double size =
            listed ? cmbFontSize->itemData(index).toDouble() / 4 : cmbFontSize->currentText().trimmed().toDouble(&ok);
        // Text that is no number, zero and negative sizes are ignored, and the selection keeps its
        // font size.
        if (!ok || size <= 0)
            return;
        ExcelRpt().SetFontSize(float(size));
        ExcelRpt().CommitFormat();
    } catch (...) {
    }
}

void frmPreview::ApplyFontBoxes() {
    // Neither box sends signals while it is filled from the control, so showing a format is not
    // heard as a choice.
    const QSignalBlocker nameBlock(cmbFontName);
    const QSignalBlocker sizeBlock(cmbFontSize);
    // The size is shown in whole points, with halves rounded away from zero: 10.5 appears as 11.
    // The size in the sheet is not touched by this.
    cmbFontSize->setCurrentText(QString::number(std::lround(ExcelRpt().FontSize())));
    // A template's font that this machine lacks shows as the font it prints with.
    cmbFontName->setCurrentText(platform::ui::InstalledFontFamily(ExcelRpt().FontName()));
}

// Brings the toolbars in line with the selected cell's format. It acts in the design tab (index 1)
// only. The buttons are set with setChecked, which does not send triggered, so no button command
// runs from here.
void frmPreview::ShowCellFormat() {
    if (mShownTab != 1)
        return;
    platform::report::ReportControl& c = ExcelRpt();
    // A key the main toolbar does not have is skipped.
    auto press = [this](const char* key, bool on) {
        if (QAction* button = ToolButton(QString::fromLatin1(key)))
            button->setChecked(on);
    };
    // At most one of the three buttons ends up pressed, and none for another value. The 3 for
    // right is the same value BuildRptDataFromGrid puts into number cells.
    const int horz = c.HorzAlign();
    press("Horz Left", horz == 1);
    press("Horz Center", horz == 2);
    press("Horz Right", horz == 3);
    const int vert = c.VertAlign();
    press("Vert Top", vert == 1);
    press("Vert Center", vert == 2);
    press("Vert Bottom", vert == 3);
    press("Bold", c.Bold());
    press("Italic", c.Italic());
    press("Underline", c.Underline());
    press("AutoWrap", c.AutoWrap());
    mRptExButtons.at(QStringLiteral("SetRowLabel"))->setChecked(c.FixedHeaderRows() > 0);
    ApplyFontBoxes();
    c.CommitFormat();
    // Set each time the format is shown in design, changed or not, so it is no proof of a change.
    // The save question relies on IsModified instead.
    mbEdited = true;
    // The word-wrap entry of the control's own menu ticks the cell's setting.
    const QString wrap = QStringLiteral("设置文字自动换行");
    // The tick is given when the entry is added, so the old entry is taken out first; adding alone
    // would not replace it.
    c.RemoveUserMenuItem(wrap);
    c.AddUserMenuItem(wrap, QString::fromUtf8(platform::report::ReportView::CmdAutoWrap), 2, c.AutoWrap());
}

// By now the tab bar may already stand on the new tab, so mShownTab is what still tells which tab
// is being left.
void frmPreview::tabRpt_Click(int index) { tabRpt_Switch(mShownTab, index); }

// Moves between preview and design: settles unsaved changes first, then records the new tab, then
// adjusts the window and rebuilds the view. Without a template file, or when the tab is the same,
// nothing happens.
void frmPreview::tabRpt_Switch(int oldTab, int newTab) {
    platform::report::ReportControl& c = ExcelRpt();
    try {
        if (newTab == oldTab || mstrRptFile.isEmpty())
            return;
        // Leaving design with changes asks, whether or not a selection
        // change marked the window as edited: unasked, the next entry into
        // design would reload the template and lose them.
        if (oldTab == 1 && c.IsModified()) {
            if (MsgBox(QStringLiteral("报表已经修改,是否保存更改?"), ui::vbQuestion | ui::vbYesNo) == ui::vbYes) {
                // A template that cannot be written is logged; the tab
                // switches all the same, so the bar and the view agree.
                if (c.SaveFile(mstrRptFile)) {
                    // The buffer is refreshed with the saved state, so that a later "No" goes back
                    // to this save and not to an older template.
                    c.SaveToBuffer(mvRptBuf);
                    mbEdited = false;
                } else {
                    mdlFile::WriteErrorLog(this, QStringLiteral("tabRpt_Switch"), QString(), c.ErrorText());
                }
            } else if (!mvRptBuf.isEmpty()) {
                // "No" puts back the template last kept in the buffer. With an empty buffer there
                // is nothing to go back to, and the changes stay in the control.
                c.LoadFromBuffer(mvRptBuf);
            }
        }
        // Set before the calls below, because ShowCellFormat and the next switch go by mShownTab.
        // An exception further down is logged and leaves the new tab recorded.
        mShownTab = newTab;
        if (tabRpt->currentIndex() != newTab) {
            // Needed when the switch comes from code and not from a click: moving the bar would
            // otherwise signal a tab change and start another switch inside this one.
            const QSignalBlocker block(tabRpt);
            tabRpt->setCurrentIndex(newTab);
        }
        AdjustRptChange(newTab);
        PrintPreviewEx(false, newTab);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tabRpt_Switch"), QString(), QString::fromUtf8(e.what()));
    }
}

// Retitles the control's preview windows, found by their exact title among the open top-level
// windows. It must be called once such a window exists and bears that title. A window already
// renamed no longer matches, so repeated calls do no harm.
void frmPreview::SetPreviewCaption() {
    const QString controlTitle = QString::fromUtf8(platform::report::ReportControl::PreviewTitle);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->windowTitle() == controlTitle)
            window->setWindowTitle(QStringLiteral("沐岚打印预览"));
}
