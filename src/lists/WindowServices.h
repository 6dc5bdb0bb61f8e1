#pragma once

// Start-up hands the language layer and the font option to the window
// placement restore of the core services, which calls them at the end of
// every restore.
namespace lists {

void InstallWindowCaptionServices();

} // namespace lists
