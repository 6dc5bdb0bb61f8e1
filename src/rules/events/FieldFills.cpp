// The fields that follow a chosen project, contract, seal or department.
// Names and IDs are bound; the contract table must be a plain name.
#include "ClickRules.h"
#include "FieldEvents.h"
#include "PanelOwner.h"

#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "core/TableNames.h"


namespace rules::events {

namespace {

using platform::db::Recordset;

// The row of the table by ID (1 or more) or else by name; null without one.
std::shared_ptr<Recordset> RowByIDOrName(const QString& table, long id, const QString& name) {
    if (!records::IsPlainName(table))
        return nullptr;
    const auto rs =
        id >= 1 ? BoundRows(AccountSet(), QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID=?"),
                            {qlonglong(id)})
                : BoundRows(AccountSet(), QStringLiteral("Select * From ") + table + QStringLiteral(" Where Name=?"),
                            {name});
    return rs->Eof() ? nullptr : rs;
}

// Each field from its column, each on its own: a missing column or field is
// passed over and the others are still filled.
void Fill(const ControlItems& items, const Recordset& rs, std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [field, column] : pairs)
        // A column or field that is missing leaves that field as it was.
        core::PassOver([&] {
            if (ControlItem* item = Optional(items, field))
                item->SetText(ColumnText(rs, column));
        });
}

long RowID(const Recordset& rs) { return long(core::NumberOf(rs.Value(QStringLiteral("ID")))); }

} // namespace

} // namespace rules::events

namespace mdlControl {

using namespace rules::events;

void UpdateCtrlByHTXMB(ControlItems& ctrlItems, const QString& sName, long& lID) {
    std::shared_ptr<platform::db::Recordset> rs;
    // A project that cannot be read fills nothing; the user picks again.
    core::PassOver([&] { rs = RowByIDOrName(QStringLiteral("HT_XMB"), lID, sName); });
    if (!rs)
        return;
    // An ID that cannot be read keeps the one asked for.
    core::PassOver([&] { lID = RowID(*rs); });
    // A name field that cannot be filled keeps its text; the other fields are still filled.
    core::PassOver([&] {
        if (ControlItem* name = Optional(ctrlItems, "xmname")) {
            name->SetText(ColumnText(*rs, "Name"));
            name->SetTag(ColumnText(*rs, "ID"));
        }
    });
    Fill(ctrlItems, *rs,
         {{"HTCust1", "HTCust1"}, {"HTCust2", "HTCust2"}, {"HTCust3", "HTCust3"}, {"HTCust4", "HTCust4"},
          {"HTCust5", "HTCust5"}, {"XMVal1", "XMVal1"}, {"XMVal2", "XMVal2"}, {"XMVal3", "XMVal3"},
          {"XMVal4", "XMVal4"}, {"XMVal5", "XMVal5"}});
}

void UpdateCtrlByHTB(const QString& strTable, ControlItems& ctrlItems, const QString& sName, long& lngObjID) {
    std::shared_ptr<platform::db::Recordset> rs;
    // A contract that cannot be read fills nothing; the user picks again.
    core::PassOver([&] { rs = RowByIDOrName(strTable, lngObjID, sName); });
    if (!rs)
        return;
    // An ID that cannot be read keeps the one asked for.
    core::PassOver([&] { lngObjID = RowID(*rs); });
    // The input form takes the contract as the record's owning object.
    if (rules::RecordPanelOwner* form = rules::RecordOwnerOf(ctrlItems))
        // A form that refuses the owner keeps the one it had; the fields are still filled.
        core::PassOver([&] { form->SetObjID(lngObjID); });
    Fill(ctrlItems, *rs,
         {{"htcode", "Code"}, {"projname", "Name"}, {"Custom1", "Custom1"}, {"Custom2", "Custom2"}, {"Custom3", "Custom3"}});
    if (strTable.toUpper() == QLatin1String("HT_SB"))
        Fill(ctrlItems, *rs, {{"BQPrice", "BQPrice"}, {"CQPrice1", "CQPrice1"}, {"CQPrice2", "CQPrice2"}});
}

bool UpdateCtrlCodeByName(ControlItems& ctrlItems, const QString& sField, long lID) {
    bool result = false;
    const QString key = sField.toLower();
    try {
        if (key == QLatin1String("yzname")) {
            const auto seal =
                BoundRows(AccountSet(), QStringLiteral("Select * From HT_YZB Where ID=?"), {qlonglong(lID)});
            if (seal->Eof())
                return false;
            const QString code = ColumnText(*seal, "Code");
            if (ColumnText(*seal, "YZState") != QStringLiteral("正常")) {
                platform::ui::MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】不是正常状态,请选择正常状态印章！"),
                                     platform::ui::vbExclamation);
                return false;
            }
            const QString project = ColumnText(*seal, "ProjName");
            if (!project.isEmpty()) {
                platform::ui::MsgBox(QStringLiteral("印章【") + code + QStringLiteral("】已经借出工程【") + project +
                                         QStringLiteral("】了,请选择还未使用的工程！"),
                                     platform::ui::vbExclamation);
                return false;
            }
            PutText(ctrlItems, "yzcode", code);
            result = true;
        } else if (key == QLatin1String("department")) {
            const auto entry =
                BoundRows(AccountSet(), QStringLiteral("Select * From Pub_TypeDetail Where ID=?"), {qlonglong(lID)});
            if (entry->Eof())
                return false;
            PutText(ctrlItems, "deptcode", ColumnText(*entry, "Code"));
            result = true;
        } else {
            result = true;
        }
    } catch (const platform::AppError& e) {
        if (e.Number() != kErrInvalidIndex && e.Number() != platform::errnum::ItemNotFound)
            mdlFile::WriteErrorLog("mdlControl", QStringLiteral("UpdateCtrlCodeByName"), sField, e.Description());
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog("mdlControl", QStringLiteral("UpdateCtrlCodeByName"), sField, QString::fromUtf8(e.what()));
    }
    return result;
}

} // namespace mdlControl
