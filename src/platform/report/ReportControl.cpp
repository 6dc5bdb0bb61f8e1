/*
 * Keeps a report template and the report filled from it, and routes edits, printing and export to
 * whichever of the two is in use. A template comes from a file, a workbook or a buffer; FillData
 * copies the bound recordsets into tables and builds mFilled, after which ActiveSheet and Pages
 * both answer with the report until DropReport. Cell edits end in Touch, which may mark the
 * template modified, and then Announce, which emits Changed unless redraw is off. Printing puts
 * the active sheet's page setup on a QPrinter and sends the page ranges to it. The dialog runner
 * and the print-to-file target are process-wide, shared between controls.
 */
#include "ReportControl.h"

#include "ReportExcelExport.h"
#include "ReportExcelImport.h"
#include "ReportFile.h"
#include "ReportRender.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>

namespace platform::report {

namespace {

// A function-local static is built on first use, so a runner can be set from other static
// initialisers without depending on their order.
DialogRunner& Runner() {
    static DialogRunner runner;
    return runner;
}

QString& PrintFile() {
    static QString path;
    return path;
}

int& PrintJobs() {
    static int jobs = 0;
    return jobs;
}

// The file of the next job printed to file.
QString NextPrintFile() {
    // Only a path with "%1" uses up a number: "out-%1.pdf" gives out-1.pdf, then out-2.pdf. A path
    // without it is returned unchanged, so each job goes to the same file.
    const QString& path = PrintFile();
    return path.contains(QStringLiteral("%1")) ? path.arg(++PrintJobs()) : path;
}

} // namespace

void SetDialogRunner(DialogRunner runner) { Runner() = std::move(runner); }
// An empty runner means the dialog's own exec, so passing an empty DialogRunner to SetDialogRunner
// restores normal behaviour.
int RunDialog(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }
void SetPrintToFile(const QString& pdfPath) {
    PrintFile() = pdfPath;
    // Numbering restarts with each setting, even when the same path is set again.
    PrintJobs() = 0;
}
QString PrintToFile() { return PrintFile(); }

RecordTable TableOf(platform::db::Recordset& rs) {
    RecordTable table;
    // A closed recordset gives a table without even field names, while an open one with no records
    // still gives its fields.
    if (rs.State() == platform::db::Recordset::StateClosed)
        return table;
    for (int i = 0; i < rs.FieldCount(); ++i)
        table.fields.append(rs.FieldAt(i).name);
    const bool hadRows = rs.RecordCount() > 0;
    // The bookmark is taken only when the recordset stands on a row. At either end there is no row
    // to mark, and the copy below leaves the recordset on its first row instead.
    const QVariant mark = hadRows && !rs.Eof() && !rs.Bof() ? rs.Bookmark() : QVariant();
    if (hadRows) {
        table.rows.reserve(size_t(rs.RecordCount()));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            std::vector<QVariant> row(size_t(rs.FieldCount()));
            for (int i = 0; i < rs.FieldCount(); ++i)
                row[size_t(i)] = rs.Value(i);
            table.rows.push_back(std::move(row));
        }
        if (mark.isValid())
            rs.SetBookmark(mark);
        else
            rs.MoveFirst();
    }
    return table;
}

ReportControl::ReportControl(QObject* parent) : QObject(parent) {}
ReportControl::~ReportControl() = default;

// ---- Files --------------------------------------------------------------------

bool ReportControl::OpenTabFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        mError = QStringLiteral("无法打开报表文件「") + path + QStringLiteral("」");
        return false;
    }
    Sheet read;
    // The template is parsed into a local sheet first, so a failed read leaves the current
    // template, file name and filled report as they were.
    if (!ReadTemplate(file.readAll(), read, &mError))
        return false;
    mTemplate = std::move(read);
    mFileName = path;
    mModified = false;
    // The old selection may lie outside the new sheet, so it goes back to cell 1,1.
    mSel = {};
    DropReport();
    Announce();
    return true;
}

bool ReportControl::OpenExcelFile(const QString& path, int) {
    Sheet read;
    if (!ReadWorkbookSheet(path, read, &mError))
        return false;
    mTemplate = std::move(read);
    mFileName.clear(); // saved under a template name of its own
    mModified = true;
    mSel = {};
    DropReport();
    Announce();
    return true;
}

// Exports the sheet in use, so a filled report goes out with its data; SaveFile, by contrast,
// writes the template even while a report is showing.
bool ReportControl::ExportExcelFile(const QString& path) { return ExportXlsx(ActiveSheet(), path, &mError); }

bool ReportControl::SaveFile(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        mError = QStringLiteral("无法保存报表文件「") + path + QStringLiteral("」");
        return false;
    }
    // The result of write needs no check here: QSaveFile remembers a write error and commit then
    // fails. The target file is replaced only by a successful commit, so a failed save keeps the
    // old one.
    file.write(WriteTemplate(mTemplate));
    if (!file.commit()) {
        mError = QStringLiteral("无法保存报表文件「") + path + QStringLiteral("」");
        return false;
    }
    mFileName = path;
    mModified = false;
    return true;
}

void ReportControl::SaveToBuffer(QByteArray& buffer) const { buffer = WriteTemplate(mTemplate); }

// Unlike OpenTabFile, this keeps the file name and the selection, so a later save can still go to
// the name already held. The modified mark is cleared; a caller reloading an edited copy has to
// set it again with SetModified.
bool ReportControl::LoadFromBuffer(const QByteArray& buffer) {
    Sheet read;
    if (!ReadTemplate(buffer, read, &mError))
        return false;
    mTemplate = std::move(read);
    mModified = false;
    DropReport();
    Announce();
    return true;
}

void ReportControl::Touch() {
    // While a report is filled, cell edits land in the report, which SaveFile does not write, so
    // they leave the template's modified mark alone.
    if (!mFilled)
        mModified = true;
    Announce();
}

void ReportControl::Announce() {
    if (mRedraw)
        emit Changed();
}

void ReportControl::EnableRedraw(bool on) {
    const bool was = mRedraw;
    mRedraw = on;
    // Changed is emitted only on the step from off to on, whether or not anything was altered
    // meanwhile. The switch does not count: after two calls with false, a single true turns
    // announcements back on.
    if (on && !was)
        emit Changed();
}

void ReportControl::DropReport() { mFilled.reset(); }

// ---- Data ------------------------------------------------------------------------

void ReportControl::BindRecordset(const platform::db::RecordsetPtr& rs) {
    // A single recordset takes the sub slot, and clearing the main one keeps an earlier main/sub
    // pair from leaking into the next fill. Records are read in FillData, not at binding.
    mMain.reset();
    mSub = rs;
}

void ReportControl::BindMainSubRecordsets(const platform::db::RecordsetPtr& main, const platform::db::RecordsetPtr& sub) {
    mMain = main;
    mSub = sub;
}

void ReportControl::FillData() {
    // The tables live in these optionals until Fill returns, since Fill gets pointers to them; an
    // unbound side is passed as null.
    std::optional<RecordTable> main, sub;
    if (mMain)
        main = TableOf(*mMain);
    if (mSub)
        sub = TableOf(*mSub);
    // Each fill starts from the template again, so edits made to an earlier report are lost.
    mFilled = Fill(mTemplate, main ? &*main : nullptr, sub ? &*sub : nullptr, PaperHeight(mTemplate));
    // Leaving design mode here makes ActiveSheet answer with the new report. As
    // SetDesignMode(true) drops the report, design mode and a filled report do not exist together.
    mDesign = false;
    Announce();
}

const std::vector<PageRange>& ReportControl::Pages() const {
    // Without a report the whole template counts as one page, rows 1 to Rows(). The vector is
    // shared between controls and rewritten on each such call, so copy the result if it must
    // outlast the next call.
    static std::vector<PageRange> one;
    if (mFilled)
        return mFilled->pages;
    one = {{1, mTemplate.Rows()}};
    return one;
}

Sheet& ReportControl::ActiveSheet() { return mFilled && !mDesign ? mFilled->sheet : mTemplate; }
const Sheet& ReportControl::ActiveSheet() const { return mFilled && !mDesign ? mFilled->sheet : mTemplate; }

// ---- Cells ----------------------------------------------------------------------------

template <typename Fn> void ReportControl::ForRange(int row1, int col1, int row2, int col2, Fn fn) {
    Sheet& sheet = ActiveSheet();
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    for (int r = std::max(row1, 1); r <= std::min(row2, sheet.Rows()); ++r)
        for (int c = std::max(col1, 1); c <= std::min(col2, sheet.Cols()); ++c)
            fn(*sheet.Edit(r, c), r, c);
    Touch();
}

void ReportControl::SetRows(int rows) {
    ActiveSheet().SetRows(rows);
    Touch();
}

void ReportControl::SetCols(int cols) {
    ActiveSheet().SetCols(cols);
    Touch();
}

void ReportControl::SetCellText(int row, int col, const QString& text) {
    if (Cell* cell = ActiveSheet().Edit(row, col)) {
        cell->text = text;
        // The stored value belonged to the previous text, so it is reset along with it.
        cell->value = QVariant();
        Touch();
    }
}

void ReportControl::SetCellFormula(int row, int col, const QString& formula) {
    if (Cell* cell = ActiveSheet().Edit(row, col)) {
        // Formulas are stored without the leading sign: "=Sum(1,2,3)" is kept as "Sum(1,2,3)".
        // Just one "=" is removed.
        cell->formula = formula.startsWith(QLatin1Char('=')) ? formula.mid(1) : formula;
        Touch();
    }
}

void ReportControl::SetCellUserValue(int row1, int col1, int row2, int col2, double value) {
    ForRange(row1, col1, row2, col2, [&](Cell& cell, int, int) { cell.userValue = value; });
}

void ReportControl::SetCellUserString(int row1, int col1, int row2, int col2, const QString& text) {
    ForRange(row1, col1, row2, col2, [&](Cell& cell, int, int) { cell.userString = text; });
}

void ReportControl::MergeCells(int row1, int row2, int col1, int col2) {
    // The parameters arrive as both rows, then both columns, while a merge is given as its
    // top-left and bottom-right corners, hence the reordering.
    ActiveSheet().AddMerge({row1, col1, row2, col2});
    Touch();
}

void ReportControl::InsertCopiedRows(int row, int count, int first, int last) {
    Q_UNUSED(row);
    ActiveSheet().InsertCopiedRows(first, last, count);
    Touch();
}

void ReportControl::InsertCellRange(int row1, int, int row2, int, bool) {
    // Whole rows are inserted and the columns play no part. Rows 4 to 6 insert three rows at 4; a
    // reversed pair such as 4 to 2 still inserts one.
    ActiveSheet().InsertRows(row1, std::max(1, row2 - row1 + 1));
    Touch();
}

void ReportControl::SetColWidth(int col1, int col2, int pixels, int) {
    // The columns are not put in order as ForRange does, so a reversed pair sets no width.
    // SetRowHeight works the same way for rows.
    for (int c = col1; c <= col2; ++c)
        ActiveSheet().SetColWidth(c, pixels);
    Touch();
}

void ReportControl::SetRowHeight(int row1, int row2, int pixels) {
    for (int r = row1; r <= row2; ++r)
        ActiveSheet().SetRowHeight(r, pixels);
    Touch();
}

void ReportControl::SetNumberFormat(int row1, int col1, int row2, int col2, int kind, int decimals) {
    ForRange(row1, col1, row2, col2, [&](Cell& cell, int, int) {
        cell.format.numberKind = kind;
        cell.format.decimals = std::max(decimals, 0);
    });
}

void ReportControl::SetDateFormat(int row1, int col1, int row2, int col2, const QString& format) {
    ForRange(row1, col1, row2, col2, [&](Cell& cell, int, int) { cell.format.dateFormat = format; });
}

// Turns kind into edge flags, then lets each cell decide from its place in the range which of its
// four edges to write. Cells outside the range keep their own borders, even along a shared line.
void ReportControl::DrawBorders(int row1, int col1, int row2, int col2, int style, const QColor& color, int kind) {
    // The corners are ordered here although ForRange does so too, because the lambda compares each
    // cell with these variables and ForRange swaps only its own copies.
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    // Styles outside 0 to 7 are pulled to the nearest end, and an invalid colour becomes black.
    const Border border{std::clamp(style, 0, 7), color.isValid() ? color : QColor(Qt::black)};
    const bool outline = kind == 0 || kind == 1;
    const bool insideH = kind == 0 || kind == 8 || kind == 9;
    const bool insideV = kind == 0 || kind == 8 || kind == 10;
    const bool top = outline || kind == 2 || kind == 6;
    const bool bottom = outline || kind == 3 || kind == 6;
    const bool left = outline || kind == 4 || kind == 7;
    const bool right = outline || kind == 5 || kind == 7;
    // An inside line is written on both cells that share it. Kind 9 over rows 2 to 4 sets the
    // bottom of row 2, the top and bottom of row 3 and the top of row 4. The comparisons use the
    // range as given, so when part of it lies off the sheet, the edge out there is not drawn on
    // the last visible row.
    ForRange(row1, col1, row2, col2, [&](Cell& cell, int r, int c) {
        auto& b = cell.format.borders;
        if ((left && c == col1) || (insideV && c > col1))
            b[EdgeLeft] = border;
        if ((right && c == col2) || (insideV && c < col2))
            b[EdgeRight] = border;
        if ((top && r == row1) || (insideH && r > row1))
            b[EdgeTop] = border;
        if ((bottom && r == row2) || (insideH && r < row2))
            b[EdgeBottom] = border;
    });
}

void ReportControl::ClearBorders(int row1, int col1, int row2, int col2, int kind) {
    // Writes style 0 on just the edges that kind selects, so kind 8 resets the inside lines and
    // leaves the outline.
    DrawBorders(row1, col1, row2, col2, 0, Qt::black, kind);
}

void ReportControl::SetSlashLine(int row1, int col1, int row2, int col2, int slash) {
    ForRange(row1, col1, row2, col2, [&](Cell& cell, int, int) { cell.format.slash = std::clamp(slash, 0, 2); });
}

QColor ReportControl::CellColor(int row, int col, int which) const {
    const CellFormat& f = ActiveSheet().At(row, col).format;
    // Only 1 selects the background; any other value means the text colour, here and in
    // SetCellColor.
    return which == 1 ? f.backColor : f.foreColor;
}

void ReportControl::SetCellColor(int row1, int col1, int row2, int col2, const QColor& color, int which) {
    ForRange(row1, col1, row2, col2, [&](Cell& cell, int, int) {
        (which == 1 ? cell.format.backColor : cell.format.foreColor) = color;
    });
}

void ReportControl::SetCellBarcode(int row1, int col1, int row2, int col2, int symbology) {
    ForRange(row1, col1, row2, col2, [&](Cell& cell, int, int) { cell.format.barcodeType = std::max(symbology, 0); });
}

void ReportControl::SetCellFinanceType(int row1, int col1, int row2, int col2, int type) {
    ForRange(row1, col1, row2, col2, [&](Cell& cell, int, int) { cell.format.financeType = std::clamp(type, 0, 2); });
}

bool ReportControl::InsertPictureFile(bool, const QString& path, int row1, int col1, int, int) {
    return LoadCellImage(row1, col1, path);
}

bool ReportControl::LoadCellImage(int row, int col, const QString& path, int) {
    Cell* cell = ActiveSheet().Edit(row, col);
    if (!cell || path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // The cell keeps the path, not the image data, so the file has to stay in place for as long as
    // the cell refers to it.
    cell->picture = path;
    Touch();
    return true;
}

bool ReportControl::LoadCellImageUrl(const QString& address, int row, int col, bool, bool) {
    // Checked before the request, so nothing is fetched for a cell that is not on the sheet.
    if (address.isEmpty() || !ActiveSheet().Valid(row, col))
        return false;
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address)));
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    // Aborting makes the reply emit finished with an error, so the timeout ends the loop through
    // the same connection as a normal finish and then yields no bytes.
    connect(&timeout, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timeout.start(15000);
    // Makes the asynchronous fetch look synchronous for up to 15 seconds. Other events are still
    // handled in this loop, so slots of the program can run before the call returns.
    loop.exec();
    const QByteArray bytes = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    if (bytes.isEmpty())
        return false;
    // The X's are replaced by a unique part, so several fetched pictures can exist side by side.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/qvreport-XXXXXX.img"));
    if (!file->open() || file->write(bytes) != bytes.size())
        return false;
    // Closing flushes the bytes so that the file can be read by its name; the temporary file is
    // removed when its object is destroyed, not on close.
    file->close();
    if (!LoadCellImage(row, col, file->fileName()))
        return false;
    // The cell holds only the file's name, so the object must be kept here or the picture would
    // vanish on return. On the failing paths above, the pointer deletes the file.
    mFetchedPictures.push_back(std::move(file));
    return true;
}

// ---- Selection ------------------------------------------------------------------------

void ReportControl::SetSelection(int row1, int col1, int row2, int col2) {
    // Ordering the corners here lets the row and column counts and loops below rely on row1 <=
    // row2 and col1 <= col2. The selection is not limited to the sheet.
    mSel = {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
    emit SelectionChanged();
}

void ReportControl::GetSelection(int& row1, int& col1, int& row2, int& col2) const {
    row1 = mSel.row1;
    col1 = mSel.col1;
    row2 = mSel.row2;
    col2 = mSel.col2;
}

// The format getters read the top-left cell of the selection, while the setters change every
// selected cell on the sheet, so a mixed selection reports just its first cell.
bool ReportControl::AutoWrap() const { return SelectedFormat().wrap; }
void ReportControl::SetAutoWrap(bool on) { ForSelection([&](Cell& c, int, int) { c.format.wrap = on; }); }
bool ReportControl::Bold() const { return SelectedFormat().bold; }
void ReportControl::SetBold(bool on) { ForSelection([&](Cell& c, int, int) { c.format.bold = on; }); }
bool ReportControl::Italic() const { return SelectedFormat().italic; }
void ReportControl::SetItalic(bool on) { ForSelection([&](Cell& c, int, int) { c.format.italic = on; }); }
bool ReportControl::Underline() const { return SelectedFormat().underline; }
void ReportControl::SetUnderline(bool on) { ForSelection([&](Cell& c, int, int) { c.format.underline = on; }); }
int ReportControl::HorzAlign() const { return SelectedFormat().hAlign; }
void ReportControl::SetHorzAlign(int align) {
    ForSelection([&](Cell& c, int, int) { c.format.hAlign = std::clamp(align, 1, 3); });
}
int ReportControl::VertAlign() const { return SelectedFormat().vAlign; }
void ReportControl::SetVertAlign(int align) {
    ForSelection([&](Cell& c, int, int) { c.format.vAlign = std::clamp(align, 1, 3); });
}
QString ReportControl::FontName() const {
    const QString name = SelectedFormat().fontName;
    // An empty name on the cell means the sheet's font; FontSize does the same for sizes of 0 or
    // less.
    return name.isEmpty() ? ActiveSheet().fontName : name;
}
void ReportControl::SetFontName(const QString& name) { ForSelection([&](Cell& c, int, int) { c.format.fontName = name; }); }
double ReportControl::FontSize() const {
    const double size = SelectedFormat().fontSize;
    return size > 0 ? size : ActiveSheet().fontSize;
}
void ReportControl::SetFontSize(double points) {
    // The lower bound means that 0 becomes 1 point and does not bring back the sheet's default
    // size.
    ForSelection([&](Cell& c, int, int) { c.format.fontSize = std::max(points, 1.0); });
}

void ReportControl::MergeSelection(bool merge) {
    if (merge)
        ActiveSheet().AddMerge({mSel.row1, mSel.col1, mSel.row2, mSel.col2});
    else
        ActiveSheet().RemoveMergesIn(mSel.row1, mSel.col1, mSel.row2, mSel.col2);
    Touch();
}

void ReportControl::SumRange(int row1, int col1, int row2, int col2, int) {
    // The total goes below each column of the range, the columns summed by
    // their rows.
    for (int c = col1; c <= col2; ++c)
        if (Cell* cell = ActiveSheet().Edit(row2 + 1, c))
            cell->formula = QStringLiteral("Sum(%1,%2,%3)").arg(c).arg(row1).arg(row2);
    Touch();
}

void ReportControl::RecalcRange(int, int, int, int) { Announce(); }

void ReportControl::ClearCells() {
    // Contents go, but the format, user value and user string of each cell stay.
    ForSelection([](Cell& c, int, int) {
        c.text.clear();
        c.formula.clear();
        c.value = QVariant();
        c.picture.clear();
    });
}

void ReportControl::DeleteRows() {
    // The count includes both ends: rows 3 to 5 delete three. The selection itself is not moved,
    // so afterwards it covers the rows that took their place.
    ActiveSheet().DeleteRows(mSel.row1, mSel.row2 - mSel.row1 + 1);
    Touch();
}

void ReportControl::DeleteColumns() {
    ActiveSheet().DeleteCols(mSel.col1, mSel.col2 - mSel.col1 + 1);
    Touch();
}

void ReportControl::InsertRow() {
    ActiveSheet().InsertRows(mSel.row1, 1);
    Touch();
}

void ReportControl::InsertCell() {
    // The arguments are the first row, the two columns and then a row count, not a second corner;
    // DeleteCells follows the same order.
    ActiveSheet().InsertCells(mSel.row1, mSel.col1, mSel.col2, mSel.row2 - mSel.row1 + 1);
    Touch();
}

void ReportControl::DeleteCells() {
    ActiveSheet().DeleteCells(mSel.row1, mSel.col1, mSel.col2, mSel.row2 - mSel.row1 + 1);
    Touch();
}

void ReportControl::InsertColumn() {
    ActiveSheet().InsertCols(mSel.col1, 1);
    Touch();
}

void ReportControl::EditCopy() const {
    QStringList lines;
    for (int r = mSel.row1; r <= mSel.row2; ++r) {
        QStringList cells;
        // Only the text is copied, so formulas, formats and pictures do not travel through the
        // clipboard.
        for (int c = mSel.col1; c <= mSel.col2; ++c)
            cells.append(ActiveSheet().At(r, c).text);
        lines.append(cells.join(QLatin1Char('\t')));
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(lines.join(QLatin1Char('\n')));
}

void ReportControl::EditCut() {
    // The copy has to come first, since ClearCells empties the text it reads.
    EditCopy();
    ClearCells();
}

void ReportControl::EditPaste() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QStringList lines = clipboard->text().split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size(); ++j)
            if (Cell* cell = ActiveSheet().Edit(mSel.row1 + i, mSel.col1 + j)) {
                cell->text = cells.at(j);
                cell->value = QVariant();
            }
    }
    Touch();
}

// ---- Settings ------------------------------------------------------------------------

bool ReportControl::SetFixedHeaderRows(int rows) {
    // The layout settings in this section go to the template even while a report is showing; that
    // report keeps its pages until the next FillData.
    if (!mTemplate.SetFixedHeaderRows(rows))
        return false;
    Touch();
    return true;
}

void ReportControl::SetDetailRowsPerPage(int rows) {
    mTemplate.DetailRowsPerPage = std::max(rows, 0);
    Touch();
}

void ReportControl::SetFooterRows(int rows) {
    mTemplate.FooterRows = std::max(rows, 0);
    Touch();
}

void ReportControl::SetPreFooterRows(int rows) {
    mTemplate.PreFooterRows = std::max(rows, 0);
    Touch();
}

// ---- View and printing ------------------------------------------------------------------

void ReportControl::SetDesignMode(bool design) {
    mDesign = design;
    // Entering design mode discards the report, so switching it off again shows the template until
    // FillData is called.
    if (design)
        DropReport();
    Announce();
}

namespace {

void ApplyPageSetup(QPrinter& printer, const PageSetup& page) {
    // Paper 0 or below stands for A4.
    printer.setPageSize(QPageSize(page.paper > 0 ? QPageSize::PageSizeId(page.paper) : QPageSize::A4));
    printer.setPageOrientation(page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Margins come last because the range a page layout accepts for them depends on the paper size
    // and orientation already set.
    printer.setPageMargins(QMarginsF(page.marginLeft, page.marginTop, page.marginRight, page.marginBottom),
                           QPageLayout::Millimeter);
}

void ReadPageSetup(const QPrinter& printer, PageSetup& page) {
    const QPageLayout layout = printer.pageLayout();
    // A4 is stored as 0, the value that ApplyPageSetup turns back into A4.
    page.paper = layout.pageSize().id() == QPageSize::A4 ? 0 : int(layout.pageSize().id());
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // The values are assigned by position, so this line has to follow any change in the order of
    // PageSetup's fields.
    page = {page.paper, page.landscape, m.left(), m.top(), m.right(), m.bottom()};
}

} // namespace

// The sheet and the page ranges must come from the same source; both switch to the report once it
// is filled, so the row numbers match the sheet being printed.
bool ReportControl::PrintTo(QPagedPaintDevice& device) const { return PrintPages(device, ActiveSheet(), Pages()); }

bool ReportControl::PrintToPdf(const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ApplyPageSetup(printer, ActiveSheet().page);
    if (!PrintTo(printer)) {
        mError = QStringLiteral("无法写入文件「") + path + QStringLiteral("」");
        return false;
    }
    return true;
}

bool ReportControl::PrintDirect() {
    // Checked before any printer is looked up, so printing to file also works on a machine that
    // has none.
    if (!PrintToFile().isEmpty())
        return PrintToPdf(NextPrintFile());
    QPrinter printer(QPrinter::HighResolution);
    if (!mPrinterName.isEmpty())
        printer.setPrinterName(mPrinterName);
    ApplyPageSetup(printer, ActiveSheet().page);
    // An unusable printer and a failed print share one message in mError.
    if (!printer.isValid() || !PrintTo(printer)) {
        mError = QStringLiteral("没有可用的打印机");
        return false;
    }
    return true;
}

bool ReportControl::Print() {
    QPrinter printer(QPrinter::HighResolution);
    if (!mPrinterName.isEmpty())
        printer.setPrinterName(mPrinterName);
    ApplyPageSetup(printer, ActiveSheet().page);
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("打印"));
    // Cancelling returns false without setting mError, and as no file name has been drawn yet, it
    // uses up no job number.
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    if (!PrintToFile().isEmpty())
        return PrintToPdf(NextPrintFile());
    return PrintTo(printer);
}

bool ReportControl::PrintSettingsDialog() {
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageSetup(printer, mTemplate.page);
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Only the printer's name outlives the dialog; Print and PrintDirect pick it up, and the other
    // choices end with this local printer.
    mPrinterName = printer.printerName();
    return true;
}

bool ReportControl::PageSetupDialog() {
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageSetup(printer, mTemplate.page);
    QPageSetupDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("页面设置"));
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    ReadPageSetup(printer, mTemplate.page);
    // Printing reads the page setup of the active sheet, so a report already filled needs the new
    // one as well as the template.
    if (mFilled)
        mFilled->sheet.page = mTemplate.page;
    // Set directly, because Touch would not mark the template while a report is filled.
    mModified = true;
    Announce();
    return true;
}

void ReportControl::ShowPrintPreview(bool show) {
    if (!show)
        return;
    QPrinter printer(QPrinter::HighResolution);
    ApplyPageSetup(printer, ActiveSheet().page);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(QString::fromUtf8(PreviewTitle));
    // The preview asks for painting whenever it needs the pages again, so the pages are drawn on
    // demand from the sheet in use.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { PrintTo(*target); });
    // Emitted before the dialog runs, since RunDialog does not return until it is closed.
    emit PreviewOpened();
    RunDialog(dialog);
}

// ---- Own menu ---------------------------------------------------------------------------

void ReportControl::AddUserMenuItem(const QString& caption, const QString& command, int kind, bool ticked) {
    mMenu.push_back({caption, command, kind, ticked});
}

void ReportControl::RemoveUserMenuItem(const QString& caption) {
    // Captions need not be unique, and every item with this caption is removed.
    std::erase_if(mMenu, [&](const UserMenuItem& item) { return item.caption == caption; });
}

} // namespace platform::report
