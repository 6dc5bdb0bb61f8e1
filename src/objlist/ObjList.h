#pragma once

#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"

#include <memory>

class QWidget;

// The object list window's place in the program: the main window's document
// of a soft id, and the list windows other windows ask the registry for.
namespace objlist {

class dlgCustomer;

// Registers the document factory and the list-window opener (start-up).
void RegisterWindows();

// The main window's document of a soft id ("frmDocument"), set up and loaded.
std::unique_ptr<QWidget> MakeDocument(long softID);

// Opens the list window a request asks for: a top-level list ("dlgCustomer")
// owned by the request's owner or the main window, modal or modeless.
bool OpenListWindow(const shell::WindowRequest& request);

} // namespace objlist
