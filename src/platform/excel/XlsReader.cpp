// .xls (BIFF) through libfreexl: values only; the format keeps no names,
// merges or widths that the library would hand over.
#include "ExcelFiles.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

namespace platform::excel {

namespace {

// Any code not listed here comes back as Damaged. It serves both opening the file and reading a
// single cell.
ExcelError ErrorOf(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND: return ExcelError::NotFound;
    case FREEXL_INVALID_CFBF_HEADER: return ExcelError::UnknownFormat;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return ExcelError::UnknownFormat;
    case FREEXL_INSUFFICIENT_MEMORY: return ExcelError::TooLarge;
    default: return ExcelError::Damaged;
    }
}

// Whole numbers are widened to double, so every number in the sheet has one type. Times stay text.
// A blank cell or an unknown type gives an invalid QVariant, which ReadXls leaves out.
QVariant ValueOf(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT: return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_TIME: return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE: return QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return {};
    }
}

// Closes the workbook on each way out of ReadXls. It must not be copied, as both copies would
// close the same handle.
struct XlsHandle {
    const void* handle = nullptr;
    ~XlsHandle() {
        if (handle)
            freexl_close(handle);
    }
};

} // namespace

OpenResult ReadXls(const QString& path, const ReadLimits& limits) {
    OpenResult result;
    XlsHandle xls;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &xls.handle);
    if (opened != FREEXL_OK) {
        result.failure = Failure(ErrorOf(opened), path);
        return result;
    }
    unsigned int info = 0;
    // When this query itself fails, the file is not taken as encrypted and reading goes on.
    if (freexl_get_info(xls.handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        result.failure = Failure(ExcelError::Encrypted, path);
        return result;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        result.failure = Failure(ExcelError::Damaged, path);
        return result;
    }
    Workbook book;
    for (unsigned short s = 0; s < sheets; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        // Selecting must come before the dimensions and the cells, because the library answers
        // both for the active worksheet.
        if (freexl_get_worksheet_name(xls.handle, s, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(xls.handle, s) != FREEXL_OK ||
            freexl_worksheet_dimensions(xls.handle, &rows, &cols) != FREEXL_OK) {
            result.failure = Failure(ExcelError::Damaged, path);
            return result;
        }
        // The declared grid is refused before a cell is read, blank cells counted too, and each
        // sheet is measured by itself. The rows are widened first so that the product cannot wrap
        // in 32 bits.
        if (qint64(rows) > limits.maxRows || cols > limits.maxColumns || qint64(rows) * cols > limits.maxCells) {
            result.failure = Failure(ExcelError::TooLarge, path);
            return result;
        }
        Sheet& sheet = book.AddSheet(QString::fromUtf8(name));
        sheet.ReserveRows(int(rows));
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                const int got = freexl_get_cell_value(xls.handle, r, c, &cell);
                if (got != FREEXL_OK) {
                    result.failure = Failure(ErrorOf(got), path);
                    return result;
                }
                if (const QVariant value = ValueOf(cell); value.isValid())
                    sheet.SetValue(int(r), int(c), value);
            }
    }
    // The book is handed over only once complete; the failure returns above leave it out of the
    // result.
    result.book = std::move(book);
    return result;
}

} // namespace platform::excel
