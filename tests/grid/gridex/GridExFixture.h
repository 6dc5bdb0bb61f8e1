#pragma once

#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "support/ScopedEnv.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A configuration database (core::gDbSys) and an account set (core::gDbAdo)
// as fresh SQLite files, a program folder whose error log the test can read,
// and grids laid out by key. Every module state the toolkit touches is reset
// before and after each test.
class GridExTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the statements on the connection; fails the test on the first error.
    void Exec(platform::db::DbGate11& db, const QStringList& statements);
    void ExecSys(const QStringList& statements);
    void ExecAdo(const QStringList& statements);
    platform::db::RecordsetPtr OpenAdo(const QString& sql);

    struct Column {
        QString key;
        int dataType = 8;
        bool hidden = false;
    };
    // One fixed column, `fixedRows` header rows, one column per entry.
    std::unique_ptr<platform::grid::GridControl> MakeGrid(const std::vector<Column>& columns, int fixedRows = 1);
    // Appends a data row with the texts by column index from 1.
    static int AddRow(platform::grid::GridControl& grid, const QStringList& cells);
    // The texts of one row, columns from 1.
    static QStringList RowTexts(const platform::grid::GridControl& grid, int row);

    // The error log written so far.
    QString ErrorLogText() const;
    // Refuses operation 6 (restricted columns) of the command to the user.
    static void RefuseRestrictedColumns(long commandID);

    QTemporaryDir mDir;
    std::unique_ptr<testsupport::ScopedEnv> mProgramDir;
};
