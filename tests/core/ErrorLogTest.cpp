#include "core/CurrentError.h"
#include "core/ErrorLog.h"

#include "platform/base/AppError.h"
#include "platform/ui/ActiveUi.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class frmMain : public QMainWindow {
    Q_OBJECT
};

// The program folder is a temporary one while a test runs.
class ErrorLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("QV_PROGRAM_DIR", dir.path().toUtf8());
        platform::ui::SetApplicationTitle(QStringLiteral("沐岚合同管理"));
    }
    void TearDown() override { qunsetenv("QV_PROGRAM_DIR"); }

    QString LogText() {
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
        EXPECT_TRUE(line.startsWith(QStringLiteral("沐岚合同管理.Ver:3.0.1 "))) << line.toStdString();
        EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.tail))) << line.toStdString();
    }
}

TEST_F(ErrorLogTest, TheTrapHandsOverTheErrorInFlight) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Log"));
    try {
        throw platform::AppError(3265, QStringLiteral("未找到项目。"));
    } catch (...) {
        mdlFile::WriteErrorLog("mdlJxc", "GetRsByID", "", "");
    }
    mdlFile::WriteErrorLog("mdlJxc", "Trace", QStringLiteral("开始连接 ConnectDBMng"), "多行\n\"引号\"");
    const QString text = LogText();
    EXPECT_TRUE(text.contains(QStringLiteral(" mdlJxcGetRsByID() Err(3265): : 未找到项目。\"\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" mdlJxcTrace(开始连接 ConnectDBMng) Err(0):多行\n\"引号\"\"\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith(QLatin1Char('"')));
    EXPECT_EQ(core::CurrentError().Number, 0) << "outside a trap there is no current error";
}

TEST_F(ErrorLogTest, WithoutTheLogFolderNothingIsWrittenAndNothingFails) {
    mdlFile::WriteErrorLog("mdlSystem", "X", "", "m");
    EXPECT_FALSE(QDir(dir.filePath("Log")).exists());
}

} // namespace

#include "ErrorLogTest.moc"
