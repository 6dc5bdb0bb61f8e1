#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;

// The system's printer service: the installed printers for combo boxes and
// grid lists, and the program's default printer. The default lives inside
// the program: switching it never changes the desktop's own default, and
// every print path hands CurrentPrinter() to its printer. The default found
// at the last GetDftPrintName comes back when the object ends.
class clsPrint {
public:
    // Where the installed printers and the desktop's default come from; by
    // default the desktop's printer list.
    struct Printers {
        std::function<QStringList()> installed;
        std::function<QString()> systemDefault;
    };
    clsPrint();
    explicit clsPrint(Printers printers);
    ~clsPrint();
    clsPrint(const clsPrint&) = delete;
    clsPrint& operator=(const clsPrint&) = delete;

    // The default printer's name (the desktop's until the program switched
    // it); the empty text when there is none. Remembered as the one to come
    // back to.
    QString GetDftPrintName();
    // Lists the installed printers into the box and selects the default.
    void LoadCmbPrint(QComboBox* cmbBox);
    // Empties the box, adds every name that is not blank (as it is) and
    // selects the entry equal to the current default, if any.
    void ParseComboxEx(QComboBox* cmbBox, const QStringList& buffer) const;
    // The installed printers for a grid column's list: each name followed by
    // "|", and one more "|" at the end ("A|B||"); empty without printers.
    QString GetCmbListString() const;
    // Makes the named printer the program's default: true at once for the
    // current one, false for a printer that is not installed.
    bool SetPrinterAsDefault(const QString& DeviceName);

    QString CurrentPrinter() const { return mstrCurPrinter; }

private:
    Printers mPrinters;
    bool mLookedUp = false;
    QString mstrCurPrinter;
    QString mstrOrgPrinter;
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
