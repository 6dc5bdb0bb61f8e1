#pragma once
// What a test does to a bill editor as the user does it: header fields
// typed, cells typed into the line grid, toolbar buttons pressed; and the
// account set's numbers read back.
#include "billeditor/dlgOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridControl.h"

#include <QAction>
#include <gtest/gtest.h>

namespace billtest {

inline void Header(dlgOrder& bill, const char* field, const QString& text)
{
    ASSERT_NE(bill.CtrlItems(), nullptr);
    ControlItem* item = bill.CtrlItems()->GetItem(QString::fromLatin1(field));
    ASSERT_NE(item, nullptr) << field;
    item->SetText(text);
}

inline void Type(dlgOrder& bill, int row, const char* key, const QString& text)
{
    platform::grid::GridControl& grid = bill.grdPage();
    const int col = grid.ColIndex(QString::fromLatin1(key));
    ASSERT_GT(col, 0) << key;
    grid.SetTextMatrix(row, col, text);
    bill.grdPage_AfterEdit(row, col);
}

// Types into a cell through the grid's own editor, as the user does, so the
// editor's checks run as they do for typing.
inline void TypeInEditor(dlgOrder& bill, int row, const char* key, const QString& text) {
    platform::grid::GridControl& grid = bill.grdPage();
    const int col = grid.ColIndex(QString::fromLatin1(key));
    ASSERT_GT(col, 0) << key;
    grid.Select(row, col);
    grid.EditCell();
    ASSERT_NE(grid.EditWindow(), nullptr) << key << " takes typing";
    grid.SetEditText(text);
    grid.FinishEditing();
}

inline void Press(dlgOrder& bill, const char* key)
{
    QAction* button = bill.ToolButton(QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << key;
    button->trigger();
}

inline double Number(const QString& sql, const QVariantList& params = {})
{
    const auto rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0).toDouble() : -1.0;
}

inline QString Text(const QString& sql, const QVariantList& params = {})
{
    const auto rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() && !rs->Value(0).isNull() ? rs->Value(0).toString() : QString();
}

// The rows of the line grid that hold a line.
inline int LineRows(const dlgOrder& bill)
{
    const platform::grid::GridControl& grid = bill.grdPage();
    int count = 0;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
        if (!grid.TextMatrix(row, grid.ColIndex(QStringLiteral("CLCode"))).isEmpty())
            ++count;
    return count;
}

} // namespace billtest
