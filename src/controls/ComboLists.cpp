#include "ComboLists.h"

#include "controls/ListControl.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/mdlReg.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace mdlControl {

namespace {

QString TextOf(const QVariant& value) { return platform::IsNullOrEmpty(value) ? QString() : value.toString(); }

// The column the caller names, by name or by position.
QVariant ColumnValue(platform::db::Recordset& rs, const QVariant& vField) {
    if (vField.typeId() == QMetaType::Int || vField.typeId() == QMetaType::LongLong)
        return rs.Value(vField.toInt());
    return rs.Value(vField.toString());
}

// The choice stored under the key, or an invalid value when none is.
QVariant StoredChoice(const QString& key) {
    try {
        return mdlReg::GetRegSetting(key, QVariant());
    } catch (...) {
        return QVariant();
    }
}

void RestoreChoice(controls::ListControl& box, QString& sRegKey) {
    QWidget* cmb = box.Widget();
    // Choices were once kept under the top-level window's name, which for a
    // document in the main window was the main window's; a box without a
    // choice under its own form's key still finds the one kept there.
    QString earlierKey;
    if (sRegKey.isEmpty()) {
        sRegKey = mdlReg::FormName(*mdlReg::FormOf(*cmb)) + cmb->objectName();
        const QWidget* top = cmb->window();
        earlierKey = (top ? top->objectName() : QString()) + cmb->objectName();
    }
    QVariant stored = StoredChoice(sRegKey);
    if (platform::IsNullOrEmpty(stored) && !earlierKey.isEmpty() && earlierKey != sRegKey)
        stored = StoredChoice(earlierKey);
    int saved = 0;
    try {
        saved = platform::IsNullOrEmpty(stored) ? 0 : core::IntegerOf(stored);
    } catch (...) {
        saved = 0;
    }
    if (saved < 0)
        saved = 0;
    if (box.ListCount() > 0)
        box.SetListIndex(saved >= box.ListCount() ? box.ListCount() - 1 : saved);
}

void LoadFromQuery(QWidget* cmb, platform::db::DbGate11* db, const QString& sql, const QVariant& vField,
                   QString& sRegKey, bool bRestore) {
    try {
        // A window opened before its account set is connected has no
        // connection to ask: logged like any failing query, never a crash.
        if (!db)
            throw platform::AppError(91, QStringLiteral("对象变量或 With 块变量没有设置"));
        const platform::db::RecordsetPtr rs = db->OpenRs(sql, 2, 3, 3, 300);
        if (!rs)
            throw platform::AppError(platform::errnum::DatabaseError, db->ErrorText());
        if (rs->RecordCount() <= 0)
            return;
        LoadComboListByRs(cmb, *rs, vField, sRegKey, bRestore);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlControl", "LoadComboListBySql", vField.toString() + QStringLiteral("|") + sql,
                               core::CurrentError().Description);
    }
}

} // namespace

void LoadComboListByRs(QWidget* cmb, platform::db::Recordset& rs, const QVariant& vField, QString& sRegKey,
                       bool bRestore) {
    controls::ListControl box(cmb);
    if (!box.IsValid())
        return;
    // Appending rows chooses nothing: the box keeps the choice and the typed
    // text it had (none for an empty box), and no change of choice is
    // signalled while it fills.
    auto* combo = qobject_cast<QComboBox*>(cmb);
    const int choiceBefore = box.ListIndex();
    const QString textBefore = combo ? combo->currentText() : QString();
    QSignalBlocker quietWhileFilling(cmb);
    try {
        while (!rs.Eof()) {
            try {
                const QString text = TextOf(ColumnValue(rs, vField));
                int id = 0;
                try {
                    id = static_cast<int>(core::RoundHalfEven(core::LeadingNumber(TextOf(rs.Value(QStringLiteral("ID"))))));
                } catch (...) {
                }
                box.AddItem(text, id);
            } catch (...) {
            }
            rs.MoveNext();
        }
    } catch (...) {
    }
    if (box.ListIndex() != choiceBefore)
        box.SetListIndex(choiceBefore);
    if (combo && combo->isEditable() && combo->currentText() != textBefore)
        combo->setEditText(textBefore);
    quietWhileFilling.unblock();
    if (bRestore)
        RestoreChoice(box, sRegKey);
}

void LoadComboListByTable(QWidget* cmb, platform::db::DbGate11* db, const QString& strTable, const QVariant& vField,
                          QString& sRegKey, bool bRestore) {
    LoadFromQuery(cmb, db, QStringLiteral("Select * From ") + strTable + QStringLiteral(" Order By OrderNo"), vField,
                  sRegKey, bRestore);
}

void LoadComboListBySql(QWidget* cmb, platform::db::DbGate11* db, const QString& strSql, const QVariant& vField,
                        QString& sRegKey, bool bRestore) {
    LoadFromQuery(cmb, db, strSql, vField, sRegKey, bRestore);
}

} // namespace mdlControl
