// What the click, focus and Enter rules share: finding targets, reading the
// chosen entry, reading columns, opening rows with bound values, reloading
// lists, and the owning window's interfaces.
#include "ClickRules.h"
#include "PanelOwner.h"

#include "controls/ComboLists.h"
#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "security/DataScope.h"
#include "windows/ListPickReceiver.h"

#include <QComboBox>
#include <QLocale>

namespace rules {

// Gives the panel rules one way to reach their window, fields, databases and lists. The owner
// look-ups cast the panel's form to an interface and return null when it does not offer that
// interface, so callers test the result first. Required throws for a field the panel lacks, while
// Optional returns null and PutText and Enable then do nothing. ReloadList runs SQL with bound
// values on the database it is given, such as the one from SystemDb, and hands the rows to the
// combo-box loader.
PanelOwner* OwnerOf(const ControlItems& items) { return dynamic_cast<PanelOwner*>(items.mForm.data()); }

RecordPanelOwner* RecordOwnerOf(const ControlItems& items) {
    return dynamic_cast<RecordPanelOwner*>(items.mForm.data());
}

shell::ListPickReceiver* ReceiverOf(const ControlItems& items) {
    return dynamic_cast<shell::ListPickReceiver*>(items.mForm.data());
}

} // namespace rules

namespace rules::events {

ControlItem& Required(const ControlItems& items, const char* field) {
    ControlItem* item = items.GetItem(QString::fromLatin1(field));
    if (!item)
        throw platform::AppError(kErrObjectRequired,
                                 QStringLiteral("对象变量或 With 块变量未设置（") + QString::fromLatin1(field) +
                                     QStringLiteral("）"));
    return *item;
}

ControlItem* Optional(const ControlItems& items, const char* field) { return items.GetItem(QString::fromLatin1(field)); }

void PutText(const ControlItems& items, const char* field, const QString& text) {
    if (ControlItem* item = Optional(items, field))
        item->SetText(text);
}

void Enable(const ControlItems& items, const char* field, bool enabled) {
    if (ControlItem* item = Optional(items, field))
        item->SetEnabled(enabled);
}

qlonglong ChosenID(const ControlItem& item) {
    // Index -1 means no entry is chosen; the 0 returned then cannot match look-ups that take only
    // IDs from 1 up, such as RowByIDOrName.
    if (!item.cmbBox || item.cmbBox->currentIndex() < 0)
        return 0;
    return qlonglong(core::NumberOf(item.cmbBox->currentData()));
}

QString ColumnText(const platform::db::Recordset& rs, const char* column) {
    return core::ValueText(rs.Value(QString::fromLatin1(column)));
}

QString ColumnNumberText(const platform::db::Recordset& rs, const char* column) {
    return core::NumberText(core::LeadingNumber(ColumnText(rs, column)));
}

QString ScopeCondition(const char* groupTable) {
    const QString condition =
        mdlSystem::GetPermGroupFilter(QString::fromLatin1(groupTable), QStringLiteral("GroupID"), 0, 0, 0);
    // Callers paste the result straight after "Where " or "And ", so an empty filter must become a
    // true condition or the statement would end in a dangling keyword.
    return condition.isEmpty() ? QStringLiteral(" 1=1") : condition;
}

platform::db::DbGate11& SystemDb() {
    if (!core::gDbSys)
        throw platform::AppError(platform::errnum::ObjectClosed, QStringLiteral("没有打开的系统数据库"));
    return *core::gDbSys;
}

void ReloadList(QComboBox* cmb, platform::db::DbGate11& db, const QString& sql, const QVariantList& values,
                const char* displayColumn, bool restore, bool clearFirst) {
    if (!cmb)
        throw platform::AppError(kErrObjectRequired, QStringLiteral("对象变量或 With 块变量未设置"));
    // Clearing comes before the query: with clearFirst, a query that fails or finds no row leaves
    // the list empty; without it, the old entries stay.
    if (clearFirst)
        cmb->clear();
    const auto rs = core::BoundRows(db, sql, values);
    if (rs->Eof())
        return;
    QString key;
    mdlControl::LoadComboListByRs(cmb, *rs, QString::fromLatin1(displayColumn), key, restore);
}

} // namespace rules::events
