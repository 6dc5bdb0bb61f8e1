// Entries that callers reach and that have nothing to do: the list windows'
// "zcjt" button and the analysis numbers kept for later use.
#include "StockAnalyses.h"

namespace mdlRpt {

void ProcZCJT(const QString&, const QString&) {}

void AnlyEmpty1(RecordsetPtr&, GridControl&, const QString&, const QString&, const QString&, long, long) {}

void AnlyEmpty2(RecordsetPtr&, GridControl&, const QString&, long) {}

} // namespace mdlRpt
