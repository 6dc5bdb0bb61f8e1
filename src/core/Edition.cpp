/*
 * Defines the process-wide edition values as plain globals, zero or empty until assigned, and one
 * function that puts them back so.
 */
#include "Edition.h"

namespace core {

long gSoftID = 0;
long gHideBOM = 0;
long gShowRelCGPlan = 0;
QString gSoftBrand;
QString gSoftCorp;
QString gSoftCorpDir;
QString gSoftCaption;

void ResetEdition() {
    gSoftID = 0;
    gHideBOM = 0;
    gShowRelCGPlan = 0;
    gSoftBrand.clear();
    gSoftCorp.clear();
    gSoftCorpDir.clear();
    gSoftCaption.clear();
}

} // namespace core
