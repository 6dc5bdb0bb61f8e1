// Goods-library files: the account set's goods exported into a new library
// and imported into another account set row for row, an Access-made library
// read, the open library refused as a target, and a failed import leaving
// the account set as it was.
#include "GoodsEnginesFixture.h"

#include "goods/GoodsBom.h"
#include "goods/GoodsLibrary.h"
#include "goods/GoodsProps.h"
#include "startup/DataFolder.h"

#include <QFile>
#include <QTemporaryDir>

namespace goodslibrarytests {

namespace {

class GoodsLibraryTest : public goodstest::GoodsEngines {
protected:
    void SetUp() override {
        GoodsEngines::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        Exec(QStringLiteral("Insert Into SC_BOM (ParentCode, Code, Name, Amount, OrderNo) Values ('B02', 'A01', '复印纸', 2, 1)"));
        Exec(QStringLiteral("Insert Into Pub_CJPrice (Code, Unit, SalePrice, OrderNo) Values ('A01', '箱', 110, 1)"));
    }
    QStringList Catalogue() {
        return Rows(QStringLiteral("Select G.Name, C.Code, C.Name, C.Unit, C.SalePrice From Pub_CJB AS C Left Join "
                                   "Pub_CJGroup AS G On C.GroupID = G.ID Order By C.Code"));
    }
    QTemporaryDir dir;
};
GOODS_ENGINES(GoodsLibraryTest);

TEST_P(GoodsLibraryTest, AnExportedLibraryImportsBackRowForRow) {
    const QStringList before = Catalogue();
    const QString path = dir.filePath(QStringLiteral("exported.mtl"));
    QString failure;
    ASSERT_TRUE(goods::ExportLibrary(Db(), path, &failure)) << failure.toStdString();

    // The account set changes; the import brings the library's goods back and
    // replaces the bill of materials and prices of the goods it holds only.
    Exec(QStringLiteral("Update Pub_CJB Set Name='改' Where Code='A01'"));
    Exec(QStringLiteral("Insert Into Pub_CJB (Code, Name, GroupID) Values ('Z99', '多余', 1)"));
    Exec(QStringLiteral("Insert Into SC_BOM (ParentCode, Code, Amount, OrderNo) Values ('B02', 'B01', 1, 2), "
                        "('A02', 'B01', 1, 1)"));
    ASSERT_TRUE(goods::ImportLibrary(Db(), path, &failure)) << failure.toStdString();
    EXPECT_EQ(Catalogue(), before);
    EXPECT_EQ(Rows(QStringLiteral("Select ParentCode, Code From SC_BOM Order By ParentCode, OrderNo")),
              (QStringList{"A02|B01", "B02|A01"}))
        << "B02's lines are the library's, not added to; A02's own stay";
    EXPECT_EQ(Rows(QStringLiteral("Select Code, SalePrice From Pub_CJPrice")), QStringList{"A01|110"});
}

TEST_P(GoodsLibraryTest, TheOpenLibraryIsNoTargetAndABrokenFileChangesNothing) {
    const QString path = dir.filePath(QStringLiteral("open.mtl"));
    QString failure;
    ASSERT_TRUE(goods::ExportLibrary(Db(), path, &failure)) << failure.toStdString();
    auto library = goods::OpenLibrary(path);
    ASSERT_NE(library, nullptr);
    EXPECT_FALSE(goods::ExportLibrary(*library, path, &failure));
    EXPECT_EQ(failure, QStringLiteral("不能导出到当前打开的商品库文件！"));
    const auto rs = library->OpenRs(QStringLiteral("Select Count(*) From Pub_CJB"));
    ASSERT_TRUE(rs && !rs->Eof());
    EXPECT_EQ(rs->Value(0).toInt(), 4) << "the library keeps its goods";

    const QString broken = dir.filePath(QStringLiteral("broken.mtl"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no library");
    file.close();
    const QStringList before = Catalogue();
    EXPECT_FALSE(goods::ImportLibrary(Db(), broken, &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_EQ(Catalogue(), before);
}

// The bill-of-materials window numbers its lines from the stored rows, which
// a server's own counter for the column does not see: an import afterwards
// numbers the library's lines after them instead of meeting a taken number.
TEST_P(GoodsLibraryTest, AnImportAfterABillOfMaterialsWasSavedNumbersItsLinesAfterTheSavedOnes) {
    const QString path = dir.filePath(QStringLiteral("numbered.mtl"));
    QString failure;
    ASSERT_TRUE(goods::ExportLibrary(Db(), path, &failure)) << failure.toStdString();
    auto line = std::make_shared<clsMtl>();
    line->Code = QStringLiteral("B01");
    line->SetAmount(1);
    ASSERT_TRUE(goods::SaveBomLines(Db(), QStringLiteral("A02"), {line}));
    const int saved = line->ID;

    ASSERT_TRUE(goods::ImportLibrary(Db(), path, &failure)) << failure.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("Select ID, ParentCode, Code From SC_BOM Where ID >= %1 Order By ID").arg(saved)),
              (QStringList{QStringLiteral("%1|A02|B01").arg(saved), QStringLiteral("%1|B02|A01").arg(saved + 1)}));
}

// A library's price list is the price-list exchange's: exporting into the
// library again keeps it, and importing the library leaves the account set's
// prices as they are.
TEST_P(GoodsLibraryTest, ThePriceListOfALibraryTravelsNeitherWay) {
    const QString path = dir.filePath(QStringLiteral("prices.mtl"));
    QString failure;
    ASSERT_TRUE(goods::ExportLibrary(Db(), path, &failure)) << failure.toStdString();
    {
        auto library = goods::OpenLibrary(path);
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(library->ExecSql(QStringLiteral("Delete From Pub_CJPrice")));
        ASSERT_TRUE(library->ExecSql(
            QStringLiteral("Insert Into Pub_CJPrice (Code, Unit, SalePrice, OrderNo) Values ('B01', '个', 150, 1)")));
    }
    ASSERT_TRUE(goods::ExportLibrary(Db(), path, &failure)) << failure.toStdString();
    {
        auto library = goods::OpenLibrary(path);
        ASSERT_NE(library, nullptr);
        const auto rs = library->OpenRs(QStringLiteral("Select Code, SalePrice From Pub_CJPrice"));
        ASSERT_TRUE(rs && !rs->Eof());
        EXPECT_EQ(rs->Value(0).toString(), QStringLiteral("B01")) << "the library's price list stays";
    }

    Exec(QStringLiteral("Update Pub_CJPrice Set SalePrice=120 Where Code='A01'"));
    ASSERT_TRUE(goods::ImportLibrary(Db(), path, &failure)) << failure.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("Select Code, SalePrice From Pub_CJPrice")), QStringList{"A01|120"});
}

} // namespace

} // namespace goodslibrarytests
