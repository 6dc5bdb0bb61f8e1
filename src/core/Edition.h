#pragma once

#include <QString>

// The edition this program runs as: fixed once at start-up, before anything
// else, and read by every subsystem (user options take the company folder
// name from it, message boxes the application title).
namespace core {

extern long gSoftID;          // the edition number; selects the SoftParm row and the start window
extern long gHideBOM;         // bills of materials hidden
extern long gShowRelCGPlan;   // purchase-plan items of the related-bill menu shown
extern QString gSoftBrand;    // brand word, the first part of the application title
extern QString gSoftCorp;     // maker's name in messages
extern QString gSoftCorpDir;  // folder name of the default company folder
extern QString gSoftCaption;  // edition title; later the SoftParm caption

void ResetEdition();

} // namespace core
