#pragma once

#include "ShownDialogsUi.h"
#include "User.h"

#include "support/PgTestDatabase.h"
#include "support/ScopedEnv.h"
#include "support/TestProgramFolder.h"
#include "support/mainwindow/MainWindowSession.h"

#include "platform/sys/SingleInstanceGuard.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <optional>

// One user task through the running program: a program folder and home of
// its own made from data/, the program started as main() starts it, and a
// user on their own thread who logs in through the login window and works
// only through what the screen shows. The journey asserts on the screen and,
// through Rows()/Value(), on the account set's database.
//
//     JourneySession session(Engine::StandAlone);
//     session.Run([&](User& user) {
//         user.Click("甲方单位");
//         ...
//     });
namespace testsupport::journeys {

class JourneySession {
public:
    explicit JourneySession(Engine engine);
    ~JourneySession();
    JourneySession(const JourneySession&) = delete;
    JourneySession& operator=(const JourneySession&) = delete;

    // Starts the program, logs the user in without a password (Admin unless
    // another user is named; network: after choosing the account set in the
    // chooser) and plays the journey; returns when the journey has ended and
    // the program is closed. A step that fails ends the journey and fails the
    // test.
    void Run(const std::function<void(User&)>& journey, const QString& userName = QStringLiteral("Admin"));

    // Logs another user in during the journey as a user does: 文件/切换用户,
    // then the login window with this name and password. Returns when the
    // main window takes input again; a refused login fails the journey.
    void SwitchUser(User& user, const QString& userName, const QString& password);

    // The account set's rows for a query (Access SQL on the file engine, SQL
    // Server SQL on the server), each value as text; callable from the
    // journey. Fails the journey when the query fails.
    QList<QStringList> Rows(const QString& sql);
    QString Value(const QString& sql);
    // Runs a statement on the account set, for what a journey sets up
    // outside the point of its test (a user row, say); fails the journey
    // when it fails.
    void Execute(const QString& sql);
    // What the program has handed to the desktop so far (files and
    // addresses opened with their programs, programs started), oldest first.
    QStringList HandedToDesktop();

    // For a stand-alone installation whose user switches it to network mode
    // in the program's own settings: makes the project database and an
    // account set ("测试帐套") on the test server, as whoever set the server
    // up would have, and answers what the user types into the settings.
    // From then on Rows()/Value() read the server's account set. Nothing
    // when the databases could not be made (the test has failed then).
    struct ServerSettings {
        QString server;
        QString user;
        QString projectDatabase;
    };
    std::optional<ServerSettings> PrepareServer();

    Engine DatabaseEngine() const { return mEngine; }
    bool IsReady() const { return mError.isEmpty(); }

private:
    void LogIn(User& user, const QString& userName);
    void EnterLogin(User& user, const QString& userName, const QString& password);
    QString AccountSetFile() const;

    Engine mEngine;
    QTemporaryDir mHome;
    ScopedEnv mHomeEnv;
    ScopedEnv mRegistryEnv;
    TestProgramFolder mFolder;
    ShownDialogsUi mUi;
    std::optional<PgTestDatabase> mManagement;
    std::optional<PgTestDatabase> mAccountSet;
    platform::sys::SingleInstanceGuard mGuard;
    QString mError;
};

} // namespace testsupport::journeys
