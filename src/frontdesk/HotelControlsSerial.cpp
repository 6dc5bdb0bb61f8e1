// The room object and the front-desk screen's header inputs: which field a
// control shows when the screen is filled, and what reading it back does.
#include "HotelKeys.h"
#include "clsHotel.h"

#include "bills/BillText.h"
#include "controls/ControlItem.h"
#include "controls/ControlItems.h"
#include "core/Clock.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "lists/LoadCmbList.h"
#include "platform/base/AppError.h"

#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QPlainTextEdit>

#include <functional>

namespace {

using namespace frontdesk::hotelkeys;

// Tries the stored form with a space first, then ISO. Text that fits neither, empty text included,
// throws TypeMismatch, which ends the walk in SerialControls.
QDateTime DateOf(const QString& text) {
    QDateTime at = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        at = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!at.isValid())
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    return at;
}

// Cuts minutes and seconds off, so 14:50 becomes 14:00.
QDateTime HourOf(const QDateTime& at) { return QDateTime(at.date(), QTime(at.time().hour(), 0)); }

// Unlike LeadingNumber, text that is not a number throws instead of yielding a value to carry on
// with.
double Strict(const QString& text) {
    const auto value = bills::StrictNumber(text.trimmed());
    if (!value)
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    return *value;
}

// Writes one field of the room into its control. The key holds a pointer to the member, so one
// switch on the fill kind serves all the fields in the table.
void FillItem(clsHotel& h, ControlItem& item, const Key& key) {
    switch (key.fill) {
    case Fill::None:
        return;
    case Fill::Text:
    case Fill::FirstEntry:
        item.SetText(h.*key.text);
        // A combo box still blank after taking the field's text falls back to its first entry,
        // provided it has one.
        if (key.fill == Fill::FirstEntry && item.cmbBox && item.cmbBox->currentText().isEmpty() &&
            item.cmbBox->count() > 0)
            item.cmbBox->setCurrentIndex(0);
        return;
    case Fill::SKMode:
        // An empty SKMode leaves the control alone, so the entry chosen when its list was loaded
        // stays.
        if (!h.SKMode.isEmpty())
            item.SetText(h.SKMode);
        return;
    case Fill::Number:
        // A computed value goes before a whole-number member, and that before a real one; a key
        // with neither of the first two must therefore have its real member set.
        if (key.computed)
            item.SetText(bills::NumText(key.computed(h)));
        else if (key.whole)
            item.SetText(QString::number(h.*key.whole));
        else
            item.SetText(bills::NumText(h.*key.real));
        return;
    case Fill::Money2:
        item.SetText(bills::NumText(bills::RoundTo(h.*key.real, 2)));
        return;
    case Fill::RemainTimes:
        // DateType 2 shows the time itself, 0 the hours from BeginDate to it; other types are left
        // untouched.
        if (item.DateType == 2)
            item.SetText(h.RemainTimes);
        else if (item.DateType == 0)
            item.SetText(QString::number(HourOf(DateOf(h.BeginDate)).secsTo(HourOf(DateOf(h.RemainTimes))) / 3600));
        return;
    }
}

// The counterpart of FillItem. The strict kinds throw before the assignment, so the field keeps
// its former value when the text is no number.
void ReadItem(clsHotel& h, const ControlItem& item, const Key& key) {
    const QString text = item.Text();
    switch (key.read) {
    case Read::None:
        return;
    case Read::Text:
        h.*key.text = text;
        return;
    case Read::Number:
        h.*key.real = core::LeadingNumber(text);
        return;
    case Read::Whole:
        h.*key.whole = long(core::RoundHalfEven(core::LeadingNumber(text)));
        return;
    case Read::StrictNumber:
        h.*key.real = Strict(text);
        return;
    case Read::StrictWhole:
        h.*key.whole = long(core::RoundHalfEven(Strict(text)));
        return;
    case Read::Days:
        h.*key.whole = long(core::RoundHalfEven(core::LeadingNumber(text)));
        // The expected departure is counted from the current moment, not from BeginDate, and so
        // moves each time the days are read back.
        h.YDLKDate = frontdesk::TimeText(core::Now().addDays(h.*key.whole));
        return;
    case Read::RemainTimes:
        if (item.DateType == 2)
            h.RemainTimes = text;
        else if (item.DateType == 0)
            h.RemainTimes = frontdesk::TimeText(DateOf(h.BeginDate).addSecs(qint64(core::RoundHalfEven(Strict(text))) * 3600));
        return;
    }
}

// Shared by SerialControls and InputTexts, so that both pass over the same controls.
bool Skipped(const ControlItem& item) {
    return item.ControlType == -1 || item.ControlType == 4 || item.ControlType == 6;
}

} // namespace

// With bLoad the room fills the controls, without it the controls are read into the room. The
// result is true even when a conversion throws: the error is logged, the remaining controls are
// not handled, and what was already copied stays.
bool clsHotel::SerialControls(bool bLoad, ControlItems* mCtrlItems) {
    if (!mCtrlItems)
        return true;
    try {
        // Items count from 1, the remark boxes further down from 0.
        for (int i = 1; i <= mCtrlItems->Count(); ++i) {
            ControlItem* item = mCtrlItems->Item(i);
            if (!item || Skipped(*item))
                continue;
            // The list has to be in place before FillItem sets the text. It is marked loaded only
            // once it has entries, so an empty list is tried again at the next fill.
            if (bLoad && item->ControlType == 1 && !item->IsLoadList && item->cmbBox) {
                mdlSystem::LoadCmbList(item->cmbBox, item->FieldName, true, 0);
                if (item->cmbBox->count() > 0) {
                    item->cmbBox->setCurrentIndex(0);
                    item->IsLoadList = true;
                }
            }
            // The table is looked up in lower case; a control whose field it lacks is neither
            // filled nor read.
            const auto key = Keys().constFind(item->FieldName.toLower());
            if (key == Keys().constEnd())
                continue;
            if (bLoad)
                FillItem(*this, *item, *key);
            else
                ReadItem(*this, *item, *key);
        }
        for (int i = 0; i < mCtrlItems->RemarkCount(); ++i) {
            // Remark boxes are recognised by their Tag property, not by a field name. If several
            // carry the tag, the last one read decides Remark.
            QPlainTextEdit* box = mCtrlItems->txtRemark(i);
            if (!box || box->property("Tag").toString().toLower() != QLatin1String("remark"))
                continue;
            if (bLoad)
                box->setPlainText(Remark);
            else
                Remark = box->toPlainText();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("clsHotel")), QStringLiteral("SerialControls"));
    }
    return true;
}

// Takes a snapshot of the inputs' texts by lower-case field name, leaving the room unchanged.
// Fields that are not read back are left out; two snapshots can be compared with ChangedFields.
QHash<QString, QString> frontdesk::InputTexts(ControlItems* items) {
    QHash<QString, QString> texts;
    if (!items)
        return texts;
    for (int i = 1; i <= items->Count(); ++i) {
        ControlItem* item = items->Item(i);
        if (!item || Skipped(*item))
            continue;
        const QString field = item->FieldName.toLower();
        const auto key = Keys().constFind(field);
        if (key != Keys().constEnd() && key->read != Read::None)
            texts.insert(field, item->Text());
    }
    for (int i = 0; i < items->RemarkCount(); ++i) {
        QPlainTextEdit* box = items->txtRemark(i);
        if (box && box->property("Tag").toString().toLower() == QLatin1String("remark"))
            texts.insert(QStringLiteral("remark"), box->toPlainText());
    }
    return texts;
}

// Lists the fields whose text in now differs from shown or is absent there. A field found only in
// shown is not reported.
QStringList frontdesk::ChangedFields(const QHash<QString, QString>& shown, const QHash<QString, QString>& now) {
    QStringList fields;
    const auto add = [&fields](const QString& field) {
        // The row's number and its bill number identify it; they are never rewritten.
        if (field != QLatin1String("id") && field != QLatin1String("billcode") && !fields.contains(field))
            fields << field;
    };
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto shownText = shown.constFind(it.key());
        if (shownText != shown.cend() && *shownText == it.value())
            continue;
        const auto key = Keys().constFind(it.key());
        if (key == Keys().constEnd())
            continue;
        if (key->store != Out::None)
            add(it.key());
        // The stay days also set the expected departure.
        if (key->read == Read::Days)
            add(QStringLiteral("ydlkdate"));
    }
    // A QHash has no fixed order; sorting makes the result the same for the same changes.
    fields.sort();
    return fields;
}
