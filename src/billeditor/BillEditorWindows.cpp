// The editor as the window registry's bill-editor opener: the set-up calls
// of a request applied in order, one editor at a time, modal callers told
// whether a save succeeded.
#include "dlgOrder.h"

#include "controls/ModalShow.h"
#include "core/PassOver.h"
#include "windows/ListPickReceiver.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QVariantMap>

namespace {

QWidget* MainWindow() { return shell::MainWindowWidget(); }

// A missing argument reads as 0, as does one that is not a number, so a request may leave out
// trailing arguments.
long LongArg(const shell::SetUpCall& call, int index)
{
    return index < call.args.size() ? static_cast<long>(call.args.at(index).toLongLong()) : 0;
}

// The bill an opener names: a header object, the fields of one (a list
// window's row or record), or none.
clsOrderPtr BillOf(const QVariant& value)
{
    // The exact type is checked as well because canConvert alone also accepts values that merely
    // convert.
    if (value.canConvert<clsOrderPtr>() && value.metaType() == QMetaType::fromType<clsOrderPtr>())
        return value.value<clsOrderPtr>();
    // An absent first argument arrives as an invalid QVariant and ends here as null, meaning no
    // bill.
    if (value.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap fields = value.toMap();
    auto order = std::make_shared<clsOrder>();
    order->SetOrderType(fields.value(QStringLiteral("OrderType")).toLongLong());
    order->Code = fields.value(QStringLiteral("Code")).toString();
    order->OperType = fields.value(QStringLiteral("OperType")).toLongLong();
    order->ObjID = fields.value(QStringLiteral("ObjID")).toLongLong();
    order->CustomerCode = fields.value(QStringLiteral("CustomerCode")).toString();
    order->Vender = fields.value(QStringLiteral("Vender")).toString();
    order->Customer = fields.value(QStringLiteral("Customer")).toString();
    order->OldCode = fields.value(QStringLiteral("OldCode")).toString();
    // Agio and MemGrade are set only when the map has them, so the new header keeps its own
    // initial values otherwise; reading a missing Agio would turn it into 0.
    if (fields.contains(QStringLiteral("Agio")))
        order->Agio = fields.value(QStringLiteral("Agio")).toDouble();
    if (fields.contains(QStringLiteral("MemGrade")))
        order->MemGrade = fields.value(QStringLiteral("MemGrade")).toString();
    return order;
}

// Maps a call's name to the editor method; an unknown name is ignored. SetSeeMode without an
// argument means 1, whereas other missing numbers read as 0.
void Apply(dlgOrder& editor, const shell::SetUpCall& call)
{
    const QString& name = call.name;
    if (name == QLatin1String("Init"))
        editor.Init(BillOf(call.args.value(0)), LongArg(call, 1), LongArg(call, 2), LongArg(call, 3),
                    call.args.value(4).toString());
    else if (name == QLatin1String("SetMsgID"))
        editor.SetMsgID(LongArg(call, 0));
    else if (name == QLatin1String("SetSeeMode"))
        editor.SetSeeMode(call.args.isEmpty() ? 1 : LongArg(call, 0));
    else if (name == QLatin1String("SetNeedAuth"))
        editor.SetNeedAuth(LongArg(call, 0));
    else if (name == QLatin1String("SetModal"))
        editor.SetModal();
    else if (name == QLatin1String("InsertLines")) {
        std::vector<clsMtlPtr> lines;
        // Entries that hold no line pointer, or a null one, are dropped, so the editor receives
        // only real lines, possibly none.
        for (const QVariant& line : call.args.value(0).toList())
            if (const auto held = line.value<clsMtlPtr>())
                lines.push_back(held);
        editor.InsertLines(lines);
    }
}

// Remembers the open editor between requests. The QPointer turns null when the dialog is
// destroyed, by whatever route, so no dangling pointer is left to test.
QPointer<dlgOrder>& OpenEditor()
{
    static QPointer<dlgOrder> editor;
    return editor;
}

bool OpenBillEditor(const shell::WindowRequest& request)
{
    // One editor at a time: the one still open closes first (asking about
    // unsaved changes); when the user keeps it, it stays in front.
    if (QPointer<dlgOrder>& open = OpenEditor(); open) {
        open->close();
        // Still visible after close() means the user kept it, and the new request is given up with
        // false.
        if (open && open->isVisible()) {
            open->raise();
            open->activateWindow();
            return false;
        }
        // A closed modeless editor can still exist, since WA_DeleteOnClose defers its deletion;
        // deleting it now ends it before the next one is built. If it is already gone, this
        // deletes null, which does nothing.
        delete open.data();
    }
    QWidget* owner = request.owner ? request.owner : MainWindow();
    auto* editor = new dlgOrder(owner);
    editor->setWindowFlag(Qt::Window);
    // The calls run in request order and before Form_Load, which builds the window from what they
    // set.
    for (const shell::SetUpCall& call : request.setUp)
        core::ResumeStep([&] { Apply(*editor, call); });
    // The pointer form of any_cast gives null unless exactly a ListPickReceiver* is held; a
    // pointer to a derived class must be converted before it is stored.
    if (const auto* held = std::any_cast<shell::ListPickReceiver*>(&request.receiver))
        editor->SetReceiver(*held);
    // Recorded before loading, so a request made while Form_Load or the modal loop runs already
    // finds this editor.
    OpenEditor() = editor;
    editor->Form_Load();
    if (request.show == shell::WindowShow::Modal) {
        // Another open request during the modal loop can close and delete this editor; the guard
        // is then null and the caller's result stays untouched.
        const QPointer<dlgOrder> guard(editor);
        controls::ShowModal(*editor);
        if (guard) {
            // mRet must be read before the delete, which is why the modal path does not set
            // WA_DeleteOnClose. The true returned below means only that the editor was shown; the
            // save's outcome travels through result.
            if (request.result)
                *request.result = guard->mRet;
            delete guard.data();
        }
        return true;
    }
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    return true;
}

} // namespace

namespace billeditor {

void RegisterWindows() { shell::RegisterWindowOpener(shell::WindowKind::BillEditor, OpenBillEditor); }

} // namespace billeditor
