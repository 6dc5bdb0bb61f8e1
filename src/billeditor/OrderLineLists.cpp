// The drop-down lists of the line grid's columns, each ending with the entry
// that opens the list's own maintenance; the entry picked there becomes the
// cell's text as if the user had chosen it.
#include "OrderState.h"

#include "core/ErrorLog.h"
#include "core/SqlLookup.h"
#include "grid/mdlGridExComboLists.h"
#include "platform/grid/GridControl.h"
#include "windows/ListPickReceiver.h"
#include "windows/WindowRegistry.h"

using platform::grid::GridControl;

namespace {

// The maintenance window's choice: the name of the entry it closed on.
class EntryChoice final : public shell::ListPickReceiver {
public:
    void SetControlText(const QString&, const QString& sText, long) override
    {
        name = sText;
        chosen = true;
    }
    QString name;
    bool chosen = false;
};

} // namespace

void dlgOrder::InitLineGridLists()
{
    mdlGridEx::InitGridComboList(*d->grdPage, d->mlngGridTypeC, true);
    // The pieces of the anti-counterfeit codes are typed where they are listed.
    if (d->mlngGridTypeD == 90)
        d->grdDetail->SetEditable(platform::grid::EditKbdMouse);
}

bool dlgOrder::IsListEditEntry(const QString& text)
{
    return text.trimmed() == QStringLiteral("编辑...");
}

QString dlgOrder::EditColumnList(int col)
{
    GridControl& grid = *d->grdPage;
    try {
        const int listID = mdlSystem::GetIDByCode(grid.ColKey(col), QStringLiteral("Pub_TypeList"));
        if (listID == 0)
            return QString();
        EntryChoice choice;
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::Dictionary, QStringLiteral("字典设置"),
            {{QStringLiteral("Init"), {QString::number(listID) + QLatin1Char('K'), shell::AccountSetDatabaseArg(),
                                       QStringLiteral("Pub_TypeDetail"), false}}},
            shell::WindowShow::Modal, shell::WindowInstance::New);
        request.receiver = static_cast<shell::ListPickReceiver*>(&choice);
        shell::OpenWindow(request);
        if (!choice.chosen)
            return QString();
        // The list shows what was added or renamed there.
        mdlGridEx::InitGridComboList(grid, d->mlngGridTypeC, true);
        return choice.name;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
        return QString();
    }
}
