// The one shared reaction to a click on a panel field: the clicked item's
// kind picks the key table, the field's key picks the rule. The tables keep
// the order in which the keys are tested; the first equal key wins.
#include "ClickRules.h"
#include "FieldEvents.h"

#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/SelFieldKey.h"

#include <initializer_list>

namespace rules::events {

namespace {

namespace kind = controls::ctlkind;

struct KeyRule {
    std::initializer_list<const char*> keys;
    ClickRule rule;
};

// Check boxes, by their own lower-cased name.
const KeyRule kCheckBoxRules[] = {
    {{"zzstate"}, CheckZZState},
    {{"usedaysflag"}, CheckUseDaysFlag},
    {{"wxcorptype"}, CheckWXCorpType},
};

// Combo boxes, by the folded key.
const KeyRule kComboBoxRules[] = {
    {{"wxstate"}, ComboWXState},
    {{"zzstate"}, ComboZZState},
    {{"flowid"}, ComboFlowID},
    {{"corpprovince"}, ComboCorpProvince},
    {{"corpcity"}, ComboCorpCity},
    {{"yhtype"}, ComboYHType},
    {{"memgrade"}, ComboMemGrade},
    {{"memcardtype"}, ComboMemCardType},
    {{"sfkname"}, ComboSFKName},
    {{"accountcode"}, ComboAccountCode},
    {{"accountname"}, ComboAccountName},
    {{"projname"}, ComboProjName},
    {{"gclb"}, ComboGCLB},
    {{"department"}, ComboDepartment},
    {{"equiptype"}, ComboEquipType},
    {{"empman"}, ComboEmpMan},
    {{"jhtype"}, ComboJHType},
    {{"wxtype"}, ComboWXType},
    {{"period", "periodunit"}, ComboPeriod},
    {{"dbid"}, ComboDBID},
};

// Buttons, by the folded key; an unmatched key gets the dictionary picker.
const KeyRule kButtonRules[] = {
    {{"filepath", "gdpath"}, ButtonFilePath},
    {{"customer"}, ButtonCustomer},
    {{"vender", "y_corpname"}, ButtonVender},
    {{"j_corpname"}, ButtonJCorpName},
    {{"clcode"}, ButtonGoods},
    {{"htcode", "projname"}, ButtonTypeEntry},
    {{"xmname"}, ButtonProject},
    {{"zlcode", "zlname"}, ButtonZLObj},
    {{"empman"}, ButtonEmployee},
    {{"userlistsee"}, ButtonEmployee},
    {{"subname"}, ButtonSubject},
    {{"department"}, ButtonDepartment},
};

template <size_t N>
ClickRule RuleOf(const KeyRule (&table)[N], const QString& key) {
    for (const KeyRule& row : table)
        for (const char* name : row.keys)
            if (key == QLatin1String(name))
                return row.rule;
    return nullptr;
}

} // namespace

} // namespace rules::events

namespace mdlControl {

void CtrlItems_Click(ControlItems& ctrlItems, ControlItem& ctrlItem) {
    using namespace rules::events;
    QString key;
    ClickRule rule = nullptr;
    switch (ctrlItem.ControlType) {
    case kind::CheckBox:
        rule = RuleOf(kCheckBoxRules, ctrlItem.FieldName.toLower());
        break;
    case kind::ComboBox:
        key = GetSelFieldKey(ctrlItem.FieldName.toLower()).toLower();
        rule = RuleOf(kComboBoxRules, key);
        break;
    case kind::CommandButton:
        key = GetSelFieldKey(ctrlItem.FieldName.toLower()).toLower();
        rule = RuleOf(kButtonRules, key);
        if (!rule)
            rule = ButtonDictionary;
        break;
    default:
        return;
    }
    if (!rule)
        return;
    try {
        DropStep([&] { rule(Click{ctrlItems, ctrlItem, key}); });
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog("mdlControl", QStringLiteral("CtrlItems_Click"), key, QString::fromUtf8(e.what()));
    }
}

} // namespace mdlControl
