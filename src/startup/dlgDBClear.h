#pragma once

#include "ClearTableGroups.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QListWidget;
class QPushButton;

namespace platform::db {
class DbGate11;
}

// "数据清除": an administrator ticks groups of tables of the open account
// set and every table of the ticked groups loses all its rows.
class dlgDBClear : public QDialog {
    Q_OBJECT
public:
    explicit dlgDBClear(QWidget* parent = nullptr);
    ~dlgDBClear() override;

    // The connection whose tables are emptied (borrowed). Shows nothing; the
    // load builds the groups from the edition's SoftParm.TableList.
    void Init(platform::db::DbGate11* db);

    // The load (also run by the first show). A user who is not an
    // administrator is told so and the dialog closes: false.
    bool Form_Load();

    // Asks, empties the tables of every ticked group with one operation-log
    // row per group, and tells the user which tables could not be emptied.
    void cmdOK_Click();
    void cmdCancel_Click();

    // Empties every table of a "|"-separated list; the tables that could not
    // be emptied come back, each with the reason.
    QStringList DeleteArrTable(const QString& strTables);

    QListWidget* lstTable;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void LoadGroups();

    platform::db::DbGate11* mDb = nullptr;
    std::vector<startup::ClearTableGroup> mGroups;
    bool mLoaded = false;
    bool mPlaced = false; // the placement was restored, so it is saved on closing
};
