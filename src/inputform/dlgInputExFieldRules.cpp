// The rules of the input panel, keyed by the lower-cased field name: values
// derived as the user edits (Change), what a choice, a tick or a button does
// (Click), Enter, typed characters and leaving a field (KeyPress, Validate).
// Every rule marks the record changed before it runs, so a rule that fails
// half-way still leaves the form asking to save on closing.
#include "InputFormState.h"

#include "controls/ControlItems.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/SqlLookupSupport.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "rules/events/FieldEvents.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetParameters.h"
#include "reports/analyses/equipment/EquipmentStatistics.h"
#include "windows/CommandIds.h"

#include <QDate>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace kind = controls::ctlkind;

// The panel's fields by name; a missing operand counts 0 and a missing
// target is left alone.
class Fields {
public:
    // Holds only a reference, so a Fields must not outlive the panel's items. The handlers below
    // build one on the stack for each call.
    explicit Fields(ControlItems& items) : mItems(items) {}
    ControlItem* Get(const char* field) const { return mItems.GetItem(QString::fromLatin1(field)); }
    bool Has(const char* field) const { return Get(field) != nullptr; }
    double Number(const char* field) const {
        ControlItem* item = Get(field);
        return item ? core::LeadingNumber(item->Text()) : 0;
    }
    // The whole text must be a number.
    double Strict(const char* field) const {
        // A missing field leaves ok false, so it throws just as blank or non-numeric text does.
        // Use this where counting 0 would give a plausible but wrong amount.
        ControlItem* item = Get(field);
        bool ok = false;
        const double value = item ? item->Text().trimmed().toDouble(&ok) : 0;
        if (!ok)
            throw platform::AppError(platform::errnum::TypeMismatch, QString::fromLatin1(field) + QStringLiteral("不是数字"));
        return value;
    }
    void Put(const char* field, double value) const { PutText(field, inputform::ShortText(value)); }
    void PutText(const char* field, const QString& text) const {
        // Text that is already right is not written again. This lets paired fields settle:
        // useyears 2 gives usemonths 24, which gives useyears 2 again, and nothing more is set.
        if (ControlItem* item = Get(field); item && item->Text() != text)
            item->SetText(text);
    }
    QDate Date(const char* field) const {
        ControlItem* item = Get(field);
        // Unlike Number, a date has no harmless default, so a missing field, an input without a
        // date box or an invalid date ends the rule that asked.
        if (!item || !item->dtp || !item->dtp->date().isValid())
            throw platform::AppError(platform::errnum::ItemNotFound, QString::fromLatin1(field));
        return item->dtp->date();
    }
    void PutDate(const char* field, const QDate& date) const {
        // Writing is lenient where reading is strict: a missing target, an input without a date
        // box or an invalid date changes nothing.
        if (ControlItem* item = Get(field); item && item->dtp && date.isValid())
            item->dtp->setDate(date);
    }

private:
    ControlItems& mItems;
};

} // namespace

// Derives dependent values while the user edits. Text boxes mostly feed sums and products, date
// pickers feed day counts and later dates. A target the panel lacks is skipped, so one rule serves
// many record types.
void dlgInputEx::mCtrlItems_Change(ControlItem* item) {
    // Values the form itself loads must not set off the rules, or filling a record would overwrite
    // its stored totals with derived ones.
    if (!d->mbLoaded || d->mbFilling || !item || !d->mCtrlItems)
        return;
    OnInputChanged();
    const Fields f(*d->mCtrlItems);
    // The comparisons below are case-sensitive, so a new rule must spell its key in lower case or
    // it will not match.
    const QString key = item->FieldName.toLower();
    try {
        if (item->ControlType == kind::TextBox) {
            if (key == QLatin1String("useyears")) {
                // Years and months mirror each other: 2.5 years puts 30 months, and 30 months puts
                // 2.5 years.
                f.Put("usemonths", f.Number("useyears") * 12);
            } else if (key == QLatin1String("usemonths")) {
                f.Put("useyears", f.Number("usemonths") / 12);
            } else if (key == QLatin1String("period")) {
                mdlControl::CalcDateN(*d->mCtrlItems);
            } else if (inputform::KeyIn(key, {"ssmoney1", "ssmoney2"})) {
                // Both parts are read afresh whichever one was edited, so the total doesn't depend
                // on the order of typing.
                f.Put("ssmoney", f.Number("ssmoney1") + f.Number("ssmoney2"));
            } else if (inputform::KeyIn(key, {"ysmoney1", "ysmoney2"})) {
                f.Put("ysmoney", f.Number("ysmoney1") + f.Number("ysmoney2"));
            } else if (inputform::KeyIn(key, {"ycz", "ymz"})) {
                // The result may be negative. With ymz 150 and ycz 120 it is 30; with the two
                // swapped it is -30.
                f.Put("ljyz", f.Number("ymz") - f.Number("ycz"));
            } else if (inputform::KeyIn(key, {"rkmoney", "yufumoney"})) {
                f.Put("YINFUMoney", f.Number("rkmoney") - f.Number("YUFUMoney"));
            } else if (key == QLatin1String("bzrate")) {
                // A rate that is blank or not a number throws here, before bzmoney is touched, so
                // the earlier amount stays. The base is authmoney when positive, else totalprice:
                // rate 5 with authmoney 0 and totalprice 2000 gives 100.
                const double rate = f.Strict("bzrate");
                const double base = f.Number("authmoney") > 0 ? f.Number("authmoney") : f.Number("totalprice");
                f.Put("bzmoney", base * rate / 100);
            } else if (key == QLatin1String("ssmoney")) {
                PlanBalance();
            }
        } else if (item->ControlType == kind::DatePicker) {
            // Throws when either date is missing or invalid, so no day count is written from half
            // a range. The count is negative when the second date comes before the first.
            const auto days = [&](const char* from, const char* to) { return double(f.Date(from).daysTo(f.Date(to))); };
            if (inputform::KeyIn(key, {"begindate", "enddate"})) {
                // Record type 4171 counts both end days: 1 March to 10 March is 10 there and 9 for
                // the other types.
                f.Put("GCDays", days("begindate", "enddate") + (mlngGridType == 4171 ? 1 : 0));
            } else if (inputform::KeyIn(key, {"jhkgdate", "jhwgdate"})) {
                f.Put("GCDays", days("jhkgdate", "jhwgdate"));
            } else if (key == QLatin1String("rzdate")) {
                // Qt moves a day the target month lacks back to that month's last day, so 30
                // November gives the end of February.
                f.PutDate("syenddate", f.Date("rzdate").addMonths(3));
            } else if (key == QLatin1String("birthday")) {
                ControlItem* sex = f.Get("sex");
                // A missing or blank sex field falls under 50 as well. A birthday in 1970 gives
                // the same day in 2030 for 男 and in 2020 otherwise.
                const int years = sex && sex->Text() == QStringLiteral("男") ? 60 : 50;
                f.PutDate("txdate", f.Date("birthday").addYears(years));
            } else if (key == QLatin1String("datel")) {
                mdlControl::CalcDateN(*d->mCtrlItems);
            } else if (inputform::KeyIn(key, {"monthl", "monthn"})) {
                // Both end days count, so equal dates give 1.
                f.Put("ZDDays", days("MonthL", "MonthN") + 1);
            }
        }
    } catch (const std::exception& e) {
        // The error goes to the log and not to the user. Whatever the rule had already put into
        // other fields stays there.
        mdlFile::WriteErrorLog(this, QStringLiteral("mCtrlItems_Change"), QString(), QString::fromUtf8(e.what()));
    }
}

// The balance of the payment plan chosen in SFKName.
void dlgInputEx::PlanBalance() {
    // Runs from the ssmoney rule in Change, whose catch logs what is thrown here. The plan's
    // stored amounts are copied to the form first, and the balance is then worked out from the
    // form's fields.
    const Fields f(*d->mCtrlItems);
    ControlItem* plan = f.Get("SFKName");
    if (!plan || !plan->cmbBox || plan->cmbBox->currentIndex() < 0)
        throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("未选择收付款计划"));
    platform::db::DbGate11* db = inputform::AccountSet();
    // The combo's item data is the plan's ID, as ListOwnersInstalments stores it. Without an
    // account set rs is null and is treated below like a plan that no longer exists.
    const auto rs = db ? db->OpenRsParams(QStringLiteral("Select * From HT_SFJH Where ID=?"),
                                          {plan->cmbBox->currentData().toLongLong()})
                       : nullptr;
    if (!rs || rs->Eof())
        throw platform::AppError(platform::errnum::NoCurrentRecord, QStringLiteral("收付款计划不存在"));
    // These two fields are refreshed before WSFMoney is looked for, so a panel without a balance
    // field still shows the plan's current amounts.
    if (f.Has("YSMoney"))
        f.Put("YSMoney", core::LeadingNumber(rs->Value(QStringLiteral("YSMoney")).toString()));
    if (f.Has("YiShouMoney"))
        f.PutText("YiShouMoney", core::ValueText(rs->Value(QStringLiteral("YiShouMoney"))));
    if (!f.Has("WSFMoney"))
        throw platform::AppError(platform::errnum::ItemNotFound, QStringLiteral("WSFMoney"));
    // The first two operands are read back from the form and must be present and numeric; a blank
    // ssmoney counts 0. For example 1000 - 300 - 200 leaves 500.
    f.Put("WSFMoney", f.Strict("YSMoney") - f.Strict("YiShouMoney") - f.Number("ssmoney"));
}

void dlgInputEx::mCtrlItems_Click(ControlItem* item) {
    // Filling is not tested here as it is in Change: the rules run then too, but OnInputChanged
    // ignores the call, so the record isn't marked.
    if (!d->mbLoaded || !item || !d->mCtrlItems)
        return;
    const Fields f(*d->mCtrlItems);
    const QString key = item->FieldName.toLower();
    try {
        if (item->ControlType == kind::ComboBox) {
            OnInputChanged();
            if (key == QLatin1String("jystate")) {
                d->mlngJYStateFlag = item->Text() == QStringLiteral("在检") ? 0 : 1;
            } else if (key == QLatin1String("groupid")) {
                // A list without a chosen group names no group: the click ends
                // here, and no keeper list of another group is loaded.
                if (!item->cmbBox || item->cmbBox->currentIndex() < 0)
                    throw platform::AppError(platform::errnum::InvalidArgument, QStringLiteral("未选定分组"));
                d->mlngGroupID = long(item->cmbBox->currentData().toLongLong());
                // Only record type 5107 ties its keepers to the group, and only while the account
                // set uses groups.
                if (mlngGridType == 5107 && startup::gUseGroup == 1)
                    LoadKeeperList(d->mlngGroupID);
            } else if (key == QLatin1String("zciotype") && mlngGridType == 6027) {
                cmdAddLike->setVisible(item->Text() != QStringLiteral("出库"));
                // isHidden reports the state just set, even before the form is on screen, where
                // isVisible would still be false. OK is therefore enabled exactly when the
                // add-like button was hidden for 出库.
                if (QAction* ok = TopButton(QStringLiteral("OK")))
                    ok->setEnabled(cmdAddLike->isHidden());
            } else if (inputform::KeyIn(key, {"jffrom", "lytype"})) {
                CalcPropTotal();
            }
            // Every choice then reaches the shared rules.
            mdlControl::CtrlItems_Click(*d->mCtrlItems, *item);
        } else if (item->ControlType == kind::CheckBox) {
            const bool ticked = item->chkBox && item->chkBox->isChecked();
            // Puts the tick back with mbFilling on, so the reset is not taken for a user's edit.
            // The earlier flag is restored, not simply cleared, because a click can arrive while
            // the form is filling.
            const auto refuse = [&](const QString& message, bool tick) {
                const bool filling = d->mbFilling;
                d->mbFilling = true;
                item->chkBox->setChecked(tick);
                d->mbFilling = filling;
                platform::ui::MsgBox(message, platform::ui::vbExclamation);
            };
            // Rows counts the heading too: with one heading row, 2 rows is a single device and
            // passes, 3 rows is refused.
            if (key == QLatin1String("dbtype") && ticked && grdPage->Rows() > 2) {
                refuse(QStringLiteral("多台设备不能做部门级之间调拨！"), false);
                return;
            }
            // Only a write-off already stored as 1 needs the permission to undo. A tick set in
            // this session and not yet saved can be taken back freely.
            if (key == QLatin1String("cwflag") && !ticked && mAdoRs && !mAdoRs->Eof() &&
                mAdoRs->HasField(QStringLiteral("cwflag")) &&
                core::LeadingNumber(mAdoRs->Value(QStringLiteral("cwflag")).toString()) == 1 &&
                mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Execute)) {
                refuse(QStringLiteral("需要取得财务核销执行权限，才能反核销操作!"), true);
                return;
            }
            if (key == QLatin1String("flage") && ticked && mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Execute)) {
                refuse(QStringLiteral("需要取得财务付款执行权限，才能执行付款执行操作!"), false);
                // The box is also disabled, so the same refusal isn't met again on the next click.
                item->SetEnabled(false);
                return;
            }
            // Comes after the refusals, so a tick that was turned back leaves the record unmarked.
            OnInputChanged();
            if (key == QLatin1String("dbtype1")) {
                if (ticked) {
                    if (ControlItem* group = f.Get("groupid")) {
                        // Text and index are both cleared, so neither the group's name nor the ID
                        // behind the chosen entry remains.
                        group->SetText(QString());
                        if (group->cmbBox)
                            group->cmbBox->setCurrentIndex(-1);
                        group->SetEnabled(false);
                    }
                } else {
                    platform::ui::MsgBox(QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了"),
                                         platform::ui::vbOKOnly);
                    ControlItem* from = f.Get("olddepartment");
                    // Both fields are checked before the copy, since PutText would pass over a
                    // missing target without a word.
                    if (!from || !f.Get("newdepartment"))
                        throw platform::AppError(platform::errnum::InvalidArgument,
                                                 QStringLiteral("缺少调出部门或调入部门字段"));
                    f.PutText("newdepartment", from->Text());
                }
            } else if (key == QLatin1String("delflag")) {
                // The missing column is an error only when there are lines to mark. Unticking
                // leaves the lines' states as they are.
                const int col = grdPage->ColIndex(QStringLiteral("UseState"));
                if (ticked && col < 0 && grdPage->Rows() > grdPage->FixedRows())
                    throw platform::AppError(platform::errnum::InvalidArgument,
                                             QStringLiteral("明细中没有使用状态（UseState）列"));
                for (int row = grdPage->FixedRows(); ticked && row < grdPage->Rows() && col >= 0; ++row)
                    grdPage->SetTextMatrix(row, col, QStringLiteral("已报废"));
            } else if (!inputform::KeyIn(key, {"dbtype", "cwflag", "flage"})) {
                // dbtype, cwflag and flage end with the checks above; dbtype1 and delflag have
                // their own branches. Other tick boxes go on to the shared rules.
                mdlControl::CtrlItems_Click(*d->mCtrlItems, *item);
            }
        } else if (item->ControlType == kind::CommandButton) {
            // FieldButton_Click marks the record changed itself, so this branch does not.
            FieldButton_Click(item);
        } else {
            OnInputChanged();
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("mCtrlItems_Click"), QString(), QString::fromUtf8(e.what()));
    }
}

// Enter works out the products and then moves the focus; other keys are only filtered. A caller
// sees a key refused when keyAscii comes back as 0.
void dlgInputEx::mCtrlItems_KeyPress(ControlItem* item, short& keyAscii) {
    if (!item || !d->mCtrlItems)
        return;
    const Fields f(*d->mCtrlItems);
    const QString key = item->FieldName.toLower();
    if (keyAscii == 13) {
        core::LoggedSteps(this, QStringLiteral("mCtrlItems_KeyPress")).Run([&] {
            if (inputform::KeyIn(key, {"amount", "price"})) {
                // The product is worked out on Enter, not while typing, and goes to whichever of
                // the three targets the panel has: 3 at 12.5 puts 37.5.
                const double p = f.Number("amount") * f.Number("price");
                for (const char* target : {"sump", "totalprice", "OriginValue"})
                    f.Put(target, p);
            } else if (inputform::KeyIn(key, {"bqamount", "bqprice", "cqprice1", "cqprice2", "cqamount1", "cqamount2", "sykk",
                                   "jcf"})) {
                // All three products are redone whichever field was left. They must come before
                // sumjs, which reads them back from the form: 100 + 40 + 60 - 20 + 5 gives 185.
                f.Put("bqsump", f.Number("bqamount") * f.Number("bqprice"));
                f.Put("cqje1", f.Number("cqamount1") * f.Number("cqprice1"));
                f.Put("cqje2", f.Number("cqamount2") * f.Number("cqprice2"));
                if (f.Has("sumjs"))
                    f.Put("sumjs", f.Number("bqsump") + f.Number("cqje1") + f.Number("cqje2") - f.Number("sykk") +
                                       f.Number("jcf"));
            } else if (inputform::KeyIn(key, {"wxdays", "dgdays"})) {
                // For example 30 days less 2 and less 3 leaves 25.
                f.Put("cqdays", f.Number("zddays") - f.Number("dgdays") - f.Number("wxdays"));
            } else if (key == QLatin1String("empcode")) {
                mdlControl::UpdateCtrlByEmpCode(*d->mCtrlItems, item->Text().trimmed());
            } else if (key != QLatin1String("customercode")) {
                mdlControl::CtrlItems_KeyPress(*d->mCtrlItems, *item, keyAscii);
            }
        });
        // Enter moves on to the next input.
        if (QWidget* control = item->mCtrl) {
            // sendEvent delivers at once, so an event on the stack is enough; a posted one would
            // have to live on the heap.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(control, &tab);
        }
    }
    // A number box takes every key, so the box shows what the save will
    // read: letters, separators and full-width digits are read or refused
    // there, naming the input, never dropped unseen. Enter has done its
    // work above and goes no further.
    if (item->ControlType == kind::TextBox && item->DateType == 1 && keyAscii == 13)
        keyAscii = 0;
    // The period holds at most four characters; keys that do not add a
    // character (Backspace, Enter, Tab) pass, and so does typing over a
    // selection.
    if (key == QLatin1String("period") && keyAscii >= 32 && item->txtBox &&
        item->txtBox->text().size() - item->txtBox->selectedText().size() >= 4)
        keyAscii = 0;
}

// Runs as a field is left. Only the perexec range check sets cancel; the other rules adjust a
// companion field and let the focus go.
void dlgInputEx::mCtrlItems_Validate(ControlItem* item, bool& cancel) {
    if (!d->mbLoaded || !item || !d->mCtrlItems)
        return;
    OnInputChanged();
    const Fields f(*d->mCtrlItems);
    const QString key = item->FieldName.toLower();
    try {
        if (key == QLatin1String("jfprice")) {
            // The price is carried over only while an owner record is loaded.
            if (d->mrsParent && !d->mrsParent->Eof() && f.Has("JFValue"))
                f.Put("JFValue", f.Number("jfprice"));
        } else if (key == QLatin1String("perexec")) {
            // Both limits are allowed, and a blank field counts 0 and passes.
            const double value = f.Number("perexec");
            if (value < 0 || value > 100) {
                platform::ui::MsgBox(QStringLiteral("进度描述在0到100之间，请正确输入！"), platform::ui::vbOKOnly);
                cancel = true;
            }
        } else if (key == QLatin1String("debitmoney")) {
            // Debit and credit exclude each other: leaving one field empties the other.
            f.PutText("creditmoney", QString());
        } else if (key == QLatin1String("creditmoney")) {
            f.PutText("debitmoney", QString());
        } else if (key == QLatin1String("period") && f.Has("LJYZHours")) {
            // When editing, the record's own ID is handed over to be left out, or its stored hours
            // would count beside the period just typed. With 120 hours elsewhere and a period of 8
            // the field shows 128.
            const long excluded = d->mlngOperType == kEdit ? d->mlngID : 0;
            const QDate today = QDate::currentDate();
            f.Put("LJYZHours", mdlRpt::GetEquipTJValue(QStringLiteral("LJYZHours"), d->mlngObjID, today.year(),
                                                       today.month(), excluded) +
                                   f.Number("period"));
        }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("mCtrlItems_Validate"), QString(), QString::fromUtf8(e.what()));
    }
}

// Fills the plan list from the owner record in mrsParent. It appends without clearing, so a caller
// that changes the owner must empty the combo first, as OwnerChanged does.
void dlgInputEx::ListOwnersInstalments(ControlItem& item) {
    // Leaves before IsLoadList is set, so the list is tried again on a later focus once an owner
    // is there.
    if (!item.cmbBox || !d->mrsParent || d->mrsParent->Eof())
        return;
    platform::db::DbGate11* db = inputform::AccountSet();
    const auto rs = db ? db->OpenRsParams(QStringLiteral("Select ID, SFKName From HT_SFJH Where ObjID=?"),
                                          {qRound64(core::LeadingNumber(d->mrsParent->Value(QStringLiteral("ID")).toString()))})
                       : nullptr;
    // The name is shown and the ID travels as item data, which PlanBalance uses to find the plan.
    for (; rs && !rs->Eof(); rs->MoveNext())
        item.cmbBox->addItem(rs->Value(1).toString(), rs->Value(0));
    // Set for an owner without plans too, so an empty list is not queried again at every focus.
    item.IsLoadList = true;
}

// SetControlText calls this after it has put the new owner into mrsParent. Called earlier, it
// would list the former owner's plans.
void dlgInputEx::OwnerChanged() {
    ControlItem* plan = d->mCtrlItems ? d->mCtrlItems->GetItem(QStringLiteral("SFKName")) : nullptr;
    if (!plan || !plan->cmbBox)
        return;
    plan->cmbBox->clear();
    // Reset before loading: should the load leave early, the next focus on the field fetches the
    // list.
    plan->IsLoadList = false;
    core::LoggedSteps(this, QStringLiteral("SetControlText")).Run([&] { ListOwnersInstalments(*plan); });
}

void dlgInputEx::mCtrlItems_GotFocus(ControlItem* item) {
    if (!item || !d->mCtrlItems)
        return;
    const QString key = item->FieldName.toLower();
    // These two lists depend on the form's own state, its group table or its owner, so they are
    // loaded here and not by the shared rules.
    if (key != QLatin1String("groupid") && key != QLatin1String("sfkname")) {
        mdlControl::CtrlItems_GotFocus(*d->mCtrlItems, *item, mlngGridType);
        return;
    }
    // Loaded once and then kept, so returning to the field doesn't add the entries a second time
    // or lose the choice.
    if (item->IsLoadList)
        return;
    core::LoggedSteps(this, QStringLiteral("mCtrlItems_GotFocus")).Run([&] {
        if (key == QLatin1String("groupid")) {
            LoadGroupList();
        } else {
            ListOwnersInstalments(*item);
        }
    });
}
