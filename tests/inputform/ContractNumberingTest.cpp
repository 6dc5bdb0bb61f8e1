// Contract numbers when several workstations add contracts at once: each form
// draws its number when it opens, and the save checks it again inside its
// transaction, so no two contracts share a number and a user whose number
// was taken meanwhile is told the one the contract got.
#include "InputFormFixture.h"

#include "platform/ui/MsgBoxStyle.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>

namespace {

using inputformtest::Engine;
using inputformtest::InputFormTest;

const char* const kRaceDatabase = "QV_CONTRACT_RACE_DB";
const char* const kRaceConfiguration = "QV_CONTRACT_RACE_CFG";
constexpr int kContractsPerWorkstation = 12;

QString TakenMessage(const QString& drawn, const QString& stored) {
    return QStringLiteral("编号[%1]已被其他用户使用，本记录已保存为编号[%2]。").arg(drawn, stored);
}

class ContractNumbering : public InputFormTest {
protected:
    // A new contract's form as the user fills it in, with the number it drew.
    std::unique_ptr<dlgInputEx> NewContract(const QString& name) {
        auto form = Open(dlgInputEx::kAdd, 4001, QStringLiteral("HTB"));
        Type(*form, "Name", name);
        ChooseGroup(*form, 101);
        return form;
    }
    static QString CodeOf(const dlgInputEx& form) { return Input(form, "Code")->Text(); }

    QStringList Column(const QString& sql) {
        QStringList values;
        const auto rs = Db().OpenRs(sql);
        EXPECT_TRUE(rs) << Db().ErrorText().toStdString();
        for (; rs && !rs->Eof(); rs->MoveNext())
            values << rs->Value(0).toString();
        return values;
    }
};

TEST_P(ContractNumbering, TwoFormsThatDrewOneNumberStoreTwoAndTheSecondUserIsTold) {
    auto first = NewContract(QStringLiteral("甲合同"));
    auto second = NewContract(QStringLiteral("乙合同"));
    const QString drawn = CodeOf(*first);
    ASSERT_TRUE(drawn.startsWith(QStringLiteral("HT"))) << drawn.toStdString();
    ASSERT_EQ(CodeOf(*second), drawn) << "both drew before either saved";

    ASSERT_TRUE(first->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_TRUE(ui.Messages().isEmpty()) << "a number still free is kept without a word";
    ASSERT_TRUE(second->SaveData(false)) << ui.Messages().join('|').toStdString();
    const QString stored = CodeOf(*second);
    EXPECT_NE(stored, drawn);
    EXPECT_EQ(ui.Messages(), QStringList{TakenMessage(drawn, stored)});
    EXPECT_EQ(Column(QStringLiteral("Select Name From HTB Where Code='%1'").arg(drawn)), QStringList{QStringLiteral("甲合同")});
    EXPECT_EQ(Column(QStringLiteral("Select Name From HTB Where Code='%1'").arg(stored)),
              QStringList{QStringLiteral("乙合同")});

    // Saved again, the record keeps the number it was stored under.
    Type(*second, "Name", QStringLiteral("乙合同（改）"));
    ASSERT_TRUE(second->SaveData(false)) << ui.Messages().join('|').toStdString();
    EXPECT_EQ(ui.Messages().size(), 1);
    EXPECT_EQ(Column(QStringLiteral("Select Code From HTB Where Name='乙合同（改）'")), QStringList{stored});
}

// A number the user typed is the user's: it is not replaced, and the
// duplicate check asks about it as before.
TEST_P(ContractNumbering, ATypedNumberThatIsTakenIsAskedAboutNotReplaced) {
    auto first = NewContract(QStringLiteral("甲合同"));
    ASSERT_TRUE(first->SaveData(false)) << ui.Messages().join('|').toStdString();
    auto second = NewContract(QStringLiteral("乙合同"));
    const QString taken = CodeOf(*first);
    Type(*second, "Code", taken);
    ui.AnswerMsgBox(platform::ui::vbNo);
    EXPECT_FALSE(second->SaveData(false));
    ASSERT_FALSE(ui.Messages().isEmpty());
    EXPECT_TRUE(ui.Messages().last().contains(taken)) << ui.Messages().last().toStdString();
    EXPECT_EQ(CodeOf(*second), taken);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From HTB Where Name='乙合同'")), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ContractNumbering, ::testing::Values(Engine::File, Engine::Server),
                         inputformtest::EngineName);

// One workstation of the race: run only as a child of the test below, on the
// account set and configuration it names. Each contract's form draws its
// number and is saved at once, as fast as the other workstation does.
TEST(ContractNumberingWorkstation, AddsContracts) {
    const QString database = qEnvironmentVariable(kRaceDatabase);
    if (database.isEmpty())
        GTEST_SKIP() << "run by ContractNumberingRace as a child";
    platform::ui::ScriptedUi ui;
    const auto server = testsupport::PgTestServer();
    ASSERT_TRUE(server);
    core::gSoftID = 4;
    core::gDBVer = 18;
    core::gSysVer = 5;
    core::gUserName = QStringLiteral("Admin");
    core::gUserID = 2;
    core::gDbSys = securitytest::OpenFile(qEnvironmentVariable(kRaceConfiguration));
    auto db = std::make_unique<platform::db::DbGate11>();
    db->DBType = 1;
    db->DataSource = server->DataSource();
    db->DBName = database;
    db->UserID = server->user;
    ASSERT_TRUE(db->OpenDB()) << db->ErrorText().toStdString();
    core::gDbAdo = std::move(db);
    for (const long command : {1073L, 1249L}) {
        security::clsPerm perm;
        perm.UserID = security::gPermUserID;
        perm.MsgID = command;
        perm.PermString = QStringLiteral("AAAAAAAAAAAAAAA");
        security::gDicPerm.insert(perm.Key(), perm);
    }
    const QString workstation = qEnvironmentVariable("QV_CONTRACT_RACE_WORKSTATION");
    for (int n = 1; n <= kContractsPerWorkstation; ++n) {
        dlgInputEx form;
        form.Init(dlgInputEx::kAdd, 4001, 0, nullptr, nullptr, QString(), nullptr, QString(), 0);
        form.Form_Load();
        ControlItem* name = form.CtrlItems() ? form.CtrlItems()->GetItem(QStringLiteral("Name")) : nullptr;
        ASSERT_NE(name, nullptr);
        name->SetText(QStringLiteral("竞争%1-%2").arg(workstation).arg(n));
        QComboBox* group = form.CtrlItems()->GetItem(QStringLiteral("GroupID"))->cmbBox;
        group->setCurrentIndex(group->findData(qlonglong(101)));
        const QString drawn = form.CtrlItems()->GetItem(QStringLiteral("Code"))->Text();
        ui.Reset();
        EXPECT_TRUE(form.SaveData(false)) << ui.Messages().join('|').toStdString();
        const QString stored = form.CtrlItems()->GetItem(QStringLiteral("Code"))->Text();
        EXPECT_EQ(ui.Messages(), stored == drawn ? QStringList() : QStringList{TakenMessage(drawn, stored)});
    }
    core::ResetConnections();
    security::ResetPermissions();
}

class ContractNumberingRace : public ContractNumbering {};

// Two workstations add contracts at the same moments on one server: every
// contract is stored, each under a number of its own, and each user whose
// number went to the other was told the one the contract got.
TEST_P(ContractNumberingRace, TwoWorkstationsAddingAtOnceNeverShareANumber) {
    std::vector<std::unique_ptr<QProcess>> workstations;
    for (int w = 1; w <= 2; ++w) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kRaceDatabase), server->Name());
        env.insert(QString::fromLatin1(kRaceConfiguration), folder.DataFile(QStringLiteral("qvcfg.sys")));
        env.insert(QStringLiteral("QV_CONTRACT_RACE_WORKSTATION"), QString::number(w));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        workstations.push_back(std::move(process));
    }
    for (auto& process : workstations)
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=ContractNumberingWorkstation.*")});
    for (auto& process : workstations) {
        ASSERT_TRUE(process->waitForFinished(180000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAll().toStdString();
    }
    const QStringList codes = Column(QStringLiteral("Select Code From HTB Where Name Like '竞争%' Order By Code"));
    EXPECT_EQ(codes.size(), 2 * kContractsPerWorkstation);
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size()) << codes.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ContractNumberingRace, ::testing::Values(Engine::Server), inputformtest::EngineName);

} // namespace
