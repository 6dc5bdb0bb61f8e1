#include "support/mainwindow/MainWindowSession.h"

#include "shell/MainCommandWindows.h"
#include "shell/mdlNav.h"
#include "shell/mdlNavRoutes.h"
#include "shell/mdlNavWindows.h"
#include "windows/WindowRegistry.h"

#include "core/RunGlobals.h"
#include "platform/sys/CodePage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// The window registry through the real main window: a kind nobody provides
// yet announces the window by name; a registered opener receives the
// request with the set-up calls of the command, and the notice stays away.
namespace {

using shell::SetUpCall;
using shell::WindowInstance;
using shell::WindowKind;
using shell::WindowRequest;
using shell::WindowShow;
using testsupport::MainWindowSession;

// Registers an opener that records what it is asked for, for the length of
// a test; the opener a folder registered before comes back afterwards.
class RecordingOpener {
public:
    explicit RecordingOpener(WindowKind kind) : mKind(kind) {
        shell::RegisterWindowOpener(kind, [this](const WindowRequest& request) {
            mRequests.push_back(request);
            return true;
        });
    }
    ~RecordingOpener() { shell::UnregisterWindowOpener(mKind); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    const std::vector<WindowRequest>& Requests() const { return mRequests; }

private:
    WindowKind mKind;
    std::vector<WindowRequest> mRequests;
};

SetUpCall Call(const char* name, QVariantList args = {}) { return {QString::fromLatin1(name), std::move(args)}; }

TEST(WindowRegistry, AKindWithoutOpenerIsLoggedAndARegisteredOneOpensIt) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    // Every kind has its window: one is taken away to stand for a fault of
    // the program's start-up (the next session's start-up registers it again).
    shell::UnregisterWindowOpener(WindowKind::SalaryAccountSet);
    ASSERT_FALSE(shell::HasWindowOpener(WindowKind::SalaryAccountSet));
    long salary = 1308;
    mdlNav::WinCmdMsg(salary);
    EXPECT_TRUE(session.Ui().Messages().isEmpty()) << "the user cannot act on it";
    QFile log(QDir(session.Folder().Path()).filePath(QStringLiteral("Log/ErrorOper.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(platform::sys::DecodeText(log.readAll()).contains(QStringLiteral("工资帐套")));

    const qsizetype messagesBefore = session.Ui().Messages().size();
    {
        RecordingOpener lists(WindowKind::ListWindow);
        session.Pick(shell::Command::FrontDeskMenu);
        EXPECT_EQ(session.Ui().Messages().size(), messagesBefore);
        ASSERT_EQ(lists.Requests().size(), 1u);
        const WindowRequest& request = lists.Requests().front();
        EXPECT_EQ(request.setUp, (std::vector<SetUpCall>{Call("InitEx", {4018, QStringLiteral("DBTblList")}),
                                                          Call("SetShowNav", {true}), Call("SetShowProp", {true})}));
        EXPECT_EQ(request.instance, WindowInstance::Shared);
        EXPECT_EQ(request.show, WindowShow::Modeless);

        // The router's rows reach the same opener: 1220 is the one id the
        // main window hands on to it.
        session.Pick(1220);
        ASSERT_EQ(lists.Requests().size(), 2u);
        EXPECT_EQ(lists.Requests().back().setUp,
                  (std::vector<SetUpCall>{Call("InitEx", {4139, QStringLiteral("DBTblList")}), Call("SetMsgID", {1220}),
                                          Call("SetShowNav", {true})}));
    }
    EXPECT_FALSE(shell::HasWindowOpener(WindowKind::ListWindow)) << "the recording opener is gone";
}

TEST(WindowRegistry, TheRouterOpensANewBillEditorForEachNewBillCommand) {
    MainWindowSession session;
    ASSERT_TRUE(session.IsReady());
    RecordingOpener editors(WindowKind::BillEditor);
    long id = 1083;
    mdlNav::WinCmdMsg(id);
    mdlNav::WinCmdMsg(id);
    ASSERT_EQ(editors.Requests().size(), 2u);
    const WindowRequest& request = editors.Requests().front();
    EXPECT_EQ(request.instance, WindowInstance::New);
    EXPECT_EQ(request.setUp, (std::vector<SetUpCall>{Call("Init", {QVariant(), 2, 0, 0, QString()}),
                                                      Call("SetMsgID", {1083})}));
}

// What a handful of rows ask of the window they open, where a row carries
// more than a list of set-up calls.
TEST(WindowRegistry, RequestsOfTheRouterRows) {
    const auto requestOf = [](long id, const QString& wParam = {}) {
        const auto route = mdlNav::RouteOf(id, wParam, QString(), [](const QString&) { return 0; });
        EXPECT_TRUE(route.has_value()) << id;
        return route ? mdlNav::WindowRequestOf(*route, id) : std::nullopt;
    };

    const auto dictionary = requestOf(1500);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->kind, WindowKind::Dictionary);
    EXPECT_EQ(dictionary->show, WindowShow::Modal);
    EXPECT_EQ(dictionary->setUp.front(),
              Call("Init", {QStringLiteral("197K"), shell::AccountSetDatabaseArg(), QStringLiteral("Pub_TypeDetail"), false}));

    const auto categories = requestOf(1357);
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->setUp, (std::vector<SetUpCall>{Call("Init", {30, shell::SystemDatabaseArg(), 0}),
                                                          Call("SetParm", {1})}));

    // The browser is made again for a row with set-up; a row without shows
    // the one there is.
    const auto browser = requestOf(1473);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->instance, WindowInstance::Replaced);
    EXPECT_EQ(browser->setUp, (std::vector<SetUpCall>{Call("InitAuth"), Call("SetMsgID", {1473})}));
    EXPECT_EQ(requestOf(1076)->instance, WindowInstance::Shared);

    const auto record = requestOf(1505);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, WindowKind::InputForm);
    EXPECT_EQ(record->show, WindowShow::Modal);
    EXPECT_EQ(record->setUp.front(),
              Call("ObjectAddEdit", {2, -1, QVariant(), 4081, QStringLiteral("HT_FJ_GSHY"), QString(), QVariant(),
                                     QStringLiteral("HTB"), 1506, QVariant(), 0, 0, 0, 0}));

    EXPECT_EQ(requestOf(1077, QStringLiteral("12.5abc"))->setUp.front(), Call("ShowReport", {12, false}));

    // Services and the rights windows are no window of another folder.
    EXPECT_FALSE(requestOf(1906));
    EXPECT_FALSE(requestOf(1073));
}

// The main window's own rows that read the control's caption or the user.
TEST(WindowRegistry, RequestsOfTheMainWindowRowsFollowTheCaptionAndQuoteTheUser) {
    const auto members = shell::MainCommandWindowOf(1189, QStringLiteral("乙方单位"));
    ASSERT_TRUE(members);
    EXPECT_EQ(members->function, QStringLiteral("乙方单位"));
    EXPECT_EQ(members->setUp, (std::vector<SetUpCall>{Call("SetMsgID", {1189}), Call("Init", {1}),
                                                       Call("SetShowProp", {false}),
                                                       Call("SetParm", {QStringLiteral("乙方单位")}),
                                                       Call("SetShowProp", {false})}));

    // The other captions of 1189 and 1213, by the list each opens.
    struct CaptionCase {
        long id;
        const char* caption;
        std::vector<SetUpCall> setUp;
    };
    const auto parm = [](const char* caption) { return Call("SetParm", {QString::fromUtf8(caption)}); };
    const CaptionCase cases[] = {
        {1189, "医疗机构",
         {Call("SetMsgID", {1189}), Call("InitEx", {1021, QStringLiteral("DBTblList")}), Call("SetShowNav", {true}),
          Call("SetShowProp", {false})}},
        {1189, "会员管理",
         {Call("SetMsgID", {1189}), Call("Init", {3}), Call("SetShowProp", {false}), parm("会员管理"),
          Call("SetShowProp", {false})}},
        {1189, "建设单位",
         {Call("SetMsgID", {1189}), Call("Init", {1}), Call("SetShowProp", {false}), parm("建设单位"),
          Call("SetShowProp", {false})}},
        {1189, "合作单位",
         {Call("SetMsgID", {1189}), Call("Init", {2}), Call("SetShowProp", {false}), parm("合作单位"),
          Call("SetShowProp", {false})}},
        {1213, "甲方单位", {Call("Init", {2})}},
        {1213, "签约单位", {Call("Init", {2}), parm("签约单位")}},
    };
    for (const CaptionCase& c : cases) {
        const auto request = shell::MainCommandWindowOf(c.id, QString::fromUtf8(c.caption));
        ASSERT_TRUE(request) << c.caption;
        EXPECT_EQ(request->setUp, c.setUp) << c.id << " " << c.caption;
    }

    EXPECT_EQ(shell::MainCommandWindowOf(1205, QStringLiteral("设备出库"))->setUp.front().args.at(8), QVariant(217338));
    EXPECT_EQ(shell::MainCommandWindowOf(1205, QString())->setUp.front().args.at(8), QVariant(221338));

    const QString savedUser = core::gUserName;
    core::gUserName = QStringLiteral("O'Neil");
    const auto repairs = shell::MainCommandWindowOf(1807, QString());
    core::gUserName = savedUser;
    ASSERT_TRUE(repairs);
    EXPECT_EQ(repairs->setUp.at(2),
              Call("SetSqlCont", {QStringLiteral("WXMan = 'O''Neil' And WXState<>'已结束'")}));

    EXPECT_FALSE(shell::MainCommandWindowOf(1186, QString()));
}

} // namespace
