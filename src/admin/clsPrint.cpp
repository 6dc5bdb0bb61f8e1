/*
 * Holds the program's default printer above two replaceable sources, the installed names and the
 * system default. The system default is read at the first lookup and then kept, while the
 * installed names are fetched anew for each list or check. A switch changes only the kept name.
 */
#include "clsPrint.h"

#include "core/UserOptions.h"

#include <QComboBox>
#include <QPrinterInfo>

namespace {

clsPrint::Printers DesktopPrinters() {
    return {[] { return QPrinterInfo::availablePrinterNames(); }, [] { return QPrinterInfo::defaultPrinterName(); }};
}

} // namespace

clsPrint::clsPrint() : clsPrint(DesktopPrinters()) {}

clsPrint::clsPrint(Printers printers) : mPrinters(std::move(printers)) {}

clsPrint::~clsPrint() { SetPrinterAsDefault(mstrOrgPrinter); }

QString clsPrint::GetDftPrintName() {
    if (!mLookedUp) {
        mstrCurPrinter = mPrinters.systemDefault ? mPrinters.systemDefault() : QString();
        mLookedUp = true;
    }
    mstrOrgPrinter = mstrCurPrinter;
    return mstrCurPrinter;
}

void clsPrint::LoadCmbPrint(QComboBox* cmbBox) {
    const QStringList names = mPrinters.installed ? mPrinters.installed() : QStringList();
    // Must run before the box is filled: the selection compares with mstrCurPrinter, which stays
    // empty until a lookup or a switch.
    GetDftPrintName();
    ParseComboxEx(cmbBox, names);
}

void clsPrint::ParseComboxEx(QComboBox* cmbBox, const QStringList& buffer) const {
    if (!cmbBox)
        return;
    cmbBox->clear();
    for (const QString& name : buffer)
        if (!name.trimmed().isEmpty())
            cmbBox->addItem(name);
    // Without a match findText gives -1, which leaves no entry selected.
    cmbBox->setCurrentIndex(cmbBox->findText(mstrCurPrinter, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString clsPrint::GetCmbListString() const {
    const QStringList names = mPrinters.installed ? mPrinters.installed() : QStringList();
    if (names.isEmpty())
        return {};
    QString list;
    for (const QString& name : names)
        list += name + QLatin1Char('|');
    return list + QLatin1Char('|');
}

bool clsPrint::SetPrinterAsDefault(const QString& DeviceName) {
    if (DeviceName == mstrCurPrinter)
        return true;
    if (DeviceName.isEmpty() || !mPrinters.installed || !mPrinters.installed().contains(DeviceName))
        return false;
    mstrCurPrinter = DeviceName;
    // Stops a later GetDftPrintName from replacing this choice with the system default.
    mLookedUp = true;
    return true;
}

namespace admin {

std::unique_ptr<clsPrint> gPrint;

clsPrint& Print() {
    if (!gPrint)
        gPrint = std::make_unique<clsPrint>();
    return *gPrint;
}

void InstallDefaultPrinterSource() {
    // Print() is called at each request, so after ResetPrint the source makes a new object instead
    // of using a dead one.
    core::SetDefaultPrinterSource([] { return Print().GetDftPrintName(); });
}

void ResetPrint() { gPrint.reset(); }

} // namespace admin
