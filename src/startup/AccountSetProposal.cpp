/*
 * Proposes a code for a new account set from the program name and a rising number. Candidates are
 * tried first against the DBList table, then against files in the work folder or databases on the
 * server, depending on the kind. Nothing is reserved, so the name can be taken before it is used.
 */
#include "AccountSetProposal.h"

#include "core/FilePaths.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/sys/ProgramInfo.h"

#include <QFileInfo>

namespace startup {

QString AccountSetFilePath(const QString& databaseName) {
    return mdlFile::CombinePath(core::gDftPathWork, databaseName) + QStringLiteral(".sys");
}

bool IsListedAccountSet(platform::db::DbGate11& mng, const QString& databaseName) {
    auto rs = mng.OpenRsParams(QStringLiteral("Select * From DBList Where DBName=?"), {databaseName});
    // A query that fails counts as not listed, which also ends the first search loop below.
    return rs && !rs->Eof();
}

QString ProposeAccountSetName(platform::db::DbGate11& mng, ProposalKind kind, const QString& chosenFile) {
    const QString stem = platform::sys::ProgramName();
    long counter = 0;
    auto next = [&] { return stem + QString::number(counter++); };
    QString candidate;
    do {
        candidate = next();
    } while (IsListedAccountSet(mng, candidate));
    // One counter serves both tests: the second starts one beyond the first
    // name free in the list.
    for (;;) {
        // With 0 and 1 listed, the first loop stops at 2 and this one starts at 3.
        candidate = next();
        const QString file = AccountSetFilePath(candidate);
        switch (kind) {
        case ProposalKind::FileCreation:
            if (!QFileInfo::exists(file))
                return candidate;
            break;
        case ProposalKind::FileImport:
            // A chosen file already in its place under this name is no obstacle. The paths are
            // compared as exact text.
            if (!QFileInfo::exists(file) || file == chosenFile)
                return candidate;
            break;
        case ProposalKind::ServerDatabase:
            if (!mng.IsDBExist(candidate))
                return candidate;
            break;
        }
    }
}

} // namespace startup
