#include "ReportTestSheets.h"

#include <gtest/gtest.h>

namespace reportformulatests {

using reporttest::Lines;
using namespace platform::report;

namespace {

// A formula below a band of three lines (quantities 1, 2 and 3), all on one
// page: function names in any case, arguments trimmed and split at the commas
// outside inner brackets, a field written bare or in quotes.
TEST(ReportFormulaTest, FunctionsAndTheirArgumentsAsWritten) {
    struct Case {
        const char* formula;
        const char* text;
    };
    const Case cases[] = {
        {"page()", "1"},
        {"MAXPAGE ( )", "1"},
        {"Sum( @Qty )", "6"},
        {"sUM(\"@Qty\")", "6"},
        {"pagesum(@qty)&\"件\"", "6件"},
        {"FieldPageCount(\"@Qty\",0)", "6"},
        {"Count()&\"/\"&PageCount()", "3/3"},
        {"Sum(2, 1, 0)", "6"},
        {"Sum(b1:B0)", "6"},
        {"Sum(B1:C0)", "0"},
        {"Sum(9,1,0)", "0"},
        {"Page(1,(2,3))&\"x\"", "1x"},
        {"Unknown(1,(2,3))", ""},
        {"\"共\"&Count(", "共3"},
    };
    const RecordTable lines = Lines(3);
    for (const Case& c : cases) {
        Sheet t(2, 2);
        t.Edit(1, 1)->text = QStringLiteral("@Name");
        t.Edit(1, 2)->text = QStringLiteral("@Qty");
        t.Edit(2, 1)->formula = QString::fromUtf8(c.formula);
        t.FooterRows = 1;
        const FillResult r = Fill(t, nullptr, &lines);
        ASSERT_EQ(r.sheet.Rows(), 4);
        EXPECT_EQ(r.sheet.At(4, 1).text, QString::fromUtf8(c.text)) << c.formula;
    }
}

} // namespace

} // namespace reportformulatests
