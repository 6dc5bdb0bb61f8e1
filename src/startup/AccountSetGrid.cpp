#include "AccountSetGrid.h"

#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/Twips.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>

#include <vector>

namespace startup {

namespace {

struct ColumnSpec {
    QString key;
    QString caption;
    int widthTwips = 0;
};

std::vector<ColumnSpec> ColumnsOfGridType(long gridType) {
    std::vector<ColumnSpec> columns;
    if (gridType != 0 && core::gDbSys) {
        auto rs = core::gDbSys->OpenRsParams(
            QStringLiteral("Select * From GridDisp Where GridType=? And IsHidden=0 Order By OrderNo"),
            {QVariant::fromValue(gridType)});
        for (; rs && !rs->Eof(); rs->MoveNext())
            columns.push_back({rs->Value("Key").toString(), rs->Value("Caption").toString(),
                               int(core::IntegerOf(rs->Value("Width")))});
    }
    if (columns.empty()) {
        for (const char* key : {"DBName", "ChineseName", "DBSource", "CreateTime", kDefaultMarkKey})
            columns.push_back({QString::fromLatin1(key), QString::fromLatin1(key), 0});
    }
    return columns;
}

QTableWidgetItem* NewCell(bool defaultMark) {
    auto* item = new QTableWidgetItem;
    if (defaultMark) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    return item;
}

QString DisplayText(const QVariant& value) {
    if (platform::IsNullOrEmpty(value))
        return QString();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

} // namespace

void SetUpAccountSetGrid(QTableWidget& grid, long gridType) {
    const std::vector<ColumnSpec> columns = ColumnsOfGridType(gridType);
    grid.setRowCount(0);
    grid.setColumnCount(int(columns.size()));
    for (int c = 0; c < int(columns.size()); ++c) {
        auto* header = new QTableWidgetItem(columns[size_t(c)].caption);
        header->setData(Qt::UserRole, columns[size_t(c)].key);
        grid.setHorizontalHeaderItem(c, header);
        if (columns[size_t(c)].widthTwips > 0)
            grid.setColumnWidth(c, core::TwipsToPixels(columns[size_t(c)].widthTwips));
    }
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.verticalHeader()->setVisible(false);
}

int ColumnOf(const QTableWidget& grid, const QString& key) {
    for (int c = 0; c < grid.columnCount(); ++c)
        if (ColumnKey(grid, c).compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString ColumnKey(const QTableWidget& grid, int column) {
    const QTableWidgetItem* header = grid.horizontalHeaderItem(column);
    return header ? header->data(Qt::UserRole).toString() : QString();
}

QString CellText(const QTableWidget& grid, int row, const QString& key) {
    const QTableWidgetItem* item = grid.item(row, ColumnOf(grid, key));
    return item ? item->text() : QString();
}

void SetCellText(QTableWidget& grid, int row, const QString& key, const QString& text) {
    if (QTableWidgetItem* item = grid.item(row, ColumnOf(grid, key)))
        item->setText(text);
}

bool IsMarked(const QTableWidget& grid, int row) {
    const QTableWidgetItem* item = grid.item(row, ColumnOf(grid, QString::fromLatin1(kDefaultMarkKey)));
    return item && item->checkState() == Qt::Checked;
}

void SetMarked(QTableWidget& grid, int row, bool marked) {
    if (QTableWidgetItem* item = grid.item(row, ColumnOf(grid, QString::fromLatin1(kDefaultMarkKey)))) {
        const QSignalBlocker quiet(&grid);
        item->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
    }
}

int InsertAccountSetRow(QTableWidget& grid, int after, const QVariantMap& values) {
    const QSignalBlocker quiet(&grid);
    const int row = after < 0 ? grid.rowCount() : after + 1;
    grid.insertRow(row);
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QString key = ColumnKey(grid, c);
        const bool defaultMark = key.compare(QLatin1String(kDefaultMarkKey), Qt::CaseInsensitive) == 0;
        QTableWidgetItem* item = NewCell(defaultMark);
        const QVariant value = values.value(key);
        if (defaultMark)
            item->setCheckState(core::NumberOf(value) != 0 ? Qt::Checked : Qt::Unchecked);
        else
            item->setText(DisplayText(value));
        grid.setItem(row, c, item);
    }
    return row;
}

void LoadAccountSetRows(QTableWidget& grid, platform::db::Recordset& rs) {
    grid.setRowCount(0);
    for (; !rs.Eof(); rs.MoveNext()) {
        QVariantMap values;
        for (int c = 0; c < grid.columnCount(); ++c) {
            const QString key = ColumnKey(grid, c);
            if (rs.HasField(key))
                values.insert(key, rs.Value(key));
        }
        InsertAccountSetRow(grid, -1, values);
    }
}

} // namespace startup
