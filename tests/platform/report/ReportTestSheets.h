#pragma once

#include "platform/report/ReportFill.h"
#include "platform/report/ReportSheet.h"

namespace reporttest {

// A bill template of three columns: two fixed header rows (the bill's code,
// the column captions), one detail band row, a page-subtotal pre-footer row
// and a footer row with the page numbers and the band's column sum.
inline platform::report::Sheet BillTemplate(int perPage) {
    using namespace platform::report;
    Sheet s(5, 3);
    s.Edit(1, 1)->text = QStringLiteral("单号");
    s.Edit(1, 2)->text = QStringLiteral("@Code");
    s.Edit(2, 1)->text = QStringLiteral("名称");
    s.Edit(2, 2)->text = QStringLiteral("数量");
    s.Edit(3, 1)->text = QStringLiteral("@Name");
    s.Edit(3, 2)->text = QStringLiteral("@Qty");
    s.Edit(3, 2)->format.numberKind = NumberFixed;
    s.Edit(3, 2)->format.decimals = 2;
    s.Edit(3, 3)->text = QStringLiteral("=Page()");
    s.Edit(4, 1)->text = QStringLiteral("本页小计");
    s.Edit(4, 2)->formula = QStringLiteral("PageSum(@Qty)");
    s.Edit(4, 3)->formula = QStringLiteral("Sum(2,3,0)");
    s.Edit(5, 1)->formula = QStringLiteral("\"第\"&Page()&\"页 共\"&MaxPage()&\"页\"");
    s.Edit(5, 2)->formula = QStringLiteral("Sum(@Qty)");
    s.Edit(5, 3)->userString = QStringLiteral("l_name");
    s.Edit(5, 3)->userValue = 7;
    s.SetFixedHeaderRows(2);
    s.PreFooterRows = 1;
    s.FooterRows = 1;
    s.DetailRowsPerPage = perPage;
    return s;
}

inline platform::report::RecordTable Lines(int count) {
    platform::report::RecordTable t;
    t.fields = {QStringLiteral("Name"), QStringLiteral("Qty")};
    for (int i = 1; i <= count; ++i)
        t.rows.push_back({QStringLiteral("货品%1").arg(i), double(i)});
    return t;
}

inline platform::report::RecordTable Header() {
    platform::report::RecordTable t;
    t.fields = {QStringLiteral("CODE")};
    t.rows.push_back({QStringLiteral("RK202401")});
    return t;
}

} // namespace reporttest
