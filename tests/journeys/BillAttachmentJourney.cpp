// Files attached to listed bills from the receivables browser: the user opens
// 附件管理 on a bill, adds a scanned receipt through the attachment toolbar,
// renames and opens it, moves to another bill (whose attachments are its
// own), adds one there and deletes it again.
#include "JourneyOnEngines.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace testsupport::journeys {
namespace bill_attachment_journey {

class BillAttachmentJourney : public JourneyOnEngines {};

const QString kCode = QStringLiteral("单据编号");
const QString kFileName = QStringLiteral("文件名");

// Picks the file in the attachment's file dialog and names it.
void AttachFile(User& user, const QString& path, const QString& name) {
    user.Click(QStringLiteral("增加"));
    user.WaitForWindow(QStringLiteral("选用图片文件"));
    user.Fill(QStringLiteral("文件名"), QDir::toNativeSeparators(path));
    user.Click(QStringLiteral("打开"));
    ASSERT_TRUE(user.Sees(QStringLiteral("请输入图片名称")));
    user.Fill(QStringLiteral("请输入图片名称"), name);
    user.Click(QStringLiteral("确定"));
    user.WaitForWindow(QStringLiteral("应收管理"));
}

TEST_P(BillAttachmentJourney, AReceiptScanAttachedToTheBillChosenInTheList) {
    QTemporaryDir files;
    const QString scan = files.filePath(QStringLiteral("scan.png"));
    {
        QFile file(scan);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n");
    }
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00:00");
    session->Run([&](User& user) {
        for (const char* code : {"FJ-A", "FJ-B"})
            session->Execute(QStringLiteral("Insert Into JXC_IOCK (OrderType, Code, OrderCaption, CustomerCode, Customer, "
                                            "TotalPrice, InOutType, FlagE, CheckFlag, BillMan, BillDate) Values (41, '%1', "
                                            "'销售出库单', 'C001', '华信建设有限公司', 300, -1, 0, 1, 'Admin', '%2')")
                                 .arg(QString::fromLatin1(code), today));
        user.WaitForWindow(QStringLiteral("合同管理"));
        user.Menu(QStringLiteral("单据/应收管理"));
        user.WaitForWindow(QStringLiteral("应收管理"));
        EXPECT_FALSE(user.Sees(QStringLiteral("附件"), std::chrono::milliseconds(300)))
            << "the attachments wait until asked for";
        user.Click(QStringLiteral("查找"));
        user.WaitForGrid(kCode, [](const Grid& g) {
            return !g.RowsWhere(kCode, QStringLiteral("FJ-A")).isEmpty() && !g.RowsWhere(kCode, QStringLiteral("FJ-B")).isEmpty();
        });

        user.ClickCell(kCode, QStringLiteral("FJ-A"), QStringLiteral("金额"));
        user.RightClickCell(kCode, QStringLiteral("FJ-A"), QStringLiteral("金额"));
        user.Click(QStringLiteral("附件管理"));
        ASSERT_TRUE(user.Sees(QStringLiteral("附件")));
        EXPECT_EQ(user.ReadGrid(kFileName).DataRowCount(), 0);

        AttachFile(user, scan, QStringLiteral("收款回单"));
        user.WaitForGrid(kFileName, [](const Grid& g) {
            return g.ColumnTexts(kFileName) == QStringList{QStringLiteral("收款回单")};
        });

        // 修改 renames the attachment in the list and in the database.
        user.ClickCell(kFileName, QStringLiteral("收款回单"), kFileName);
        user.Click(QStringLiteral("修改"));
        ASSERT_TRUE(user.Sees(QStringLiteral("请输入图片名称")));
        user.Fill(QStringLiteral("请输入图片名称"), QStringLiteral("收款回单二"));
        user.Click(QStringLiteral("确定"));
        user.WaitForGrid(kFileName, [](const Grid& g) {
            return g.ColumnTexts(kFileName) == QStringList{QStringLiteral("收款回单二")};
        });

        // 查看 opens the file with the desktop's program.
        user.Click(QStringLiteral("查看"));
        const QStringList opened = session->HandedToDesktop();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened.front().endsWith(QStringLiteral(".png"))) << opened.front().toStdString();

        // The other bill shows its own attachments, and what is added now is its.
        user.ClickCell(kCode, QStringLiteral("FJ-B"), QStringLiteral("金额"));
        user.WaitForGrid(kFileName, [](const Grid& g) { return g.DataRowCount() == 0; });
        AttachFile(user, scan, QStringLiteral("发货单"));
        user.WaitForGrid(kFileName, [](const Grid& g) {
            return g.ColumnTexts(kFileName) == QStringList{QStringLiteral("发货单")};
        });
        const QString filesSql = QStringLiteral("Select I.Code, F.FileName From JXC_IOCKFJ As F Inner Join JXC_IOCK As I "
                                                "On F.ObjID = I.ID Order By F.ID");
        // Each bill has its own file, under the name last given.
        EXPECT_EQ(session->Rows(filesSql), (QList<QStringList>{{QStringLiteral("FJ-A"), QStringLiteral("收款回单二")},
                                                               {QStringLiteral("FJ-B"), QStringLiteral("发货单")}}));

        // 删除 asks first, then the attachment goes from the list and the database.
        user.ClickCell(kFileName, QStringLiteral("发货单"), kFileName);
        user.Click(QStringLiteral("删除"));
        user.Answer(QStringLiteral("是"));
        user.WaitForGrid(kFileName, [](const Grid& g) { return g.DataRowCount() == 0; });
        EXPECT_EQ(session->Rows(filesSql), (QList<QStringList>{{QStringLiteral("FJ-A"), QStringLiteral("收款回单二")}}));
    });
}

QV_ON_BOTH_ENGINES(Journey, BillAttachmentJourney);

} // namespace bill_attachment_journey
} // namespace testsupport::journeys
