#pragma once

#include "bills/AccountSet.h"
#include "core/BoundQueries.h"

#include "platform/base/AppError.h"

#include <QString>
#include <QVariant>

#include <memory>

class ControlItem;
class ControlItems;
class QComboBox;

namespace platform::db {
class DbGate11;
class Recordset;
}

// The pieces the click, focus and Enter rules share: the clicked field and
// its panel, how a rule finds its targets, and the error trap's two kinds
// of error that only drop the step raising them.
namespace rules::events {

inline constexpr long kErrInvalidIndex = 381;   // an index outside a list
inline constexpr long kErrObjectRequired = 91;  // a target the rule requires is missing

// One click: the panel, the clicked item and its key (lower case).
struct Click {
    ControlItems& items;
    ControlItem& item;
    QString key;
};

using ClickRule = void (*)(const Click&);

// Runs one step of a rule: errors 381 and 3265 drop it, anything else goes
// on to the action's trap.
template <typename Step>
void DropStep(Step&& step) {
    try {
        step();
    } catch (const platform::AppError& e) {
        if (e.Number() != kErrInvalidIndex && e.Number() != platform::errnum::ItemNotFound)
            throw;
    }
}

// A target field the rule requires: raises error 91 without it.
ControlItem& Required(const ControlItems& items, const char* field);
// A target field marked "if present": null without it.
ControlItem* Optional(const ControlItems& items, const char* field);
// Writes the text into the field when the panel has it.
void PutText(const ControlItems& items, const char* field, const QString& text);
void Enable(const ControlItems& items, const char* field, bool enabled);

// The item data of the chosen entry of a combo box; 0 with none chosen.
qlonglong ChosenID(const ControlItem& item);

// A column of the current row as text (an empty text for Null).
QString ColumnText(const platform::db::Recordset& rs, const char* column);
// A column's numeric value (the leading number of its text) as plain text.
QString ColumnNumberText(const platform::db::Recordset& rs, const char* column);

// The open configuration database; raises without one. The account set is
// bills::AccountSet, bound queries core::BoundRows.
platform::db::DbGate11& SystemDb();
using bills::AccountSet;
using core::BoundRows;

// A combo box's list emptied and filled from the rows (display column,
// the row's ID as item data); with restore the entry remembered for the box
// is chosen again.
void ReloadList(QComboBox* cmb, platform::db::DbGate11& db, const QString& sql, const QVariantList& values,
                const char* displayColumn, bool restore, bool clearFirst = true);

// The user's visible groups of a group table as a condition on GroupID;
// " 1=1" when the user sees every group.
QString ScopeCondition(const char* groupTable);

// The rules of the key tables, by theme.
// State and date rules.
void CheckZZState(const Click& c);
void CheckUseDaysFlag(const Click& c);
void CheckWXCorpType(const Click& c);
void ComboWXState(const Click& c);
void ComboZZState(const Click& c);
void ComboFlowID(const Click& c);
void ComboJHType(const Click& c);
void ComboWXType(const Click& c);
void ComboPeriod(const Click& c);
void ComboDBID(const Click& c);
// Look-ups.
void ComboCorpProvince(const Click& c);
void ComboCorpCity(const Click& c);
void ComboYHType(const Click& c);
void ComboMemGrade(const Click& c);
void ComboMemCardType(const Click& c);
void ComboSFKName(const Click& c);
void ComboAccountCode(const Click& c);
void ComboAccountName(const Click& c);
void ComboProjName(const Click& c);
void ComboGCLB(const Click& c);
void ComboDepartment(const Click& c);
void ComboEquipType(const Click& c);
void ComboEmpMan(const Click& c);
// Buttons.
void ButtonFilePath(const Click& c);
void ButtonCustomer(const Click& c);
void ButtonVender(const Click& c);
void ButtonJCorpName(const Click& c);
void ButtonGoods(const Click& c);
void ButtonTypeEntry(const Click& c);
void ButtonProject(const Click& c);
void ButtonZLObj(const Click& c);
void ButtonEmployee(const Click& c);
void ButtonSubject(const Click& c);
void ButtonDepartment(const Click& c);
void ButtonDictionary(const Click& c);

// The discount-kind list and password fields by card kind (memcardtype on
// click and yhtype on focus share it). Nothing without a yhtype field or
// for any other card kind.
void ApplyCardKind(const ControlItems& items, const QString& cardKind);

} // namespace rules::events

