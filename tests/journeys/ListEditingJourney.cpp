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

// A date cell of the contract list is edited in place with the date picker:
// every day picked is stored at once, Esc puts only the cell back, Enter
// closes the picker; other columns stay read-only.
TEST_P(ListEditingJourney, ADateCellOfTheListIsEditedWithTheDatePicker) {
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
        // Delete and Backspace, refused like any edit there, leave the cell
        // and the contract as they were.
        for (const int key : {int(Qt::Key_Delete), int(Qt::Key_Backspace)}) {
            user.ClickCell(kCode, code, QStringLiteral("合同名称"));
            user.Key(key);
            user.Key(Qt::Key_Return);
            EXPECT_EQ(user.ReadGrid(kCode).Cell(kCode, code, QStringLiteral("合同名称")), name) << key;
        }
        EXPECT_EQ(session->Value(QStringLiteral("Select Name From HTB Where Code='%1'").arg(code)), name);

        // Each date picked is stored at once: Up moves the year on. Esc then
        // puts the cell's old date back; the contract keeps the date picked.
        user.ClickCell(kCode, code, kSigned);
        user.Key(Qt::Key_F2);
        user.Key(Qt::Key_Up);
        user.WaitForGrid(kCode, [&](const Grid& g) { return g.Cell(kCode, code, kSigned) == QStringLiteral("2027-03-10"); });
        EXPECT_EQ(StoredDate(*session, code), QStringLiteral("2027-03-10"));
        user.Key(Qt::Key_Escape);
        user.WaitForGrid(kCode, [&](const Grid& g) { return g.Cell(kCode, code, kSigned) == QStringLiteral("2026-03-10"); });
        EXPECT_EQ(StoredDate(*session, code), QStringLiteral("2027-03-10"));

        // Enter closes the picker on the date picked, shown and stored.
        user.ClickCell(kCode, code, kSigned);
        user.Key(Qt::Key_F2);
        user.Key(Qt::Key_Up);
        user.Key(Qt::Key_Up);
        user.Key(Qt::Key_Return);
        user.WaitForGrid(kCode, [&](const Grid& g) { return g.Cell(kCode, code, kSigned) == QStringLiteral("2028-03-10"); });
        EXPECT_EQ(StoredDate(*session, code), QStringLiteral("2028-03-10"));
    });
}

// The group toolbar above the client groups is offered: its "下级" adds a
// group under the selected one.
TEST_P(ListEditingJourney, TheGroupToolbarAddsAGroupUnderTheSelectedOne) {
    session->Run([&](User& user) {
        user.Click(QStringLiteral("甲方单位"));
        user.WaitForWindow(QStringLiteral("客户管理"));
        for (const QString& caption : {QStringLiteral("同级"), QStringLiteral("下级"), QStringLiteral("修改")})
            EXPECT_TRUE(user.Sees(caption)) << caption.toStdString() << user.Describe().toStdString();
        user.Click(QStringLiteral("一般客户"));
        user.ClickOnBar(QStringLiteral("下级"), QStringLiteral("同级"));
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
