/*
 * Ties each one-control option to its stored key, its control and the global it is loaded from.
 * Options() is the table; LoadControl goes from global to control, and StoredValue from control to
 * the value to be stored, both switching on the option's Form. Controls are found by object name
 * under the given root, so an entry works only while its name matches the built control. Nothing
 * here writes to a store or changes a global: the caller saves the value under StoreKey and
 * reloads the globals afterwards.
 */
#include "SysSetOptions.h"

#include "core/BarcodeScale.h"
#include "core/Edition.h"
#include "core/Numbers.h"
#include "core/PasswordText.h"
#include "core/UserOptions.h"
#include "startup/AccountSetParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace admin::sysset {

namespace {

// Keeps the address, not the value: the global is read each time the function is called, so the
// table can be built once and still deliver later values. QVariant has no constructor for long,
// hence the cast to qlonglong.
std::function<QVariant()> Whole(const long* global) {
    return [global] { return QVariant(qlonglong(*global)); };
}
// The QVariant made here has type Double, which LoadControl tests for to choose the number format.
std::function<QVariant()> Real(const double* global) {
    return [global] { return QVariant(*global); };
}
// Copies the string at the moment of the call, so a global reloaded in between is seen.
std::function<QVariant()> Text(const QString* global) {
    return [global] { return QVariant(*global); };
}

// Index 2 of "optEnter" looks for "optEnter(2)". Null means there is no such position, which
// LoadControl uses as its range check and StoredValue as the end of its loop.
QRadioButton* GroupMember(QWidget& root, const QString& group, int index) {
    return root.findChild<QRadioButton*>(group + QStringLiteral("(%1)").arg(index));
}

// An empty result can mean an empty box or no control at all; StoredValue therefore asks
// HasTextControl first.
QString TextOf(QWidget& root, const QString& name) {
    if (auto* edit = root.findChild<QLineEdit*>(name))
        return edit->text();
    if (auto* combo = root.findChild<QComboBox*>(name))
        return combo->currentText();
    return QString();
}

// Must look for the same control types as TextOf, or a missing control would be stored as empty
// text.
bool HasTextControl(QWidget& root, const QString& name) {
    return root.findChild<QLineEdit*>(name) || root.findChild<QComboBox*>(name);
}

void SetTextOf(QWidget& root, const QString& name, const QString& text) {
    if (auto* edit = root.findChild<QLineEdit*>(name)) {
        edit->setText(text);
    } else if (auto* combo = root.findChild<QComboBox*>(name)) {
        // The match is exact and case-sensitive, so a list entry that merely resembles the text is
        // not chosen in its place.
        const int at = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // In a fixed list, unknown text gives index -1 and clears the selection rather than
        // leaving an unrelated entry showing. An editable box keeps its index here and gets the
        // text below.
        if (at >= 0 || !combo->isEditable())
            combo->setCurrentIndex(at);
        // Comes after the index change, which itself puts the entry's text into the edit field.
        // This way a name missing from the list still shows.
        if (combo->isEditable())
            combo->setEditText(text);
    }
}

// A number as the box shows it: whole numbers without a decimal point.
QString ShownNumber(const QVariant& value) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0.3", and 17.0 as "17".
    return QString::number(core::NumberOf(value), 'g', 15);
}

} // namespace

const std::vector<Option>& Options() {
    using namespace core;
    using namespace startup;
    const Store S = Store::Settings;
    const Store P = Store::Parameters;
    // Built on the first call and shared from then on. Both false/true flags at the end of an
    // entry are positional: "true" alone is perEdition, "false, true" is printEditionsOnly.
    static const std::vector<Option> options = {
        {S, "ShowRemind", "chkShowRemind", Form::Check, Whole(&gShowRemind), true},
        {S, "ShowRemindMinutesFlag", "chkRemindMinutes", Form::Check, Whole(&gShowRemindMinutesFlag), true},
        {S, "RemindMinutes", "txtRemindMinutes", Form::AsTyped, Whole(&gRemindMinutes), true},
        {S, "ShowSysIcon", "chkShowSysIcon", Form::Check, Whole(&gShowSysIcon)},
        {S, "KeyEnter", "optEnter", Form::Position, Whole(&gKeyEnter)},
        {S, "KeyDownAppend", "chkAllowAppend", Form::Check, Whole(&gKeyDownAppend)},
        {S, "DftCK", "cmbCK", Form::Trimmed, Text(&gDftCK)},
        {S, "CurDept", "cmbDept", Form::Trimmed, Text(&gCurDept)},
        {S, "AutoCKTip", "chkAutoCKTip(0)", Form::Check, Whole(&gAutoCKTip)},
        {S, "DftPriceType", "cmbDftPriceType", Form::Position, Whole(&gDftPriceType)},
        {S, "PrintAfter", "chkPrintAfter", Form::Check, Whole(&gPrintAfter), false, true},
        {S, "PrintByType", "chkPrintByType", Form::Check, Whole(&gPrintByType), false, true},
        {S, "PrinterDftNamePre", "cmbPrint(0)", Form::AsTyped, Text(&gPrinterDftNamePre), false, true},
        {S, "PrinterDftNameAfter", "cmbPrint(1)", Form::AsTyped, Text(&gPrinterDftNameAfter), false, true},
        {S, "AutoLog", "chkAutoLog", Form::Check, Whole(&gAutoLog)},

        {P, "NeedAudit", "chkNeedAudit", Form::Check, Whole(&gNeedAudit)},
        {P, "AuditSame", "chkAuditSame", Form::Check, Whole(&gAuditSame)},
        {P, "AllowSameMakeOrder", "chkAllowSameMakeOrder", Form::Check, Whole(&gAllowSameMakeOrder)},
        {P, "AllowFKCJZ", "chkAllowFKCJZ", Form::Check, Whole(&gAllowFKCJZ)},
        {P, "AllowZeroKC", "chkAllowZeroKC", Form::Check, Whole(&gAllowZeroKC)},
        {P, "THAutoCalcDD", "chkTHAutoCalcDD", Form::Check, Whole(&gTHAutoCalcDD)},
        {P, "AutoBuildLLD", "chkAutoBuildLLD", Form::Check, Whole(&gAutoBuildLLD)},
        {P, "Cess", "txtCess", Form::AsTyped, Real(&gCess)},
        {P, "OnlySeeMe", "chkOnlySeeMe", Form::Check, Whole(&gOnlySeeMe)},
        {P, "YYCheck", "chkYYCheck", Form::Check, Whole(&gYYCheck)},
        {P, "DelState", "chkDelState", Form::Check, Whole(&gDelState)},
        {P, "PrintOne", "chkPrintOne", Form::Check, Whole(&gPrintOne)},
        {P, "PrintFlagAuth", "chkPrintFlagAuth", Form::Check, Whole(&gPrintFlagAuth)},
        {P, "UseSysUGruopDept", "chkUseSysGDept", Form::Check, Whole(&gUseSysUGruopDept)},
        {P, "UseDftDept", "chkUseDftDept", Form::Check, Whole(&gUseDftDept)},
        {P, "OnlySeeDept", "chkOnlySeeDept", Form::Check, Whole(&gOnlySeeDept)},
        {P, "OnlyOperMe", "chkOnlyOperMe", Form::Check, Whole(&gOnlyOperMe)},
        {P, "PrintExec", "chkPrintExec", Form::Check, Whole(&gPrintExec)},
        {P, "StrBarCodeMode", "cmbBarCodeMode", Form::AsTyped, Text(&gStrBarCodeMode)},
        {P, "SoftVerDB", "txtSoftVerDB", Form::Number, Whole(&gSoftVerDB)},
        {P, "SoftVerPath", "txtSoftVerPath", Form::AsTyped, Text(&gSoftVerPath)},
        {P, "SoftVerUser", "txtSoftVerUser", Form::AsTyped, Text(&gSoftVerUser)},
        {P, "SoftVerPwd", "txtSoftVerPwd", Form::Password, Text(&gSoftVerPwd)},
        {P, "ZDDays", "txtZDDays", Form::Number, Whole(&gZDDays)},
        {P, "WHDays", "txtWHDays", Form::Number, Whole(&gWHDays)},
        {P, "UseZRDaysLY", "chkUseZRDaysLY", Form::Check, Whole(&gUseZRDaysLY)},
        {P, "UseZRDaysWH", "chkUseZRDaysWH", Form::Check, Whole(&gUseZRDaysWH)},
        {P, "MoneyLen", "txtMoneyDecimalLen", Form::Number, Whole(&gMoneyLen)},
        {P, "AmountLen", "txtAmountDecimalLen", Form::Number, Whole(&gAmountLen)},
        {P, "GoodsPriceCalcType", "optGoodsPriceCalcType", Form::Position, Whole(&gGoodsPriceCalcType)},
        {P, "ImgSaveMode", "optImgSaveMode", Form::Position, Whole(&gImgSaveMode)},
        {P, "ServerFTP", "txtServerFTP", Form::AsTyped, Text(&gServerFTP)},
        {P, "ServerHTTP", "txtServerHttp", Form::AsTyped, Text(&gServerHTTP)},
        {P, "FtpUser", "txtFtpUser", Form::AsTyped, Text(&gFtpUser)},
        {P, "FtpPwd", "txtFtpPwd", Form::Password, Text(&gFtpPwd)},
        {P, "ImgPath", "cmbImgPath", Form::Position, Whole(&gImgPath)},
        {P, "ServerSharePath", "txtServerSharePath", Form::AsTyped, Text(&gServerSharePath)},
        {P, "UseServerShare", "chkUseServerShare", Form::Check, Text(&gUseServerShare)},
        {P, "FileSaveToDB", "chkFileSaveDB", Form::Check, Whole(&gFileSaveToDB)},
    };
    return options;
}

QString StoreKey(const Option& option) {
    QString key = QString::fromLatin1(option.key);
    // The number is appended with no separator: "RemindMinutes" in edition 21 becomes
    // "RemindMinutes21".
    if (option.perEdition)
        key += QString::number(core::gSoftID);
    return key;
}

// A control that is not found counts as success, except for a Position, where a missing group
// member returns false.
bool LoadControl(QWidget& root, const Option& option) {
    const QString name = QString::fromLatin1(option.control);
    const QVariant value = option.global();
    switch (option.form) {
    case Form::Check:
        // Goes through text because a check box may have a string global, such as gUseServerShare.
        // Any nonzero number checks the box, but StoredValue writes it back as 1.
        if (auto* box = root.findChild<QCheckBox*>(name))
            box->setChecked(core::LeadingInteger(value.toString()) != 0);
        return true;
    case Form::Position: {
        const int position = core::IntegerOf(value);
        // A list carries the plain name and a group the indexed one, so trying the list first
        // tells the two apart.
        if (auto* combo = root.findChild<QComboBox*>(name)) {
            // With five entries, positions 0 to 4 pass and 5 is refused. An empty list refuses
            // everything, so lists must be filled before this call.
            if (position < 0 || position >= combo->count())
                return false;
            combo->setCurrentIndex(position);
            return true;
        }
        QRadioButton* member = GroupMember(root, name, position);
        if (!member)
            return false;
        // Radio buttons under one parent exclude each other, so checking this one clears the
        // previous choice.
        member->setChecked(true);
        return true;
    }
    case Form::Number:
        SetTextOf(root, name, ShownNumber(value));
        return true;
    case Form::AsTyped:
    case Form::Trimmed:
    case Form::Password:
        // Only a Double needs formatting; whole numbers and strings convert directly. A password
        // global is shown as it is, without decoding here.
        SetTextOf(root, name, value.typeId() == QMetaType::Double ? ShownNumber(value) : value.toString());
        return true;
    }
    return true;
}

QVariant StoredValue(QWidget& root, const Option& option) {
    const QString name = QString::fromLatin1(option.control);
    switch (option.form) {
    case Form::Check: {
        auto* box = root.findChild<QCheckBox*>(name);
        return box ? QVariant(box->isChecked() ? 1 : 0) : QVariant();
    }
    case Form::Position: {
        if (auto* combo = root.findChild<QComboBox*>(name))
            return combo->currentIndex() >= 0 ? QVariant(combo->currentIndex()) : QVariant();
        // Counts up until a name is missing, so group members must be numbered from 0 without
        // gaps; a button after a gap would not be seen.
        for (int i = 0; QRadioButton* member = GroupMember(root, name, i); ++i)
            if (member->isChecked())
                return i;
        return QVariant();
    }
    case Form::Trimmed:
    case Form::AsTyped:
    case Form::Number:
    case Form::Password: {
        // Keeps a missing control from overwriting the stored text with an empty string.
        if (!HasTextControl(root, name))
            return QVariant();
        const QString text = TextOf(root, name);
        if (option.form == Form::Trimmed)
            return text.trimmed();
        if (option.form == Form::Number)
            return NumberText(text);
        // Encodes for storage only; the text in the box stays readable to the program.
        if (option.form == Form::Password)
            return mdlString::EncodePwd(text);
        return text;
    }
    }
    return QVariant();
}

// Formats as ShownNumber does, so a stored number and a loaded one look alike: "007" becomes "7".
QString NumberText(const QString& typed) {
    return QString::number(core::LeadingNumber(typed), 'g', 15);
}

} // namespace admin::sysset
