#pragma once

// The program's own local databases in the data folder: the configuration
// database (core::gDbSys), the optional language database (core::gDbLan) and
// the template database (core::gDbTemp).
namespace mdlSystem {

// Opens the configuration (and language) database and brings the
// configuration database's structure up to date. Ends the program when the
// configuration database cannot be opened.
void InitDbSys();

bool OpenDbSys();
bool OpenDbLan();
// Opened only when an account set's parameter table must be refilled.
bool OpenDbTemp();

} // namespace mdlSystem
