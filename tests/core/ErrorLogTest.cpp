/*
 * Checks the text of an error log line, how it reaches the file, and what becomes of the current
 * error on the way. ErrorLogLine builds a line from values passed to it, so two tests compare its
 * result directly. WriteErrorLog takes the error from the catch block it is called in, appends the
 * line to Log/ErrorOper.log below the program folder and clears that error. The fixture points the
 * program folder to a temporary directory.
 */
#include "core/Clock.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"

#include "platform/base/AppError.h"
#include "platform/ui/ActiveUi.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QDialog>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Q_OBJECT gives the class a meta-object name of its own, which the log line shows; without it the
// name would be that of the base class, QMainWindow. The moc include at the end belongs to this.
class frmMain : public QMainWindow {
    Q_OBJECT
};

namespace billeditor {
// A window class inside a namespace is named by its class name alone.
class dlgOrder : public QDialog {
    Q_OBJECT
};
} // namespace billeditor

// The program folder is a temporary one while a test runs.
class ErrorLogTest : public ::testing::Test {
protected:
    // Both settings must be in place before a line is made: the variable decides where the log
    // goes, and the title opens the line.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("QV_PROGRAM_DIR", dir.path().toUtf8());
        platform::ui::SetApplicationTitle(QStringLiteral("沐岚合同管理"));
    }
    void TearDown() override { qunsetenv("QV_PROGRAM_DIR"); }

    QString LogText() {
        // The file is read without text translation, so the tests can see the \r\n at the end of a
        // record.
        QFile f(dir.filePath("Log/ErrorOper.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
};

TEST_F(ErrorLogTest, LineEndsAsTheTrapDescribesTheError) {
    struct Case {
        core::ErrOwner owner;
        const char* procedure;
        const char* context;
        const char* message;
        long number;
        const char* description;
        const char* tail;
    };
    frmMain window;
    // A message follows the number directly and displaces the description, so "ignored" is missing
    // after Err(5):abc. With an empty message the line goes on with ": : " and the description,
    // even when that is empty too.
    const Case cases[] = {
        {core::ErrOwner(&window), "OpenFile", "", "", 0, "", " frmMain.OpenFile() Err(0): : "},
        {core::ErrOwner("mdlSystem"), "InitSysInfo", "", "abc", 5, "ignored", " mdlSystemInitSysInfo() Err(5):abc"},
        {core::ErrOwner::Object("clsOrder"), "Save", "cOrder", "", 3021, "无当前记录。",
         " clsOrder.Save(cOrder) Err(3021): : 无当前记录。"},
        {core::ErrOwner(static_cast<const QObject*>(nullptr)), "X", "sel \"a\"", "", -2147467259, "失败",
         " Nothing.X(sel \"a\") Err(-2147467259): : 失败"},
        {core::ErrOwner(""), "P", "", "m", 1, "", " P() Err(1):m"},
    };
    for (const Case& c : cases) {
        const QString line = core::ErrorLogLine(c.owner, c.procedure, c.context, QString::fromUtf8(c.message),
                                                c.number, QString::fromUtf8(c.description));
        // Just the start and the end are compared, because the current date and time stand between
        // them.
        EXPECT_TRUE(line.startsWith(QStringLiteral("沐岚合同管理.Ver:3.0.1 "))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.tail))) << line.toStdString();
    }
}

// Every way a trap names its owner, and the whole line it gives: a window or
// class is followed by a point, a module's text runs into the procedure.
TEST_F(ErrorLogTest, EachWayOfNamingTheOwnerGivesItsExactLine) {
    const QDateTime now(QDate(2019, 2, 19), QTime(15, 30, 5));
    // With the clock fixed, the date and time in the line are known and the whole line can be
    // compared.
    const core::FixedClock clock(now);
    QString timeFormat = QLocale::system().timeFormat(QLocale::LongFormat);
    // The long time format may contain a time zone, written as t. It is removed here, and trimming
    // takes off the blank it leaves. The head comes from the system locale, so the expected text
    // follows the machine's own formats.
    timeFormat.remove(QLatin1Char('t'));
    const QString head = QStringLiteral("沐岚合同管理.Ver:3.0.1 ") + QLocale::system().toString(now.date(), QLocale::ShortFormat) +
                         QLatin1Char(' ') + QLocale::system().toString(now.time(), timeFormat.trimmed()) + QLatin1Char(' ');
    billeditor::dlgOrder bill;
    frmMain window;
    struct Case {
        const char* way;
        core::ErrOwner owner;
        const char* procedure;
        const char* context;
        const char* message;
        const char* line;
    };
    const Case cases[] = {
        {"a window passing itself", core::ErrOwner(&bill), "InsertMtlByCodeOne", "6901234567892", "",
         "dlgOrder.InsertMtlByCodeOne(6901234567892) Err(3265): : 未找到项目。"},
        {"the main window", core::ErrOwner(&window), "OpenFile", "", "abc", "frmMain.OpenFile() Err(3265):abc"},
        {"a window's step outside the class", core::ErrOwner::Object(QStringLiteral("dlgOrder")), "InitOrderInfo", "31",
         "单据类型不存在", "dlgOrder.InitOrderInfo(31) Err(3265):单据类型不存在"},
        {"a module's text", core::ErrOwner("mdlSystem"), "InitSysInfo", "", "", "mdlSystemInitSysInfo() Err(3265): : 未找到项目。"},
        {"a module's text written with its point", core::ErrOwner("mdlMain."), "LoadSysSetting", "", "x",
         "mdlMain.LoadSysSetting() Err(3265):x"},
        {"an empty text", core::ErrOwner(""), "GetTextFromRs", "", "", "GetTextFromRs() Err(3265): : 未找到项目。"},
        {"no object", core::ErrOwner(static_cast<const QObject*>(nullptr)), "X", "", "m", "Nothing.X() Err(3265):m"},
    };
    for (const Case& c : cases) {
        const QString line = core::ErrorLogLine(c.owner, c.procedure, QString::fromUtf8(c.context),
                                                QString::fromUtf8(c.message), 3265, QStringLiteral("未找到项目。"));
        EXPECT_EQ(line, head + QString::fromUtf8(c.line)) << c.way;
    }
}

TEST_F(ErrorLogTest, TheTrapHandsOverTheErrorInFlight) {
    // WriteErrorLog does not create the folder, so a test that reads the log has to make it first.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Log"));
    try {
        throw platform::AppError(3265, QStringLiteral("未找到项目。"));
    } catch (...) {
        // No number is passed: the call finds 3265 and its description in the exception in flight.
        // It then clears them, so the second call in the same block logs Err(0) without a
        // description.
        mdlFile::WriteErrorLog("mdlJxc", "GetRsByID", "", "");
        EXPECT_EQ(core::CurrentError().Number, 0) << "the log line clears the trap's error";
        EXPECT_EQ(core::CurrentError().Description, QString());
        mdlFile::WriteErrorLog("mdlJxc", "Again", "", "");
        try {
            // Clearing affects the error already logged, not the handler as a whole: an exception
            // thrown inside it is current in its own catch block.
            throw platform::AppError(5, QStringLiteral("无效的过程调用或参数"));
        } catch (...) {
            EXPECT_EQ(core::CurrentError().Number, 5) << "a later error is current again";
        }
    }
    // Outside a handler the number is 0. The line break and the quotes in the message go into the
    // file as they are, without escaping.
    mdlFile::WriteErrorLog("mdlJxc", "Trace", QStringLiteral("开始连接 ConnectDBMng"), "多行\n\"引号\"");
    const QString text = LogText();
    // A record stands between double quotes and ends with \r\n. The closing quote is added even
    // after a message that ends with one, which gives the two quotes in a row in the last check.
    EXPECT_TRUE(text.contains(QStringLiteral(" mdlJxcGetRsByID() Err(3265): : 未找到项目。\"\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" mdlJxcAgain() Err(0): : \"\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" mdlJxcTrace(开始连接 ConnectDBMng) Err(0):多行\n\"引号\"\"\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith(QLatin1Char('"')));
    EXPECT_EQ(core::CurrentError().Number, 0) << "outside a trap there is no current error";
}

// Logging runs inside catch blocks, so a log that cannot be written must not raise an error of its
// own there.
TEST_F(ErrorLogTest, WithoutTheLogFolderNothingIsWrittenAndNothingFails) {
    mdlFile::WriteErrorLog("mdlSystem", "X", "", "m");
    EXPECT_FALSE(QDir(dir.filePath("Log")).exists());
}

} // namespace

#include "ErrorLogTest.moc"
