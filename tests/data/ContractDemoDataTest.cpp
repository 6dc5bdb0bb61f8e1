/*
 * Recomputes the sums of the demonstration contracts and compares them with the stored totals.
 * SetUp builds the template database on one engine, and Load copies contracts, instalments and
 * receipts into memory, where the cases add them up; the project case also reads the project
 * table. Mismatches are gathered as lines of text and checked at the end, so one run shows them
 * all. The suite is instantiated for both engines.
 */
#include "BuiltDatabases.h"

#include "support/PgTestServer.h"

#include <QMap>
#include <QStringList>

#include <cmath>
#include <gtest/gtest.h>

// The demonstration contracts of the template account set must read the
// same everywhere a user meets them: a contract's amount is its plan, its
// received amount is its receipts and its instalments' received amounts, and
// every open amount is what is left. The stored totals are those the
// program's after-save updates would write.
namespace datatest::contractdemodatatests {
namespace {

// One row of HTB, kept in a map under its ID. A project of 0 means that the contract names none,
// and percent runs on a scale of 100.
struct Contract {
    QString code;
    long project = 0;
    QString projectName;
    double totalPrice = 0, authMoney = 0, received = 0, open = 0, percent = 0, settled = 0, unsettled = 0;
};

// One planned payment. Receipts point to it by contract and name, not by a number of its own.
struct Instalment {
    long contract = 0;
    QString name;
    double due = 0, received = 0, open = 0;
};

// Here due repeats the amount of the instalment the receipt is named after, and amount is what
// came in.
struct Receipt {
    long contract = 0;
    QString code, name;
    double amount = 0, due = 0;
};

// A value that does not convert to a number, such as a null, counts as 0 in the sums.
double Number(const platform::db::Recordset& rs, const char* field) {
    return rs.Value(QString::fromLatin1(field)).toDouble();
}

QString Text(const platform::db::Recordset& rs, const char* field) {
    return rs.Value(QString::fromLatin1(field)).toString();
}

// Sums of doubles are rarely exact. Half a cent absorbs the rounding and still reports a real
// difference of 0.01.
bool Same(double a, double b, double tolerance = 0.005) { return std::fabs(a - b) <= tolerance; }

QString Money(double value) { return QString::number(value, 'f', 2); }

class ContractDemoData : public ::testing::TestWithParam<EngineKind> {
protected:
    void SetUp() override {
        // Tested before anything is built, so a machine without the server skips these cases
        // instead of failing them.
        if (GetParam() == EngineKind::Postgres)
            QV_SKIP_WITHOUT_PG_SERVER();
        built = std::make_unique<BuiltDatabases>(GetParam());
        QString error;
        db = built->Db(QStringLiteral("qvtmp"), &error);
        // A fatal failure here ends SetUp before Load could use the null pointer, and the test
        // body does not run.
        ASSERT_NE(db, nullptr) << error.toStdString();
        Load();
    }

    platform::db::RecordsetPtr Rows(const char* sql) {
        platform::db::RecordsetPtr rs = db->OpenRs(QString::fromLatin1(sql));
        // An ASSERT cannot be used in a function that returns a value, so a failed query is
        // recorded and a null recordset returned. Callers have to test it before they loop.
        EXPECT_TRUE(rs) << sql << ": " << db->ErrorText().toStdString();
        return rs;
    }

    void Load() {
        // The braces fill Contract by position, so a member added or moved there needs the same
        // change here. The fields are read by name, so their order in the Select is free.
        if (auto rs = Rows("Select ID, Code, XMID, XMName, TotalPrice, AuthMoney, SumYSFMoney, SumWSFMoney, PerYSF, "
                           "SumJSMoney, SumWJSMoney From HTB"))
            for (; !rs->Eof(); rs->MoveNext())
                contracts[rs->Value(QStringLiteral("ID")).toLongLong()] = {
                    Text(*rs, "Code"),         long(Number(*rs, "XMID")),       Text(*rs, "XMName"),
                    Number(*rs, "TotalPrice"), Number(*rs, "AuthMoney"),        Number(*rs, "SumYSFMoney"),
                    Number(*rs, "SumWSFMoney"), Number(*rs, "PerYSF"),          Number(*rs, "SumJSMoney"),
                    Number(*rs, "SumWJSMoney")};
        if (auto rs = Rows("Select ObjID, SFKName, YSMoney, YiShouMoney, WSFMoney From HT_SFJH"))
            for (; !rs->Eof(); rs->MoveNext())
                plan << Instalment{long(Number(*rs, "ObjID")), Text(*rs, "SFKName"), Number(*rs, "YSMoney"),
                                   Number(*rs, "YiShouMoney"), Number(*rs, "WSFMoney")};
        if (auto rs = Rows("Select ObjID, Code, SFKName, SSMoney, YSMoney From HT_SFB"))
            for (; !rs->Eof(); rs->MoveNext())
                receipts << Receipt{long(Number(*rs, "ObjID")), Text(*rs, "Code"), Text(*rs, "SFKName"),
                                    Number(*rs, "SSMoney"), Number(*rs, "YSMoney")};
    }

    // An audited amount replaces the contract amount as what is to be received and settled.
    static double Basis(const Contract& c) { return c.authMoney >= 0.1 ? c.authMoney : c.totalPrice; }

    // Owns the database that db points to, and is made anew for each test.
    std::unique_ptr<BuiltDatabases> built;
    platform::db::DbGate11* db = nullptr;
    QMap<long, Contract> contracts;
    QList<Instalment> plan;
    QList<Receipt> receipts;
};

TEST_P(ContractDemoData, EachContractsPlanAndReceiptsAgreeWithItsTotals) {
    // Without a lower bound, an empty table would pass, as the loop below would have nothing to
    // compare.
    ASSERT_GE(contracts.size(), 12);
    QStringList problems;
    for (auto it = contracts.cbegin(); it != contracts.cend(); ++it) {
        const Contract& c = it.value();
        double planned = 0, planReceived = 0, planOpen = 0, received = 0;
        for (const Instalment& i : plan)
            if (i.contract == it.key()) {
                planned += i.due;
                planReceived += i.received;
                planOpen += i.open;
            }
        for (const Receipt& r : receipts)
            if (r.contract == it.key())
                received += r.amount;
        // Adds a line under the contract's code and carries on, so one wrong total does not hide
        // the others.
        const auto check = [&](bool ok, const QString& what) {
            if (!ok)
                problems << c.code + QStringLiteral(": ") + what;
        };
        // The plan is held against the contract amount even when an audited amount exists; only
        // the contract's own open, share and unsettled figures use Basis.
        check(Same(planned, c.totalPrice), QStringLiteral("plan ") + Money(planned) + QStringLiteral(" against amount ") +
                                               Money(c.totalPrice));
        check(Same(received, c.received), QStringLiteral("receipts ") + Money(received) +
                                              QStringLiteral(" against received ") + Money(c.received));
        check(Same(planReceived, c.received), QStringLiteral("plan received ") + Money(planReceived) +
                                                  QStringLiteral(" against received ") + Money(c.received));
        // For an amount of 1000, audited at 900, with 400 received, the plan has 600 open, while
        // the contract has 500 open and a share of 100 * 400 / 900, about 44.44.
        check(Same(planOpen, c.totalPrice - c.received),
              QStringLiteral("plan open ") + Money(planOpen) + QStringLiteral(" against amount less received"));
        check(Same(c.open, Basis(c) - c.received), QStringLiteral("open ") + Money(c.open));
        // A contract with nothing to receive is expected to show a share of 0, which also avoids
        // dividing by zero.
        check(Same(c.percent, Basis(c) > 0 ? 100 * c.received / Basis(c) : 0, 0.001),
              QStringLiteral("received share ") + QString::number(c.percent));
        check(Same(c.unsettled, Basis(c) - c.settled), QStringLiteral("unsettled ") + Money(c.unsettled));
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ContractDemoData, EachInstalmentHoldsTheReceiptsNamedAfterIt) {
    QStringList problems;
    for (const Instalment& i : plan) {
        double received = 0;
        // Names have to be unique within a contract: two instalments of one name would each be
        // compared with the receipts of both.
        for (const Receipt& r : receipts)
            if (r.contract == i.contract && r.name == i.name)
                received += r.amount;
        // For an unknown contract, value() gives an empty Contract, so the line starts with the
        // slash and the name.
        const QString which = contracts.value(i.contract).code + QLatin1Char('/') + i.name;
        if (!contracts.contains(i.contract))
            problems << which + QStringLiteral(": no contract");
        if (!Same(i.received, received))
            problems << which + QStringLiteral(": received ") + Money(i.received) + QStringLiteral(", receipts ") +
                            Money(received);
        if (!Same(i.open, i.due - i.received))
            problems << which + QStringLiteral(": open ") + Money(i.open);
    }
    // The loop above starts from the plan and cannot notice a receipt that matches no instalment,
    // so the receipts are walked as well.
    for (const Receipt& r : receipts) {
        const auto named = std::find_if(plan.cbegin(), plan.cend(), [&](const Instalment& i) {
            return i.contract == r.contract && i.name == r.name;
        });
        if (named == plan.cend())
            problems << r.code + QStringLiteral(": no instalment named ") + r.name;
        else if (!Same(named->due, r.due))
            problems << r.code + QStringLiteral(": due ") + Money(r.due) + QStringLiteral(", instalment ") +
                            Money(named->due);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ContractDemoData, EachProjectSumsItsContractsInTenThousands) {
    QStringList problems;
    int projects = 0;
    if (auto rs = Rows("Select ID, Name, SumYSF From HT_XMB")) {
        for (; !rs->Eof(); rs->MoveNext(), ++projects) {
            // A project without contracts is expected to hold 0.
            const long id = long(Number(*rs, "ID"));
            double received = 0;
            for (const Contract& c : contracts)
                if (c.project == id) {
                    received += c.received;
                    if (c.projectName != Text(*rs, "Name"))
                        problems << c.code + QStringLiteral(": project name ") + c.projectName;
                }
            // Contracts are in single units and projects in ten thousands: 125000 received is
            // stored as 12.5. The tolerance of 0.0001 is therefore one whole unit of money.
            if (!Same(Number(*rs, "SumYSF"), received / 10000, 0.0001))
                problems << Text(*rs, "Name") + QStringLiteral(": received ") + Text(*rs, "SumYSF");
        }
    }
    // The loop above finds contracts by project number, so a contract with just a name would be
    // missing from its project's sum unnoticed.
    for (const Contract& c : contracts)
        if (!c.projectName.isEmpty() && c.project == 0)
            problems << c.code + QStringLiteral(": named project without its number");
    // A fixed count also catches a failed query, which leaves projects at 0.
    EXPECT_EQ(projects, 2);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The engine's name becomes part of the test name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ContractDemoData, ::testing::Values(EngineKind::Sqlite, EngineKind::Postgres),
                         [](const auto& info) { return EngineName(info.param); });

} // namespace
} // namespace datatest::contractdemodatatests
