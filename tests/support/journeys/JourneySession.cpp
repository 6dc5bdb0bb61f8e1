/*
 * Plays one user journey against the real program: Run starts the program on the calling thread,
 * which must be the GUI thread, while a second thread acts as the user and hands its looks and
 * inputs over as queued calls. The constructor prepares the home folder, program folder and, for a
 * network installation, the databases; the first error stays in mError, and Run and PrepareServer
 * then return at once. Execute, Rows and Value go through OnGui and use the server's account set
 * when mAccountSet is filled, otherwise the database file under the home folder. They belong on
 * the journey's thread, because OnGui called on the GUI thread would wait for a call that cannot
 * start.
 */
#include "JourneySession.h"

#include "GuiThread.h"
#include "ProgramInput.h"
#include "ScreenReading.h"

#include "controls/ModalShow.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ActiveUi.h"
#include "shell/MainWindowHost.h"
#include "shell/ChineseLocale.h"
#include "shell/QtTranslations.h"
#include "app/ServiceWiring.h"
#include "startup/ProgramEnd.h"
#include "startup/RecordCopy.h"
#include "startup/mdlMain.h"
#include "support/SourceFolder.h"

#include <QApplication>
#include <QAtomicInt>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QLocale>
#include <QMainWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace testsupport::journeys {

namespace {

using namespace std::chrono_literals;

// The process id keeps parallel test processes apart and the counter keeps sessions within one
// process apart: in process 4242 the first two keys end in 4242-1 and 4242-2.
QString UniqueInstanceKey() {
    static QAtomicInt counter;
    return QStringLiteral("qv-journey-%1-%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1) + 1);
}

// Reads the recordset to its end, so a query without hits gives an empty list. A null field
// becomes an empty string and can't be told from an empty text afterwards.
QList<QStringList> RowsOf(platform::db::DbGate11& db, const QString& sql) {
    const platform::db::RecordsetPtr rs = db.OpenRs(sql);
    if (!rs)
        throw JourneyFailure(QStringLiteral("the query failed: %1 (%2)").arg(sql, db.ErrorText()));
    QList<QStringList> rows;
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant& value = rs->Value(i);
            // Numbers as a user would write them: 900000, not 9e+05.
            if (value.isNull())
                row << QString();
            else if (value.typeId() == QMetaType::Double)
                row << QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
            else
                row << value.toString();
        }
        rows << row;
    }
    return rows;
}

// The offscreen platform notes at every window what it cannot do (raise,
// grab the keyboard, size hints); the journey's output keeps to what matters.
QtMessageHandler gPreviousHandler = nullptr;

void QuietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (gPreviousHandler)
        gPreviousHandler(type, context, message);
}

// Filters messages for the length of a scope and then puts the earlier handler back. That handler
// is kept in one global, so two instances must not overlap.
class PlatformNotesSilenced {
public:
    PlatformNotesSilenced() { gPreviousHandler = qInstallMessageHandler(QuietPlatformNotes); }
    ~PlatformNotesSilenced() { qInstallMessageHandler(gPreviousHandler); }
    PlatformNotesSilenced(const PlatformNotesSilenced&) = delete;
    PlatformNotesSilenced& operator=(const PlatformNotesSilenced&) = delete;
};

// A newly made account set receives the edition's goods library (its
// groups and goods); the server's account set, made from the template,
// receives it here. The error text, empty on success.
QString GiveGoodsLibrary(const TestProgramFolder& folder, platform::db::DbGate11& accountSet) {
    platform::db::DbGate11 library;
    library.DBType = 0;
    library.DataSource = folder.DataFile(QStringLiteral("qmMtl.mtl"));
    if (!library.OpenDB())
        return QStringLiteral("the goods library could not be opened: %1").arg(library.ErrorText());
    for (const QString& table : {QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB")}) {
        const platform::db::RecordsetPtr from = library.OpenRs(QStringLiteral("Select * From %1").arg(table));
        // The source is tested first, so a library table that cannot be read leaves the account
        // set's rows in place.
        if (!from || !accountSet.ExecSql(QStringLiteral("Delete From %1 Where 1=1").arg(table)))
            return QStringLiteral("the goods library's %1 could not be read or replaced").arg(table);
        // The condition matches no row: the recordset brings only the table's columns and serves
        // as the target for the copied rows.
        const platform::db::RecordsetPtr into = accountSet.OpenRs(QStringLiteral("Select * From %1 Where 1=-1").arg(table));
        if (!into || !mdlSystem::CopyRsToRs(*from, *into).Complete())
            return QStringLiteral("the goods library's %1 could not be copied: %2").arg(table, accountSet.ErrorText());
    }
    return QString();
}

// The shipped print templates beside the program, as an installation has
// them (the program's default report folder).
QString InstallReportTemplates(const QString& programFolder) {
    const QDir source(SourcePath(QStringLiteral("data/Report")));
    const QDir target(QDir(programFolder).filePath(QStringLiteral("Report")));
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // The path relative to the source keeps the subfolders, so data/Report/a/b lands in
        // Report/a/b.
        const QString copy = target.filePath(source.relativeFilePath(file));
        // The folder has to exist before the copy. QFile::copy does not overwrite, so a file
        // already at the target also counts as an error.
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            return QStringLiteral("cannot copy the report template %1").arg(file);
    }
    return {};
}

} // namespace

// Members are built in the order of the class, not of this list: mHome comes first because both
// environment values are taken from its path, and it is destroyed after them.
JourneySession::JourneySession(Engine engine)
    : mEngine(engine), mHomeEnv("HOME", mHome.path()), mRegistryEnv("QV_REGISTRY_DIR", mHome.filePath("registry")),
      mGuard(UniqueInstanceKey()) {
    if (!mHome.isValid())
        mError = QStringLiteral("no temporary home folder");
    else if (!mFolder.IsValid())
        mError = mFolder.ErrorText();
    else
        mError = InstallReportTemplates(mFolder.Path());
    // The goods library can go in only once PrepareNetworkProgram has succeeded, as it is written
    // through the account set's own connection.
    if (mError.isEmpty() && mEngine == Engine::Network) {
        mManagement.emplace(QStringLiteral("dbmng"));
        mAccountSet.emplace(QStringLiteral("qvtmp"));
        mError = PrepareNetworkProgram(mFolder, *mManagement, *mAccountSet);
        if (mError.isEmpty())
            mError = GiveGoodsLibrary(mFolder, mAccountSet->Db());
    }
    // This marks the test as failed without stopping it; IsReady() tells the test whether going on
    // makes sense.
    if (!mError.isEmpty())
        ADD_FAILURE() << "JourneySession: " << mError.toStdString();
}

// The globals are reset in the body, while the folders and databases held by the members still
// exist.
JourneySession::~JourneySession() { ResetProgramGlobals(); }

void JourneySession::Run(const std::function<void(User&)>& journey, const QString& userName) {
    if (!mError.isEmpty())
        return;
    // What main() and its application object do before the start procedure;
    // dialogs are shown for real and wait for the user.
    const PlatformNotesSilenced quiet;
    const platform::ui::ScopedUiService dialogs(mUi);
    shell::UseChineseLocale();
    shell::InstallQtTranslations();
    startup::InstallProgramEndHandler();
    shell::InstallLayerServices();
    controls::ResetModalRunner();
    platform::cmdbars::ResetPopupRunner();
    // The end flag is global, so an end noted in an earlier Run would otherwise still be set in
    // this one.
    ForgetProgramEnd();

    // The loop and the flag are declared before the thread and outlive its join, because the
    // thread refers to both.
    QEventLoop untilDone;
    std::atomic_bool finished = false;
    // The user starts before the program, so that a window Main waits on before it returns has
    // someone to answer it. LogIn simply polls until a window appears.
    std::thread userThread([&] {
        User user;
        try {
            LogIn(user, userName);
            journey(user);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "journey: " << failure.what();
        }
        // This has a try block of its own so that the closing is attempted after a failed journey
        // too. An exception leaving a thread function would end the whole test process.
        try {
            user.CloseEverything();
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "journey: the program could not be brought back: " << failure.what();
        }
        // The flag must be set before the quit is posted. Quitting a loop that isn't running has
        // no effect, so a quit delivered while Main still runs would be lost; by then the flag is
        // set and exec() is skipped. If the flag is still unset at the check, the quit arrives
        // inside exec().
        finished = true;
        QMetaObject::invokeMethod(&untilDone, "quit", Qt::QueuedConnection);
    });

    std::unique_ptr<startup::MainWindowPort> program;
    try {
        program = mdlMain::Main({}, shell::MakeStartWindows(), mGuard);
    } catch (const startup::ProgramEndRequest& end) {
        ADD_FAILURE() << "journey: the program ended during start-up (exit code " << end.exitCode << ")";
    }
    // The loop also runs after a failed start-up, because the user's thread still hands calls to
    // this thread and waits for their answers.
    if (!finished)
        untilDone.exec();
    // The program is released only after the join, when no user step can reach it any more.
    userThread.join();
    program.reset();
    MainWindowSession::Settle();
    // The next Run is a later start of the program on the same folders.
    ResetProgramGlobals();
}

std::optional<JourneySession::ServerSettings> JourneySession::PrepareServer() {
    if (!mError.isEmpty())
        return std::nullopt;
    // Filling mAccountSet is what turns Execute, Rows and Value to the server. mEngine is left
    // alone, so DatabaseEngine() keeps its first answer.
    mManagement.emplace(QStringLiteral("dbmng"));
    mAccountSet.emplace(QStringLiteral("qvtmp"));
    if (const QString error = ListAccountSetOnServer(*mManagement, *mAccountSet); !error.isEmpty()) {
        ADD_FAILURE() << "JourneySession: " << error.toStdString();
        return std::nullopt;
    }
    return ServerSettings{mManagement->Server().DataSource(), mManagement->Server().user, mManagement->Name()};
}

void JourneySession::LogIn(User& user, const QString& userName) {
    // A network installation shows the account-set chooser first; a
    // stand-alone one goes straight to the login (a user may have switched
    // the installation in between).
    const auto chooserDeadline = std::chrono::steady_clock::now() + 60s;
    // The title is read before the deadline is checked, so there is at least one look. After the
    // chooser, EnterLogin does the waiting for the login window.
    for (;;) {
        const QString title = user.WindowTitle();
        if (title.contains(QStringLiteral("选择"))) {
            user.DoubleClick(QStringLiteral("测试帐套"));
            break;
        }
        if (title.contains(QStringLiteral("登录")))
            break;
        if (std::chrono::steady_clock::now() > chooserDeadline)
            throw JourneyFailure(QStringLiteral("neither the account-set chooser nor the login came; the screen shows: %1")
                                     .arg(OnGui([] { return screen::VisibleTexts().join(QStringLiteral(" | ")); })));
        std::this_thread::sleep_for(50ms);
    }
    EnterLogin(user, userName, QString());
}

void JourneySession::SwitchUser(User& user, const QString& userName, const QString& password) {
    user.Menu(QStringLiteral("文件/切换用户"));
    EnterLogin(user, userName, password);
}

void JourneySession::EnterLogin(User& user, const QString& userName, const QString& password) {
    // After a user switch the main window may still be in front, so nothing is typed until the
    // login window is there.
    user.WaitForWindow(QStringLiteral("登录"));
    user.Fill(QStringLiteral("用户名"), userName);
    user.Fill(QStringLiteral("密码"), password);
    user.Click(QStringLiteral("确定"));
    // Logged in once the main window takes input with nothing in front.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Both conditions are read in one call and so describe the same moment. A message box over a
    // refused login is a blocker, so the loop runs to its deadline and the failure lists the texts
    // then on screen.
    while (!OnGui([] { return !screen::Blocker() && qobject_cast<QMainWindow*>(screen::ActiveWindow()); })) {
        if (std::chrono::steady_clock::now() > deadline)
            throw JourneyFailure(QStringLiteral("the main window never came after the login; the screen shows: %1")
                                     .arg(OnGui([] { return screen::VisibleTexts().join(QStringLiteral(" | ")); })));
        std::this_thread::sleep_for(50ms);
    }
}

QString JourneySession::AccountSetFile() const {
    // The stand-alone account set is made in the user's work folder on the
    // first start: the one database file under the home folder.
    QDirIterator files(mHome.path(), {QStringLiteral("*.sys")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Database files below a Data folder are passed over: work/a.sys qualifies,
        // work/Data/a.sys does not. Without a match, as before the first start, the result is
        // empty.
        if (!path.contains(QStringLiteral("/Data/")))
            return path;
    }
    return QString();
}

// The statement is copied into the call because OnGui can time out and leave the queued work to
// run after this method has returned. A failure thrown inside travels back through the future to
// the journey.
void JourneySession::Execute(const QString& sql) {
    OnGui([this, sql] {
        const auto run = [&sql](platform::db::DbGate11& db) {
            if (!db.ExecSql(sql))
                throw JourneyFailure(QStringLiteral("the statement failed: %1 (%2)").arg(sql, db.ErrorText()));
        };
        if (mAccountSet) {
            run(mAccountSet->Db());
            return 0;
        }
        // The file is looked up and opened anew on each call, so the session keeps no connection
        // of its own to it.
        platform::db::DbGate11 db;
        db.DBType = 0;
        db.DataSource = AccountSetFile();
        if (db.DataSource.isEmpty() || !db.OpenDB())
            throw JourneyFailure(QStringLiteral("the account set could not be opened: %1").arg(db.ErrorText()));
        run(db);
        return 0;
    });
}

QList<QStringList> JourneySession::Rows(const QString& sql) {
    return OnGui([this, sql] {
        if (mAccountSet)
            return RowsOf(mAccountSet->Db(), sql);
        platform::db::DbGate11 db;
        db.DBType = 0;
        db.DataSource = AccountSetFile();
        if (db.DataSource.isEmpty() || !db.OpenDB())
            throw JourneyFailure(QStringLiteral("the account set could not be opened: %1").arg(db.ErrorText()));
        return RowsOf(db, sql);
    });
}

QStringList JourneySession::HandedToDesktop() {
    return OnGui([this] { return mUi.HandedToDesktop(); });
}

// Gives the first column of the first row. No row, a null and an empty text all come back as an
// empty string; use Rows to tell a missing row apart.
QString JourneySession::Value(const QString& sql) {
    const QList<QStringList> rows = Rows(sql);
    return rows.isEmpty() || rows.front().isEmpty() ? QString() : rows.front().front();
}

} // namespace testsupport::journeys
