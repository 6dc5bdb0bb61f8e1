#include "ObjList.h"

#include "dlgCustomer.h"
#include "ListOpening.h"
#include "ListState.h"
#include "RecordRequests.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "windows/ListDocument.h"
#include "windows/MainWindowLookup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// The two hosts of the list window: the main window's MDI child (the main
// window frames it) and a dialog for top-level lists and pickers. Both run
// the same set-up and the same window.
namespace objlist {

namespace {

using shell::SetUpCall;

// The top-level host: a dialog around the window, titled after it.
class ListDialog : public QDialog {
public:
    explicit ListDialog(QWidget* owner) : QDialog(owner, Qt::Window) {
        setObjectName(QStringLiteral("dlgCustomer"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        mList = new dlgCustomer(this);
        layout->addWidget(mList);
        resize(900, 600);
    }
    dlgCustomer& List() { return *mList; }
    std::vector<SetUpCall> setUp;

    // A picker without its top toolbars still needs a visible way to hand
    // back the chosen rows and to leave without choosing: 确定 hands back as
    // a double click does (a multi-pick keeps the window open), 关闭 closes.
    void AddPickButtons() {
        const ListState& s = mList->State();
        if (!s.receiver || s.hideToolBarTop != 1)
            return;
        auto* row = new QHBoxLayout;
        row->setContentsMargins(6, 4, 6, 6);
        row->addStretch(1);
        auto* pick = new QPushButton(QStringLiteral("确定"), this);
        pick->setObjectName(QStringLiteral("cmdPick"));
        auto* leave = new QPushButton(QStringLiteral("关闭"), this);
        leave->setObjectName(QStringLiteral("cmdPickClose"));
        // Enter in the grid belongs to the grid, not to a default button.
        for (QPushButton* button : {pick, leave}) {
            button->setAutoDefault(false);
            button->setDefault(false);
            row->addWidget(button);
        }
        static_cast<QVBoxLayout*>(layout())->addLayout(row);
        connect(pick, &QPushButton::clicked, this, [this] { ReturnSelection(*mList, 0); });
        connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    }

protected:
    void done(int result) override {
        SaveOnce();
        QDialog::done(result);
    }
    void closeEvent(QCloseEvent* event) override {
        SaveOnce();
        QDialog::closeEvent(event);
    }

private:
    void SaveOnce() {
        if (mSaved)
            return;
        mSaved = true;
        mList->Form_Unload();
    }
    dlgCustomer* mList;
    bool mSaved = false;
};

QPointer<ListDialog>& SharedList() {
    static QPointer<ListDialog> shared;
    return shared;
}

QWidget* MainWindow() { return shell::MainWindowWidget(); }

} // namespace

std::unique_ptr<QWidget> MakeDocument(long softID) {
    // A module the edition does not define has no list to show yet.
    if (!core::gDbSys)
        return nullptr;
    const platform::db::RecordsetPtr row =
        core::gDbSys->OpenRsParams(QStringLiteral("Select SoftID From SoftParm Where SoftID=?"), {qlonglong(softID)});
    if (!row || row->Eof())
        return nullptr;
    auto window = std::make_unique<dlgCustomer>();
    window->setObjectName(QStringLiteral("frmDocument"));
    ListOpening opening;
    opening.definition = ListDefinition::SoftParm;
    opening.definitionID = softID;
    window->Open(opening);
    window->Form_Load();
    return window;
}

bool OpenListWindow(const shell::WindowRequest& request) {
    shell::ListPickReceiver* receiver = nullptr;
    if (const auto* held = std::any_cast<shell::ListPickReceiver*>(&request.receiver))
        receiver = *held;
    QPointer<ListDialog>& shared = SharedList();
    if (request.instance != shell::WindowInstance::New && shared) {
        if (request.instance == shell::WindowInstance::Shared && shared->setUp == request.setUp && !receiver &&
            request.show == shell::WindowShow::Modeless) {
            shared->raise();
            shared->activateWindow();
            return true;
        }
        shared->close();
    }
    QWidget* owner = request.owner ? request.owner : MainWindow();
    auto* dialog = new ListDialog(owner);
    dialog->setUp = request.setUp;
    ListOpening opening = OpeningOfSetUp(request.setUp, receiver);
    // A picker shows no top toolbar band of its own.
    if (receiver)
        opening.hideToolBar = 1;
    dialog->List().Open(opening);
    dialog->List().Form_Load();
    dialog->AddPickButtons();
    dialog->setWindowTitle(dialog->List().windowTitle());
    if (request.show == shell::WindowShow::Modal) {
        const QPointer<ListDialog> guard(dialog);
        controls::ShowModal(*dialog);
        if (guard)
            delete guard.data();
        return true;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (request.instance != shell::WindowInstance::New)
        shared = dialog;
    dialog->show();
    return true;
}

void RegisterWindows() {
    shell::SetListDocumentFactory([](long softID) { return MakeDocument(softID); });
    shell::RegisterWindowOpener(shell::WindowKind::ListWindow, OpenListWindow);
}

} // namespace objlist
