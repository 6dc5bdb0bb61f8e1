// The import window in its line and tree shapes, reached as its callers
// reach it (window requests through the registry), and its placement per
// grid type; only the dialogs are played.
#include "exchange/import/dlgImpData.h"
#include "core/Connections.h"
#include "core/mdlReg.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/LineReceivers.h"
#include "windows/WindowRegistry.h"
#include "support/mainwindow/MainWindowOnEngines.h"

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lineandtreeimport_test {

using testsupport::MainWindowSession;

// Gives the first field of the first row. Without a recordset or a row it gives an invalid
// QVariant, which toInt() turns into 0.
QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    const auto rs = core::gDbAdo->OpenRsParams(sql, params);
    return rs && !rs->Eof() ? rs->Value(0) : QVariant();
}

class LineAndTreeImport : public testsupport::MainWindowOnEngines {
protected:
    // The bytes of the literal go into the file unchanged. The QFile is closed, and so flushed,
    // when it leaves scope at the return, before the import window opens the path.
    QString WriteCsv(const char* name, const char* text) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // Plays the import window: the file read, the range, Import, Exit.
    MainWindowSession::ModalScript Import(const QString& path, const std::function<void(dlgImpData&)>& before = {}) {
        // Captured by value because the script runs later, inside OpenWindow, when the arguments
        // of this call are gone. It returns nothing since a failed ASSERT needs a void function,
        // and such a failure leaves the script only, not the test.
        return [=](QDialog& dialog) {
            auto* importer = qobject_cast<dlgImpData*>(&dialog);
            ASSERT_NE(importer, nullptr) << dialog.objectName().toStdString();
            ASSERT_TRUE(importer->OpenImportSource(path));
            if (before)
                before(*importer);
            // The hook above runs between reading the file and this click, so it can tick options
            // and select rows of the loaded grid that the import then takes up.
            importer->tbrTop_ButtonClick(QStringLiteral("Import"));
            importer->tbrTop_ButtonClick(QStringLiteral("Exit"));
        };
    }

    // Removed with the fixture, so a file stays readable for the whole test. Two calls of WriteCsv
    // with the same name would overwrite each other, hence the different names within a test.
    QTemporaryDir dir;
};

QV_ON_BOTH_ENGINES(BothEngines, LineAndTreeImport);

// A type list shown as a tree: its entries come in under the list, at the
// top of the tree, and only with a name column.
TEST_P(LineAndTreeImport, ATreeImportAddsEntriesToItsTypeListAndNeedsTheirNames) {
    // The list may already hold entries, so the checks compare with this count instead of a fixed
    // number.
    const int before = Scalar(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=51")).toInt();
    const auto request = shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导入"),
        {{QStringLiteral("ProcImportTree"), {51, 12, QStringLiteral("Pub_TypeList"), QStringLiteral("Pub_TypeDetail"),
                                             QStringLiteral("部门")}}});
    // Script and answer are queued before OpenWindow, because the modal dialog and its message box
    // hold up the call until they are done. This CSV has a code and a remark but no name column.
    session->OnNextModal(Import(WriteCsv("codes.csv", "编码,备注\r\nD91,无名\r\n")));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    shell::OpenWindow(request);
    // value() gives an empty string when no message came, so a missing message fails the
    // comparison instead of reading past the list. The messages add up over both imports, which is
    // why the second one is read at index 1.
    EXPECT_EQ(session->Ui().Messages().value(0),
              QStringLiteral("还未选定主标识列Name列，请在第一行下拉地方选择哪一列作为主标志列！"));
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=51")).toInt(), before);

    // The same request again, now with a name column: both rows must come in, so the count rises
    // by 2.
    session->OnNextModal(Import(WriteCsv("names.csv", "编码,名称\r\nD91,研发一部\r\nD92,研发二部\r\n")));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    shell::OpenWindow(request);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From Pub_TypeDetail Where ObjID=51")).toInt(), before + 2);
    EXPECT_EQ(Scalar(QStringLiteral("Select ParentID From Pub_TypeDetail Where Code='D92' And ObjID=51")).toInt(), 0);
    EXPECT_EQ(session->Ui().Messages().value(1),
              QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母,请退出后重新加载窗体！"))
        << session->Ui().Messages().value(1).toStdString();
}

// Lines: the rows imported (here the selected ones) become goods lines of
// the calling grid; with a receiver the rows go to it instead.
TEST_P(LineAndTreeImport, ALineImportFillsTheCallingGridOrHandsTheRowsOver) {
    QWidget window;
    window.setObjectName(QStringLiteral("frmLines"));
    auto* lines = new platform::grid::GridControl(&window);
    // The request below names its target grid by this object name, so the two strings must stay
    // equal.
    lines->setObjectName(QStringLiteral("grdLines"));
    lines->SetCols(5);
    lines->SetFixedCols(1);
    // Just the heading row to begin with: one imported line becomes row 1 and brings Rows() to 2.
    lines->SetRows(1);
    lines->SetFixedRows(1);
    const char* keys[] = {"Code", "Name", "Unit", "Amount"};
    // Shifted by one because column 0 is the fixed column.
    for (int c = 0; c < 4; ++c)
        lines->SetColKey(c + 1, QString::fromLatin1(keys[c]));
    window.show();
    // The CSV has neither name nor unit, so the name checked in the grid has to come from this
    // goods record.
    ASSERT_TRUE(core::gDbAdo->ExecSql(
        QStringLiteral("Insert Into Pub_CJB (Code, Name, Unit, GroupID) Values ('L9001', '测试纸', '包', 0)")));
    // Both rows share a code and differ in amount, so the amount tells which of them was imported.
    const QString csv = WriteCsv("lines.csv", "商品编码,数量\r\nL9001,5\r\nL9001,7\r\n");
    session->OnNextModal(Import(csv, [](dlgImpData& importer) {
        importer.chkCodeAuto->setChecked(true);
        importer.optRang[1]->setChecked(true);
        importer.grdTbl->SetIsSelected(1, true); // the mapping row is never imported
        // Row 1 holds the mapping and data starts at row 2 with amount 5, so row 3 is the line
        // with amount 7. Of the two selected rows a single line must result.
        importer.grdTbl->SetIsSelected(3, true);
    }));
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    shell::OpenWindow(shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导入"),
        {{QStringLiteral("GridImportMtl"), {QStringLiteral("grdLines"), 1434, QStringLiteral("JXC_OrderCJB"), 9}}}));
    ASSERT_EQ(lines->Rows(), 2) << session->Ui().Messages().join('|').toStdString();
    EXPECT_EQ(lines->TextMatrix(1, lines->ColIndex(QStringLiteral("Code"))), QStringLiteral("L9001"));
    EXPECT_EQ(lines->TextMatrix(1, lines->ColIndex(QStringLiteral("Amount"))), QStringLiteral("7"));
    EXPECT_EQ(lines->TextMatrix(1, lines->ColIndex(QStringLiteral("Name"))), QStringLiteral("测试纸"));

    struct Receiver : shell::ImportedRowsReceiver {
        // Collects column 1, the code, of the rows marked as selected and returns how many it has.
        // The test selects nothing in this second import, so both codes arriving means the window
        // itself marked the data rows before handing over its grid.
        long GridImpMtlByBarCode(platform::grid::GridControl& grdSrc) override {
            for (int r = grdSrc.FixedRows(); r < grdSrc.Rows(); ++r)
                if (grdSrc.IsSelected(r))
                    codes << grdSrc.TextMatrix(r, 1);
            return long(codes.size());
        }
        QStringList codes;
    } receiver;
    session->OnNextModal(Import(csv));
    shell::WindowRequest barcodes = shell::MakeWindowRequest(
        shell::WindowKind::ImportExport, QStringLiteral("导入卡号"),
        {{QStringLiteral("InitEx"), {QStringLiteral("BarCode"), 1434, QStringLiteral("JXC_OrderCJB"), 9}}});
    // Points to a local object, which must outlive the OpenWindow call that uses it.
    barcodes.receiver = static_cast<shell::ImportedRowsReceiver*>(&receiver);
    shell::OpenWindow(barcodes);
    EXPECT_EQ(receiver.codes, (QStringList{QStringLiteral("L9001"), QStringLiteral("L9001")}))
        << "every data row, the mapping row left out";
}

// Each grid type's import keeps a placement of its own.
TEST_P(LineAndTreeImport, EachGridTypeKeepsItsOwnPlacement) {
    {
        // The inner block closes and destroys this dialog before the next is built, so its size
        // has been kept by the time the second Init looks for it.
        dlgImpData dialog;
        dialog.Init(0, nullptr, nullptr, 12, QString(), QStringLiteral("Pub_TypeDetail"), 0, QStringLiteral("甲"));
        dialog.resize(640, 410);
        dialog.reject();
    }
    dlgImpData same;
    same.Init(0, nullptr, nullptr, 12, QString(), QStringLiteral("Pub_TypeDetail"), 0, QStringLiteral("甲"));
    // Nothing resized this dialog, so 640 by 410 can only come from what the first one of type 12
    // left behind. The dialog of type 1434 below must not pick it up.
    EXPECT_EQ(same.size(), QSize(640, 410));
    dlgImpData other;
    other.Init(0, nullptr, nullptr, 1434, QString(), QStringLiteral("JXC_OrderCJB"), 0, QStringLiteral("乙"));
    EXPECT_NE(other.size(), QSize(640, 410));
}

} // namespace lineandtreeimport_test
