/*
 * Lists the rows of Sys_Users in a grid and runs the add, delete and password actions on them.
 * Init must supply the connection before the first show, because showing triggers Form_Load, which
 * refills the grid from the table. After that the grid is kept in step row by row: an added
 * account is appended and a deleted one removed, without reading the table again. The actions on
 * an existing account go through SelectedDataRow and identify the account by the name in the grid.
 */
#include "dlgUserSet.h"

#include "dlgAddUser.h"
#include "dlgPwd.h"

#include "controls/ModalShow.h"
#include "core/FormPlacement.h"
#include "core/SqlLookupSupport.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Column 0 is the fixed column at the left edge, so the data columns start at 1.
constexpr int kUserNameCol = 1;
constexpr int kGradeCol = 2;

// A column the account set may not have reads as empty text.
QString TextOf(const platform::db::Recordset& rs, const QString& column) {
    // The field is tested first because the query selects * and the columns depend on the table
    // found.
    return rs.HasField(column) ? core::ValueText(rs.Value(column)) : QString();
}

} // namespace

dlgUserSet::dlgUserSet(QWidget* parent)
    : QDialog(parent), grdUser(new platform::grid::GridControl(this)),
      cmdAddUser(new QPushButton(QStringLiteral("增加用户"), this)),
      cmdDelUser(new QPushButton(QStringLiteral("删除用户"), this)),
      cmdEditPwd(new QPushButton(QStringLiteral("修改密码"), this)),
      cmdCancel(new QPushButton(QStringLiteral("关闭"), this)) {
    setObjectName(QStringLiteral("dlgUserSet"));
    setWindowTitle(QStringLiteral("用户设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    grdUser->setObjectName(QStringLiteral("grdUser"));
    cmdAddUser->setObjectName(QStringLiteral("cmdAddUser"));
    cmdDelUser->setObjectName(QStringLiteral("cmdDelUser"));
    cmdEditPwd->setObjectName(QStringLiteral("cmdEditPwd"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Closing is the default action, so an Enter that reaches the dialog while no other button has
    // the focus does not add or delete an account.
    cmdCancel->setDefault(true);

    grdUser->SetCols(3);
    grdUser->SetFixedCols(1);
    grdUser->SetRows(1);
    grdUser->SetFixedRows(1);
    // AppendRow finds its columns by these keys while the delete and password handlers use the
    // column numbers; both must keep pointing at the same columns.
    grdUser->SetColKey(kUserNameCol, QStringLiteral("UserName"));
    grdUser->SetColKey(kGradeCol, QStringLiteral("Grade"));
    grdUser->SetTextMatrix(0, kUserNameCol, QStringLiteral("用户名"));
    grdUser->SetTextMatrix(0, kGradeCol, QStringLiteral("级别"));
    grdUser->SetColWidth(0, 250);
    grdUser->SetColWidth(kUserNameCol, 2400);
    grdUser->SetColWidth(kGradeCol, 1500);
    grdUser->SetEditable(platform::grid::EditKbdMouse);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdAddUser, cmdDelUser, cmdEditPwd, cmdCancel})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grdUser, 1);
    layout->addLayout(buttons);

    connect(cmdAddUser, &QPushButton::clicked, this, &dlgUserSet::cmdAddUser_Click);
    connect(cmdDelUser, &QPushButton::clicked, this, &dlgUserSet::cmdDelUser_Click);
    connect(cmdEditPwd, &QPushButton::clicked, this, &dlgUserSet::cmdEditPwd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgUserSet::cmdCancel_Click);
}

// The connection is borrowed, not owned. Without it the grid shows only its header and nothing can
// be deleted.
void dlgUserSet::Init(platform::db::DbGate11* db) { mDbAdo = db; }

void dlgUserSet::showEvent(QShowEvent* event) {
    Form_Load();
    QDialog::showEvent(event);
}

void dlgUserSet::closeEvent(QCloseEvent* event) {
    // Covers closing by the window frame; the Close button stores the position itself.
    mdlReg::SaveFormPos(*this);
    QDialog::closeEvent(event);
}

void dlgUserSet::Form_Load() {
    mdlReg::LoadFormPos(*this);
    // Pairs the stored grades 0 and 1 with the captions to show, so the cells hold the number as
    // text: a row appended with "1" stands for the second caption.
    grdUser->SetColComboList(kGradeCol, QStringLiteral("#0;超级用户|#1;浏览用户"));
    // Cuts the grid back to its header first; otherwise a second show would list each account
    // twice.
    grdUser->SetRows(grdUser->FixedRows());
    if (!mDbAdo)
        return;
    const platform::db::RecordsetPtr rs = mDbAdo->OpenRs(QStringLiteral("Select * From Sys_Users"));
    // A query without a recordset leaves the list empty.
    for (; rs && !rs->Eof(); rs->MoveNext())
        AppendRow(TextOf(*rs, QStringLiteral("UserName")), TextOf(*rs, QStringLiteral("Grade")));
}

void dlgUserSet::AppendRow(const QString& userName, const QString& grade) {
    // The old row count is the index of the new row: with only the header there, Rows() is 1, the
    // grid grows to 2 and the account goes into row 1.
    const int row = grdUser->Rows();
    grdUser->SetRows(row + 1);
    grdUser->SetTextMatrix(row, grdUser->ColIndex(QStringLiteral("UserName")), userName);
    grdUser->SetTextMatrix(row, grdUser->ColIndex(QStringLiteral("Grade")), grade);
}

int dlgUserSet::SelectedDataRow() const {
    const int row = grdUser->Row();
    // With one header row and two accounts Rows() is 3, so rows 1 and 2 are accepted, while 0 and
    // 3 give -1.
    return row >= grdUser->FixedRows() && row < grdUser->Rows() ? row : -1;
}

void dlgUserSet::cmdAddUser_Click() {
    dlgAddUser dialog(this);
    controls::ShowModal(dialog);
    // Cancelling leaves the list alone. The new account is shown from the values the dialog holds,
    // with its grade turned into text as the combo list expects.
    if (dialog.ModalResult == 1)
        AppendRow(dialog.mstrUserName, QString::number(dialog.mlngGrade));
}

void dlgUserSet::cmdDelUser_Click() {
    const int row = SelectedDataRow();
    if (row < 0) {
        platform::ui::MsgBox(QStringLiteral("请选中删除的用户！"), platform::ui::vbExclamation);
        return;
    }
    // The row goes only when the statement succeeded, so the list does not hide an account that is
    // still in the table. The name is bound as a value, so quotes in it cannot break the
    // statement.
    if (mDbAdo && mDbAdo->ExecSqlParams(QStringLiteral("Delete From Sys_Users Where UserName =?"),
                                        {grdUser->TextMatrix(row, kUserNameCol)}))
        grdUser->RemoveItem(row);
}

void dlgUserSet::cmdEditPwd_Click() {
    const int row = SelectedDataRow();
    if (row < 0) {
        platform::ui::MsgBox(QStringLiteral("还未选择用户，请选择用户！"), platform::ui::vbExclamation);
        return;
    }
    dlgPwd dialog(this);
    // Type 0 makes the password dialog ask for the account's old password, whoever opened this
    // list.
    dialog.Init(mDbAdo, grdUser->TextMatrix(row, kUserNameCol), 0);
    controls::ShowModal(dialog);
}

void dlgUserSet::cmdCancel_Click() {
    // reject() hides the dialog without a close event, so closeEvent would not store the position
    // on this path.
    mdlReg::SaveFormPos(*this);
    reject();
}
