#pragma once

#include "controls/ControlItems.h"
#include "support/ErrorLogWatch.h"
#include "platform/db/DbGate11.h"
#include "platform/sys/CodePage.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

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

using testsupport::ErrorLogWatch;

} // namespace controlstest
