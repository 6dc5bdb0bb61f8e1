#pragma once

// The resource board opened through the real main window, with the steps
// every board test takes: open the board of an edition, pick a toolbar
// button, choose a resource, read the database.
#include "bills/BillText.h"
#include "core/Connections.h"
#include "frontdesk/frmHotel.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "shell/frmMain.h"
#include "startup/AccountSetParameters.h"
#include "startup/NewAccountSetData.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QAction>
#include <QToolBar>

#include <gtest/gtest.h>

namespace frontdesktests {

class FrontDeskBoardFixture : public testsupport::MainWindowOnEngines {
protected:
    frmHotel* OpenBoard(long softID) {
        // A network account set is the template as it stands: it gets the
        // goods library the way a newly made account set does.
        if (auto* set = session->AccountSetDatabase()) {
            EXPECT_TRUE(mdlSystem::DBInitMtl(set->Server().DataSource(), set->Server().user, set->Name()));
        }
        long id = softID;
        session->Window().OpenFile(id);
        testsupport::MainWindowSession::Settle();
        // The kitchen's goods are sold whatever the stock book says.
        startup::gAllowZeroKC = 1;
        return session->Window().findChild<frmHotel*>(QStringLiteral("frmHotel"));
    }
    // Picks the board's toolbar button.
    void Click(frmHotel& board, const QString& name) {
        for (QAction* action : board.tbrHotel->actions())
            if (action->objectName() == name) {
                action->trigger();
                testsupport::MainWindowSession::Settle();
                return;
            }
        ADD_FAILURE() << "no button " << name.toStdString();
    }
    void Choose(frmHotel& board, const QString& code) { ASSERT_TRUE(board.SelectCode(code)) << code.toStdString(); }
    void Exec(const QString& sql) { ASSERT_TRUE(core::gDbAdo->ExecSql(sql)) << core::gDbAdo->ErrorText().toStdString(); }
    QStringList Column(const QString& sql) {
        QStringList values;
        const auto rs = core::gDbAdo->OpenRs(sql);
        if (!rs)
            return {QStringLiteral("<failed> ") + core::gDbAdo->ErrorText()};
        for (; !rs->Eof(); rs->MoveNext())
            values << bills::ValueText(rs->Value(0));
        return values;
    }
    QString Value(const QString& sql) { return Column(sql).value(0); }
};

} // namespace frontdesktests
