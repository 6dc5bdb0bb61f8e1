// The system options dialog's grids and its connection test: the colour
// scheme, the default folders (each stored the moment it is chosen), the
// kitchen printer of each goods group, and a throw-away connection to the
// server typed in.
#include "dlgSysSet.h"

#include "clsPrint.h"

#include "core/Connections.h"
#include "core/FileDialogs.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "grid/mdlColor.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridColor.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "startup/ManagementDatabaseCreation.h"
#include "startup/mdlSoftParm.h"

#include <QLineEdit>

namespace {

using platform::grid::GridControl;

// Fixed column 0 and a header row, then the columns by key and heading.
void SetColumns(GridControl& grid, std::initializer_list<std::pair<const char*, const char*>> columns) {
    // One column more than the list has entries, for the fixed column: two entries give three
    // columns, with the keys on 1 and 2. Setting the rows to 1 leaves just the header, and the
    // fill loops append below it.
    grid.SetCols(int(columns.size()) + 1);
    grid.SetFixedCols(1);
    grid.SetRows(1);
    grid.SetFixedRows(1);
    int col = 1;
    for (const auto& [key, heading] : columns) {
        grid.SetColKey(col, QString::fromLatin1(key));
        grid.SetTextMatrix(0, col, QString::fromUtf8(heading));
        ++col;
    }
    grid.SetEditable(platform::grid::EditKbdMouse);
}

// Holds the address of the folder's global rather than its text, so the grid shows the value
// current when it is filled, not the one at program start.
struct FolderRow {
    const char* caption;
    const char* option;
    const QString* folder;
};

// The third row is the price-list folder, under a caption of its own.
const FolderRow kFolders[] = {
    {"帐套目录", "DftPathWork", &core::gDftPathWork},     {"照片文件", "DftPathPhoto", &core::gDftPathPhoto},
    {"价格文件", "DftPathMtl", &core::gDftPathMtl},       {"报表文件", "DftPathRpt", &core::gDftPathRpt},
    {"备份文件", "DftPathBackup", &core::gDftPathBackup}, {"日志文件", "DftPathLog", &core::gDftPathLog},
    {"输出文件", "DftPathOutput", &core::gDftPathOutput},
};

} // namespace

// Sets up the columns first, then lets mdlColor fill in the scheme. Each call also adds a
// BeforeEdit connection, so it is meant to run once per dialog.
void dlgSysSet::InitColorGrid() {
    SetColumns(*grdColor, {{"Name1", "类别"}, {"Name2", "名称"}, {"ForeColor", "前景颜色"}, {"BackColor", "背景颜色"},
                           {"ID", "ID"}});
    grdColor->SetColHidden(grdColor->ColIndex(QStringLiteral("ID")), true);
    // The "..." entry puts a button in the cell in place of a list; the click is handled in
    // grdColor_CellButtonClick.
    for (const char* key : {"ForeColor", "BackColor"})
        grdColor->SetColComboList(grdColor->ColIndex(QString::fromLatin1(key)), QStringLiteral("..."));
    connect(grdColor, &GridControl::BeforeEdit, this, [this](int, int col, bool& cancel) {
        const QString key = grdColor->ColKey(col);
        // Only the two colour columns may be edited; the category and name are there to read.
        cancel = key != QLatin1String("ForeColor") && key != QLatin1String("BackColor");
    });
    mdlColor::InitSetting(*grdColor, startup::gTableColor, startup::gColorObjID);
    grdColor->SetBackColorBkg(mdlColor::gGridBackColor[mdlColor::kObjectBackSlot]);
}

void dlgSysSet::grdColor_CellButtonClick(int row, int col) {
    long chosen = 0;
    mdlColor::EditGridColor(*grdColor, row, col, chosen);
}

// The dialog starts from the grid's cell background; the choice becomes the
// colour outside the cells, which stands for the object background.
void dlgSysSet::cmdBackColor_Click() {
    const auto chosen = mdlColor::ChooseColor(grdColor->BackColor(), QStringLiteral("背景颜色"));
    // A cancelled colour dialog changes neither the global nor the grid.
    if (!chosen)
        return;
    // The global and the grid on screen are set together, since InitColorGrid reads the global
    // only when the grid is built.
    mdlColor::gGridBackColor[mdlColor::kObjectBackSlot] = *chosen;
    grdColor->SetBackColorBkg(*chosen);
}

void dlgSysSet::cmdResetColor_Click() { mdlColor::ResetGridColor(*grdColor); }

// Appends one row per entry of kFolders. The caption is only for display; the option name travels
// as the row's data, and grdFilePath_CellButtonClick stores the folder under it. The first entry
// lands in row 1 with "DftPathWork" as its data.
void dlgSysSet::InitFilePathGrid() {
    SetColumns(*grdFilePath, {{"Name", "类别"}, {"FilePath", "保存路径"}});
    for (const FolderRow& folder : kFolders) {
        const int row = grdFilePath->Rows();
        grdFilePath->SetRows(row + 1);
        grdFilePath->SetTextMatrix(row, 1, QString::fromUtf8(folder.caption));
        grdFilePath->SetTextMatrix(row, 2, *folder.folder);
        grdFilePath->SetRowData(row, QString::fromLatin1(folder.option));
    }
}

void dlgSysSet::grdFilePath_BeforeEdit(int, int col, bool& cancel) {
    if (grdFilePath->ColKey(col) != QLatin1String("FilePath")) {
        cancel = true;
        return;
    }
    // The browse button is attached when an edit begins, and only on the path column, so the
    // category column stays plain and read-only.
    grdFilePath->SetColComboList(col, QStringLiteral("..."));
}

// A folder is stored as soon as it is chosen; its global follows at the
// next Apply or start.
void dlgSysSet::grdFilePath_CellButtonClick(int row, int col) {
    const QString current = grdFilePath->TextMatrix(row, col);
    const QString folder = mdlFile::BrowseForFolderEx(current);
    // An empty answer means no folder was chosen. That and an unchanged folder end here, so
    // nothing is written needlessly.
    if (folder.isEmpty() || folder == current)
        return;
    grdFilePath->SetTextMatrix(row, col, folder);
    // When the cell's editor is open it holds a text of its own, which must be changed too or it
    // would still show the old path.
    if (grdFilePath->EditWindow())
        grdFilePath->SetEditText(folder);
    mdlReg::SaveRegSetting(grdFilePath->RowData(row).toString(), folder);
}

// Fills one row per goods group, with the group's ID in the fixed column and a printer that can be
// chosen from a list. SavePrintGrid depends on this layout: it takes the ID from column 0 and the
// printer from the DftPrint column. Like the colour grid, each call adds a BeforeEdit connection.
void dlgSysSet::InitPrintGrid() {
    SetColumns(*grdPrint, {{"Code", "代码"}, {"Name", "类别"}, {"DftPrint", "设置缺省打印机"}});
    // SetColumns leaves column 0 without key or heading. Here it carries the ID, so Code, Name and
    // DftPrint sit in 1, 2 and 3.
    grdPrint->SetColKey(0, QStringLiteral("ID"));
    grdPrint->SetTextMatrix(0, 0, QStringLiteral("ID"));
    const int printCol = grdPrint->ColIndex(QStringLiteral("DftPrint"));
    grdPrint->SetColComboList(printCol, admin::Print().GetCmbListString());
    connect(grdPrint, &GridControl::BeforeEdit, this, [this, printCol](int, int col, bool& cancel) {
        cancel = col != printCol;
    });
    // Without an open account set the grid keeps its header and no rows.
    if (!core::gDbAdo)
        return;
    const platform::db::RecordsetPtr rs =
        core::gDbAdo->OpenRs(QStringLiteral("Select * From Pub_CJGroup Order By OrderNo"));
    // Fetched once before the loop, as it serves every group that has no printer of its own.
    const QString systemDefault = admin::Print().GetDftPrintName();
    for (; rs && !rs->Eof(); rs->MoveNext()) {
        const int row = grdPrint->Rows();
        grdPrint->SetRows(row + 1);
        grdPrint->SetTextMatrix(row, 0, rs->Value(QStringLiteral("ID")).toString());
        grdPrint->SetTextMatrix(row, 1, rs->Value(QStringLiteral("Code")).toString());
        grdPrint->SetTextMatrix(row, 2, rs->Value(QStringLiteral("Name")).toString());
        const QVariant printer = rs->Value(QStringLiteral("DftPrint"));
        // Null and blank both count as no printer set, and the system default is shown instead.
        // SavePrintGrid writes what the cell shows, so saving stores that name for the group.
        const QString name = printer.isNull() ? QString() : printer.toString().trimmed();
        grdPrint->SetTextMatrix(row, printCol, name.isEmpty() ? systemDefault : name);
    }
}

// Each goods group's printer by its ID, bound; a refused row is passed over.
void dlgSysSet::SavePrintGrid() {
    if (!core::gDbAdo)
        return;
    const int printCol = grdPrint->ColIndex(QStringLiteral("DftPrint"));
    // Starts below the header. The test of printCol stops the loop at once when the column does
    // not exist, as in a grid that was never set up.
    for (int row = grdPrint->FixedRows(); printCol >= 0 && row < grdPrint->Rows(); ++row)
        core::gDbAdo->ExecSqlParams(QStringLiteral("Update Pub_CJGroup Set DftPrint=? Where ID=?"),
                                    {grdPrint->TextMatrix(row, printCol), grdPrint->TextMatrix(row, 0).toLongLong()});
}

// Tries the server settings as typed on a connection of its own, so core::gDbAdo and the running
// program are not touched. The test has two stages with different messages: first whether the
// server accepts the login, then whether the named database exists there.
void dlgSysSet::cmdTestConn_Click() {
    platform::db::DbGate11 test;
    test.DBType = 1;
    // The password is taken exactly as typed, because blanks may belong to it; the user name is
    // trimmed.
    test.Password = txtPwd->text();
    test.UserID = txtUserName->text().trimmed();
    test.DataSource = txtServer->text();
    // The login goes to this database rather than the one typed in, so a missing project database
    // is not mistaken for a server that cannot be reached.
    test.DBName = QStringLiteral("master");
    if (!test.OpenDB()) {
        platform::ui::MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL服务器是否开启以及网络连接是否正确!错误信息：") +
                                 test.ErrorText(),
                             platform::ui::vbExclamation);
        return;
    }
    // The server has answered by now, so a missing database is reported as information and not as
    // a connection error.
    if (test.IsDBExist(txtDBName->text().trimmed()))
        platform::ui::MsgBox(QStringLiteral("连接服务器和数据库成功!如果要应用新的连接设置，则必须重新启动程序！"),
                             platform::ui::vbInformation);
    else
        platform::ui::MsgBox(startup::MissingProjectDatabaseMessage(txtDBName->text()),
                             platform::ui::vbInformation);
}
