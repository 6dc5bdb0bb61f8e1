// The dictionary window as the picker of a field's button: the field's own
// list (its Pub_TypeList row, kept in the input's Tag), the accounting
// subjects as a tree, or the record services' entry picker for contract
// codes and names. The window hands its choice back through a receiver: the
// entry's code, the text it shows (a tree node's "code|name", a grid row's
// Name) and its ID; a window closed without a choice hands nothing back.
#include "ClickRules.h"
#include "FieldEvents.h"

#include "controls/ControlItems.h"
#include "core/Numbers.h"
#include "lists/LoadCmbList.h"
#include "lists/TypeLists.h"
#include "records/RecordPickers.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"

#include <optional>

namespace rules::events {

namespace {

struct Choice {
    QString code;
    QString text;
    long id = 0;
};

class ChoiceReceiver : public shell::ListPickReceiver {
public:
    void SetControlText(const QString& sCode, const QString& sText, long lID) override { choice = {sCode, sText, lID}; }
    std::optional<Choice> choice;
};

struct DictionaryView {
    QString key;
    QString table = QStringLiteral("Pub_TypeDetail");
    bool readOnly = false;
    bool tree = false;
};

// Opens the window modal over the main window; the choice, if one was made.
std::optional<Choice> PickEntry(const DictionaryView& view) {
    shell::WindowRequest request;
    request.kind = shell::WindowKind::Dictionary;
    request.function = QStringLiteral("字典设置");
    request.setUp = {{QStringLiteral("Init"), {view.key, shell::AccountSetDatabaseArg(), view.table, false}}};
    if (view.readOnly)
        request.setUp.push_back({QStringLiteral("SetReadMode"), {}});
    if (view.tree)
        request.setUp.push_back({QStringLiteral("SetGridShowTree"), {1}});
    request.instance = shell::WindowInstance::New;
    request.show = shell::WindowShow::Modal;
    ChoiceReceiver receiver;
    request.receiver = static_cast<shell::ListPickReceiver*>(&receiver);
    shell::OpenWindow(request);
    return receiver.choice;
}

// A tree node's name: the text after the first "|", or the whole text.
QString NodeName(const QString& text) {
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.mid(bar + 1);
}

ControlItem& FieldInput(const Click& c) {
    ControlItem* input = c.items.GetItem(c.item.FieldName);
    if (!input)
        throw platform::AppError(kErrObjectRequired, QStringLiteral("对象变量或 With 块变量未设置"));
    return *input;
}

} // namespace

void ButtonDictionary(const Click& c) {
    ControlItem& input = FieldInput(c);
    if (core::LeadingNumber(input.Tag().toString()) == 0)
        input.SetTag(qlonglong(mdlSystem::GetTypeListID(input.FieldName)));
    const QString listID = input.Tag().toString();
    DictionaryView view;
    view.key = listID + QLatin1Char('K');
    view.readOnly = listID == QLatin1String("197") || listID == QLatin1String("227");
    const QString field = input.FieldName.toLower();
    view.tree = field == QLatin1String("address") || field == QLatin1String("lbsubject");
    const std::optional<Choice> choice = PickEntry(view);
    if (!choice)
        return;
    if (view.tree) {
        input.SetText(NodeName(choice->text));
        return;
    }
    // Entries added in the window appear in the list; emptying the list
    // must not take the field's text with it, since a refused entry leaves
    // the text as it was.
    input.IsLoadList = false;
    if (input.cmbBox) {
        const QString shown = input.Text();
        mdlSystem::LoadCmbList(input.cmbBox, input.FieldName, true, 0);
        input.SetText(shown);
    }
    if (mdlControl::UpdateCtrlCodeByName(c.items, input.FieldName, choice->id))
        input.SetText(choice->text);
}

void ButtonTypeEntry(const Click& c) { mdlDoc::SelTypeDetail(c.items, FieldInput(c)); }

void ButtonSubject(const Click& c) {
    DictionaryView view;
    view.key = QStringLiteral("191K");
    view.table = QStringLiteral("CW_SubjectNew");
    view.tree = true;
    if (const std::optional<Choice> choice = PickEntry(view))
        FieldInput(c).SetText(NodeName(choice->text));
}

} // namespace rules::events
