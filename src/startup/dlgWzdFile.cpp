/*
 * Shows the account sets of the management connection in a grid and takes the user from a chosen
 * row to a connected database and a login. Form_Load fills the grid; the tool bar, a double click
 * and the right-button menu then lead to the methods that open, rename or mark a set. The choice
 * leaves the dialog through globals of core and startup and through ModalResult, which changes
 * only after a successful login. Creating, deleting and importing are delegated to installed
 * functions. A ProgramEndRequest passes through the load, opening and button handlers, which log
 * other exceptions.
 */
#include "dlgWzdFile.h"

#include "AccountSetConnection.h"
#include "AccountSetGrid.h"
#include "AccountSetGridSetup.h"
#include "AccountSetLogin.h"
#include "AccountSetNames.h"
#include "DataFolder.h"
#include "ProgramEnd.h"
#include "UserLogin.h"
#include "frmLoginDB.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RunGlobals.h"
#include "core/SysIni.h"
#include "core/Twips.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/sys/ProgramInfo.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace startup {

namespace {
// The function-local static is built on first use, so functions can be installed during static
// initialisation of another source file without depending on the order.
AccountSetEditing& Editing() {
    static AccountSetEditing editing;
    return editing;
}
} // namespace

void SetAccountSetEditing(AccountSetEditing editing) { Editing() = std::move(editing); }
void ResetAccountSetEditing() { Editing() = AccountSetEditing{}; }

} // namespace startup

namespace {

struct ToolButton {
    const char* key;
    const char* caption;
    const char* tooltip;
};

// The key becomes the action's object name and the argument of tbrTop_ButtonClick, so a renamed
// key must also change there, and for "Set" in Form_Load too.
constexpr ToolButton kToolButtons[] = {
    {"OK", "确定", ""},       {"Cancel", "取消", ""}, {"Add", "增加", ""},
    {"Delete", "删除", "删除"}, {"Import", "导入", ""}, {"Set", "设置", "设置连接PostgreSQL 项目库"},
};

bool IsDefaultMarkColumn(const platform::grid::GridControl& grid, int col) {
    return grid.ColKey(col).compare(QLatin1String(startup::kDefaultMarkKey), Qt::CaseInsensitive) == 0;
}

// Compares the key with exact letter case, unlike tbrTop_ButtonClick, and returns null when no
// action matches.
QAction* ToolAction(QToolBar& bar, const QString& key) {
    for (QAction* action : bar.actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

} // namespace

dlgWzdFile::dlgWzdFile(QWidget* parent)
    : QDialog(parent), grdPage(new platform::grid::GridControl(this)), tbrTop(new QToolBar(this)) {
    setObjectName(QStringLiteral("dlgWzdFile"));
    setWindowTitle(QStringLiteral("帐套选择"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    grdPage->setObjectName(QStringLiteral("grdPage"));
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    // Every button says what it does, under its picture.
    tbrTop->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // This layout stays in force unless Form_Load finds a GridList row and sets the grid up again
    // by its type.
    startup::SetUpDesignedAccountSetGrid(*grdPage);
    grdPage->SetEditable(platform::grid::EditKbdMouse);
    grdPage->SetAllowSelection(false); // deletion removes the one row it confirms

    for (const ToolButton& b : kToolButtons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* action = tbrTop->addAction(QString::fromUtf8(b.caption));
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(b.tooltip));
        // The key is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(action, &QAction::triggered, this, [this, key] { tbrTop_ButtonClick(key); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdPage);
    layout->addWidget(tbrTop);

    using platform::grid::GridControl;
    connect(grdPage, &GridControl::DblClick, this, [this] { ProcOpenFile(); });
    connect(grdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) { grdPage_MouseDown(button); });
    connect(grdPage, &GridControl::BeforeEdit, this, &dlgWzdFile::grdPage_BeforeEdit);
    connect(grdPage, &GridControl::AfterEdit, this, &dlgWzdFile::grdPage_AfterEdit);
}

dlgWzdFile::~dlgWzdFile() = default;

void dlgWzdFile::Form_Load() {
    try {
        mdlReg::LoadFormPos(*this);
        if (core::gDbSys) {
            auto rs = core::gDbSys->OpenRs(QStringLiteral("Select * From GridList Where tblName ='wzdFile'"));
            if (rs && !rs->Eof()) {
                mstrCaption = rs->Value("ChineseName").toString();
                // A ChineseName of "帐套" gives the title "帐套选择". Without a GridList row the
                // constructor's title remains.
                setWindowTitle(mstrCaption + QStringLiteral("选择"));
                mlngGridType = core::IntegerOf(rs->Value("GridType"));
                startup::SetUpAccountSetGrid(*grdPage, mlngGridType);
            }
        }
        LoadDbList();
        if (startup::DataRowCount(*grdPage) == 0 &&
            platform::ui::MsgBox(
                QStringLiteral("系统检测到您可能是第一次运行，还未创建帐套数据！单击确定将自动创建一个新的帐套！"),
                platform::ui::vbOKCancel | platform::ui::vbQuestion) == platform::ui::vbOK)
            ProcAddDelFile(shell::RecordOperation::Add);
        // With DBType 0 account sets are opened as files, so the server settings button is hidden.
        if (QAction* set = ToolAction(*tbrTop, QStringLiteral("Set")))
            set->setVisible(core::gDBType != 0);
        startup::SetAccountSetToolBarImages(*tbrTop);
        // Runs after the columns, the button's visibility and the pictures are settled, since the
        // measured widths and the tool bar's size hint depend on them.
        FitToContents();
    } catch (const startup::ProgramEndRequest&) {
        // Caught ahead of the catch-all, which would otherwise log the request to end the program
        // as an error and let the program carry on.
        throw;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Load"), QString(), core::CurrentError().Description);
    }
}

// Adds up the visible columns and a fixed number of rows, then only ever enlarges the window. With
// columns of 500 pixels in all, a scroll bar of 17, the frame of 4 and margins of 9 on each side,
// the width is 500 + 17 + 4 + 18 = 539, provided the tool bar needs no more than 521. A window
// already 600 wide keeps its 600.
void dlgWzdFile::FitToContents() {
    constexpr int kRowsShown = 6;
    int columns = 0;
    for (int col = 0; col < grdPage->Cols(); ++col)
        if (!grdPage->ColHidden(col))
            columns += core::TwipsToPixels(grdPage->ColWidth(col));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    constexpr int frame = 4; // the grid's border, both sides
    // The height of row 0 stands for every row in the estimate: one fixed row and six shown rows
    // of 20 pixels make 140.
    const int rowHeight = core::TwipsToPixels(grdPage->RowHeight(0));
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int spacing = layout() ? layout()->spacing() : 0;
    const int width = std::max(columns + scrollBar + frame, tbrTop->sizeHint().width()) + margins.left() + margins.right();
    const int height = (grdPage->FixedRows() + kRowsShown) * rowHeight + scrollBar + frame + spacing +
                       tbrTop->sizeHint().height() + margins.top() + margins.bottom();
    resize(size().expandedTo(QSize(width, height)));
}

// Catches its own failures, so a list that cannot be read is logged and Form_Load still goes on to
// the tool bar and the window size. Without a management connection only the fixed rows are kept.
void dlgWzdFile::LoadDbList() {
    try {
        if (core::gDbMng)
            startup::LoadAccountSetList(*grdPage, *core::gDbMng, QStringLiteral("Select * From DBList"));
        else
            grdPage->SetRows(grdPage->FixedRows());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadDbList"), QString(), core::CurrentError().Description);
    }
}

int dlgWzdFile::CurrentDataRow() const {
    const int row = grdPage->Row();
    return startup::IsDataRow(*grdPage, row) ? row : -1;
}

// Checks the row, then the name or file, then connects, then logs in. Each failed step returns
// with the dialog still open and ModalResult untouched, so the user can pick another set.
void dlgWzdFile::ProcOpenFile() {
    using platform::ui::MsgBox;
    using platform::ui::vbExclamation;
    try {
        const int row = CurrentDataRow();
        if (row < 0) {
            MsgBox(QStringLiteral("请选定要打开的帐套！"), vbExclamation);
            return;
        }
        const QString dbName = startup::CellText(*grdPage, row, QStringLiteral("DBName"));
        const QString dbSource = startup::CellText(*grdPage, row, QStringLiteral("DBSource"));
        // On the server the name reaches connections and server commands of
        // the open account set's later work; a file set is opened by its path.
        if (core::gDBType != 0 && !startup::IsSafeDatabaseName(dbName)) {
            MsgBox(startup::UnsafeDatabaseNameMessage(dbName), vbExclamation);
            return;
        }
        startup::gDBChineseName = startup::CellText(*grdPage, row, QStringLiteral("ChineseName"));
        startup::gDBName = dbName;
        if (core::gDBType == 0) {
            // With gRunInfo 1 the fixed file in the data folder replaces the path of the chosen
            // row, and the existence check below tests that file.
            core::gDBSource = core::gRunInfo == 1 ? startup::DataFile(QStringLiteral("qvtmp.sys")) : dbSource;
            core::gDBPwd.clear();
            if (!QFileInfo::exists(core::gDBSource)) {
                MsgBox(QStringLiteral("文件") + core::gDBSource +
                           QStringLiteral("不存在！可能是由于您没有删掉原来旧的帐套，请删掉这个不存在的帐套后新建一个帐套！"),
                       vbExclamation);
                return;
            }
        } else {
            if (!core::gDbMng || !core::gDbMng->IsDBExist(dbName)) {
                MsgBox(QStringLiteral("数据库") + dbName +
                           QStringLiteral("并不存在！请联系您的系统管理员删掉这个并不存在的帐套，然后在安装PostgreSQL服务器所在的机器上新建一个帐套！"),
                       vbExclamation);
                return;
            }
            // The name is replaced only after the existence check, which looks at the name listed
            // in the row.
            if (core::gRunInfo == 1)
                startup::gDBName = QStringLiteral("tmpqm");
        }
        // The call is handed nothing but the connection object, so the source and name globals
        // must be filled in before it.
        if (!mdlSystem::DBAdoConnect(core::gDbAdo)) {
            MsgBox(QStringLiteral("连接数据库 ") + core::gDBSource + QStringLiteral(" 失败！"), vbExclamation);
            return;
        }
        // A login that ends with anything but 1 leaves the chooser open, and the user globals
        // below keep their former values.
        const startup::LoginOutcome login = startup::ShowLogin(startup::MainWindowWidget());
        if (login.modal != 1)
            return;
        core::gUserName = login.userName;
        startup::gUserPwd = login.userPwd;
        core::gUserID = core::IntegerOf(login.loginID);
        // Set before accept(), because the caller reads it once the dialog has closed.
        ModalResult = 2;
        accept();
    } catch (const startup::ProgramEndRequest&) {
        throw;
    } catch (...) {
        const QString description = core::CurrentError().Description;
        MsgBox(QStringLiteral("打开文件 ") + core::gDBSource + QStringLiteral(" 失败！") + description, vbExclamation);
        mdlFile::WriteErrorLog(this, QStringLiteral("ProcOpenFile"), QString(), description);
    }
}

// The row is found by DBName, which stays as it is; only the display name changes. Bound
// parameters let the typed name contain quotes. An empty answer, which a cancelled input box also
// gives, changes nothing. The cell is written after the statement, so an exception from the update
// leaves the old name on show.
void dlgWzdFile::ProcRename() {
    const int row = CurrentDataRow();
    if (row < 0) {
        platform::ui::MsgBox(QStringLiteral("还未选择帐套，请选定要修改的帐套！"), platform::ui::vbExclamation);
        return;
    }
    const QString name = platform::ui::InputBox(QStringLiteral("请输入新的帐套名称"));
    if (name.isEmpty())
        return;
    if (core::gDbMng)
        core::gDbMng->ExecSqlParams(QStringLiteral("Update DBList Set ChineseName= ? Where DBName=?"),
                                    {name, startup::CellText(*grdPage, row, QStringLiteral("DBName"))});
    startup::SetCellText(*grdPage, row, QStringLiteral("ChineseName"), name);
}

void dlgWzdFile::ShowPopupMenu(long iType) {
    try {
        if (iType != 0)
            return;
        QMenu menu(this);
        QAction* rename = menu.addAction(QStringLiteral("修改名称"));
        rename->setData(1);
        // exec() returns null when the menu is dismissed, which matches no action, so nothing is
        // renamed.
        if (menu.exec(QCursor::pos()) == rename)
            ProcRename();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("ShowPopupMenu"), QString(), core::CurrentError().Description);
    }
}

void dlgWzdFile::tbrTop_ButtonClick(const QString& key) {
    try {
        const QString k = key.toLower();
        if (k == QLatin1String("ok")) {
            ProcOpenFile();
        } else if (k == QLatin1String("add")) {
            ProcAddDelFile(shell::RecordOperation::Add);
        } else if (k == QLatin1String("delete")) {
            ProcAddDelFile(shell::RecordOperation::Delete);
        } else if (k == QLatin1String("import")) {
            ProcImportDB();
        } else if (k == QLatin1String("cancel")) {
            reject();
        } else if (k == QLatin1String("set")) {
            frmLoginDB settings(startup::MainWindowWidget());
            // Init is skipped without a management connection, yet the settings dialog still
            // opens.
            if (core::gDbMng)
                settings.Init(*core::gDbMng);
            controls::ShowModal(settings);
        }
    } catch (const startup::ProgramEndRequest&) {
        throw;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"), key, core::CurrentError().Description);
    }
}

void dlgWzdFile::grdPage_BeforeEdit(int, int col, bool& cancel) {
    // Cancels the edit in every column but the default mark, so the other cells cannot be typed
    // over; names change through ProcRename.
    cancel = !IsDefaultMarkColumn(*grdPage, col);
}

void dlgWzdFile::grdPage_AfterEdit(int row, int col) {
    if (startup::IsDataRow(*grdPage, row) && IsDefaultMarkColumn(*grdPage, col))
        StoreDefaultMark(row);
}

void dlgWzdFile::grdPage_MouseDown(int button) {
    if (button == platform::grid::RightButton)
        ShowPopupMenu(0);
}

// Keeps at most one default in the table and in the grid. With A marked and C newly ticked, all
// rows of DBList go to 0, C goes to 1, and the grid then unmarks every data row but C. Clearing a
// mark touches that one set and leaves no default chosen.
void dlgWzdFile::StoreDefaultMark(int row) {
    if (!core::gDbMng)
        return;
    const QString dbName = startup::CellText(*grdPage, row, QStringLiteral("DBName"));
    if (!startup::IsMarked(*grdPage, row)) {
        core::gDbMng->ExecSqlParams(QStringLiteral("Update DBList Set IsDft= 0 Where DBName=?"), {dbName});
        return;
    }
    // Must come before the update that sets the 1, or it would wipe the new mark as well.
    core::gDbMng->ExecSql(QStringLiteral("Update DBList Set IsDft= 0"));
    core::gDbMng->ExecSqlParams(QStringLiteral("Update DBList Set IsDft= 1 Where DBName=?"), {dbName});
    // Brings the grid in line with the table without reading the list again, so the current row
    // stays where it is.
    for (int other = grdPage->FixedRows(); other < grdPage->Rows(); ++other)
        if (other != row)
            startup::SetMarked(*grdPage, other, false);
}

void dlgWzdFile::ProcAddDelFile(shell::RecordOperation lngOper) {
    // An empty std::function tests false; calling it unchecked would throw std::bad_function_call.
    if (const auto& run = startup::Editing().addDelFile)
        run(*this, lngOper);
}

void dlgWzdFile::ProcImportDB() {
    if (const auto& run = startup::Editing().importDB)
        run(*this);
}

void dlgWzdFile::done(int result) {
    // A failure of either step must not keep the dialog from closing: a
    // placement or column width not saved only means the old one next time.
    core::PassOver([this] { mdlReg::SaveFormPos(*this); });
    // Uses the grid type found by Form_Load, which is still 0 when GridList had no row for this
    // grid.
    core::PassOver([this] { startup::SaveAccountSetColumnWidths(*grdPage, mlngGridType); });
    QDialog::done(result);
}
