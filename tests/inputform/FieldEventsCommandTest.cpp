// The field rules as the user reaches them: editing a contract from the
// contracts list and attaching its file with the file field's button, and
// adding a customer from the customer list and choosing its province and city.
#include "support/mainwindow/MainWindowSession.h"

#include "controls/ControlItems.h"
#include "core/Connections.h"
#include "inputform/dlgInputEx.h"
#include "objlist/dlgCustomer.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/MsgBoxStyle.h"
#include "platform/ui/ScriptedUi.h"
#include "startup/AccountSetParameters.h"
#include "windows/CommandIds.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using SessionEngine = testsupport::Engine;
using testsupport::MainWindowSession;

// Each test drives the contract or customer form through a whole main window session, on the file
// engine or on a server. The form is modal, so a test first hands its clicks to OnNextModal and
// then gives the command that opens the form; the callback runs while the form is up and ends by
// pressing OK or Cancel. Widgets are read inside the callback, while records, shown dialogs and
// copied values are checked after the command returns.
class FieldEventsCommand : public ::testing::TestWithParam<SessionEngine> {
protected:
    // The share settings are globals that outlive the session, so they are cleared here, which
    // also happens when a failed ASSERT leaves a test early.
    void TearDown() override {
        startup::gUseServerShare.clear();
        startup::gServerSharePath.clear();
    }
    // The control type is tested as well as the name, so an input bound to the same field is
    // passed over. Null means the layout has no such button, and callers assert on that before
    // clicking.
    static ControlItem* ButtonOf(dlgInputEx& form, const char* field) {
        for (ControlItem* item : form.CtrlItems()->Inputs())
            if (item->ControlType == controls::ctlkind::CommandButton &&
                item->FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return item;
        return nullptr;
    }
    // A failed query and an empty result both give an invalid QVariant. It converts to an empty
    // string and counts as null, so a comparison with an expected text fails without dereferencing
    // a missing row.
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
        // The inner block closes the file, so its four bytes are on disk before the form reads
        // them.
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("scan");
    }
    startup::gUseServerShare = QStringLiteral("1");
    startup::gServerSharePath = share.path();
    // With files kept in the database, the server stores the file itself in
    // the record; the file engine keeps only its path.
    const bool server = GetParam() == SessionEngine::Network;
    // The column must exist before the form saves, and its binary type is spelled differently by
    // the two engines.
    ASSERT_TRUE(core::gDbAdo->ExecSql(server ? QStringLiteral("Alter Table HTB Add ContB bytea")
                                             : QStringLiteral("Alter Table HTB Add ContB blob")));
    startup::gFileSaveToDB = 1;
    session.Ui().AnswerOpenFile(chosen);
    // The callback captures locals by reference and runs inside the Pick below. An ASSERT that
    // fails in it leaves only the lambda, so the checks after Pick still run.
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        ControlItem* button = ButtonOf(*form, "FilePath");
        ASSERT_NE(button, nullptr);
        button->cmdButton->click();
        form->tbrTop_ButtonClick(QStringLiteral("OK"));
    });
    ASSERT_TRUE(session.Pick(shell::Command::EditRecord));
    EXPECT_EQ(session.ModalsShown().last(), QStringLiteral("dlgInputEx"));
    EXPECT_TRUE(QFile::exists(share.path() + QStringLiteral("/合同扫描件.pdf")));
    // The record holds the bare file name, not the path in the share: 合同扫描件.pdf is stored under
    // FilePath and its ending, pdf, under FileExt.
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

// The file field's view button opens the file the contract record names; a
// script is opened only when the user agrees to run it.
TEST_P(FieldEventsCommand, AContractsViewButtonOpensItsStoredFileAndAsksBeforeRunningOne) {
    if (GetParam() == SessionEngine::Network)
        QV_SKIP_WITHOUT_PG_SERVER();
    MainWindowSession session(GetParam());
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    QTemporaryDir files;
    // vbOK marks a case where no question is expected. The script appears twice, so the answer
    // alone decides whether it opens.
    const struct {
        const char* name;
        int answer; // to the question before running; OK: none is asked
        bool opened;
    } cases[] = {
        {"合同扫描件.pdf", platform::ui::vbOK, true},
        {"setup.sh", platform::ui::vbNo, false},
        {"setup.sh", platform::ui::vbYes, true},
    };
    for (const auto& c : cases) {
        const QString path = files.path() + QLatin1Char('/') + QString::fromUtf8(c.name);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("content");
        }
        // The path is bound as a parameter, so it needs no quoting. The update comes before the
        // form opens, because the form works on the record it loads.
        ASSERT_TRUE(core::gDbAdo->ExecSqlParams(QStringLiteral("Update HTB Set FilePath=? Where Code='HT2026001'"),
                                                {path}));
        platform::ui::ScriptedUi& ui = session.Ui();
        // The session's record of dialogs spans all cases, so each one is measured against the
        // counts before it. The first case opens a file, so the second starts at 1 and must stay
        // there, and the third must reach 2.
        const size_t shownBefore = ui.ShownOf(platform::ui::DialogKind::ShellOpen).size();
        const size_t asked = ui.ShownOf(platform::ui::DialogKind::MessageBox).size();
        if (c.answer != platform::ui::vbOK)
            ui.AnswerMsgBox(c.answer);
        session.OnNextModal([&](QDialog& dialog) {
            auto* form = dialog.findChild<dlgInputEx*>();
            ASSERT_NE(form, nullptr);
            ControlItem* view = ButtonOf(*form, "FilePathopen");
            ASSERT_NE(view, nullptr);
            view->cmdButton->click();
            form->tbrTop_ButtonClick(QStringLiteral("Cancel"));
        });
        ASSERT_TRUE(session.Pick(shell::Command::EditRecord));
        const auto opened = ui.ShownOf(platform::ui::DialogKind::ShellOpen);
        EXPECT_EQ(opened.size(), shownBefore + (c.opened ? 1 : 0)) << c.name << (c.answer == platform::ui::vbNo);
        // A failed EXPECT does not stop the test, so the emptiness check keeps back() from being
        // called on an empty list.
        if (c.opened && !opened.empty()) {
            EXPECT_EQ(opened.back().text, path);
        }
        EXPECT_EQ(ui.ShownOf(platform::ui::DialogKind::MessageBox).size(),
                  asked + (c.answer != platform::ui::vbOK ? 1 : 0)) << c.name;
    }
    EXPECT_EQ(session.Ui().ScriptProblems(), QString());
}

TEST_P(FieldEventsCommand, ACustomersProvinceFillsItsCities) {
    if (GetParam() == SessionEngine::Network)
        QV_SKIP_WITHOUT_PG_SERVER();
    MainWindowSession session(GetParam());
    ASSERT_TRUE(session.IsReady()) << session.ErrorText().toStdString();
    QStringList cities;
    QString post;
    // The callback can be set before the customer list opens because that list is not modal; it
    // waits for the form that the add command brings up.
    session.OnNextModal([&](QDialog& dialog) {
        auto* form = dialog.findChild<dlgInputEx*>();
        ASSERT_NE(form, nullptr);
        ControlItems& items = *form->CtrlItems();
        ControlItem* province = items.GetItem(QStringLiteral("CorpProvince"));
        ControlItem* city = items.GetItem(QStringLiteral("CorpCity"));
        ASSERT_TRUE(province && city);
        province->cmbBox->setFocus();
        // The focus handler is called directly as well, so the step does not depend on the window
        // system delivering focus to the box. It comes before findText, which gives -1 for a text
        // not in the list.
        form->mCtrlItems_GotFocus(province);
        province->cmbBox->setCurrentIndex(province->cmbBox->findText(QStringLiteral("广东省")));
        // The city texts are copied now, since the form's widgets are not available to the checks
        // after it closes.
        for (int i = 0; i < city->cmbBox->count(); ++i)
            cities << city->cmbBox->itemText(i);
        city->cmbBox->setCurrentIndex(city->cmbBox->findText(QStringLiteral("珠海")));
        post = items.GetItem(QStringLiteral("CorpPost"))->Text();
        form->tbrTop_ButtonClick(QStringLiteral("Cancel"));
    });
    // The customer list opens beside the main window; its add command opens the form.
    ASSERT_TRUE(session.Pick(shell::Command::Customers));
    QWidget* host = MainWindowSession::OpenWindow(QStringLiteral("dlgCustomer"));
    // The window found by name may be the customer list itself or a host that contains it, so both
    // are tried. If neither fits, the failure lists the windows that are open.
    auto* customers = qobject_cast<objlist::dlgCustomer*>(host);
    if (!customers && host)
        customers = host->findChild<objlist::dlgCustomer*>();
    ASSERT_NE(customers, nullptr) << MainWindowSession::OpenWindowNames().join('|').toStdString();
    customers->WinCmdMsg(shell::Id(shell::Command::AddRecord));
    EXPECT_EQ(session.ModalsShown().last(), QStringLiteral("dlgInputEx"));
    // The comparison covers order and completeness: 广东省 must give exactly these three cities.
    // Picking 珠海 among them must then have put 519000 in the post code field.
    EXPECT_EQ(cities, (QStringList{QStringLiteral("广州"), QStringLiteral("深圳"), QStringLiteral("珠海")}));
    EXPECT_EQ(post, QStringLiteral("519000"));
}

// The lambda names the instances File and Server, which keeps test names readable and lets a
// filter pick one engine.
INSTANTIATE_TEST_SUITE_P(Engines, FieldEventsCommand,
                         ::testing::Values(SessionEngine::StandAlone, SessionEngine::Network),
                         [](const auto& info) { return info.param == SessionEngine::StandAlone ? "File" : "Server"; });

} // namespace
