#include "JourneyOnEngines.h"

#include <QDate>

namespace testsupport::journeys {
namespace listeditingjourney {

class ListEditingJourney : public JourneyOnEngines {};

const QString kContracts = QStringLiteral("合同管理");
const QString kCode = QStringLiteral("合同编号");
const QString kSigned = QStringLiteral("签订日期");

QString StoredDate(JourneySession& session, const QString& code) {
    return session.Value(QStringLiteral("Select BillDate From HTB Where Code='%1'").arg(code)).left(10);
}

// The contract list is read-only in its grid, date cells included: a key
// that would edit a text or a date cell opens no editor and stores nothing.
TEST_P(ListEditingJourney, TheListsCellsTakeNoEditsDatesIncluded) {
    session->Run([&](User& user) {
        user.WaitForWindow(kContracts);
        const Grid first = user.WaitForGrid(kCode, [](const Grid& g) { return g.DataRowCount() > 0; });
        const QString code = first.ColumnTexts(kCode).value(0);
        ASSERT_FALSE(code.isEmpty()) << first.Text().toStdString();
        session->Execute(QStringLiteral("Update HTB Set BillDate='2026-03-10' Where Code='%1'").arg(code));
        user.Click(QStringLiteral("查询"));
        user.WaitForGrid(kCode, [&](const Grid& g) { return g.Cell(kCode, code, kSigned) == QStringLiteral("2026-03-10"); });

        // Typing into a text column opens no editor and changes nothing.
        user.ClickCell(kCode, code, QStringLiteral("合同名称"));
        const QString name = user.ReadGrid(kCode).Cell(kCode, code, QStringLiteral("合同名称"));
        user.Key(Qt::Key_F2);
        user.Type(QStringLiteral("x"));
        user.Key(Qt::Key_Return);
        EXPECT_EQ(user.ReadGrid(kCode).Cell(kCode, code, QStringLiteral("合同名称")), name);

        // Nor does a date cell: no date picker, the stored date stays.
        user.ClickCell(kCode, code, kSigned);
        user.Key(Qt::Key_F2);
        user.Key(Qt::Key_Up);
        user.Key(Qt::Key_Up);
        user.Key(Qt::Key_Return);
        user.Key(Qt::Key_Delete);
        EXPECT_EQ(user.ReadGrid(kCode).Cell(kCode, code, kSigned), QStringLiteral("2026-03-10"));
        EXPECT_EQ(StoredDate(*session, code), QStringLiteral("2026-03-10"));
    });
}

// The client groups are kept from the group tree's own menu, with no
// toolbar above the tree: "增加子分组" adds a group under the selected one.
TEST_P(ListEditingJourney, TheGroupTreeMenuAddsAGroupUnderTheSelectedOne) {
    session->Run([&](User& user) {
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        for (const QString& caption : {QStringLiteral("同级"), QStringLiteral("下级")})
            EXPECT_FALSE(user.Sees(caption, std::chrono::milliseconds(0))) << caption.toStdString() << user.Describe().toStdString();
        user.Click(QStringLiteral("一般客户"));
        user.RightClick(QStringLiteral("一般客户"));
        user.Click(QStringLiteral("增加子分组"));
        user.WaitForWindow(QStringLiteral("分组维护"));
        user.Fill(QStringLiteral("名称"), QStringLiteral("华北客户"));
        user.Click(QStringLiteral("确定"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From Pub_CusGroup Where Name='华北客户' And ParentID="
                                                "(Select ID From Pub_CusGroup Where Name='一般客户')")),
                  QStringLiteral("1"));
    });
}

QV_ON_BOTH_ENGINES(Journey, ListEditingJourney);

} // namespace listeditingjourney
} // namespace testsupport::journeys
