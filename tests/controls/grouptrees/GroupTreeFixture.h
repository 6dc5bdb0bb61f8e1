#pragma once

#include "platform/db/DbGate11.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/ScriptedUi.h"
#include "support/TestProgramFolder.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

class dlgInputDB;

// An account set (a copy of the template database) with a customer group
// table holding
//
//   1 所有 (code empty)
//     2 华东 01            RelKey ",1,2"
//       4 上海 0101
//       5 杭州 0102
//     3 华北 02
//       6 北京 0201
//     7 华南 03 (hidden)
//
// a tree view whose Tag names that table, and a scripted user.
class GroupTreeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::db::DbGate11* db = nullptr;
    platform::tree::TreeView tree;
    platform::ui::ScriptedUi ui;

    static constexpr const char* kTable = "Pub_CusGroup";

    void Exec(const QString& sql);
    // The first column of each row of a query, as text, joined by ",".
    QString Column(const QString& sql);
    QString LogText() const;

    // The tree as "key text" outlines: children in brackets, a placeholder as "+".
    QString Outline() const;
    // Loads the top level lazily and answers Expand by loading the node's
    // children, as a window with a group tree does.
    void LoadLazily(const QString& extraCondition = QString());
    // Plays the code and name dialog: fills both fields and confirms, or cancels
    // when code is null. The proposed code and name are recorded.
    void AnswerCodeAndName(const QString& code, const QString& name);
    void CancelCodeAndName();
    QStringList proposed;
    // Refuses the logged-in user one operation of a command (the group
    // right is command 1034).
    void RefuseRight(long command, long operation);
    void RefuseGroupRight(long operation) { RefuseRight(1034, operation); }

private:
    testsupport::TestProgramFolder folder;
};
