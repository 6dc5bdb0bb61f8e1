#pragma once

// The grid toolkit's operations on grids set up from their grid types, one
// header per job.
#include "mdlGridExAuth.h"        // approval columns, page caption
#include "mdlGridExBatchEdit.h"   // one field over the selected rows
#include "mdlGridExColors.h"      // row colours from dictionaries
#include "mdlGridExComboLists.h"  // column drop-down lists
#include "mdlGridExFitWidths.h"   // first column widths
#include "mdlGridExKeyEnter.h"    // Enter-key navigation in bill grids
#include "mdlGridExLoad.h"        // recordsets into grids
#include "mdlGridExMarks.h"       // row marks, sort clause
#include "mdlGridExOrder.h"       // row order and moves
#include "mdlGridExOutline.h"     // outline trees
#include "mdlGridExPaged.h"       // paged loading with subtotals
#include "mdlGridExSetup.h"       // set-up by grid type, widths, hidden columns
#include "mdlGridExSizeCols.h"    // size columns of colour-and-size bills
#include "mdlGridExState.h"       // run-wide state and its resets
#include "mdlGridExStyleFiles.h"  // style files
#include "mdlGridExTotals.h"      // totals rows
