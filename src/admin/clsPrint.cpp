#include "clsPrint.h"

#include "core/UserOptions.h"

#include <QPrinterInfo>

QString clsPrint::GetDftPrintName() const { return QPrinterInfo::defaultPrinterName(); }

namespace admin {

std::unique_ptr<clsPrint> gPrint;

clsPrint& Print() {
    if (!gPrint)
        gPrint = std::make_unique<clsPrint>();
    return *gPrint;
}

void InstallDefaultPrinterSource() {
    core::SetDefaultPrinterSource([] { return Print().GetDftPrintName(); });
}

void ResetPrint() { gPrint.reset(); }

} // namespace admin
