// The room object and the front-desk screen's header inputs: which field a
// control shows when the screen is filled, and what reading it back does.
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

enum class Fill { None, Text, Number, FirstEntry, Money2, SKMode, RemainTimes };
enum class Read { None, Text, Number, Whole, StrictNumber, StrictWhole, Days, RemainTimes };

struct ControlKey {
    Fill fill = Fill::None;
    Read read = Read::None;
    QString clsHotel::*text = nullptr;
    long clsHotel::*whole = nullptr;
    double clsHotel::*real = nullptr;
    std::function<double(clsHotel&)> computed; // read-only money values
};

ControlKey T(QString clsHotel::*f, Fill fill = Fill::Text, Read read = Read::Text) {
    return {fill, read, f, nullptr, nullptr, {}};
}
ControlKey W(long clsHotel::*f, Fill fill, Read read) { return {fill, read, nullptr, f, nullptr, {}}; }
ControlKey R(double clsHotel::*f, Fill fill, Read read) { return {fill, read, nullptr, nullptr, f, {}}; }

const QHash<QString, ControlKey>& Keys() {
    static const QHash<QString, ControlKey> keys{
        {"id", W(&clsHotel::ID, Fill::None, Read::StrictWhole)},
        {"parentcode", T(&clsHotel::ParentCode, Fill::None, Read::Text)},
        {"billcode", T(&clsHotel::BillCode, Fill::Text, Read::None)},
        {"code", T(&clsHotel::Code)},
        {"name", T(&clsHotel::name)},
        {"groupname", T(&clsHotel::GroupName)},
        {"state", W(&clsHotel::State, Fill::Number, Read::None)},
        {"address", T(&clsHotel::Address)},
        {"begindate", T(&clsHotel::BeginDate)},
        {"enddate", T(&clsHotel::EndDate)},
        {"yzdays", W(&clsHotel::YZDays, Fill::Number, Read::Days)},
        {"xzdays", W(&clsHotel::XZDays, Fill::None, Read::Days)},
        {"ydlkdate", T(&clsHotel::YDLKDate)},
        {"billman", T(&clsHotel::BillMan, Fill::Text, Read::None)},
        {"billdate", T(&clsHotel::BillDate, Fill::Text, Read::None)},
        {"remaintimes", T(&clsHotel::RemainTimes, Fill::RemainTimes, Read::RemainTimes)},
        {"autocancel", W(&clsHotel::AutoCancel, Fill::Number, Read::StrictWhole)},
        {"outdepartment", T(&clsHotel::OutDepartMent)},
        {"indepartment", T(&clsHotel::InDepartMent)},
        {"remark", T(&clsHotel::Remark)},
        {"zlmoney", R(&clsHotel::ZLMoney, Fill::Number, Read::None)},
        {"empman", T(&clsHotel::EmpMan)},
        {"minconsume", R(&clsHotel::MinConsume, Fill::Number, Read::StrictNumber)},
        {"maxmans", R(&clsHotel::MaxMans, Fill::Number, Read::StrictNumber)},
        {"priceday", R(&clsHotel::PriceDay, Fill::Number, Read::None)},
        {"pricehalf", R(&clsHotel::PriceHalf, Fill::Number, Read::None)},
        {"pricehour", R(&clsHotel::PriceHour, Fill::Number, Read::None)},
        {"price", R(&clsHotel::Price, Fill::Number, Read::Number)},
        {"amountbed", W(&clsHotel::AmountBed, Fill::Number, Read::None)},
        {"canhourjf", W(&clsHotel::CanHourJF, Fill::Number, Read::Whole)},
        {"totalsumhk", R(&clsHotel::TotalSumHK, Fill::Money2, Read::StrictNumber)},
        {"totalprice", R(&clsHotel::TotalPrice, Fill::Number, Read::Number)},
        {"yjmoney", R(&clsHotel::YJMoney, Fill::Number, Read::Number)},
        {"djqmoney", R(&clsHotel::DJQMoney, Fill::Number, Read::StrictNumber)},
        {"ssmoney", {Fill::Number, Read::None, nullptr, nullptr, nullptr, [](clsHotel& h) { return h.SSMoney(); }}},
        {"qdmoney", R(&clsHotel::QDMoney, Fill::Number, Read::StrictNumber)},
        {"skmoney", R(&clsHotel::SKMoney, Fill::Number, Read::StrictNumber)},
        {"yhmoney", {Fill::Number, Read::None, nullptr, nullptr, nullptr, [](clsHotel& h) { return h.YHMoney(); }}},
        {"bkzfmoney", R(&clsHotel::BKZFMoney, Fill::Number, Read::Number)},
        {"hourjf", W(&clsHotel::HourJF, Fill::Number, Read::Whole)},
        {"skmode", T(&clsHotel::SKMode, Fill::SKMode, Read::Text)},
        {"fkmode", T(&clsHotel::FKMode)},
        {"sex", T(&clsHotel::Sex, Fill::FirstEntry, Read::Text)},
        {"cussource", T(&clsHotel::CusSource, Fill::FirstEntry, Read::Text)},
        {"custype", T(&clsHotel::CusType, Fill::FirstEntry, Read::Text)},
        {"cusgrade", T(&clsHotel::CusGrade, Fill::FirstEntry, Read::Text)},
        {"cusarea", T(&clsHotel::CusArea, Fill::FirstEntry, Read::Text)},
        {"customercode", T(&clsHotel::CustomerCode)},
        {"customer", T(&clsHotel::Customer)},
        {"corpname", T(&clsHotel::CorpName)},
        {"cuscount", W(&clsHotel::CusCount, Fill::Number, Read::Whole)},
        {"cusaddress", T(&clsHotel::CusAddress)},
        {"tel", T(&clsHotel::Tel)},
        {"idclass", T(&clsHotel::IDClass, Fill::FirstEntry, Read::Text)},
        {"idnumber", T(&clsHotel::IDNumber)},
        {"agio", R(&clsHotel::Agio, Fill::Number, Read::Number)},
        {"inck", T(&clsHotel::InCK)},
        {"outck", T(&clsHotel::OutCK)},
        {"inaccount", T(&clsHotel::InAccount)},
        {"outaccount", T(&clsHotel::OutAccount)},
        {"custom1", T(&clsHotel::Custom1)},
        {"custom2", T(&clsHotel::Custom2)},
        {"custom3", T(&clsHotel::Custom3)},
        {"custom4", T(&clsHotel::Custom4)},
        {"custom5", T(&clsHotel::Custom5)},
    };
    return keys;
}

QString DateText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QDateTime DateOf(const QString& text) {
    QDateTime at = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid())
        at = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (!at.isValid())
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    return at;
}

QDateTime HourOf(const QDateTime& at) { return QDateTime(at.date(), QTime(at.time().hour(), 0)); }

double Strict(const QString& text) {
    const auto value = bills::StrictNumber(text.trimmed());
    if (!value)
        throw platform::AppError(platform::errnum::TypeMismatch, QStringLiteral("类型不匹配"));
    return *value;
}

void FillItem(clsHotel& h, ControlItem& item, const ControlKey& key) {
    switch (key.fill) {
    case Fill::None:
        return;
    case Fill::Text:
    case Fill::FirstEntry:
        item.SetText(h.*key.text);
        if (key.fill == Fill::FirstEntry && item.cmbBox && item.cmbBox->currentText().isEmpty() &&
            item.cmbBox->count() > 0)
            item.cmbBox->setCurrentIndex(0);
        return;
    case Fill::SKMode:
        if (!h.SKMode.isEmpty())
            item.SetText(h.SKMode);
        return;
    case Fill::Number:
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
        if (item.DateType == 2)
            item.SetText(h.RemainTimes);
        else if (item.DateType == 0)
            item.SetText(QString::number(HourOf(DateOf(h.BeginDate)).secsTo(HourOf(DateOf(h.RemainTimes))) / 3600));
        return;
    }
}

void ReadItem(clsHotel& h, const ControlItem& item, const ControlKey& key) {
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
        h.YDLKDate = DateText(core::Now().addDays(h.*key.whole));
        return;
    case Read::RemainTimes:
        if (item.DateType == 2)
            h.RemainTimes = text;
        else if (item.DateType == 0)
            h.RemainTimes = DateText(DateOf(h.BeginDate).addSecs(qint64(core::RoundHalfEven(Strict(text))) * 3600));
        return;
    }
}

bool Skipped(const ControlItem& item) {
    return item.ControlType == -1 || item.ControlType == 4 || item.ControlType == 6;
}

} // namespace

bool clsHotel::SerialControls(bool bLoad, ControlItems* mCtrlItems) {
    if (!mCtrlItems)
        return true;
    try {
        for (int i = 1; i <= mCtrlItems->Count(); ++i) {
            ControlItem* item = mCtrlItems->Item(i);
            if (!item || Skipped(*item))
                continue;
            if (bLoad && item->ControlType == 1 && !item->IsLoadList && item->cmbBox) {
                mdlSystem::LoadCmbList(item->cmbBox, item->FieldName, true, 0);
                if (item->cmbBox->count() > 0) {
                    item->cmbBox->setCurrentIndex(0);
                    item->IsLoadList = true;
                }
            }
            const auto key = Keys().constFind(item->FieldName.toLower());
            if (key == Keys().constEnd())
                continue;
            if (bLoad)
                FillItem(*this, *item, *key);
            else
                ReadItem(*this, *item, *key);
        }
        for (int i = 0; i < mCtrlItems->RemarkCount(); ++i) {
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
