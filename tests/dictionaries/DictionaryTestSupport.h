#pragma once

#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

// Reading the account set and the configuration, and typing into grids as
// the user does, for the dictionary windows' tests.
namespace dictionarytests {

inline QVariant AdoValue(const QString& sql, const QVariantList& params = {}) {
    const platform::db::RecordsetPtr rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

inline long AdoCount(const QString& sql, const QVariantList& params = {}) {
    return long(AdoValue(sql, params).toLongLong());
}

inline void AdoExec(const QString& sql, const QVariantList& params = {}) {
    ASSERT_TRUE(core::gDbAdo->ExecSqlParams(sql, params)) << core::gDbAdo->ErrorText().toStdString();
}

inline int Col(const platform::grid::GridControl& grid, const char* key) {
    return grid.ColIndex(QString::fromLatin1(key));
}

// The data row whose cell in the column holds the text; -1 when none.
inline int RowOf(const platform::grid::GridControl& grid, const char* key, const QString& text) {
    const int col = Col(grid, key);
    for (int row = grid.FixedRows(); col >= 0 && row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, col) == text)
            return row;
    return -1;
}

// The editor opens on the cell, takes the text and is closed with Enter;
// false when the cell refused the editor.
inline bool Type(platform::grid::GridControl& grid, int row, int col, const QString& text) {
    grid.Select(row, col);
    grid.EditCell();
    if (!grid.EditWindow())
        return false;
    grid.SetEditText(text);
    grid.FinishEditing();
    return true;
}

} // namespace dictionarytests
