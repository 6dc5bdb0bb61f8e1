// Rules on choosing an entry that read the database: a companion field is
// filled from the matching row, or a dependent list is loaded again (cities
// by province, post code by city, discounts by member kind or grade, card
// options by card kind, amounts by payment plan, bank accounts, contract
// fields, dictionary codes, employees by department group, equipment kinds,
// telephone and department by employee). Chosen texts and IDs are bound.
#include "ClickRules.h"
#include "FieldEvents.h"

#include "controls/ControlItems.h"
#include "core/Numbers.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "core/MemberCaches.h"
#include "startup/AccountSetParameters.h"

#include <QComboBox>

namespace rules::events {

namespace {

using platform::db::Recordset;

// The first row of the query, or null without one.
std::shared_ptr<Recordset> FirstRow(platform::db::DbGate11& db, const QString& sql, const QVariantList& values) {
    auto rs = BoundRows(db, sql, values);
    return rs->Eof() ? nullptr : rs;
}

} // namespace

void ComboCorpProvince(const Click& c) {
    const qlonglong province = ChosenID(c.item);
    ControlItem* city = Optional(c.items, "CorpCity");
    if (!city)
        return;
    ReloadList(city->cmbBox, SystemDb(), QStringLiteral("Select * From AreaCity Where ObjID=? Order By OrderNo"),
               {province}, "City", false);
}

void ComboCorpCity(const Click& c) {
    ControlItem* city = Optional(c.items, "CorpCity");
    ControlItem* post = Optional(c.items, "CorpPost");
    ControlItem* province = Optional(c.items, "CorpProvince");
    const qlonglong cityID = city ? ChosenID(*city) : 0;
    if (!post || !post->txtBox || !province || province->Text().isEmpty() || !city || city->Text().isEmpty())
        return;
    // The post code is the table's first column.
    if (const auto rs = FirstRow(SystemDb(), QStringLiteral("Select * From AreaCity Where ID=?"), {cityID}))
        post->SetText(core::ValueText(rs->Value(0)));
}

void ComboYHType(const Click& c) {
    const QString key = QString::number(ChosenID(c.item)) + QLatin1Char('K');
    const clsCalcParm* kind = gDicYHType.Item(key);
    if (!kind)
        throw platform::AppError(kErrObjectRequired, QStringLiteral("优惠类型不存在：") + key);
    c.item.SetTag(core::ValueText(kind->Value));
}

void ComboMemGrade(const Click& c) {
    const auto rs = FirstRow(AccountSet(), QStringLiteral("Select * From Mem_Grade Where ID=?"), {ChosenID(c.item)});
    c.item.SetTag(rs ? ColumnNumberText(*rs, "Agio") : QStringLiteral("1"));
    PutText(c.items, "yhagio", c.item.Tag().toString());
}

void ApplyCardKind(const ControlItems& items, const QString& cardKind) {
    ControlItem* kinds = Optional(items, "yhtype");
    if (!kinds)
        return;
    const bool discount = cardKind == QStringLiteral("折扣卡");
    const bool stored = cardKind == QStringLiteral("储值卡");
    const bool counted = cardKind == QStringLiteral("计次卡");
    if (!discount && !stored && !counted)
        return;
    if (kinds->cmbBox)
        kinds->cmbBox->clear();
    kinds->SetEnabled(!discount);
    if (!discount)
        ReloadList(kinds->cmbBox, AccountSet(),
                   stored ? QStringLiteral("Select * From Mem_YHType Where YHType<>3 Order By OrderNo")
                          : QStringLiteral("Select * From Mem_YHType Where YHType=3 Order By OrderNo"),
                   {}, "Name", true);
    Enable(items, "pwd", !discount);
    Enable(items, "pwdex", !discount);
}

void ComboMemCardType(const Click& c) { ApplyCardKind(c.items, c.item.Text()); }

void ComboSFKName(const Click& c) {
    // A missing plan row is a failure of the action: the fields keep their values.
    const auto rs = BoundRows(AccountSet(), QStringLiteral("Select * From HT_SFJH Where ID=?"), {ChosenID(c.item)});
    DropStep([&] { c.item.SetTag(ColumnNumberText(*rs, "HTSFType")); });
    DropStep([&] { PutText(c.items, "YSMoney", ColumnNumberText(*rs, "YSMoney")); });
    DropStep([&] { PutText(c.items, "WSFMoney", ColumnNumberText(*rs, "WSFMoney")); });
    DropStep([&] { PutText(c.items, "YSDate", ColumnText(*rs, "YSDate")); });
    DropStep([&] { PutText(c.items, "YiShouMoney", ColumnText(*rs, "YiShouMoney")); });
}

void ComboAccountCode(const Click& c) {
    if (const auto rs = FirstRow(AccountSet(), QStringLiteral("Select * From Pub_Bank Where Code=?"), {c.item.Text()}))
        PutText(c.items, "AccountName", ColumnText(*rs, "Name"));
}

void ComboAccountName(const Click& c) {
    if (const auto rs = FirstRow(AccountSet(), QStringLiteral("Select * From Pub_Bank Where Name=?"), {c.item.Text()}))
        PutText(c.items, "AccountCode", ColumnText(*rs, "BANKAccount"));
}

void ComboProjName(const Click& c) {
    long contract = 0;
    mdlControl::UpdateCtrlByHTB(QStringLiteral("HTB"), c.items, c.item.Text(), contract);
}

void ComboGCLB(const Click& c) {
    const auto rs = FirstRow(AccountSet(), QStringLiteral("Select * From Pub_TypeDetail Where Name=? And ID=?"),
                             {c.item.Text(), ChosenID(c.item)});
    if (!rs)
        return;
    Required(c.items, "GCLBCode").SetText(ColumnText(*rs, "Code"));
}

void ComboDepartment(const Click& c) {
    DropStep([&] {
        // Entries of every dictionary list share the table: the first row of that name gives the code.
        if (const auto rs = FirstRow(AccountSet(), QStringLiteral("Select * From Pub_TypeDetail Where Name=?"),
                                     {c.item.Text()}))
            PutText(c.items, "deptcode", ColumnText(*rs, "Code"));
    });
    if (startup::gUseGroup != 1)
        return;
    ControlItem& keepers = Required(c.items, "BGMan");
    ReloadList(keepers.cmbBox, AccountSet(),
               QStringLiteral("Select * From v_RS_Employee Where GroupID=? And AuthGrade>0"), {ChosenID(c.item)},
               "Name", true);
    keepers.IsLoadList = true;
}

void ComboEquipType(const Click& c) {
    ControlItem* kinds = Optional(c.items, "equiptypex");
    if (!kinds)
        return;
    kinds->IsLoadList = false;
    const QString type = c.item.Text();
    if (type.isEmpty())
        return;
    ReloadList(kinds->cmbBox, AccountSet(), QStringLiteral("Select * From Equip_TypeX Where EquipType=?"), {type},
               "Name", true);
    kinds->IsLoadList = true;
}

void ComboEmpMan(const Click& c) {
    const auto rs = FirstRow(AccountSet(),
                             QStringLiteral("Select NewDepartMent, Tel, MobileTel From RS_Employee Where Name=?"),
                             {c.item.Text()});
    if (!rs)
        return;
    DropStep([&] { PutText(c.items, "custom3", ColumnText(*rs, "Tel")); });
    DropStep([&] { PutText(c.items, "NewDepartMent", ColumnText(*rs, "NewDepartMent")); });
}

} // namespace rules::events
