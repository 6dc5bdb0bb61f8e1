#include "JourneySession.h"

#include "GuiThread.h"
#include "ScreenReading.h"

#include "controls/ModalShow.h"
#include "platform/cmdbars/CommandBars.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ActiveUi.h"
#include "shell/MainWindowHost.h"
#include "shell/ChineseLocale.h"
#include "shell/QtTranslations.h"
#include "shell/ServiceWiring.h"
#include "startup/ProgramEnd.h"
#include "startup/mdlMain.h"

#include <QApplication>
#include <QAtomicInt>
#include <QDirIterator>
#include <QEventLoop>
#include <QLocale>
#include <QMainWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace testsupport::journeys {

namespace {

using namespace std::chrono_literals;

QString UniqueInstanceKey() {
    static QAtomicInt counter;
    return QStringLiteral("qv-journey-%1-%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1) + 1);
}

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

class PlatformNotesSilenced {
public:
    PlatformNotesSilenced() { gPreviousHandler = qInstallMessageHandler(QuietPlatformNotes); }
    ~PlatformNotesSilenced() { qInstallMessageHandler(gPreviousHandler); }
    PlatformNotesSilenced(const PlatformNotesSilenced&) = delete;
    PlatformNotesSilenced& operator=(const PlatformNotesSilenced&) = delete;
};

} // namespace

JourneySession::JourneySession(Engine engine)
    : mEngine(engine), mHomeEnv("HOME", mHome.path()), mRegistryEnv("QV_REGISTRY_DIR", mHome.filePath("registry")),
      mGuard(UniqueInstanceKey()) {
    if (!mHome.isValid())
        mError = QStringLiteral("no temporary home folder");
    else if (!mFolder.IsValid())
        mError = mFolder.ErrorText();
    else if (mEngine == Engine::Network) {
        mManagement.emplace(QStringLiteral("dbmng"));
        mAccountSet.emplace(QStringLiteral("qvtmp"));
        mError = PrepareNetworkProgram(mFolder, *mManagement, *mAccountSet);
    }
    if (!mError.isEmpty())
        ADD_FAILURE() << "JourneySession: " << mError.toStdString();
}

JourneySession::~JourneySession() { ResetProgramGlobals(); }

void JourneySession::Run(const std::function<void(User&)>& journey) {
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

    QEventLoop untilDone;
    std::atomic_bool finished = false;
    std::thread userThread([&] {
        User user;
        try {
            LogIn(user);
            journey(user);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "journey: " << failure.what();
        }
        try {
            user.CloseEverything();
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "journey: the program could not be brought back: " << failure.what();
        }
        finished = true;
        QMetaObject::invokeMethod(&untilDone, "quit", Qt::QueuedConnection);
    });

    std::unique_ptr<startup::MainWindowPort> program;
    try {
        program = mdlMain::Main({}, shell::MakeStartWindows(), mGuard);
    } catch (const startup::ProgramEndRequest& end) {
        ADD_FAILURE() << "journey: the program ended during start-up (exit code " << end.exitCode << ")";
    }
    if (!finished)
        untilDone.exec();
    userThread.join();
    program.reset();
    MainWindowSession::Settle();
    // The next Run is a later start of the program on the same folders.
    ResetProgramGlobals();
}

void JourneySession::LogIn(User& user) {
    if (mEngine == Engine::Network) {
        user.WaitForWindow(QStringLiteral("选择"));
        user.DoubleClick(QStringLiteral("测试帐套"));
    }
    user.WaitForWindow(QStringLiteral("登录"));
    user.Fill(QStringLiteral("用户名"), QStringLiteral("Admin"));
    user.Fill(QStringLiteral("密码"), QString());
    user.Click(QStringLiteral("确定"));
    // Logged in once the main window takes input with nothing in front.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!OnGui([] { return !screen::Blocker() && qobject_cast<QMainWindow*>(screen::ActiveWindow()); })) {
        if (std::chrono::steady_clock::now() > deadline)
            throw JourneyFailure(QStringLiteral("the main window never came after the login; the screen shows: %1")
                                     .arg(OnGui([] { return screen::VisibleTexts().join(QStringLiteral(" | ")); })));
        std::this_thread::sleep_for(50ms);
    }
    // The first thing a user does with a main window that opens small.
    user.Maximize();
}

QString JourneySession::AccountSetFile() const {
    // The stand-alone account set is made in the user's work folder on the
    // first start: the one database file under the home folder.
    QDirIterator files(mHome.path(), {QStringLiteral("*.sys")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.contains(QStringLiteral("/Data/")))
            return path;
    }
    return QString();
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

QString JourneySession::Value(const QString& sql) {
    const QList<QStringList> rows = Rows(sql);
    return rows.isEmpty() || rows.front().isEmpty() ? QString() : rows.front().front();
}

} // namespace testsupport::journeys
