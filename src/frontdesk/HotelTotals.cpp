// A stay's totals from its lines, the joint bill of hand plates, the
// minimum-consumption make-up line and the room look-up.
#include "mdlHotel.h"

#include "bills/BillText.h"
#include "core/BoundQueries.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/RunGlobals.h"
#include "core/Numbers.h"
#include "core/mdlIndex.h"
#include "frontdesk/PlainNames.h"
#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

namespace mdlHotel {

// The name identifies the line: adding and deleting both search CLName for exactly this text. If
// it is changed, lines stored under the former text are no longer found.
QString MinConsumeLineName() { return QStringLiteral("最低消费补差价"); }

// Both totals come from the stored lines, so line changes must be written before this is called.
// For one line of amount 2, OriginPrice 50 and SumP 80, TotalSumHK becomes 100 and TotalPrice 80.
// The stay row is updated first, so if that throws, the object keeps its former totals.
void CalcHotelOrRaise(const QString& billCode, clsHotel* hotel)
{
    auto& db = frontdesk::AccountSet();
    const auto rs = core::BoundRows(
        db, QStringLiteral("Select Sum(SumP) As SumPrice, Sum(Amount*OriginPrice) As SumHK From Hotel_XFMX Where BillCode=?"),
        {billCode});
    double due = 0, listed = 0;
    if (!rs->Eof()) {
        due = core::NumberOf(rs->Value(0));
        listed = core::NumberOf(rs->Value(1));
    }
    core::BoundExec(db, QStringLiteral("Update Hotel_BKKD Set TotalSumHK=?, TotalPrice=? Where BillCode=?"),
                    {listed, due, billCode});
    if (hotel) {
        hotel->TotalPrice = due;
        hotel->TotalSumHK = listed;
    }
}

// For callers that can go on with the former totals: a failure is logged and not reported back.
// ApplyMinConsume uses the raising form, because its decision depends on a fresh total.
void CalcHotel(const QString& billCode, clsHotel* hotel)
{
    try {
        CalcHotelOrRaise(billCode, hotel);
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("CalcHotel"));
    }
}

// Adds up the stays of the resource and of those joined with it. The results are assigned after
// the loop, so a failure halfway is logged and leaves the object's totals as they were.
void CalcHotels(clsHotel& hotel, bool recalc, const QString& source)
{
    try {
        // A table name cannot be bound as a parameter and goes into the SQL as text, so it has to
        // be a plain name.
        if (!frontdesk::IsPlainName(source))
            throw platform::AppError(platform::errnum::InvalidArgument, source);
        auto& db = frontdesk::AccountSet();
        QString sql = QStringLiteral("Select * From %1 Where State=1 And (ParentID=? Or ID=?").arg(source);
        QVariantList params{qlonglong(hotel.ID), qlonglong(hotel.ID)};
        // For ID 7 and ParentID 3 the query also takes resource 3 and those under it. With
        // ParentID 0 the extra condition must stay out, as ParentID=0 would match open resources
        // that have no master.
        if (hotel.ParentID != 0) {
            sql += QStringLiteral(" Or ParentID=? Or ID=?");
            params << qlonglong(hotel.ParentID) << qlonglong(hotel.ParentID);
        }
        sql += QStringLiteral(") Order By ObjID, OrderNo");
        const auto plates = core::BoundRows(db, sql, params);
        double due = 0, deposit = 0, listed = 0;
        QSet<QString> counted;
        for (; !plates->Eof(); plates->MoveNext()) {
            const QString bill = bills::ValueText(plates->Value(QStringLiteral("BillCode")));
            // Resources opened together share one stay: its money is owed once.
            if (counted.contains(bill))
                continue;
            counted.insert(bill);
            // A failed recalculation does not stop the loop; the bill is then counted with the
            // totals stored in its stay row.
            if (recalc)
                CalcHotel(bill);
            const auto stay = core::BoundRows(
                db, QStringLiteral("Select YJMoney, TotalPrice, TotalSumHK From Hotel_BKKD Where BillCode=?"), {bill});
            if (stay->Eof())
                continue;
            deposit += core::NumberOf(stay->Value(0));
            due += core::NumberOf(stay->Value(1));
            listed += core::NumberOf(stay->Value(2));
        }
        hotel.TotalPrice = bills::RoundTo(due, 2);
        hotel.YJMoney = deposit;
        hotel.TotalSumHK = listed;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("CalcHotels"));
    }
}

// Expects hotel.TotalPrice to be the total without a make-up line. A line already there for this
// resource and bill is overwritten, under a new ID, instead of a second one being added.
void AddMinConsumeLine(const clsHotel& hotel)
{
    auto& db = frontdesk::AccountSet();
    const auto rs = core::BoundRows(
        db, QStringLiteral("Select * From Hotel_XFMX Where CLCode=? And BillCode=? And CLName=?"),
        {hotel.Code, hotel.BillCode, MinConsumeLineName()});
    if (rs->Eof())
        rs->AddNew();
    const auto id = mdlIndex::GetNewID(&db, QStringLiteral("Hotel_XFMX"));
    if (!id)
        throw platform::AppError(platform::errnum::DatabaseError, db.ErrorText());
    clsMtl line;
    line.ID = *id;
    line.Code = hotel.Code;
    line.name = MinConsumeLineName();
    line.BillCode = hotel.BillCode;
    line.BillMan = core::gUserName;
    // With MinConsume 200 and TotalPrice 150 the line is one unit at 50.
    const double makeUp = hotel.MinConsume - hotel.TotalPrice;
    line.SetOriginPrice(makeUp);
    line.SetCJPrice(makeUp);
    line.SetPrice(makeUp);
    line.SetAmount(1);
    line.Serial(false, rs.get());
    rs->Update();
}

// The IsRoom=0 condition spares room-fee lines, even one that bears the same name.
void DelMinConsumeLine(const clsHotel& hotel)
{
    core::BoundExec(frontdesk::AccountSet(),
                    QStringLiteral("Delete From Hotel_XFMX Where CLCode=? And BillCode=? And IsRoom=0 And CLName=?"),
                    {hotel.Code, hotel.BillCode, MinConsumeLineName()});
}

// The old make-up line goes first, or the total would include it and hide the shortfall. With a
// minimum of 200 and other lines of 150, a line of 50 is added and the second retotal gives 200; a
// total equal to the minimum adds nothing. retotal must refresh hotel.TotalPrice, which the
// comparison and the new line both read.
void ApplyMinConsume(clsHotel& hotel, const std::function<void(clsHotel&)>& retotal)
{
    DelMinConsumeLine(hotel);
    retotal(hotel);
    if (hotel.TotalPrice < hotel.MinConsume) {
        AddMinConsumeLine(hotel);
        retotal(hotel);
    }
}

void ApplyMinConsume(clsHotel& hotel)
{
    ApplyMinConsume(hotel, [](clsHotel& bill) { CalcHotelOrRaise(bill.BillCode, &bill); });
}

// Null is returned both when no row matches and when the look-up fails; a failure by exception is
// also logged.
clsHotelPtr GetHotelByCode(const QString& code, const QString& source, const QString& keyField)
{
    try {
        if (!frontdesk::IsPlainName(keyField))
            return nullptr;
        QString sql;
        // A source containing "select" is used as a whole statement and must already have a Where
        // clause, since the key condition is joined to it with And. Otherwise it has to be a plain
        // table name.
        if (source.toLower().contains(QLatin1String("select")))
            sql = source + QStringLiteral(" And ") + keyField + QStringLiteral("=?");
        else if (frontdesk::IsPlainName(source))
            sql = QStringLiteral("Select * From ") + source + QStringLiteral(" Where ") + keyField + QStringLiteral("=?");
        else
            return nullptr;
        const auto rs = core::BoundRows(frontdesk::AccountSet(), sql, {code});
        if (rs->Eof())
            return nullptr;
        auto hotel = std::make_shared<clsHotel>();
        // Set before the row is read, so the object has its code even when the query returns no
        // such column.
        hotel->Code = code;
        hotel->Serial(true, rs.get());
        return hotel;
    } catch (...) {
        mdlFile::WriteErrorLog("mdlHotel", QStringLiteral("GetHotelByCode"));
        return nullptr;
    }
}

} // namespace mdlHotel
