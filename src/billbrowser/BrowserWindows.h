#pragma once

// The bill browser and the source-bill picker as the window registry's
// BillBrowser and SourceBillPicker kinds.
namespace billbrowser {

void RegisterWindows();

} // namespace billbrowser
