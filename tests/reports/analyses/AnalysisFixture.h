#pragma once

#include "../ReportEnginesFixture.h"

#include "core/RunGlobals.h"
#include "core/UnitsCurrencies.h"
#include "platform/base/Variant.h"
#include "platform/grid/GridControl.h"

#include <QFile>

namespace analysestest {

// The template account set with its bills and contracts replaced by the
// lines a test writes, and a result grid laid out with the columns a test names.
class AnalysisTest : public reportstest::ReportEngines {
protected:
    void SetUp() override {
        ReportEngines::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        core::gUserID = 7;
        core::ResetUnitCaches();
        for (const char* table : {"JXC_IOCKCJB", "JXC_IOCK", "JXC_SFB", "Pub_Bank", "HT_SFB", "HTB"})
            Exec(QStringLiteral("Delete From ") + QString::fromLatin1(table));
    }
    void TearDown() override {
        core::ResetUnitCaches();
        ReportEngines::TearDown();
    }

    // A bill header; its lines follow with Line.
    void Bill(const QString& code, int orderType, const QString& date, const QString& customer = QString(),
              const QString& vender = QString(), double total = 0, double paid = 0, int termDays = 0) {
        Exec(QStringLiteral("Insert Into JXC_IOCK (Code,OrderType,OrderCaption,BillDate,Customer,Vender,TotalPrice,"
                            "YSFMoney,SFKTimeLimit) Values (?,?,?,?,?,?,?,?,?)"),
             {code, orderType, QStringLiteral("单据%1").arg(orderType), date, customer, vender, total, paid, termDays});
    }
    struct Goods {
        QString code;
        QString name;
        QString unit;
        QVariant model; // Null for none
        QVariant color;
    };
    void Line(const QString& bill, const QString& warehouse, const Goods& g, int ioType, double amount,
              double costPrice, double cusVal1 = 0) {
        Exec(QStringLiteral("Insert Into JXC_IOCKCJB (BillCode,CKName,CLCode,CLName,Unit,XHType,Color,IOType,Amount,"
                            "CostPrice,Price,OriginPrice,SumP,CusVal1) Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {bill, warehouse, g.code, g.name, g.unit, g.model, g.color, ioType, amount, costPrice, costPrice, costPrice,
              amount * costPrice, cusVal1});
    }

    // A grid whose columns are keyed by the given field names, data type 5 for
    // the numeric ones the analyses total.
    void LayOut(const QStringList& keys) {
        grid.SetCols(int(keys.size()) + 1);
        grid.SetFixedRows(1);
        grid.SetRows(1);
        for (int i = 0; i < keys.size(); ++i) {
            grid.SetColKey(i + 1, keys[i]);
            const bool text = QStringList{"CKName", "CLCode", "Unit", "CLName", "XHType", "Color", "SizeEx", "PiHao",
                                          "Customer", "Vender", "GroupName", "AccountName", "BankAccount"}
                                  .contains(keys[i]);
            grid.SetColDataType(i + 1, text ? 8 : 5);
        }
    }
    int DataRows() const { return grid.Rows() - grid.FixedRows(); }
    QString Cell(int dataRow, const QString& key) const {
        return grid.TextMatrix(grid.FixedRows() + dataRow, grid.ColIndex(key));
    }
    QString ErrorLog() const {
        QFile file(folder.Path() + QStringLiteral("/Log/ErrorOper.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    platform::grid::GridControl grid;
    platform::db::RecordsetPtr rs;
};

// The rows of a recordset as "field=value" texts of the named fields, one line per row.
inline QStringList Rows(const platform::db::RecordsetPtr& rs, const QStringList& fields) {
    QStringList lines;
    if (!rs)
        return {QStringLiteral("<no recordset>")};
    if (rs->RecordCount() > 0)
        rs->MoveFirst();
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (const QString& f : fields) {
            const QVariant v = rs->Value(f);
            bool number = false;
            const double d = v.toDouble(&number);
            cells << (v.isNull() || v.typeId() == QMetaType::Nullptr ? QStringLiteral("-")
                      : number && v.typeId() != QMetaType::QString ? QString::number(d)
                                                                     : v.toString());
        }
        lines << cells.join(QLatin1Char(' '));
    }
    return lines;
}

} // namespace analysestest
