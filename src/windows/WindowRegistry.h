#pragma once

#include <QString>
#include <QVariant>

#include <any>
#include <functional>
#include <vector>

class QWidget;

// The windows one folder opens for another. A folder registers an opener for
// each kind of window it provides when the program starts; a caller anywhere,
// lower folders included, asks for a kind with its set-up and never sees the
// window's class.
namespace shell {

enum class WindowKind {
    ListWindow,       // the object list window and its picker shape
    InputForm,        // the generic input form: add or edit one record
    BillEditor,
    BillBrowser,
    ReportWindow,
    Reminders,        // the reminder list of the report window
    GoodsWindow,      // the goods catalogue
    Designer,         // the definition designers
    Dictionary,       // the dictionary (type-detail) window
    CategorySet,      // the category-set window
    SalaryAccountSet,
    ImportExport,
    SystemOptions,
    CompanyInfo,
    SystemLog,
    FrontDesk,
    PrintPreview,     // the template preview and designer (frmPreview)
    SourceBillPicker, // the source-bill picker (dlgRelOrder); receiver: a SourceLineReceiver*
};

// One call of the window's public set-up, in the caller's order: the member's
// name ("Init", "InitEx", "SetMsgID", ...) and its arguments. An opener
// applies the calls to the instance it shows.
struct SetUpCall {
    QString name;
    QVariantList args;
    bool operator==(const SetUpCall&) const = default;
};

// Set-up arguments that stand for one of the run's connections; an absent
// (null) argument is "no database".
QString AccountSetDatabaseArg(); // "gDbAdo"
QString SystemDatabaseArg();     // "gDbSys"

enum class WindowInstance {
    Shared,   // the one instance of the kind, made on first use
    New,      // a new instance for this request
    Replaced, // the shared instance closed first and made again
};

enum class WindowShow {
    Modeless,
    Modal,
};

struct WindowRequest {
    WindowKind kind = WindowKind::ListWindow;
    // What the user asked for ("资料列表", "字典设置", ...); the error log
    // names it when the kind has no opener.
    QString function;
    std::vector<SetUpCall> setUp;
    WindowInstance instance = WindowInstance::Shared;
    WindowShow show = WindowShow::Modeless;
    // The window shown over; null: the main window.
    QWidget* owner = nullptr;
    // Where a picker hands its choice back: a receiver interface the kind's
    // header names (a pointer the caller keeps alive while the window is open).
    std::any receiver;
    // Where a modal window reports how it closed (its mRet: 1 saved, 2 not),
    // for the kinds that report it; left alone by the others.
    long* result = nullptr;
};

// A request of a kind for what the user asked for, with its set-up calls in
// order, shown and instanced as asked.
WindowRequest MakeWindowRequest(WindowKind kind, const QString& function, std::vector<SetUpCall> setUp = {},
                                WindowShow show = WindowShow::Modeless,
                                WindowInstance instance = WindowInstance::Shared);

// Opens the window of a request; false when it could not be opened (the
// opener has told the user why).
using WindowOpener = std::function<bool(const WindowRequest&)>;

void RegisterWindowOpener(WindowKind kind, WindowOpener opener);
void UnregisterWindowOpener(WindowKind kind);
bool HasWindowOpener(WindowKind kind);

// Opens through the kind's opener; without one, writes the request's
// function to the error log and returns false.
bool OpenWindow(const WindowRequest& request);

// Drops every opener (a test's clean slate).
void ResetWindowOpeners();

} // namespace shell
