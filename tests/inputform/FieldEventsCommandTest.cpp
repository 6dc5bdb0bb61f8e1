// The field rules as the user reaches them: editing a contract from the
// contracts list and attaching its file with the file field's button, and
// adding a customer from the customer list and choosing its province and city.
#include "support/mainwindow/MainWindowSession.h"

#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "startup/AccountSetParameters.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using SessionEngine = testsupport::Engine;
using testsupport::MainWindowSession;

class FieldEventsCommand : public ::testing::TestWithParam<SessionEngine> {
protected:
    void TearDown() override {
        startup::gUseServerShare.clear();
        startup::gServerSharePath.clear();
    }
    static ControlItem* ButtonOf(dlgInputEx& form, const char* field) {
        for (ControlItem* item : form.CtrlItems()->Inputs())
            if (item->ControlType == controls::ctlkind::CommandButton &&
                item->FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return item;
        return nullptr;
    }
    static QVariant Scalar(const QString& sql) {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0) : QVariant();
    }
};

TEST_P(FieldEventsCommand, AContractsFileButtonAttachesTheFileIntoTheSharedFolder) {
    if (GetParam() == SessionEngine::Network)
        QV_SKIP_WITHOUT_PG_SERVER();
    MainWindowSession session(GetParam());
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    QTemporaryDir share;
    QTemporaryDir source;
    const QString chosen = source.path() + QStringLiteral("/合同扫描件.pdf");
    {
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scan");
    }
    startup::gUseServerShare = QStringLiteral("1");
    startup::gServerSharePath = share.path();
    // With files kept in the database, the server stores the file itself in
    // the record; the file engine keeps only its path.
    const bool server = GetParam() == SessionEngine::Network;
    ASSERT_TRUE(core::gDbAdo->ExecSql(server ? QStringLiteral("Alter Table HTB Add ContB bytea")
                                             : QStringLiteral("Alter Table HTB Add ContB blob")));
    startup::gFileSaveToDB = 1;
    session.Ui().AnswerOpenFile(chosen);
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        ControlItem* button = ButtonOf(*form, "FilePath");
        ASSERT_NE(button, nullptr);
        button->cmdButton->click();
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    ASSERT_TRUE(session.Pick(1136));
    EXPECT_EQ(session.ModalsShown().last(), QStringLiteral("dlgInputEx"));
    EXPECT_TRUE(QFile::exists(share.path() + QStringLiteral("/合同扫描件.pdf")));
    EXPECT_EQ(Scalar(QStringLiteral("Select FilePath From HTB Where Code='HT2026001'")).toString(),
              QStringLiteral("合同扫描件.pdf"));
    EXPECT_EQ(Scalar(QStringLiteral("Select FileExt From HTB Where Code='HT2026001'")).toString(), QStringLiteral("pdf"));
    const QVariant stored = Scalar(QStringLiteral("Select ContB From HTB Where Code='HT2026001'"));
    startup::gFileSaveToDB = 0;
    if (server)
        EXPECT_EQ(stored.toByteArray(), QByteArray("scan"));
    else
        EXPECT_TRUE(stored.isNull());
    EXPECT_EQ(session.Ui().ScriptProblems(), QString());
}

TEST_P(FieldEventsCommand, ACustomersProvinceFillsItsCities) {
    if (GetParam() == SessionEngine::Network)
        QV_SKIP_WITHOUT_PG_SERVER();
    MainWindowSession session(GetParam());
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    QStringList cities;
    QString post;
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        ControlItems& items = *form->CtrlItems();
        ControlItem* province = items.GetItem(QStringLiteral("CorpProvince"));
        ControlItem* city = items.GetItem(QStringLiteral("CorpCity"));
        ASSERT_TRUE(province && city);
        province->cmbBox->setFocus();
        form->mCtrlItems_GotFocus(province);
        province->cmbBox->setCurrentIndex(province->cmbBox->findText(QStringLiteral("广东省")));
        for (int i = 0; i < city->cmbBox->count(); ++i)
            cities << city->cmbBox->itemText(i);
        city->cmbBox->setCurrentIndex(city->cmbBox->findText(QStringLiteral("珠海")));
        post = items.GetItem(QStringLiteral("CorpPost"))->Text();
        form->tbrTop_ButtonClick(QStringLiteral("Cancel"));
    });
    // The customer list opens beside the main window; its add command opens the form.
    ASSERT_TRUE(session.Pick(1213));
    QWidget* host = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
    auto* customers = qobject_cast<objlist::dlgCustomer*>(host);
    if (!customers && host)
        customers = host->findChild<objlist::dlgCustomer*>();
    ASSERT_NE(customers, nullptr) << MainWindowSession::OpenWindowNames().join('|').toStdString();
    customers->WinCmdMsg(1134);
    EXPECT_EQ(session.ModalsShown().last(), QStringLiteral("dlgInputEx"));
    EXPECT_EQ(cities, (QStringList{QStringLiteral("广州"), QStringLiteral("深圳"), QStringLiteral("珠海")}));
    EXPECT_EQ(post, QStringLiteral("519000"));
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldEventsCommand,
                         ::testing::Values(SessionEngine::StandAlone, SessionEngine::Network),
                         [](const auto& info) { return info.param == SessionEngine::StandAlone ? "File" : "Server"; });

} // namespace
