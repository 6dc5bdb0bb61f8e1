#include "TableView.h"

#include "RowBands.h"

#include <algorithm>
#include <iterator>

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
// text left out unless they are kept.
std::vector<QStringList> RecordsOf(const Sheet& sheet, int from, int to, int cols, EmptyRows empty) {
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
        if (any || empty == EmptyRows::Keep)
            records.push_back(std::move(row));
    }
    return records;
}

} // namespace

DataTable TableOf(const Sheet& sheet, TableNaming naming, EmptyRows empty) {
    DataTable table;
    table.name = naming == TableNaming::Sheet ? sheet.name + QLatin1Char('$') : sheet.name;
    const int cols = sheet.ColumnCount();
    for (int c = 0; c < cols; ++c) {
        QString field = sheet.Text(0, c).trimmed();
        if (field.isEmpty())
            field = QStringLiteral("F%1").arg(c + 1);
        table.fields << field;
    }
    // The records are made in bands, on several threads for a large sheet,
    // and joined in order.
    const int first = 1;
    const int end = std::max(sheet.RowCount(), first);
    std::vector<std::vector<QStringList>> bands(size_t(RowBandCount(first, end, cols)));
    InRowBands(first, end, int(bands.size()),
               [&](int band, int from, int to) { bands[size_t(band)] = RecordsOf(sheet, from, to, cols, empty); });
    table.rows.reserve(size_t(end - first));
    for (std::vector<QStringList>& band : bands)
        std::move(band.begin(), band.end(), std::back_inserter(table.rows));
    return table;
}

std::vector<DataTable> TablesOf(const Workbook& book, TableNaming naming, EmptyRows empty) {
    std::vector<DataTable> tables;
    for (const Sheet& sheet : book.sheets)
        tables.push_back(TableOf(sheet, naming, empty));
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
