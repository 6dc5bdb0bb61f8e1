#include "JourneyOnEngines.h"
#include "PurchaseReceiptSteps.h"

// Numbers and dates typed as a user types them: what is wholly a number or a
// date is stored as read, anything else is refused naming the input and
// stores nothing, the typing left in place to be mended.
namespace testsupport::journeys {
namespace number_date_input_journey {

const QString kContractsWindow = QStringLiteral("合同管理");
const QString kNewContractForm = QStringLiteral("合同资料_增加");

// 操作/增加 in the contracts window, the form filled but for what the case
// types; returns the new contract's number.
QString StartContract(User& user, const QString& name) {
    user.Menu(QStringLiteral("操作/增加"));
    user.WaitForWindow(kNewContractForm);
    const QString code = user.FieldText(QStringLiteral("合同编号"));
    user.Fill(QStringLiteral("合同名称"), name);
    user.Choose(QStringLiteral("合同分组"), QStringLiteral("销售类"));
    user.Choose(QStringLiteral("合同类型"), QStringLiteral("销售合同"));
    user.Choose(QStringLiteral("合同状态"), QStringLiteral("执行中"));
    user.ClickFieldButton(QStringLiteral("甲方单位"));
    user.DoubleClick(QStringLiteral("东方电子科技公司"));
    user.WaitForWindow(kNewContractForm);
    return code;
}

QString ContractsWithCode(JourneySession& session, const QString& code) {
    return session.Value(QStringLiteral("Select Count(*) From HTB Where Code='%1'").arg(code));
}

// Types the text into the input, presses 保存 and expects the refusal; the
// form stays with the typing and nothing is stored.
void ExpectRefused(User& user, JourneySession& session, const QString& code, const QString& label, const QString& typed,
                   const QString& message) {
    SCOPED_TRACE(typed.toStdString());
    user.Fill(label, typed);
    user.Click(QStringLiteral("保存"));
    EXPECT_EQ(user.Answer(QStringLiteral("确定")), message);
    user.WaitForWindow(kNewContractForm);
    EXPECT_EQ(user.FieldText(label), typed) << "the typing is kept";
    EXPECT_EQ(ContractsWithCode(session, code), QStringLiteral("0"));
}

// 保存 with what the input now holds; the form closes to the list.
void SaveContract(User& user, const QString& code) {
    user.Click(QStringLiteral("保存"));
    user.WaitForWindow(kContractsWindow);
    user.WaitForGrid(QStringLiteral("合同编号"),
                     [&](const Grid& g) { return !g.RowsWhere(QStringLiteral("合同编号"), code).isEmpty(); });
}

// 单据/采购入库单 with its supplier, warehouse and one line of 10 of goods
// 010001 typed; the new bill's number.
QString StartPurchaseReceipt(User& user) {
    const QString code = OpenPurchaseReceipt(user, QStringLiteral("宏达钢铁贸易公司"));
    user.ClickCell(QString(), QStringLiteral("1"), QStringLiteral("商品编码"));
    user.Type(QStringLiteral("010001"));
    user.Key(Qt::Key_Return);
    user.ClickCell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("数量"));
    user.Type(QStringLiteral("10"));
    user.Key(Qt::Key_Return);
    return code;
}

} // namespace number_date_input_journey

namespace {

using namespace number_date_input_journey;

class NumberDateInputJourney : public JourneyOnEngines {};

// Amounts typed into the contract form after the client is picked: thousands
// separators and full-width digits are read as the numbers they are; a text
// with letters, and more digits than the amount holds, are refused.
TEST_P(NumberDateInputJourney, TypedAmountsAreReadWholeOrRefused) {
    struct AmountCase {
        QString contract;
        QStringList notNumbers;
        QStringList tooLarge;
        QString accepted;
        QString stored;
        QString listed;
    };
    const QString notANumber = QStringLiteral("合同金额必须是数字！");
    const QString outOfRange = QStringLiteral("合同金额超出允许的范围！");
    const AmountCase cases[] = {
        {QStringLiteral("千分位金额合同"), {QStringLiteral("12abc")}, {QStringLiteral("123456789012345")},
         QStringLiteral("12,345.60"), QStringLiteral("12345.6"), QStringLiteral("12345.60")},
        {QStringLiteral("全角数字金额合同"), {QStringLiteral("abc12"), QStringLiteral("12345678901234567890")}, {},
         QStringLiteral("１２３４.５"), QStringLiteral("1234.5"), QStringLiteral("1234.50")},
    };
    session->Run([&](User& user) {
        user.WaitForWindow(kContractsWindow);
        for (const AmountCase& c : cases) {
            SCOPED_TRACE(c.contract.toStdString());
            const QString code = StartContract(user, c.contract);
            for (const QString& typed : c.notNumbers)
                ExpectRefused(user, *session, code, QStringLiteral("合同金额"), typed, notANumber);
            for (const QString& typed : c.tooLarge)
                ExpectRefused(user, *session, code, QStringLiteral("合同金额"), typed, outOfRange);
            user.Fill(QStringLiteral("合同金额"), c.accepted);
            SaveContract(user, code);
            const Grid list = user.ReadGrid(QStringLiteral("合同编号"));
            EXPECT_EQ(list.Cell(QStringLiteral("合同编号"), code, QStringLiteral("合同金额")), c.listed);
            EXPECT_EQ(session->Rows(QStringLiteral("Select Name, TotalPrice From HTB Where Code='%1'").arg(code)),
                      (QList<QStringList>{{c.contract, c.stored}}));
        }
    });
}

// Dates typed into the contract form's 签订日期: a date that does not exist
// is refused naming the field, never moved to a day that does; a real one
// is stored as typed.
TEST_P(NumberDateInputJourney, TypedDatesAreTakenOrRefused) {
    struct DateCase {
        QString contract;
        QStringList impossible;
        QString accepted;
    };
    const DateCase cases[] = {
        {QStringLiteral("二月三十日合同"), {QStringLiteral("2026-02-30"), QStringLiteral("2026-13-01")},
         QStringLiteral("2026-03-01")},
        {QStringLiteral("闰日合同"), {QStringLiteral("2025-02-29"), QStringLiteral("2026-03-0l")},
         QStringLiteral("2024-02-29")},
    };
    const QString refusal = QStringLiteral("签订日期必须是有效的日期（年-月-日）！");
    session->Run([&](User& user) {
        user.WaitForWindow(kContractsWindow);
        for (const DateCase& c : cases) {
            SCOPED_TRACE(c.contract.toStdString());
            const QString code = StartContract(user, c.contract);
            user.Fill(QStringLiteral("合同金额"), QStringLiteral("1000"));
            for (const QString& typed : c.impossible)
                ExpectRefused(user, *session, code, QStringLiteral("签订日期"), typed, refusal);
            user.Fill(QStringLiteral("签订日期"), c.accepted);
            SaveContract(user, code);
            EXPECT_EQ(session->Value(QStringLiteral("Select BillDate From HTB Where Code='%1'").arg(code)).left(10),
                      c.accepted);
        }
    });
}

// A purchase receipt's line: a quantity or price typed as letters is refused
// naming the column, and the line keeps what it had when the bill is saved.
TEST_P(NumberDateInputJourney, BillLineNumberCellsRefuseLetters) {
    session->Run([&](User& user) {
        const QString code = StartPurchaseReceipt(user);
        const QString priceBefore =
            user.ReadGrid(QStringLiteral("数量")).Cell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("成交单价"));

        // Refused while the cell's editor stays open with the typing; the
        // line keeps what it holds. The user then types the number again.
        const std::pair<QString, QString> cells[] = {{QStringLiteral("数量"), QStringLiteral("10")},
                                                     {QStringLiteral("成交单价"), priceBefore}};
        for (const auto& [column, held] : cells) {
            SCOPED_TRACE(column.toStdString());
            user.ClickCell(QStringLiteral("商品编码"), QStringLiteral("010001"), column);
            user.Type(QStringLiteral("abc"));
            user.Key(Qt::Key_Return);
            EXPECT_EQ(user.Answer(QStringLiteral("确定")), column + QStringLiteral("必须是数字！"));
            EXPECT_EQ(user.ReadGrid(QStringLiteral("数量")).Cell(QStringLiteral("商品编码"), QStringLiteral("010001"),
                                                              QStringLiteral("货款")),
                      QStringLiteral("185"));
            user.Key(Qt::Key_A, Qt::ControlModifier);
            user.Type(held);
            user.Key(Qt::Key_Return);
        }
        const Grid lines = user.ReadGrid(QStringLiteral("数量"));
        EXPECT_EQ(lines.Cell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("数量")), QStringLiteral("10"));
        EXPECT_EQ(lines.Cell(QStringLiteral("商品编码"), QStringLiteral("010001"), QStringLiteral("成交单价")), priceBefore);

        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(session->Rows(QStringLiteral("Select CLCode, Amount From JXC_IOCKCJB Where BillCode='%1'").arg(code)),
                  (QList<QStringList>{{QStringLiteral("010001"), QStringLiteral("10")}}));
    });
}

// A purchase receipt's 日期 typed as a day that does not exist: the save
// refuses it naming the date and stores nothing, the typing kept; the date
// typed again as a real day is the bill's date.
TEST_P(NumberDateInputJourney, BillDateRefusesADayThatDoesNotExist) {
    const QString receipt = QStringLiteral("采购入库单");
    const QString date = QStringLiteral("日期");
    session->Run([&](User& user) {
        StartPurchaseReceipt(user);
        const QString storedBefore = session->Value(QStringLiteral("Select Count(*) From JXC_IOCK"));

        for (const QString& typed : {QStringLiteral("2026-02-30"), QStringLiteral("2025-02-29")}) {
            SCOPED_TRACE(typed.toStdString());
            user.Fill(date, typed);
            user.Click(QStringLiteral("保存"));
            EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("日期必须是有效的日期（年-月-日）！"));
            user.WaitForWindow(receipt);
            EXPECT_EQ(user.FieldText(date), typed) << "the typing is kept";
            EXPECT_EQ(session->Value(QStringLiteral("Select Count(*) From JXC_IOCK")), storedBefore);
        }

        user.Fill(date, QStringLiteral("2026-02-28"));
        const QString code = user.FieldText(QStringLiteral("单据编号"));
        EXPECT_TRUE(code.contains(QStringLiteral("202602"))) << code.toStdString();
        user.Click(QStringLiteral("保存"));
        EXPECT_EQ(user.Answer(QStringLiteral("确定")), QStringLiteral("已经成功保存到数据库中!"));
        EXPECT_EQ(session->Value(QStringLiteral("Select BillDate From JXC_IOCK Where Code='%1'").arg(code)).left(10),
                  QStringLiteral("2026-02-28"));
    });
}

QV_ON_BOTH_ENGINES(Journey, NumberDateInputJourney);

} // namespace
} // namespace testsupport::journeys
