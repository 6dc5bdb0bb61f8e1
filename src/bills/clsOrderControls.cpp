// The bill editor's header panel bound to the header object by field name.
#include "AccountSet.h"
#include "BillText.h"
#include "clsOrder.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "controls/RequiredFields.h"
#include "core/Numbers.h"
#include "core/RunGlobals.h"
#include "core/SqlLookup.h"
#include "lists/LoadCmbList.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>

namespace {

namespace kind = controls::ctlkind;

// What a drop-down or date picker showed when the header gave it no value it
// could show; saving an untouched control then keeps the stored value.
const char* const kKeptValue = "qvBillKeptValue";
// The entry index a box had when its value was kept; a different index at save time means another
// entry was chosen.
const char* const kShownIndex = "qvBillShownIndex";
const char* const kShownDate = "qvBillShownDate";

// Lower-case names of the drop-downs that LoadControls fills before selecting in them. The set is
// wider than ListField: changetype and zzcxtype need a filled list too, but one is stored as text
// and the other as an index, so each has its own branch.
bool IsListKey(const QString& key)
{
    static const QStringList keys{"sktype", "fktype", "tktype", "jstype", "inouttype", "zzcxtype", "changetype"};
    return keys.contains(key);
}

// Maps a lower-case field name to the header string that is copied to and from its control without
// further rules. An unlisted key gives nullptr, which sends the caller on to the fields with rules
// of their own. The table holds member pointers, so one static table serves any header; the
// returned pointer leads into o itself, and writing through it changes that header.
QString* TextField(clsOrder& o, const QString& key)
{
    static const QHash<QString, QString clsOrder::*> fields{
        {"oldcode", &clsOrder::OldCode}, {"checkcode", &clsOrder::CheckCode},
        {"relbillcode", &clsOrder::RelBillCode}, {"htcode", &clsOrder::HTCode}, {"projname", &clsOrder::ProjName},
        {"moneytype", &clsOrder::MoneyType}, {"branch", &clsOrder::Branch}, {"ddstate", &clsOrder::DDState},
        {"remark", &clsOrder::Remark}, {"custom1", &clsOrder::Custom1}, {"custom2", &clsOrder::Custom2},
        {"custom3", &clsOrder::Custom3}, {"custom4", &clsOrder::Custom4}, {"custom5", &clsOrder::Custom5},
        {"custom6", &clsOrder::Custom6}, {"custom7", &clsOrder::Custom7}, {"custom8", &clsOrder::Custom8},
        {"custom9", &clsOrder::Custom9}, {"custom10", &clsOrder::Custom10},
        {"customercode", &clsOrder::CustomerCode}, {"linkman", &clsOrder::LinkMan}, {"linkcall", &clsOrder::LinkCall},
        {"corpaddress", &clsOrder::CorpAddress}, {"corpfax", &clsOrder::CorpFax}, {"headship", &clsOrder::HeadShip},
        {"jhaddress", &clsOrder::JHAddress}, {"indepartment", &clsOrder::InDepartMent},
        {"outdepartment", &clsOrder::OutDepartMent}, {"bgman", &clsOrder::BGMan}, {"ysman", &clsOrder::YSMan},
        {"fkmode", &clsOrder::FKMode}, {"shtype", &clsOrder::SHType}, {"sktypet", &clsOrder::SKTypeT},
        {"fktypet", &clsOrder::FKTypeT}, {"tktypet", &clsOrder::TKTypeT}, {"invoicetype", &clsOrder::InvoiceType},
    };
    const auto found = fields.constFind(key);
    return found == fields.cend() ? nullptr : &(o.*(*found));
}

// Fields stored as the number behind a drop-down entry, not as its text. Loading selects the entry
// by that number and saving reads it back through ItemValue, unless a kept value applies.
long* ListField(clsOrder& o, const QString& key)
{
    if (key == QLatin1String("sktype")) return &o.SKType;
    if (key == QLatin1String("fktype")) return &o.FKType;
    if (key == QLatin1String("tktype")) return &o.TKType;
    if (key == QLatin1String("jstype")) return &o.JSType;
    if (key == QLatin1String("inouttype")) return &o.InOutType;
    return nullptr;
}

// SaveControls dereferences the result without a test for the seven keys listed here, so a key
// taken out of this list has to leave the branches there as well.
double* NumberField(clsOrder& o, const QString& key)
{
    if (key == QLatin1String("agio")) return &o.Agio;
    if (key == QLatin1String("cess")) return &o.Cess;
    if (key == QLatin1String("totaljf")) return &o.TotalJF;
    if (key == QLatin1String("totalprice")) return &o.TotalPrice;
    if (key == QLatin1String("totalsumhk")) return &o.TotalSumHK;
    if (key == QLatin1String("yusfk")) return &o.YUSFK;
    if (key == QLatin1String("realsfmoney")) return &o.RealSFMoney;
    return nullptr;
}

// Dates are held as text. Both jhdate and sfkdate show JHDate, but saving passes over sfkdate, so
// only the jhdate control writes the field back.
QString* DateField(clsOrder& o, const QString& key)
{
    if (key == QLatin1String("billdate")) return &o.BillDate;
    if (key == QLatin1String("authdate")) return &o.AuthDate;
    if (key == QLatin1String("dhdate")) return &o.DHDate;
    if (key == QLatin1String("jhdate") || key == QLatin1String("sfkdate")) return &o.JHDate;
    return nullptr;
}

// The control a step needs; an item of another kind has none, and the step
// is then passed over like any other step that cannot be done.
template <typename Widget>
Widget* Need(const QPointer<Widget>& control)
{
    // The pointer is also empty once its widget has been destroyed. The throw ends the enclosing
    // Try step, so calls to Need belong inside one; outside, it would break off the whole walk.
    if (!control)
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("控件类型不符"));
    return control.data();
}

// With no entry chosen the index is -1, the item data is invalid and the result is 0, the same as
// for an entry whose value is 0. Callers for which that matters check the index first.
int ItemValue(const QComboBox* box) { return box->itemData(box->currentIndex(), Qt::UserRole).toInt(); }

void ChooseByValue(QComboBox* box, long value)
{
    // A value kept by an earlier load is dropped first. Otherwise a box reused for another header
    // could save the previous header's value.
    box->setProperty(kKeptValue, QVariant());
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i, Qt::UserRole).toInt() == value) {
            // The first match wins, and returning here leaves no kept value, so saving reads the
            // entry itself.
            box->setCurrentIndex(i);
            return;
        }
    // The stored value is not in the list: the box keeps its entry, and an
    // untouched box saves the stored value back, not that entry.
    box->setProperty(kKeptValue, QVariant::fromValue(value));
    // With entries 1, 2 and 3, the box at index 0 and a stored 7, the box keeps 7 together with
    // index 0. Saving at index 0 writes 7; after a move to index 1 it writes 2. A box with no
    // entry at all is not helped by this, because saving checks for a chosen entry before it asks
    // for the kept value.
    box->setProperty(kShownIndex, box->currentIndex());
}

// The text counterpart of ChooseByValue, matching the whole entry with case. Of the fields loaded
// through it, only ChangeType asks for the kept text when saving; SKMode is saved from the
// control's text and MemGrade is not saved from the panel.
void ChooseByText(QComboBox* box, const QString& text)
{
    box->setProperty(kKeptValue, QVariant());
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == text) {
            box->setCurrentIndex(i);
            return;
        }
    box->setProperty(kKeptValue, text);
    box->setProperty(kShownIndex, box->currentIndex());
}

// The stored value an untouched box kept, if any.
QVariant KeptValue(const QComboBox* box)
{
    const QVariant kept = box->property(kKeptValue);
    // Only the index is compared, so moving away and back to the entry first shown counts as
    // untouched. An invalid result means that nothing was kept or that the choice has changed, and
    // the caller then reads the box.
    if (kept.isValid() && box->property(kShownIndex).toInt() == box->currentIndex())
        return kept;
    return {};
}

// Has three outcomes that callers tell apart: an invalid variant when there is no recordset, an
// empty string when the row does not exist, and otherwise the column's value, which may be a
// database null.
QVariant RowValue(const QString& table, int id, const QString& column)
{
    platform::db::DbGate11* db = nullptr;
    const platform::db::RecordsetPtr rs = mdlJxc::GetRsByID(id, db, table);
    if (!rs)
        return {};
    if (rs->Eof())
        return QVariant(QString());
    return rs->Value(column);
}

QString CodeByName(const QString& table, const QString& name)
{
    // The table name is put into the text because a placeholder can stand only for a value;
    // callers pass fixed names. When several rows share the name, the one with the lowest ID gives
    // the code, and no row gives an empty code.
    const auto rs = bills::Query(QStringLiteral("Select Code From %1 Where Name = ? Order By ID").arg(table), {name});
    return rs->Eof() ? QString() : bills::ValueText(rs->Value(0));
}

// Whether a warehouse of that name exists; a look-up that cannot be made
// refuses nothing (the save that follows meets the same database).
bool IsWarehouse(const QString& name)
{
    try {
        return !bills::Query(QStringLiteral("Select ID From JXC_CK Where Name = ?"), {name})->Eof();
    } catch (...) {
        return true;
    }
}

// The field as its label names it, without the mark of a required field.
QString FieldCaption(const ControlItems& items, const QString& field)
{
    // The caption opens the refusal messages, so the user reads the same name as on the panel. One
    // trailing asterisk at most is removed.
    QString caption = mdlControl::CaptionOf(items, field);
    if (caption.endsWith(QLatin1Char('*')))
        caption.chop(1);
    return caption;
}

// Runs one step of a walk; a step that cannot be done is passed over.
template <typename Step>
void Try(Step&& step)
{
    // Whatever a step assigned before it threw stays assigned. A return inside a step leaves only
    // that step, which is why the checks that refuse a save stand outside Try.
    try {
        step();
    } catch (...) {
    }
}

void Refuse(const QString& message, QWidget* focus)
{
    // Refusals that weigh two fields against each other pass no control to focus. A failure to set
    // the focus does not change the refusal.
    platform::ui::MsgBox(message, platform::ui::vbExclamation);
    if (focus)
        Try([&] { focus->setFocus(); });
}

} // namespace

bool clsOrder::SerilaControl(bool bLoad, ControlItems* mCtrlItems)
{
    return bLoad ? LoadControls(mCtrlItems) : SaveControls(mCtrlItems);
}

bool clsOrder::LoadControls(ControlItems* mCtrlItems)
{
    // Without a panel there is nothing to show, and that counts as success. SaveControls answers
    // false in the same case, because no input was read.
    if (!mCtrlItems)
        return true;
    // Positions count from 1 up to and including Count. Each item is handled in a step of its own,
    // so a control that fails leaves the others to be filled.
    for (int position = 1; position <= mCtrlItems->Count(); ++position) {
        ControlItem* item = mCtrlItems->Item(position);
        if (!item || item->ControlType == kind::Label || item->ControlType == kind::CommandButton
            || item->ControlType == kind::UpDown)
            continue;
        const QString key = item->FieldName.toLower();
        Try([&] {
            // The list has to be filled before the value is set further down, since choosing
            // searches the entries. It is a separate step, so a list that cannot be loaded does
            // not stop the value from being tried.
            if (IsListKey(key) && item->ControlType == kind::ComboBox && !item->IsLoadList && item->cmbBox) {
                mdlSystem::LoadCmbList(item->cmbBox, item->FieldName, true, static_cast<int>(InOutType));
                // A list that came back empty is not marked as loaded, so the next load of the
                // panel tries again. Once marked, it is not filled again here, even if InOutType
                // has changed since.
                if (item->cmbBox->count() > 0)
                    item->IsLoadList = true;
            }
        });
        // The code is passed over in both directions: the control keeps what it shows, and saving
        // does not read it.
        if (key == QLatin1String("code"))
            continue;
        Try([&] {
            if (QString* text = TextField(*this, key)) {
                item->SetText(*text);
            } else if (key == QLatin1String("customer")) {
                item->SetText(Customer);
            } else if (key == QLatin1String("vender")) {
                item->SetText(Vender);
            } else if (key == QLatin1String("empman")) {
                item->SetText(EmpMan);
            } else if (key == QLatin1String("empcode")) {
                item->SetText(EmpCode);
            } else if (key == QLatin1String("billman")) {
                Need(item->txtBox)->setText(BillMan);
            } else if (key == QLatin1String("authman")) {
                Need(item->txtBox)->setText(AuthMan);
            } else if (key == QLatin1String("inck")) {
                // Saving type 55 with InOutType -1 moves the warehouse from InCK to OutCK. Taking
                // it from OutCK here puts it back into the control it was entered in.
                item->SetText(mOrderType == 55 && InOutType == -1 ? OutCK : InCK);
            } else if (key == QLatin1String("outck")) {
                item->SetText(OutCK);
            } else if (key == QLatin1String("inaccount")) {
                item->SetText(InAccount);
            } else if (key == QLatin1String("outaccount")) {
                item->SetText(OutAccount);
            } else if (key == QLatin1String("skmode")) {
                item->SetText(SKMode);
                // The text is set first, so an item without a drop-down still shows it when Need
                // then ends the step.
                ChooseByText(Need(item->cmbBox), SKMode);
            } else if (long* value = ListField(*this, key)) {
                ChooseByValue(Need(item->cmbBox), *value);
            } else if (key == QLatin1String("changetype")) {
                ChooseByText(Need(item->cmbBox), ChangeType);
            } else if (key == QLatin1String("zzcxtype")) {
                // Stored by position and not by the entry's value: zero selects index 0 and
                // anything else index 1. Saving stores the index.
                Need(item->cmbBox)->setCurrentIndex(ZZCXType != 0 ? 1 : 0);
            } else if (key == QLatin1String("agiotype")) {
                item->SetText(AgioType);
            } else if (key == QLatin1String("memgrade")) {
                QComboBox* box = item->cmbBox;
                // The grade is handled in nested steps, so that a failed text, selection or rate
                // look-up still lets the remaining steps run and the box be locked at the end.
                Try([&] { item->SetText(MemGrade); });
                Try([&] { ChooseByText(Need(item->cmbBox), MemGrade); });
                // The grade's discount comes from the member grades the list shows.
                Try([&] {
                    // No entry, no row or a failed read: the entry's text gives the rate;
                    // a grade without a rate leaves the discount as it is.
                    const QVariant rate = Need(item->cmbBox)->currentIndex() >= 0
                                              ? RowValue(QStringLiteral("Mem_Grade"), ItemValue(box), QStringLiteral("Agio"))
                                              : QVariant();
                    const bool noRow = !rate.isValid() || (rate.typeId() == QMetaType::QString && rate.toString().isEmpty());
                    // Need has already thrown if there is no drop-down, so box can be used here
                    // without a test, and Agio then stays as it was. A database null matches
                    // neither branch and also leaves Agio alone.
                    if (noRow)
                        Agio = core::LeadingNumber(box->currentText());
                    else if (!platform::IsNull(rate))
                        Agio = core::LeadingNumber(bills::ValueText(rate));
                });
                Try([&] {
                    // The rate is repeated in the YHAgio control when the panel has one. That box
                    // is locked because its figure follows from the grade.
                    if (ControlItem* rateItem = mCtrlItems->GetItem(QStringLiteral("YHAgio"))) {
                        rateItem->SetText(bills::NumText(Agio));
                        if (rateItem->txtBox)
                            rateItem->txtBox->setEnabled(false);
                    }
                });
                // Reached whatever the nested steps did. The grade is for display only: the box is
                // locked here, and saving skips its key.
                if (box)
                    box->setEnabled(false);
            } else if (double* number = NumberField(*this, key)) {
                if (key == QLatin1String("realsfmoney"))
                    Need(item->txtBox)->setText(bills::NumText(*number));
                else
                    item->SetText(bills::NumText(*number));
            } else if (key == QLatin1String("yhmoney")) {
                // YHMoney fills a zero TotalSumHK from TotalPrice. A totalsumhk control later in
                // the panel therefore shows that total, while an earlier one has already shown 0.
                item->SetText(bills::NumText(YHMoney()));
            } else if (QString* date = DateField(*this, key)) {
                QDateTimeEdit* picker = Need(item->dtp);
                // A mark from an earlier load is dropped first. Otherwise a user who changes a
                // real date to exactly the marked one would be taken for not having touched the
                // picker, and the change would be lost.
                picker->setProperty(kShownDate, QVariant());
                if (!date->isEmpty())
                    item->SetText(*date);
                // Tested after SetText, so that the mark records what the picker really ends up
                // showing. A picker cannot be blank, and the mark is how saving tells its leftover
                // date from a chosen one.
                if (date->isEmpty() || !bills::IsDateText(*date))
                    // Nothing to show: the picker keeps its date, and an
                    // untouched picker saves the field as it was.
                    picker->setProperty(kShownDate, picker->dateTime());
            } else if (key == QLatin1String("sfktimelimit")) {
                item->SetText(QString::number(SFKTimeLimit));
            } else {
                // SerialCtrlItem takes the pointer by reference and may redirect it, so the
                // extensions get a separate variable. If both are present, the second one receives
                // whatever the first left in it.
                ControlItem* handed = item;
                if (HasSCD && mcSCD)
                    mcSCD->SerialCtrlItem(handed, true);
                if (HasCW && mCW)
                    mCW->SerialCtrlItem(handed, true);
            }
        });
    }
    // Steps that were passed over are not reported: true means the walk was completed, not that
    // each control was filled.
    return true;
}

// Values go into the header as the walk proceeds, and the first refusal ends it. After false the
// header can hold a mix of new and old values, so it must not be stored as if it were complete.
bool clsOrder::SaveControls(ControlItems* mCtrlItems)
{
    if (!mCtrlItems)
        return false;
    for (int position = 1; position <= mCtrlItems->Count(); ++position) {
        ControlItem* item = mCtrlItems->Item(position);
        if (!item || item->ControlType == kind::Label || item->ControlType == kind::CommandButton
            || item->ControlType == kind::UpDown)
            continue;
        const QString key = item->FieldName.toLower();
        // These keys are not read from the panel. EmpCode is derived in the empman branch, sfkdate
        // shares its field with jhdate, the grade is locked, and the others keep what the header
        // holds.
        if (key == QLatin1String("code") || key == QLatin1String("empcode") || key == QLatin1String("authman")
            || key == QLatin1String("memgrade") || key == QLatin1String("billdate")
            || key == QLatin1String("authdate") || key == QLatin1String("sfkdate"))
            continue;
        // The list keys that refuse: no entry chosen (or no drop-down at all).
        const auto chosen = [&]() -> bool { return item->cmbBox && item->cmbBox->currentIndex() >= 0; };
        if (long* value = ListField(*this, key)) {
            // The one key of this group that does not refuse: without a chosen entry the header
            // keeps its value, which the type 55 rule after the walk then uses.
            if (key == QLatin1String("inouttype")) {
                Try([&] {
                    if (!chosen())
                        return;
                    const QVariant kept = KeptValue(item->cmbBox);
                    *value = kept.isValid() ? kept.toInt() : ItemValue(item->cmbBox);
                });
                continue;
            }
            if (!chosen()) {
                static const QHash<QString, QString> messages{{"sktype", "请选择收款类型"}, {"fktype", "请选择付款类型"},
                                                              {"tktype", "请选择退款类型"}, {"jstype", "请选择结算类型"}};
                Refuse(messages.value(key), key == QLatin1String("jstype") ? item->mCtrl.data()
                                                                          : static_cast<QWidget*>(item->cmbBox.data()));
                return false;
            }
            // A stored number missing from the list is written back unchanged while the box still
            // stands where loading left it.
            const QVariant kept = KeptValue(item->cmbBox);
            *value = kept.isValid() ? kept.toInt() : ItemValue(item->cmbBox);
            if (key == QLatin1String("jstype"))
                Try([&] { JSTypeEx = item->Text(); });
            continue;
        }
        if (key == QLatin1String("changetype")) {
            if (!chosen()) {
                Refuse(QStringLiteral("请选择变动类型"), item->cmbBox);
                return false;
            }
            const QVariant kept = KeptValue(item->cmbBox);
            // This field is stored as the entry's text, so the kept value is text as well.
            ChangeType = kept.isValid() ? kept.toString() : item->cmbBox->currentText();
            continue;
        }
        QString text;
        // A control whose text cannot be read counts as empty, so a field that must be filled is
        // then refused like one left blank.
        Try([&] { text = item->Text(); });
        if (key == QLatin1String("customer")) {
            if (text.isEmpty()) {
                Refuse(QStringLiteral("请选择客户！"), item->mCtrl);
                return false;
            }
            Customer = text;
            if (CustomerCode.isEmpty())
                Try([&] { CustomerCode = CodeByName(QStringLiteral("Pub_Customer"), Customer); });
        } else if (key == QLatin1String("vender")) {
            Vender = text;
            // A picked vendor's code stays; a name typed by hand finds its code.
            Try([&] {
                const auto rs = bills::Query(QStringLiteral("Select Name From Pub_Vender Where Code = ?"), {CustomerCode});
                // CustomerCode holds the vendor's code too. It counts as picked only if it is
                // filled, its row exists and the row's name equals the text. Otherwise the name
                // decides, and a name no vendor has leaves the code empty. A query that throws
                // leaves the code unchanged.
                const bool picked = !CustomerCode.isEmpty() && !rs->Eof() && bills::ValueText(rs->Value(0)) == Vender;
                if (!picked)
                    CustomerCode = CodeByName(QStringLiteral("Pub_Vender"), Vender);
            });
        } else if (key == QLatin1String("inck") || key == QLatin1String("outck")) {
            // Checked before the look-up, which would otherwise report a blank name as an unknown
            // warehouse.
            if (text.isEmpty()) {
                Refuse(QStringLiteral("请选择仓库！"), item->mCtrl);
                return false;
            }
            // A mistyped name would book the goods into a warehouse no list
            // or stock count knows: the warehouse is one of the warehouses.
            if (!IsWarehouse(text)) {
                Refuse(FieldCaption(*mCtrlItems, item->FieldName) + QStringLiteral("[") + text
                           + QStringLiteral("]不存在，请重新选择！"),
                       item->mCtrl);
                return false;
            }
            (key == QLatin1String("inck") ? InCK : OutCK) = text;
        } else if (key == QLatin1String("inaccount") || key == QLatin1String("outaccount")) {
            (key == QLatin1String("inaccount") ? InAccount : OutAccount) = text;
            // An account may stay empty while TKType is 0. TKType is the panel's new value if the
            // tktype control comes earlier in the walk, and otherwise the value the header already
            // had.
            if (text.isEmpty() && TKType != 0) {
                Refuse(key == QLatin1String("inaccount") ? QStringLiteral("请选择收款帐户！") : QStringLiteral("请选择付款帐户！"),
                       item->mCtrl);
                return false;
            }
        } else if (QString* field = TextField(*this, key)) {
            *field = text;
        } else if (key == QLatin1String("skmode")) {
            SKMode = text;
        } else if (key == QLatin1String("empman")) {
            EmpMan = text;
            Try([&] {
                QComboBox* box = item->cmbBox;
                QVariant code;
                // A chosen entry is looked up by its ID, which keeps two employees of the same
                // name apart. Only a typed name, with no entry chosen, is looked up by the name
                // itself. If the look-up throws, EmpCode keeps its previous value.
                if (!box || box->currentIndex() < 0)
                    code = mdlJxc::GetValueByNameEx(EmpMan, QStringLiteral("RS_Employee"), QStringLiteral("Code"));
                else
                    code = mdlJxc::GetValueByName(ItemValue(box), QStringLiteral("RS_Employee"), QStringLiteral("Code"));
                EmpCode = bills::ValueText(code);
            });
        } else if (key == QLatin1String("billman")) {
            // The name comes from the current user, whatever the control shows.
            BillMan = core::gUserName;
        } else if (key == QLatin1String("zzcxtype")) {
            Try([&] { ZZCXType = Need(item->cmbBox)->currentIndex(); });
        } else if (key == QLatin1String("agiotype")) {
            QComboBox* box = item->cmbBox;
            // Without a chosen entry the rate becomes 1, and the continue leaves AgioType as it
            // was.
            if (!box || box->currentIndex() < 0) {
                Agio = 1;
                continue;
            }
            AgioType = box->currentText();
            Try([&] {
                const QVariant rate = RowValue(QStringLiteral("Pub_TypeDetail"), ItemValue(box), QStringLiteral("Agio"));
                // No recordset falls back to the number at the start of the entry's text, while a
                // missing row gives 1. The member grade in LoadControls differs here: it uses the
                // entry's text in both cases.
                if (!rate.isValid())
                    Agio = core::LeadingNumber(box->currentText());
                else if (bills::ValueText(rate).isEmpty() && rate.typeId() == QMetaType::QString)
                    Agio = 1; // no such row
                else
                    Agio = core::LeadingNumber(bills::ValueText(rate));
            });
        } else if (key == QLatin1String("agio") || key == QLatin1String("cess") || key == QLatin1String("totaljf")
                   || key == QLatin1String("yusfk") || key == QLatin1String("realsfmoney")) {
            // A rate or sum that is not a number would be stored as whatever
            // its leading digits say ("12abc" as 12, "abc" as 0): refused.
            const std::optional<double> number = text.trimmed().isEmpty() ? 0.0 : core::ReadNumber(text);
            // Blank text has already been taken as 0, so only text with something in it that is
            // not a number is refused.
            if (!number) {
                Refuse(FieldCaption(*mCtrlItems, item->FieldName) + QStringLiteral("必须是数字！"),
                       item->mCtrl);
                return false;
            }
            *NumberField(*this, key) = *number;
        } else if (key == QLatin1String("totalprice") || key == QLatin1String("totalsumhk")) {
            // Text that is not a number is passed over without a message, and the header keeps its
            // total.
            if (const auto number = bills::StrictNumber(text))
                *NumberField(*this, key) = *number;
        } else if (key == QLatin1String("yhmoney")) {
            // A discount the totals cannot take (an overflow) is passed over.
            Try([&] {
                // SetYHMoney recomputes TotalPrice, so the panel's order counts. With TotalSumHK
                // 100, a discount of 10 sets TotalPrice to 90, and a totalprice control later in
                // the walk then writes its own number over that.
                if (const auto number = bills::StrictNumber(text))
                    SetYHMoney(*number);
            });
        } else if (key == QLatin1String("dhdate") || key == QLatin1String("jhdate")) {
            Try([&] {
                QDateTimeEdit* picker = Need(item->dtp);
                // The mark exists only if loading had no date to show. A picker that showed a real
                // date has none, and its date is written back even when untouched.
                const QVariant shown = picker->property(kShownDate);
                if (shown.isValid() && shown.toDateTime() == picker->dateTime())
                    return; // untouched after showing an empty date: the date stays empty
                // Held in the form the header tables read back on both engines.
                (key == QLatin1String("dhdate") ? DHDate : JHDate) = bills::ValueText(picker->dateTime());
            });
        } else if (key == QLatin1String("sfktimelimit")) {
            // Read leniently, unlike the rates above: trailing text is ignored, so "12abc" counts
            // as 12. If the conversion throws, the old limit stays.
            Try([&] { SFKTimeLimit = bills::WholeOf(core::LeadingNumber(text)); });
        } else {
            ControlItem* handed = item;
            // Fields the header does not know go to the extensions, now with false for storing. An
            // extension that throws does not stop the save.
            Try([&] {
                if (HasSCD && mcSCD)
                    mcSCD->SerialCtrlItem(handed, false);
                if (HasCW && mCW)
                    mCW->SerialCtrlItem(handed, false);
            });
        }
    }
    // These rules come after the walk because they compare or move fields whose controls can stand
    // in any order on the panel.
    switch (mOrderType) {
    case 47: TotalPrice = 0; break;
    case 55:
        // The warehouse is entered as InCK and InOutType decides its side. With 1 it stays there
        // and OutCK is emptied; with -1 an InCK of "A" becomes OutCK "A" and InCK is emptied. Any
        // other value leaves both alone.
        if (InOutType == 1) {
            OutCK.clear();
        } else if (InOutType == -1) {
            OutCK = InCK;
            InCK.clear();
        }
        break;
    case 57:
        // Two empty names are equal as well, so a bill that names neither warehouse is refused
        // here too.
        if (InCK == OutCK) {
            Refuse(QStringLiteral("调入仓库同调出仓库相同，请重新选择！"), nullptr);
            return false;
        }
        break;
    case 58:
        // Both sides end up as the same warehouse, and InCK has priority: "A" and "B" become "A"
        // twice, while an empty InCK takes "B" from OutCK. If both are empty, they stay so.
        if (!InCK.isEmpty())
            OutCK = InCK;
        if (!OutCK.isEmpty())
            InCK = OutCK;
        break;
    case 62:
        // As with the warehouses, two empty accounts count as equal and are refused.
        if (InAccount == OutAccount) {
            Refuse(QStringLiteral("转入帐户跟转出帐户不能相同，请重新选择！"), nullptr);
            return false;
        }
        break;
    default: break;
    }
    return true;
}

namespace mdlJxc {

bool LoadOrderToCtrls(ControlItems* mCtrlItems, clsOrder* mOrder)
{
    // A missing panel is false here, although LoadControls called directly returns true for it.
    if (!mCtrlItems || !mOrder)
        return false;
    return mOrder->LoadControls(mCtrlItems);
}

bool SaveCtrlsToOrder(ControlItems* mCtrlItems, clsOrder* mOrder)
{
    if (!mCtrlItems || !mOrder)
        return false;
    return mOrder->SaveControls(mCtrlItems);
}

} // namespace mdlJxc
