#pragma once

#include "Workbook.h"

#include <QString>

#include <optional>

// Reading and writing workbook files. Every failure is a result carrying a
// number and a Chinese text that names the file and the problem; nothing here
// throws, and a reader never writes.
namespace platform::excel {

enum class ExcelError {
    None = 0,
    NotFound = 3001,       // missing or unreadable
    UnknownFormat = 3002,  // not a workbook, database or text file of ours
    Damaged = 3003,        // truncated or broken
    Encrypted = 3004,      // protected by a password
    MissingPart = 3005,    // a part the workbook lists is not there
    TooLarge = 3006,       // an archive entry or sheet beyond the limits
    BadEncoding = 3007,    // a text file in no encoding we read
    BadQuoting = 3008,     // an unterminated quote in a text file
    WriteFailed = 3009,
};

struct ExcelFailure {
    ExcelError number = ExcelError::None;
    QString text; // "无法打开文件“a.xlsx”：文件已损坏或不完整。"
    explicit operator bool() const { return number != ExcelError::None; }
};

// What a reader accepts before it gives up, so that a hostile file cannot
// exhaust memory.
struct ReadLimits {
    qint64 maxEntryBytes = qint64(512) * 1024 * 1024; // one unpacked archive entry
    qint64 maxCells = 50'000'000;                     // cells of one sheet
    int maxRows = 1'048'576;
    int maxColumns = 16'384;
    // Whether cells keep the look their styles give them (alignment,
    // wrapping, fill and font colour, bold) and sheets their drawings: an
    // import reads values only.
    bool looks = false;
    // A sheet or shared-text part of at least twice this many bytes has its
    // rows (texts) parsed in pieces of about this size, on several threads.
    qint64 pieceBytes = qint64(1) << 20;
};

struct OpenResult {
    std::optional<Workbook> book;
    ExcelFailure failure;
    bool Ok() const { return book.has_value(); }
};

// Any file the import reads, told apart by its contents (the extension only
// decides between a text file and the rest): .xlsx, .xls, an Access database
// (.mdb; our SQLite exchange files too) or CSV text. Print templates call
// this to read a sheet's values, merges and widths.
OpenResult OpenExcelFile(const QString& path, const ReadLimits& limits = {});

// The readers one by one.
OpenResult ReadXlsx(const QString& path, const ReadLimits& limits = {});
OpenResult ReadXls(const QString& path, const ReadLimits& limits = {});
OpenResult ReadDatabaseFile(const QString& path, const ReadLimits& limits = {});
OpenResult ReadCsv(const QString& path, const ReadLimits& limits = {});
// Text already in memory: BOM, else UTF-8, else GB18030.
OpenResult ParseCsv(const QByteArray& bytes, const QString& fileName, const QString& sheetName,
                    const ReadLimits& limits = {});

// Writes by the extension: ".csv" the first sheet as CSV (UTF-8 with BOM),
// anything else .xlsx. The file appears whole or not at all.
ExcelFailure SaveWorkbook(const Workbook& book, const QString& path);
ExcelFailure WriteXlsx(const Workbook& book, const QString& path);
ExcelFailure WriteCsv(const Sheet& sheet, const QString& path);
QByteArray CsvBytes(const Sheet& sheet);

// The failure text for a file and a problem.
ExcelFailure Failure(ExcelError number, const QString& path, const QString& problem = {});

} // namespace platform::excel
