#pragma once

#include <QString>

class ControlItems;

namespace shell {
class ListPickReceiver;
}

// What the field rules ask of the window that owns an input panel
// (ControlItems::mForm). The rules never test a window's class: a window
// answers by implementing these interfaces, and a picker hands its choice
// back to the window's shell::ListPickReceiver.
namespace rules {

// Every window whose panel opens pickers: the command its rights belong to.
class PanelOwner {
public:
    virtual ~PanelOwner() = default;
    virtual long GetMsgID() const = 0;
};

// The generic input form's further answers: the record's owning object, the
// folder below the shared attachment folder its files go to, and the file
// chosen for it (its save step stores it).
class RecordPanelOwner {
public:
    virtual ~RecordPanelOwner() = default;
    virtual void SetObjID(long lngObjID) = 0;
    virtual QString GetRelPath() const = 0;
    virtual void SetChosenFile(const QString& path) = 0;
};

// The owning window of a panel seen through one of the interfaces; null when
// the window does not implement it (or the panel has no window).
PanelOwner* OwnerOf(const ControlItems& items);
RecordPanelOwner* RecordOwnerOf(const ControlItems& items);
shell::ListPickReceiver* ReceiverOf(const ControlItems& items);

} // namespace rules
