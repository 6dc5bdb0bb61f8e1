#pragma once

#include <QString>

namespace platform::db {
class DbGate11;
}

// One approval action on one record under one flow: the maker submits it,
// or one of the approvers waiting for it passes or rejects the step. The
// action is the only writer of a record's approval history (OA_AuthStep) and
// of its approval columns (AuthStatus, AuthStepNo, NextAuthMan, ...); it
// also rewrites the record's flow-list row and, when the flow finishes, runs
// the postings of the approved document.
//
// All of it is one transaction that first locks the record and reads its
// current step again: when another user acted on the record since it was
// read, nothing is written and the user is told so. Of two approvers acting
// on the same step at the same moment exactly one advances it.
namespace mdlDoc {

struct ApprovalAction {
    QString caption; // the record type's caption (stored in the flow list)
    long flowID = 0;
    long dbID = 0;     // the record type
    QString tableName; // the record's own table
    long recordID = 0;
    QString result; // "通过" pass, "未通过" reject, empty: submit
    QString note;
    QString chosenNext; // names the actor adds to the next approvers
};

struct ApprovalOutcome {
    bool done = false;
    // Why nothing was written, in the user's words; empty when a check has
    // already told the user, or for a flow id below 1.
    QString refusal;
};

// The action as the user actor, on db. Who may act: for a submission a
// starter of the flow (its UserListPerm); for a pass or a rejection one of
// the record's waiting approvers (NextAuthMan), by whole name; a list
// without names admits nobody. Tells nothing to the user itself beyond the
// checks of equipment documents.
ApprovalOutcome RunApprovalAction(platform::db::DbGate11& db, const QString& actor, const ApprovalAction& action);

// The same as the logged-in user on the account set; a refusal is shown.
bool SaveAuthInfoOne(const QString& caption, long flowID, long dbID, const QString& tableName, long recordID,
                     const QString& result, const QString& note, const QString& chosenNext);

} // namespace mdlDoc
