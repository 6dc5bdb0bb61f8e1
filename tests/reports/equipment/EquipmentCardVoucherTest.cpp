/*
 * Opens the edit form on equipment 3805, selects the single in/out line in the form's grid and
 * presses Print, on each engine the suite is run for. The print run must store a code on the line,
 * write one matching Equip_LSM row and show that code in the grid. The report template has to be
 * in place before the form loads, because the form's template list is checked straight after
 * loading.
 */
#include "support/mainwindow/MainWindowOnEngines.h"

#include "core/Connections.h"
#include "core/UserOptions.h"
#include "inputform/dlgInputEx.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/MsgBoxStyle.h"
#include "support/SourceFolder.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>

// The equipment card lists the asset's in/out lines under it; their Print
// gives the selected lines one serial code and previews the voucher.
namespace equipmentanalysestests {

class EquipmentCardVoucher : public testsupport::MainWindowOnEngines {
protected:
    static QString Text(const QString& sql) {
        const auto rs = core::gDbAdo->OpenRs(sql);
        return rs && !rs->Eof() ? rs->Value(0).toString() : QStringLiteral("<none>");
    }
};

TEST_P(EquipmentCardVoucher, TheCardsInOutLinesPrintOnOneVoucher) {
    ASSERT_TRUE(Started());
    // The templates as the build installs them in the report folder.
    ASSERT_TRUE(QDir().mkpath(core::gDftPathRpt));
    ASSERT_TRUE(QFile::copy(testsupport::SourcePath(QStringLiteral("data/Report/固定资产增加凭证.tab")),
                            core::gDftPathRpt + QStringLiteral("/固定资产增加凭证.tab")));
    auto form = std::make_unique<dlgInputEx>();
    form->Init(dlgInputEx::kEdit, 5101, 0, nullptr,
               core::gDbAdo->OpenRs(QStringLiteral("Select * From EquipMent Where ID=3805")), QString(), nullptr,
               QString(), 0);
    form->Form_Load();
    platform::grid::GridControl& lines = *form->grdPage;
    ASSERT_EQ(lines.Rows() - lines.FixedRows(), 1) << "the generator set's entry into the register";
    const int row = lines.FixedRows();
    EXPECT_EQ(lines.TextMatrix(row, lines.ColIndex(QStringLiteral("Code"))), QStringLiteral("ZC-3805"));
    EXPECT_EQ(lines.TextMatrix(row, lines.ColIndex(QStringLiteral("AuthStatus"))), QStringLiteral("办理审结"));
    EXPECT_EQ(form->cmbFile->currentText(), QStringLiteral("固定资产增加凭证"));

    lines.SetRow(row);
    lines.SetIsSelected(row, true);
    // The answer and the dialog handler are both queued before Print, since the click asks for
    // confirmation and then opens the preview modally. Rejecting the preview lets the click return
    // to the test.
    session->Ui().AnswerMsgBox(platform::ui::vbOK);
    QString shown;
    session->OnNextModal([&](QDialog& dialog) {
        shown = dialog.windowTitle();
        dialog.reject();
    });
    form->tbrProp_ButtonClick(QStringLiteral("Print"));
    EXPECT_EQ(session->Ui().Messages().join('|').toStdString(),
              "请确认是打印单挑还是打印多条，如果打印多条，可以选中多条,单页每次打印最多8条，确信打印吗？");
    EXPECT_FALSE(shown.isEmpty()) << "the voucher is previewed";
    const QString code = Text(QStringLiteral("Select CWCode From Equip_ZCIO Where ID=3805"));
    EXPECT_FALSE(code.isEmpty());
    // Exactly one row may carry the code: a count of 0 means it was not registered, and 2 that it
    // was given twice.
    EXPECT_EQ(Text(QStringLiteral("Select Count(*) From Equip_LSM Where CWCode='%1' And DBID=5102").arg(code)),
              QStringLiteral("1"));
    EXPECT_EQ(lines.TextMatrix(row, lines.ColIndex(QStringLiteral("CWCode"))), code) << "the line shows its code";
}

QV_ON_BOTH_ENGINES(Engines, EquipmentCardVoucher);

} // namespace equipmentanalysestests
