#pragma once

#include "controls/ControlItems.h"
#include "support/ErrorLogWatch.h"
#include "support/PgTestDatabase.h"
#include "platform/db/DbGate11.h"
#include "platform/sys/CodePage.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace controlstest {

// A window with a frame and the three remark boxes of the "txtRemark"
// control array, and a collection bound to it.
struct PanelWindow {
    explicit PanelWindow(const QString& frameName = QStringLiteral("Main")) {
        window.setObjectName(QStringLiteral("frmTest"));
        if (!frameName.isEmpty()) {
            frame = new QWidget(&window);
            frame->setObjectName(frameName);
        }
        for (int i = 0; i < 3; ++i) {
            auto* box = new QPlainTextEdit(&window);
            box->setObjectName(QStringLiteral("txtRemark"));
            box->setProperty("Index", i);
            remarks[i] = box;
        }
        items.SetForm(&window, frame);
        items.SetRemarkTextBox(&window, 3);
    }

    QWidget window;
    QWidget* frame = nullptr;
    QPlainTextEdit* remarks[3] = {};
    ControlItems items;
};

// A file database of its own in a temporary folder.
struct ScratchFileDb {
    ScratchFileDb() {
        const QString path = dir.filePath(QStringLiteral("scratch.sys"));
        if (platform::db::DbGate11::CreateFileDB(path)) {
            db.DataSource = path;
            db.OpenDB();
        }
    }
    bool Exec(const QStringList& statements) {
        for (const QString& sql : statements)
            if (!db.ExecSql(sql))
                return false;
        return true;
    }

    QTemporaryDir dir;
    platform::db::DbGate11 db;
};

// A test on the engine its parameter names: a scratch file (0) or a fresh
// database on the PostgreSQL test server (1, skipped without one). Derived
// fixtures call SetUp first and stop when it skipped or failed.
class EngineDbTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() == 1) {
            QV_SKIP_WITHOUT_PG_SERVER();
            pg = std::make_unique<testsupport::PgTestDatabase>();
            ASSERT_TRUE(pg->IsReady()) << pg->ErrorText().toStdString();
            db = &pg->Db();
        } else {
            db = &file.db;
        }
    }

    // Runs the statements in order, failing the test at the first the engine refuses.
    void ExecAll(std::initializer_list<const char*> statements) {
        for (const char* sql : statements)
            ASSERT_TRUE(db->ExecSql(sql)) << sql << ": " << db->ErrorText().toStdString();
    }

    ScratchFileDb file;
    std::unique_ptr<testsupport::PgTestDatabase> pg;
    platform::db::DbGate11* db = nullptr;
};

using testsupport::ErrorLogWatch;

} // namespace controlstest
