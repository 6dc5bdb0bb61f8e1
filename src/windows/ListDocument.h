#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;

// The object list windows the main window opens as documents: what the
// window look-ups read of them, and the one place that makes them. The list
// window's folder registers its factory at start-up, beside its openers in
// the window registry; until then a module opens no window and the user is
// told so.
namespace shell {

class ListDocument {
public:
    virtual ~ListDocument() = default;
    // The SoftParm row the window was set up from.
    virtual long SoftID() const = 0;
    virtual long GetMsgID() const = 0;
    virtual long GetAuthState() const = 0;
    // The caller's choice that records opened from the window pick their
    // owner in the input form (1) or not (0).
    virtual long GetShowSelObj() const = 0;
    // Reads the record of that table again where the window shows it (its
    // approval state moved on in another window).
    virtual void ShowRecordAgain(const QString& table, long recordID) = 0;
};

// Every open list window shows the record as it now stands.
void ShowRecordAgainInLists(const QString& table, long recordID);

// Makes the list window of a soft id, set up and ready to show (its
// objectName is "frmDocument"); null when it cannot be made.
using ListDocumentFactory = std::function<std::unique_ptr<QWidget>(long softID)>;
void SetListDocumentFactory(ListDocumentFactory factory);
void ResetListDocumentFactory();
bool HasListDocumentFactory();
std::unique_ptr<QWidget> MakeListDocument(long softID);

} // namespace shell
