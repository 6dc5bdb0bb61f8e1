/*
 * Lists the salary periods of a chosen account set and lets the user open, add or delete them and
 * edit the QQDays column in place. Init sets the mode, Form_Load fills the chooser, cmbZT_Click
 * keeps the chosen ID in mlngZTID, and LoadPeriods reads the grid from it. Opening copies the
 * current row into members for the caller, sets ModalResult and hides the window. In mode 1 the
 * toolbar buttons are hidden and opening by double-click, adding and deleting are blocked, while
 * the chooser and the cell edit keep working.
 */
#include "dlgWzdGZ.h"

#include "SalaryPeriods.h"
#include "dlgInputDate.h"

#include "controls/ComboLists.h"
#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/mdlReg.h"
#include "grid/GridRowOperations.h"
#include "grid/GridTableRows.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "windows/DesignerRequests.h"
#include "windows/WindowRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

using platform::grid::GridControl;

namespace {

// Used for loading the chooser in Form_Load and for saving its index in Form_Unload; the two must
// agree.
QString PeriodChooserKey() { return QStringLiteral("dlgWzdGZcmbZT"); }

} // namespace

dlgWzdGZ::dlgWzdGZ(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgWzdGZ"));
    setWindowTitle(QStringLiteral("打开"));
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    tbrTop = new QToolBar(this);
    tbrTop->setObjectName(QStringLiteral("tbrTop"));
    for (const auto& [key, caption] : {std::pair{"OK", "打开"}, std::pair{"Cancel", "取消"}, std::pair{"Add", "新建"},
                                       std::pair{"Delete", "删除"}}) {
        QAction* action = tbrTop->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(key));
        const QString k = QString::fromLatin1(key);
        connect(action, &QAction::triggered, this, [this, k] { tbrTop_ButtonClick(k); });
    }
    // ToolButton returns null for an unknown name; the loop above has just created "Delete", so
    // the result can be used without a test.
    ToolButton(QStringLiteral("Delete"))->setToolTip(QStringLiteral("删除"));
    layout->addWidget(tbrTop);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(QStringLiteral("请选择工资帐套"), this));
    cmbZT = new QComboBox(this);
    cmbZT->setObjectName(QStringLiteral("cmbZT"));
    chooser->addWidget(cmbZT, 1);
    layout->addLayout(chooser);
    grdPage = new GridControl(this);
    grdPage->setObjectName(QStringLiteral("grdPage"));
    // This opens the whole grid to editing; grdPage_BeforeEdit then narrows it to one column.
    grdPage->SetEditable(platform::grid::EditKbdMouse);
    layout->addWidget(grdPage, 1);
    connect(cmbZT, &QComboBox::activated, this, [this](int) { cmbZT_Click(); });
    // An edit passes through these three in turn: BeforeEdit admits the cell, ValidateEdit writes
    // to the database, and AfterEdit settles the text shown.
    connect(grdPage, &GridControl::BeforeEdit, this, &dlgWzdGZ::grdPage_BeforeEdit);
    connect(grdPage, &GridControl::ValidateEdit, this, &dlgWzdGZ::grdPage_ValidateEdit);
    connect(grdPage, &GridControl::AfterEdit, this, &dlgWzdGZ::grdPage_AfterEdit);
    connect(grdPage, &GridControl::DblClick, this, &dlgWzdGZ::grdPage_DblClick);
    connect(grdPage, &GridControl::MouseDown, this, [this](int button, int, int, int) {
        if (button != 2)
            return;
        // The slot must not let an exception escape into Qt's event loop, so failures of the menu
        // or its command are logged here.
        try {
            QMenu menu(this);
            for (const auto& [id, caption] : PopupMenuItems(0))
                menu.addAction(caption)->setData(qlonglong(id));
            if (QAction* chosen = menu.exec(QCursor::pos()))
                WinCmdMsg(long(chosen->data().toLongLong()));
        } catch (...) {
            mdlFile::WriteErrorLog(QStringLiteral("mdlPublic"), QStringLiteral("ShowPopupMenu"));
        }
    });
}

dlgWzdGZ::~dlgWzdGZ() = default;

// The match is case-sensitive: "OK" finds the button, "ok" gives null, unlike the keys taken by
// tbrTop_ButtonClick.
QAction* dlgWzdGZ::ToolButton(const QString& key) const {
    for (QAction* action : tbrTop->actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

// Has to come before Form_Load, which picks the title and the visible buttons by this mode; 1 is
// the month-end mode.
void dlgWzdGZ::Init(long lType) { mlngType = lType; }

void dlgWzdGZ::Form_Load() {
    core::LoggedSteps steps(this, QStringLiteral("Form_Load"));
    steps.Run([&] {
        if (mlngType == 1)
            setWindowTitle(QStringLiteral("月末处理"));
        // The columns are laid out before cmbZT_Click further down loads rows into them.
        mdlGridEx::InitGridByType(*grdPage, mlngGridType, true, 0);
        // A nested step, so that a placement that cannot be restored need not stop the toolbar and
        // chooser set-up that follows.
        steps.Run([&] { mdlReg::LoadFormPos(*this); });
        for (const char* key : {"OK", "Cancel", "Add", "Delete"})
            ToolButton(QString::fromLatin1(key))->setVisible(mlngType != 1);
        QString key = PeriodChooserKey();
        mdlControl::LoadComboListByTable(cmbZT, core::gDbAdo.get(), QStringLiteral("GZ_ZTB"), QStringLiteral("Name"), key,
                                         true);
        // An index set in code does not emit activated, so the periods of the preselected account
        // set are loaded by hand.
        if (cmbZT->currentIndex() >= 0)
            cmbZT_Click();
    });
    mLoaded = true;
}

// Saves at most once, and only after Form_Load has run. mUnloaded is set before the steps, so a
// direct call followed by done does not save twice.
void dlgWzdGZ::Form_Unload() {
    if (!mLoaded || mUnloaded)
        return;
    mUnloaded = true;
    core::LoggedSteps steps(this, QStringLiteral("Form_Unload"));
    steps.Run([&] { mdlGridEx::SaveGridColWidth(grdPage, mlngGridType); });
    steps.Run([&] { mdlReg::SaveFormPos(*this); });
    // The list position is stored, not the account set's ID.
    steps.Run([&] { mdlReg::SaveRegSetting(PeriodChooserKey(), qlonglong(cmbZT->currentIndex())); });
}

void dlgWzdGZ::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

void dlgWzdGZ::cmbZT_Click() {
    if (cmbZT->currentIndex() < 0)
        return;
    // The ID is kept as a member because loading, adding and opening periods all work from it, not
    // from the chooser.
    mlngZTID = long(cmbZT->currentData().toLongLong());
    LoadPeriods();
}

// Rereads the grid for mlngZTID; with 7 the statement ends in "Where ZTID=7". Without a database
// connection the grid stays as it is.
void dlgWzdGZ::LoadPeriods() {
    if (platform::db::DbGate11* db = core::gDbAdo.get())
        mdlGridEx::LoadGridBySQL(*grdPage, *db,
                                 QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ZTID=") +
                                     QString::number(mlngZTID),
                                 true, 0, false);
}

void dlgWzdGZ::tbrTop_ButtonClick(const QString& key) {
    // The actions carry names such as "OK" and "Delete", while the branches compare in lower case.
    const QString k = key.toLower();
    try {
        if (k == QLatin1String("ok"))
            ProcOpenFile();
        else if (k == QLatin1String("add"))
            ProcAddDelPeriod(shell::RecordOperation::Add);
        else if (k == QLatin1String("delete") || k == QLatin1String("del"))
            ProcAddDelPeriod(shell::RecordOperation::Delete);
        else if (k == QLatin1String("cancel") || k == QLatin1String("exit"))
            close();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrTop_ButtonClick"));
    }
}

// In mode 1 the button for opening is hidden, so a double-click must not open a period either.
void dlgWzdGZ::grdPage_DblClick() {
    if (mlngType != 1)
        ProcOpenFile();
}

void dlgWzdGZ::ProcOpenFile() {
    GridControl& grid = *grdPage;
    platform::db::DbGate11* db = core::gDbAdo.get();
    const int row = grid.Row();
    // Only a data row can be opened: with one fixed row and four rows in all, 1 to 3 pass, while 0
    // and -1 bring up the message.
    if (row < grid.FixedRows() || row >= grid.Rows()) {
        platform::ui::MsgBox(QStringLiteral("请选定要打开的帐套！"), platform::ui::vbExclamation);
        return;
    }
    if (!db)
        return;
    core::LoggedSteps steps(this, QStringLiteral("ProcOpenFile"));
    steps.Run([&] {
        mlngGZZTID = long(core::LeadingNumber(dictionaries::CellText(grid, row, "ID")));
        mlngIsJZ = long(core::LeadingNumber(dictionaries::CellText(grid, row, "IsJZ")));
        // Salary rows without an ID of their own are no one's.
        db->ExecSql(QStringLiteral("Delete From GZ_GZDetail Where ID=0 "));
        FileName = dictionaries::CellText(grid, row, "Name");
        const long members = dictionaries::MemberCount(*db, mlngZTID);
        const long rows = dictionaries::SalaryRowCount(*db, mlngGZZTID);
        // The question appears only when members outnumber salary rows: 12 against 10 asks, 10
        // against 12 does not. Answering no still opens the period, just without adding anyone.
        if (members > rows &&
            platform::ui::MsgBox(QStringLiteral("帐套的员工数[") + QString::number(members) +
                                     QStringLiteral("]大于工资表的员工数[") + QString::number(rows) +
                                     QStringLiteral("]，是否把那些员工加入到工资表中？"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion) == platform::ui::vbYes)
            dictionaries::AddMissingMembers(*db, mlngGZZTID, mlngZTID);
        // Reached only when nothing above has thrown, so a failed opening leaves the window up and
        // the result unset. It is written before hide(), which lets a modal caller go on.
        ModalResult = 1;
        hide();
    });
}

void dlgWzdGZ::ProcAddDelPeriod(shell::RecordOperation lngOperType) {
    platform::db::DbGate11* db = core::gDbAdo.get();
    if (!db || mlngType == 1)
        return;
    core::LoggedSteps steps(this, QStringLiteral("ProcOpenFile"));
    steps.Run([&] {
        GridControl& grid = *grdPage;
        if (lngOperType == shell::RecordOperation::Add) {
            // Zero means that no account set has been chosen, so there is nothing a new period
            // could belong to.
            if (mlngZTID == 0)
                return;
            dlgInputDate input(this);
            // The dialog does not load itself, so the month list and today's date are filled in
            // here before it is shown.
            input.Form_Load();
            controls::ShowModal(input);
            // Init is not called, so Modal is 0 after the close box and 2 after Cancel or Esc;
            // only 1 means that the values were checked.
            if (input.Modal != 1)
                return;
            QString refusal;
            // cmdOK_Click has reduced both texts to plain digits within range, so toInt can
            // convert them without a check.
            const std::optional<dictionaries::NewPeriod> period =
                dictionaries::CreatePeriod(*db, mlngZTID, input.mlngYear.toInt(), input.mlngMonth.toInt(), refusal);
            // No period means that CreatePeriod declined; its reason is shown and the grid has not
            // been touched yet.
            if (!period) {
                platform::ui::MsgBox(refusal, platform::ui::vbExclamation);
                return;
            }
            // The stored period shows in a new row after the current one, which becomes current.
            const int row = mdlGridEx::GridInsertRow(&grid, true);
            // A column missing from the current grid layout gives a negative index and is skipped,
            // so the other cells are still filled.
            const auto put = [&](const char* key, const QString& text) {
                const int col = grid.ColIndex(QString::fromLatin1(key));
                if (col >= 0)
                    grid.SetTextMatrix(row, col, text);
            };
            put("ID", QString::number(period->id));
            put("ZTID", QString::number(mlngZTID));
            put("Name", period->name);
            put("GZDate", period->date.toString(QStringLiteral("yyyy-MM-dd")));
            put("GZYear", input.mlngYear);
            put("GZMonth", input.mlngMonth);
            put("GZDays", QString::number(period->days));
        } else if (lngOperType == shell::RecordOperation::Delete) {
            // The grid's own delete question, listing the selected periods;
            // their salary rows go with them in one transaction.
            QString prompt;
            QList<int> rows;
            if (!mdlGridEx::ShowDelMsg(grid, prompt, 0, rows))
                return;
            // The IDs are gathered from the grid before anything is deleted. Fixed rows are passed
            // over because they are headings, not periods; if nothing else was selected, the list
            // is empty and the deletion ends here.
            QList<long> ids;
            for (const int row : rows)
                if (row >= grid.FixedRows())
                    ids << long(core::LeadingNumber(dictionaries::CellText(grid, row, "ID")));
            if (ids.isEmpty())
                return;
            // On failure the method returns before the reload, so the grid goes on showing the
            // selected periods.
            if (!dictionaries::DeletePeriods(*db, ids)) {
                platform::ui::MsgBox(QStringLiteral("删除失败：") + db->ErrorText(), platform::ui::vbExclamation);
                return;
            }
            // Rereading the table makes the grid show what the database now holds, rather than
            // removing rows by index.
            LoadPeriods();
        }
    });
}

// A failure goes to the error log with the text from the database routine; the user gets no
// message and the caller no result. Without a connection nothing happens.
void dlgWzdGZ::InitGZZTInfo(long lGZZTID, long lZTID) {
    if (platform::db::DbGate11* db = core::gDbAdo.get()) {
        QString error;
        if (!dictionaries::InitGZZTInfo(*db, lGZZTID, lZTID, &error))
            mdlFile::WriteErrorLog(this, QStringLiteral("InitGZZTInfo"), QString(), error);
    }
}

std::vector<std::pair<long, QString>> dlgWzdGZ::PopupMenuItems(long iType) const {
    if (iType == 0)
        return {{1, QStringLiteral("显示隐藏列")}};
    // Other kinds have no menu entries; the mouse handler in the constructor asks for kind 0 only.
    return {};
}

void dlgWzdGZ::WinCmdMsg(long id) {
    if (id != 1)
        return;
    shell::WindowRequest request = shell::MakeWindowRequest(
        shell::WindowKind::Designer, QStringLiteral("显示隐藏列"),
        {{QStringLiteral("dlgGridSet.Init"), {grdPage->objectName(), qlonglong(mlngGridType), 0, QVariant()}}},
        shell::WindowShow::Modal, shell::WindowInstance::New);
    // The request describes the grid by name and type, and the receiver holds the pointer to the
    // live grid that the designer works for.
    request.receiver = shell::ColumnDesignerGrids{grdPage, nullptr};
    shell::OpenWindow(request);
}

void dlgWzdGZ::grdPage_BeforeEdit(int row, int col, bool& cancel) {
    // Cancels the edit everywhere but in QQDays cells of data rows, so fixed rows and all other
    // columns stay read-only.
    if (row < grdPage->FixedRows() || grdPage->ColKey(col) != QLatin1String("QQDays"))
        cancel = true;
}

// Writes the typed value straight to the period's row. The cancel argument is left unnamed because
// the edit is never refused here; a bad value is undone afterwards instead. If the cell held "2"
// and "3" is stored, the text for 3 is remembered; if "3" cannot be stored, "2" is.
void dlgWzdGZ::grdPage_ValidateEdit(int row, int col, bool&) {
    GridControl& grid = *grdPage;
    platform::db::DbGate11* db = core::gDbAdo.get();
    const QString before = grid.TextMatrix(row, col);
    const QString typed = grid.EditText();
    // Unchanged text is left alone, which saves a write and leaves nothing to put back.
    if (!db || typed == before || grid.ColKey(col) != QLatin1String("QQDays"))
        return;
    QString refusal;
    const std::optional<QVariant> value = dictionaries::StoredValueOf(dictionaries::CellKind::Number, typed, refusal);
    // The write is tried only when the text converted to a value. Either call can fill refusal, so
    // one branch reports both kinds of failure.
    if (!value || !dictionaries::WriteCellValue(*db, mstrTableName, QStringLiteral("QQDays"), *value,
                                                long(core::LeadingNumber(dictionaries::CellText(grid, row, "ID"))), refusal)) {
        mRestore.Remember(grid, row, col, before);
        dictionaries::TellNotStored(refusal);
        return;
    }
    // Remembers the number in its own text form, so the cell shows the stored value rather than
    // the characters typed.
    mRestore.Remember(grid, row, col, dictionaries::NumberText(value->toDouble()));
}

// Second half of grdPage_ValidateEdit: the text remembered there for this row and column, new or
// old, goes into the cell once the edit is over.
void dlgWzdGZ::grdPage_AfterEdit(int row, int col) { mRestore.PutBack(*grdPage, row, col); }
