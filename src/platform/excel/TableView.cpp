#include "TableView.h"

#include <algorithm>
#include <future>
#include <iterator>
#include <thread>

namespace platform::excel {

namespace {

// The cell's text without spaces at its ends; most texts have none, and are
// then handed on without a call into the trimming.
QString Trimmed(QString text) {
    if (text.isEmpty() || (!text.at(0).isSpace() && !text.at(text.size() - 1).isSpace()))
        return text;
    return std::move(text).trimmed();
}

// The records of rows [from, to): each row's trimmed texts, rows with no
// text left out.
std::vector<QStringList> RecordsOf(const Sheet& sheet, int from, int to, int cols) {
    std::vector<QStringList> records;
    records.reserve(size_t(std::max(to - from, 0)));
    for (int r = from; r < to; ++r) {
        QStringList row;
        row.reserve(cols);
        bool any = false;
        for (int c = 0; c < cols; ++c) {
            row << Trimmed(sheet.Text(r, c));
            any = any || !row.back().isEmpty();
        }
        if (any)
            records.push_back(std::move(row));
    }
    return records;
}

// Below this many cells a sheet's records are made on the calling thread;
// above it, in bands on several threads, as the texts of a large sheet are
// the better part of opening it for an import.
constexpr qint64 kCellsForBands = 100'000;
constexpr unsigned kMostBands = 4;

} // namespace

DataTable TableOf(const Sheet& sheet, TableNaming naming) {
    DataTable table;
    table.name = naming == TableNaming::Sheet ? sheet.name + QLatin1Char('$') : sheet.name;
    const int cols = sheet.ColumnCount();
    for (int c = 0; c < cols; ++c) {
        QString field = sheet.Text(0, c).trimmed();
        if (field.isEmpty())
            field = QStringLiteral("F%1").arg(c + 1);
        table.fields << field;
    }
    const int first = 1;
    const int end = std::max(sheet.RowCount(), first);
    const unsigned bands = qint64(end - first) * cols < kCellsForBands
                               ? 1
                               : std::clamp(std::thread::hardware_concurrency(), 1u, kMostBands);
    if (bands == 1) {
        table.rows = RecordsOf(sheet, first, end, cols);
        return table;
    }
    // Each band on a thread of its own, the first on this one; the bands
    // are joined in order.
    const int size = (end - first + int(bands) - 1) / int(bands);
    std::vector<std::future<std::vector<QStringList>>> later;
    for (unsigned b = 1; b < bands; ++b) {
        const int from = std::min(first + int(b) * size, end);
        const int to = std::min(from + size, end);
        later.push_back(std::async(std::launch::async, [&sheet, from, to, cols] { return RecordsOf(sheet, from, to, cols); }));
    }
    const auto append = [&](std::vector<QStringList>&& records) {
        std::move(records.begin(), records.end(), std::back_inserter(table.rows));
    };
    table.rows.reserve(size_t(end - first));
    append(RecordsOf(sheet, first, std::min(first + size, end), cols));
    for (auto& band : later)
        append(band.get());
    return table;
}

std::vector<DataTable> TablesOf(const Workbook& book, TableNaming naming) {
    std::vector<DataTable> tables;
    for (const Sheet& sheet : book.sheets)
        tables.push_back(TableOf(sheet, naming));
    return tables;
}

std::vector<QStringList> RawRows(const Sheet& sheet) {
    std::vector<QStringList> rows;
    for (int r = 0; r < sheet.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < sheet.ColumnCount(); ++c)
            row << sheet.Text(r, c);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace platform::excel
