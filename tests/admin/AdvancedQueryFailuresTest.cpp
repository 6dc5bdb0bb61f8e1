#include "admin/dlgAdvSql.h"

#include "controls/ControlItem.h"
#include "platform/base/AppError.h"
#include "support/ErrorLogWatch.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <functional>

namespace advancedqueryfailurestests {

// A condition list that fails to fill or to follow a choice leaves one
// error-log line under the advanced query and the handler's name, and the
// dialog goes on.
namespace {

// The country and province rules fail while the object lives.
class FailingConditionRules {
public:
    FailingConditionRules() {
        const auto fail = [](ControlItems&, ControlItem&) {
            throw platform::AppError(5, QStringLiteral("地区读不出"));
        };
        SetConditionFieldRules({fail, fail});
    }
    ~FailingConditionRules() { SetConditionFieldRules({}); }
    FailingConditionRules(const FailingConditionRules&) = delete;
    FailingConditionRules& operator=(const FailingConditionRules&) = delete;
};

TEST(AdvancedQueryFailures, AFailingConditionListIsLoggedUnderItsHandler) {
    const FailingConditionRules failing;
    dlgAdvSql query;
    QComboBox combo;
    combo.setObjectName(QStringLiteral("CorpCountry"));
    ControlItem country;
    country.FieldName = combo.objectName();
    country.Init(&combo, query.mCtrlItems);

    struct Case {
        const char* name;
        std::function<void()> run;
        QString logged;
    };
    const Case cases[] = {
        {"filling the list on focus", [&] { query.mCtrlItems_GotFocus(&country); },
         QStringLiteral("dlgAdvSql.mCtrlItems_GotFocus(")},
        {"following a choice", [&] { query.mCtrlItems_Click(&country); },
         QStringLiteral("dlgAdvSql.mCtrlItems_Click(")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ErrorLogWatch log;
        c.run();
        const QStringList lines = log.Lines();
        ASSERT_EQ(lines.size(), 1) << lines.join('|').toStdString();
        EXPECT_TRUE(lines.first().contains(c.logged)) << lines.first().toStdString();
        EXPECT_TRUE(lines.first().contains(QStringLiteral("地区读不出"))) << lines.first().toStdString();
    }
}

} // namespace
} // namespace advancedqueryfailurestests
