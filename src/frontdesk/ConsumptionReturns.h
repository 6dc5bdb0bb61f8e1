#pragma once

#include "bills/clsMtl.h"

#include <QString>
#include <QVector>

// Returning and giving away a consumption line of a bill, before the bill's
// lines are saved. A room-fee line of the resource itself is neither
// returned nor given; a returned line or a counter line is not returned or
// given again. Refusals are shown as warnings.
namespace frontdesk {

// Marks lines[index] returned and inserts its counter line after it: the
// negative quantity at the line's own prices, so that the two net to 0.
// False when refused.
bool ProcXFReturn(QVector<clsMtlPtr>& lines, int index, const QString& referenceCode);

// Gives lines[index] away when the user, with the password, holds the
// administrators' right (operation 1 of 1073). False when refused.
bool ProcXFGift(QVector<clsMtlPtr>& lines, int index, const QString& referenceCode, const QString& userName,
                const QString& password);

} // namespace frontdesk
