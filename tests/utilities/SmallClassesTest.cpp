/*
 * Checks three small classes: the notification icon, the list of databases and the contact record.
 * The icon talks to a recording area in place of the system's, so its requests can be compared as
 * text, including the one sent when it is destroyed. The other tests settle what a clone shares: a
 * cloned database list holds the same entries, while a cloned contact record is independent.
 */
#include "utilities/CSystrayIcon.h"
#include "utilities/clsDbList.h"
#include "utilities/clsRelInfo.h"

#include "platform/base/AppError.h"
#include "platform/db/DbGate11.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace smallclassestests {

namespace {

namespace flag = platform::ui::notifyflag;

// A notification area that records each request and refuses when told to.
struct Requests {
    QStringList sent;
    bool refuse = false;
};

class RecordingArea : public platform::ui::NotificationArea {
public:
    // The icon owns this object, but the requests are read after the icon is gone, so they live
    // outside and are held by reference. They must outlive the icon.
    explicit RecordingArea(Requests& requests) : mRequests(requests) {}
    bool Add(const platform::ui::NotifyIconData& data) override { return Record("add", data); }
    bool Modify(const platform::ui::NotifyIconData& data) override { return Record("modify", data); }
    bool Delete(const platform::ui::NotifyIconData& data) override { return Record("delete", data); }
    int LastError() const override { return 1400; }

private:
    bool Record(const char* what, const platform::ui::NotifyIconData& data) {
        // The request is noted before the answer is given, so a refused request is in the list as
        // well.
        mRequests.sent << QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(data.flags).arg(data.tip);
        return !mRequests.refuse;
    }
    Requests& mRequests;
};

TEST(SystrayIcon, ShownOnceUpdatedByPropertyAndRemovedAtTheEnd) {
    Requests requests;
    {
        CSystrayIcon icon(std::make_unique<RecordingArea>(requests));
        icon.Initialize(nullptr, QIcon(), QString(70, u'x'), 1024);
        // Of the 70 characters given, 63 are kept.
        EXPECT_EQ(icon.TipText().size(), 63);
        EXPECT_FALSE(icon.Update()) << "nothing to update while hidden";
        EXPECT_TRUE(icon.ShowIcon());
        // A second call while the icon is visible returns false and sends nothing; the list below
        // has a single add.
        EXPECT_FALSE(icon.ShowIcon());
        icon.SetTipText(QStringLiteral("提醒"));
        icon.SetUpdateOnChange(false);
        // With updating on change switched off, this text waits until Update is called.
        icon.SetTipText(QStringLiteral("稍后"));
        EXPECT_TRUE(icon.Update());
        EXPECT_TRUE(icon.Visible());
    }
    // Changing the tip alone sends flag 4, whereas adding, Update and deleting send all three
    // flags, 1 + 2 + 4. The last entry comes from the destructor, as the icon was still visible at
    // the closing brace.
    EXPECT_EQ(requests.sent, (QStringList{QStringLiteral("add 7 ") + QString(63, u'x'), "modify 4 提醒",
                                          "modify 7 稍后", "delete 7 稍后"}));
}

TEST(SystrayIcon, RefusalsAreReported) {
    Requests requests;
    requests.refuse = true;
    CSystrayIcon icon(std::make_unique<RecordingArea>(requests));
    icon.Initialize(nullptr, QIcon(), QStringLiteral("提示"), 1);
    // The spy has to be connected before ShowIcon, since it records just the signals sent after it
    // exists.
    QSignalSpy errors(&icon, &CSystrayIcon::NIError);
    EXPECT_FALSE(icon.ShowIcon());
    EXPECT_FALSE(icon.Visible());
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), 1400);
}

TEST(DatabaseList, EntriesNameTheirFileAndOpenTheirConnectionOnce) {
    auto entry = std::make_shared<clsDbList>();
    entry->ID = 7;
    entry->name = QStringLiteral("D:\\定额\\X.mdb");
    entry->Province = QStringLiteral("P");
    // The folder and the extension of the name are dropped, and the Province goes in front with
    // .cfg at the end.
    EXPECT_EQ(entry->FileName(), QStringLiteral("P\\X.cfg"));

    QTemporaryDir dir;
    entry->Connect = dir.filePath(QStringLiteral("x.sys"));
    // The database file must exist before the entry is asked for its connection.
    ASSERT_TRUE(platform::db::DbGate11::CreateFileDB(entry->Connect));
    const auto first = entry->DbTool();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsOpen());
    // The second call returns the connection opened by the first.
    EXPECT_EQ(entry->DbTool(), first);

    clsDbLists list;
    list.Add(entry);
    auto other = std::make_shared<clsDbList>();
    other->ID = 7;
    EXPECT_THROW(list.Add(other), platform::AppError) << "an ID already in the list";
    const auto copy = list.Clone();
    // Entries are found by their ID followed by K. The list holds shared pointers, and Clone
    // copies the pointers, so a change made through either list shows in both.
    copy->Item(QStringLiteral("7K"))->Year = QStringLiteral("2026");
    EXPECT_EQ(list.Item(1)->Year, QStringLiteral("2026")) << "the copy holds the same entries";
    EXPECT_THROW(list.Item(QStringLiteral("8K")), platform::AppError);
    list.Remove(QStringLiteral("7K"));
    EXPECT_EQ(list.Count(), 0);
    // Removing an entry affects one list alone; the other still holds it.
    EXPECT_EQ(copy->Count(), 1);
}

TEST(ContactRecord, ACloneSharesNothing) {
    clsRelInfo record;
    record.ID = 3;
    record.RelContent = QStringLiteral("回访");
    const auto clone = record.Clone();
    clone->RelContent = QStringLiteral("改了");
    EXPECT_EQ(record.RelContent, QStringLiteral("回访"));
    EXPECT_EQ(clone->ID, 3);
}

} // namespace

} // namespace smallclassestests
