#pragma once

#include "core/SqlLookupFixture.h"

#include "platform/db/DbGate11.h"
#include "platform/ui/ScriptedUi.h"

#include <QTemporaryDir>

#include <memory>

// A fresh account set (core::gDbAdo) on the engine of the test, the built
// configuration database as core::gDbSys, the shipped report templates as
// the report folder, scripted dialogs, and printing into a PDF file of the
// test's own folder.
class PrintTest : public LookupAccountSetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the configuration database and fails the test with its reason.
    void ExecSys(const QString& sql);
    QString Template(const QString& folder, const QString& name) const;
    // How many pages the printed PDF has; -1 when nothing was printed.
    int PrintedPages() const;

    std::unique_ptr<platform::ui::ScriptedUi> ui;
    QTemporaryDir out;
    QString pdf;

private:
    QString mSavedReportFolder;
};
