#include "SerialAdoRs.h"

#include "controls/ControlItems.h"
#include "controls/ControlSources.h"
#include "controls/DateBox.h"
#include "controls/DateText.h"
#include "controls/RequiredFields.h"
#include "controls/TextWidthLimit.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/ShellPictures.h"
#include "core/TextUtils.h"
#include "core/UserOptions.h"
#include "platform/base/AppError.h"
#include "platform/base/Variant.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "core/FieldKinds.h"
#include "core/FieldCmb.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>
#include <limits>

#include <functional>

namespace mdlControl {

namespace {

namespace kind = controls::ctlkind;

const QString kEmptyDate = QStringLiteral("1901-01-01");

bool IsOneOf(const QString& field, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsIdValuedField(const QString& field) {
    return IsOneOf(field, {"htsftype", "groupid", "objid", "mtltype", "colorgroupid", "sizegroupid", "jhtype",
                           "flowid", "dbid", "permid"});
}

bool IsSkippable(long number) {
    return number == 381 || number == 481 || number == platform::errnum::ItemNotFound;
}

// Runs one step; the errors that only skip a step are passed over, any other
// reaches the procedure's trap.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const platform::AppError& error) {
        if (!IsSkippable(error.Number()))
            throw;
    }
}

QString StoredText(platform::db::Recordset& rs, const QString& field) {
    return controls::StoredValueText(rs.Value(field));
}

void FillListOnce(ControlItem& item) {
    if (item.IsLoadList)
        return;
    rules::LoadCmbList(item.cmbBox, item.FieldName, true, 0);
    item.IsLoadList = true;
}

// The value written into a field of the given ADO type. The texts of typed
// numbers have been checked by then (TypedNumberFits); what else reaches a
// number column keeps the leading-number rule.
QVariant FieldValue(int adoType, const QString& text) {
    switch (mdlDoc::GetFieldType(adoType)) {
    case 1:
        return core::ReadNumber(text).value_or(core::LeadingNumber(text));
    case 2: {
        const QString dateText = text == kEmptyDate ? QString() : text;
        const QDateTime date = controls::ReadDate(dateText);
        return date.isValid() ? QVariant(date) : platform::Null();
    }
    case 3:
        return mdlDoc::StrToBool(text);
    default:
        return text;
    }
}

// Truth of a stored text for a check box: empty is false; a text that is
// neither a flag word nor a number is no truth value.
bool ReadTruth(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    if (!isNumber)
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    return number != 0;
}

void LoadPicture(ControlItem& item, const QString& text) {
    if (!item.picBox)
        return;
    std::optional<QImage> picture;
    const auto& sources = controls::Sources();
    const long mode = sources.imgSaveMode ? sources.imgSaveMode() : 0;
    if (mode != 1) {
        if (!text.isEmpty() && QFileInfo::exists(text)) {
            bool ok = false;
            picture = mdlSystem::LoadPicturePath(text, ok);
        }
    } else if (!text.isEmpty() && sources.fileUrl) {
        bool ok = false;
        picture = mdlSystem::LoadPicturePath(mdlString::URLEncodeUTF8(sources.fileUrl(text)), ok);
        if (!ok)
            picture.reset();
    }
    if (picture && !picture->isNull())
        item.picBox->SetPicture(*picture);
}

void LoadInput(ControlItem& item, platform::db::Recordset& rs, QString& text) {
    const QString& field = item.FieldName;
    Step([&] { text = StoredText(rs, field); });
    switch (item.ControlType) {
    case kind::TextBox:
        item.SetText(text);
        break;
    case kind::ComboBox:
        SerialComboValue(true, rs, item, text);
        break;
    case kind::DatePicker: {
        const QDateTime date = controls::ReadDate(text);
        item.dtp->setDateTime(date.isValid() ? date : QDateTime(QDate(1901, 1, 1), QTime(0, 0)));
        break;
    }
    case kind::CheckBox:
        item.chkBox->setCheckState(ReadTruth(text) ? Qt::Checked : Qt::Unchecked);
        break;
    case kind::PictureBox:
        LoadPicture(item, text);
        break;
    default:
        break;
    }
}

// The leaving date can be edited only for staff who have left.
void ApplyLeavingRule(ControlItems& items, const QString& state) {
    if (ControlItem* leavingDate = items.GetItem(QStringLiteral("LZDate")))
        leavingDate->SetEnabled(state == QStringLiteral("离职"));
}

// Tells the user about the input and gives it the focus.
void Refuse(ControlItems& items, ControlItem& item, const QString& complaint) {
    platform::ui::MsgBox(CaptionOf(items, item.FieldName) + complaint, platform::ui::vbExclamation);
    if (QWidget* control = item.mCtrl; control && control->isVisible())
        control->setFocus();
}

// A number typed into a text or combo box for a number column is stored only
// when the whole text is a number that fits the column; an empty input stores
// 0. What follows a number may change what it means ("3.5万" is 35000), so
// its leading number alone is not stored. False, the user told which input,
// otherwise.
bool TypedNumberFits(ControlItems& items, ControlItem& item, const platform::db::Field& column, const QString& text) {
    if (item.ControlType != kind::TextBox && item.ControlType != kind::ComboBox)
        return true;
    if (mdlDoc::GetFieldType(column.Type()) != 1 || text.trimmed().isEmpty())
        return true;
    const std::optional<double> number = core::ReadNumber(text);
    if (!number) {
        Refuse(items, item, QStringLiteral("必须是数字！"));
        return false;
    }
    const bool isDecimal = column.Type() == platform::db::adtype::Numeric || column.Type() == platform::db::adtype::Decimal;
    if (isDecimal && column.NumericScale() >= 0 && !core::FitsDecimal(*number, int(column.DefinedSize()), column.NumericScale())) {
        Refuse(items, item, QStringLiteral("超出允许的范围！"));
        return false;
    }
    return true;
}

// The characters a sized text column holds; 0 for a column of any length.
long TextWidth(const platform::db::Field& column) { return controls::TextColumnWidth(column); }

// A text longer than its column is refused, not cut: one engine would keep it
// whole, another would fail the whole save.
bool TypedTextFits(ControlItems& items, ControlItem& item, const platform::db::Field& column, const QString& text) {
    if (item.ControlType != kind::TextBox && item.ControlType != kind::ComboBox)
        return true;
    const long width = TextWidth(column);
    if (width == 0 || text.size() <= width)
        return true;
    Refuse(items, item, QStringLiteral("不能超过%1个字符！").arg(width));
    return false;
}

// A date box whose text the user has made into something that is no date
// (2026-02-30) stores nothing: the user is told which input, and the box keeps
// the typing to be mended.
bool TypedDateFits(ControlItems& items, ControlItem& item) {
    const auto* box = item.ControlType == kind::DatePicker ? qobject_cast<const controls::DateBox*>(item.dtp.data()) : nullptr;
    if (!box || box->TypedDateTime())
        return true;
    Refuse(items, item, controls::NotADateComplaint());
    return false;
}

QString SaveText(ControlItem& item, platform::db::Recordset& rs, bool& skip) {
    QString text;
    switch (item.ControlType) {
    case kind::TextBox:
        // Blanks cut from both ends; tabs and line breaks, a remark's last
        // empty line among them, are part of what was typed.
        return mdlString::TrimBlanks(item.Text());
    case kind::ComboBox:
        SerialComboValue(false, rs, item, text);
        return text;
    case kind::DatePicker:
        text = item.dtp->dateTime().time() == QTime(0, 0)
                   ? item.dtp->date().toString(QStringLiteral("yyyy-MM-dd"))
                   : item.dtp->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return text.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : text;
    case kind::CheckBox:
        return item.Text();
    default:
        skip = true;
        return text;
    }
}

} // namespace

void LimitTextsToColumns(ControlItems* ctrlItems, platform::db::Recordset* rs) {
    if (!ctrlItems || !rs)
        return;
    const bool hasRow = !rs->Eof() && !rs->Bof();
    for (int i = 1; i <= ctrlItems->Count(); ++i) {
        ControlItem& item = *ctrlItems->Item(i);
        const bool typed = item.txtBox || item.txtBoxMul || (item.cmbBox && item.cmbBox->isEditable());
        if (!typed || IsNoSerialField(item.FieldName) || !rs->HasField(item.FieldName))
            continue;
        const long width = TextWidth(rs->Fields(item.FieldName));
        if (width == 0)
            continue;
        // A stored text already longer than its column is shown whole, so
        // that the user sees what to shorten rather than losing its end.
        const qsizetype stored = hasRow ? rs->Value(item.FieldName).toString().size() : 0;
        controls::LimitTextWidth(item, width, stored);
    }
}

bool IsNoSerialField(const QString& sField) { return IsOneOf(sField, {"pwdex", "oldpwd", "groupname", "objname"}); }

bool IsComboMatchByText(ControlItem& ctrlItem) {
    const QString& field = ctrlItem.FieldName;
    if (field.compare(QLatin1String("zjmethod"), Qt::CaseInsensitive) == 0)
        return true;
    if (IsOneOf(field, {"inck", "outck", "ckset"}))
        ctrlItem.SetText(core::gDftCK);
    return false;
}

void SerialComboValue(bool bLoad, platform::db::Recordset& rs, ControlItem& ctrlItem, QString& sValue) {
    QComboBox* combo = ctrlItem.cmbBox;
    const QString& field = ctrlItem.FieldName;
    if (bLoad) {
        if (platform::db::adtype::IsNumber(rs.Fields(field).Type())) {
            FillListOnce(ctrlItem);
            const int id = static_cast<int>(core::RoundHalfEven(core::LeadingNumber(sValue)));
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemData(i).toInt() == id)
                    combo->setCurrentIndex(i);
        } else if (IsComboMatchByText(ctrlItem)) {
            FillListOnce(ctrlItem);
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemText(i) == sValue)
                    combo->setCurrentIndex(i);
        } else {
            ctrlItem.SetText(sValue);
        }
        if (!IsIdValuedField(field)) {
            if (field.compare(QLatin1String("yhtype"), Qt::CaseInsensitive) == 0)
                Step([&] { combo->setProperty("Tag", StoredText(rs, QStringLiteral("YHTypeVal"))); });
            else if (field.compare(QLatin1String("memgrade"), Qt::CaseInsensitive) == 0)
                Step([&] { combo->setProperty("Tag", StoredText(rs, QStringLiteral("YHAgio"))); });
        }
        return;
    }
    sValue.clear();
    if (IsIdValuedField(field)) {
        if (combo->currentIndex() >= 0)
            sValue = QString::number(combo->itemData(combo->currentIndex()).toInt());
    } else if (field.compare(QLatin1String("yhtype"), Qt::CaseInsensitive) == 0) {
        sValue = combo->currentText();
        Step([&] {
            rs.SetValue(QStringLiteral("YHTypeVal"), core::LeadingNumber(combo->property("Tag").toString()));
        });
    } else if (field.compare(QLatin1String("zjmethod"), Qt::CaseInsensitive) == 0) {
        sValue = combo->currentText();
        if (combo->currentIndex() >= 0)
            Step([&] { rs.SetValue(QStringLiteral("zjtype"), combo->itemData(combo->currentIndex()).toInt()); });
    } else {
        sValue = ctrlItem.Text();
    }
    // A number column is read back by the chosen entry's data, so a chosen
    // entry whose text is no number is stored as that data: a card kind or
    // discount kind stays the entry the user picked instead of failing the
    // save with its name.
    bool isNumber = false;
    sValue.toDouble(&isNumber);
    if (!isNumber && combo->currentIndex() >= 0 && combo->currentText() == sValue &&
        platform::db::adtype::IsNumber(rs.Fields(field).Type()))
        sValue = QString::number(combo->itemData(combo->currentIndex()).toLongLong());
}

bool SerialAdoRs(ControlItems* ctrlItems, platform::db::Recordset* rs, bool bLoad) {
    if (!ctrlItems || !rs || rs->Eof() || rs->Bof())
        return false;
    QString field;
    QString text;
    try {
        for (int i = 1; i <= ctrlItems->Count(); ++i) {
            ControlItem& item = *ctrlItems->Item(i);
            field = item.FieldName;
            text.clear();
            if (IsNoSerialField(field))
                continue;
            if (bLoad) {
                if (item.ControlType == kind::UpDown || item.ControlType == kind::Label ||
                    item.ControlType == kind::CommandButton)
                    continue;
                Step([&] { LoadInput(item, *rs, text); });
                if (field.compare(QLatin1String("zzstate"), Qt::CaseInsensitive) == 0)
                    ApplyLeavingRule(*ctrlItems, text);
                continue;
            }
            if (!TypedDateFits(*ctrlItems, item))
                return false;
            bool skip = false;
            Step([&] { text = SaveText(item, *rs, skip); });
            if (skip)
                continue;
            bool refused = false;
            Step([&] {
                platform::db::Field column = rs->Fields(field);
                refused = !TypedNumberFits(*ctrlItems, item, column, text) ||
                          !TypedTextFits(*ctrlItems, item, column, text);
                if (!refused)
                    column.SetValue(FieldValue(column.Type(), text));
            });
            if (refused)
                return false;
        }
        return true;
    } catch (...) {
        platform::ui::MsgBox(QStringLiteral("字段【") + field +
                                 QStringLiteral("】设计数据类型设置可能有问题，请检查一下设计样式里面该字段对应的Style！"),
                             platform::ui::vbExclamation);
        mdlFile::WriteErrorLog("mdlControl", "SerialAdoRs", QStringLiteral("sField=") + field + QStringLiteral(" sValue=") + text,
                               core::CurrentError().Description);
        return false;
    }
}

} // namespace mdlControl
