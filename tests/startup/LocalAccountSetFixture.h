#pragma once

#include "ProgramFolderFixture.h"

#include "startup/BackRestoreCommand.h"

#include "core/Connections.h"
#include "core/Edition.h"
#include "core/RunGlobals.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"

#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

// A program folder and registry of their own, a stand-alone account set
// copied from the template as core::gDbAdo ("zt.sys" in a folder of its
// own), the configuration database as core::gDbSys, and every global this
// touches back in its start state afterwards.
class LocalAccountSetFixture : public ProgramFolderFixture {
protected:
    void SetUp() override {
        ProgramFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        accountSet = work.filePath("zt.sys");
        ASSERT_TRUE(QFile::copy(folder.DataFile("qvtmp.sys"), accountSet));
        core::gDbAdo = OpenFile(accountSet);
        core::gDbSys = OpenFile(folder.DataFile("qvcfg.sys"));
        ASSERT_TRUE(core::gDbAdo->IsOpen() && core::gDbSys->IsOpen());
        core::gSoftID = 4;
    }
    void TearDown() override {
        security::ResetPermissions();
        startup::ResetActiveDocumentCloser();
        ProgramFolderFixture::TearDown();
    }

    static long RowCount(platform::db::DbGate11& db, const QString& table) {
        const auto rs = db.OpenRs("Select Count(*) From " + table);
        return rs ? rs->Value(0).toLongLong() : -1;
    }

    QString accountSet;
};

} // namespace testsupport
