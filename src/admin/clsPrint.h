#pragma once

#include <QString>

#include <memory>

// The system's printer services. Of them the settings need the name of the
// system's default printer, which the user options take as the default of
// both printer choices.
class clsPrint {
public:
    // The default printer's name; the empty text when the system has none.
    QString GetDftPrintName() const;
};

namespace admin {

// The shared printer object, created on first use.
extern std::unique_ptr<clsPrint> gPrint;
clsPrint& Print();

// Start-up: the user options ask gPrint for the default printer.
void InstallDefaultPrinterSource();

// Forgets the shared object (tests).
void ResetPrint();

} // namespace admin
