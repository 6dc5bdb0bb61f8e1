#pragma once

#include <QString>

// Every test process works in folders of its own: its home, settings store,
// data, cache and temporary folders lie in one folder made for the process
// and removed when it ends. Tests run side by side (CTest starts many
// processes at once), and none may read what another left behind or change
// the user's own settings, window placements included. A test that needs a
// folder of its own still sets one (the variables are only the start).
namespace testsupport {

class OwnFolders {
public:
    // Makes the folders and points the process's environment at them
    // (HOME, XDG_*_HOME, TMPDIR, QV_REGISTRY_DIR).
    OwnFolders();
    ~OwnFolders();
    OwnFolders(const OwnFolders&) = delete;
    OwnFolders& operator=(const OwnFolders&) = delete;

    bool IsValid() const { return !mRoot.isEmpty(); }

    // The folder that holds them all; empty before the test main made it.
    static QString Root();
    // The settings store folder the user's own programs use, as found before
    // the process was pointed at its own folders.
    static QString UserSettingsFolder();

private:
    QString mRoot;
};

} // namespace testsupport
