#pragma once

#include "windows/WindowRegistry.h"

#include <QString>

#include <vector>

// Which object owns a record, by the record's type: the list the owner is
// picked from and the table the picked ID is read back from. The owner
// button and the hand-back of the picker both read this one table, so the
// list a user picks from and the table the form reads can never disagree.
namespace inputform {

struct OwnerRange {
    long from = 0;
    long to = 0;
    // The list window's set-up that lists the owners.
    std::vector<shell::SetUpCall> listSetUp;
    // What the user asked for, in the notice shown while lists are missing.
    QString function;
    // The table the picked ID names a row of, and the grid type whose
    // columns summarise that row; empty when the pick only names the owner.
    QString ownerTable;
    long summaryGridType = 0;
};

// The range of the record type; null for a type no owner list serves.
const OwnerRange* OwnerRangeOf(long recordType);

// Every range, in the order they are tested (the first that holds wins).
const std::vector<OwnerRange>& OwnerRanges();

} // namespace inputform
