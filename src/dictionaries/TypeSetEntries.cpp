// Editing the entries of a flat list in the entry grid: each accepted cell
// written at once and bound, colours and report files by their cell buttons,
// adding and deleting with the rights and the store-keeper guard.
#include "dlgTypeSet.h"

#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/TextUtils.h"
#include "core/UserOptions.h"
#include "grid/GridRowOperations.h"
#include "grid/GridTableRows.h"
#include "grid/mdlColor.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/ComboList.h"
#include "platform/grid/GridControl.h"
#include "platform/grid/GridTypes.h"
#include "platform/tree/TreeView.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"
#include "security/UserPermissions.h"
#include "windows/CommandIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using platform::grid::GridControl;

namespace {

// IsNotCanDel compares the current list's id with this number; for a different id it returns at
// once and no asset count is made.
constexpr long kStoreKeepers = 86;

// Ignores case, so a column key "forecolor" counts as ForeColor.
bool KeyIs(const QString& key, const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// A folder name that stays one folder inside the report folder.
bool IsPlainFolderName(const QString& name) {
    // Blank names, names with either slash and names holding two dots in a row are turned down, so
    // "A/B" and "a..b" both fail. ChooseReportFile asks this before it joins the name to the
    // report folder.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1String("..")) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

} // namespace

// Setting cancel keeps the cell closed. Heading rows and the IsSys and ID columns are closed in
// every mode; ID has to keep its value because the writes below find their record by it.
void dlgTypeSet::grdPage_BeforeEdit(int row, int col, bool& cancel) {
    try {
        GridControl& grid = *grdPage;
        const QString key = grid.ColKey(col);
        if (row < grid.FixedRows() || KeyIs(key, "IsSys") || KeyIs(key, "ID")) {
            cancel = true;
            return;
        }
        // The "..." list gives colour cells a button in place of a drop-down; its click arrives in
        // grdPage_CellButtonClick, which opens the colour dialog.
        if (KeyIs(key, "ForeColor") || KeyIs(key, "BackColor"))
            grid.SetColComboList(col, QStringLiteral("..."));
        if (mlngReadMode == 1 || mbNoEditRight)
            cancel = true;
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_BeforeEdit"));
    }
}

// Writes the typed text to the table while the grid still holds the old text. The cancel flag is
// left alone even on a refusal; instead the old text is handed to mRestore, and grdPage_AfterEdit
// puts it back once the edit is over.
void dlgTypeSet::grdPage_ValidateEdit(int row, int col, bool&) {
    GridControl& grid = *grdPage;
    platform::db::DbGate11* db = Db();
    if (mstrTableName.isEmpty() || !db || row < grid.FixedRows())
        return;
    const QString before = grid.TextMatrix(row, col);
    const QString typed = grid.EditText();
    // Leaving a cell without a change costs no update.
    if (typed == before)
        return;
    const QString key = grid.ColKey(col);
    try {
        const long id = long(core::LeadingNumber(dictionaries::CellText(grid, row, "ID")));
        const platform::grid::ComboList list = platform::grid::ComboList::Parse(grid.ColComboList(col));
        // In a column with a drop-down list the user sees captions, while the table holds the
        // values behind them, so the caption is translated before it is converted to the column's
        // kind.
        const QString text = list.HasList() ? list.StoredValue(typed) : typed;
        QString refusal;
        const std::optional<QVariant> value = dictionaries::StoredValueOf(dictionaries::KindOfColumn(grid, col), text, refusal);
        // The coded kinds of a list's entries are stored only for entries of the current list.
        const bool ofList = key == QLatin1String("ChangeType") || key == QLatin1String("InOutType");
        // A text that cannot be converted leaves value empty, and the write is then not tried.
        // Both calls fill the same refusal, so the log and the message give the reason of
        // whichever one failed.
        if (!value || !dictionaries::WriteCellValue(*db, mstrTableName, key, *value, id, refusal,
                                                    ofList ? QStringLiteral("ObjID") : QString(),
                                                    qlonglong(CurrentListID()))) {
            mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"), key, refusal);
            mRestore.Remember(grid, row, col, before);
            dictionaries::TellNotStored(refusal);
            return;
        }
        // A plain number is shown again as NumberText formats the stored value, not as it was
        // typed. It goes through mRestore because the edit is still being validated here; list
        // columns are left out so that their caption is not overwritten.
        if (value->typeId() == QMetaType::Double && !list.HasList())
            mRestore.Remember(grid, row, col, dictionaries::NumberText(value->toDouble()));
        // In grid type 12 a new name also renews the initials in SName, so the two stay in step.
        if (key == QLatin1String("Name") && mlngGridType == 12) {
            const QString initials = mdlString::GetPinyinInitials(typed);
            const int sname = grid.ColIndex(QStringLiteral("SName"));
            // The grid may lack the SName column; the table is written in either case.
            if (sname >= 0)
                grid.SetTextMatrix(row, sname, initials);
            // The name is already stored by now, so a refusal of the initials is not reported and
            // does not bring the old name back.
            QString ignored;
            dictionaries::WriteCellValue(*db, mstrTableName, QStringLiteral("SName"), initials, id, ignored);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
        mRestore.Remember(grid, row, col, before);
    }
}

// Second half of the edit: shows what grdPage_ValidateEdit remembered for this cell, either the
// old text after a refusal or the formatted number.
void dlgTypeSet::grdPage_AfterEdit(int row, int col) { mRestore.PutBack(*grdPage, row, col); }

void dlgTypeSet::grdPage_CellButtonClick(int row, int col) {
    if (mstrTableName.isEmpty() || row < grdPage->FixedRows())
        return;
    const QString key = grdPage->ColKey(col);
    try {
        // The two branches differ in what reaches the table: a report cell gets a file's base
        // name, a colour cell a number or Null.
        if (KeyIs(key, "FileName"))
            ChooseReportFile(row, col);
        else if (KeyIs(key, "ForeColor") || KeyIs(key, "BackColor"))
            EditColour(row, col);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdPage_ValidateEdit"));
    }
}

// A chosen colour is stored as its number; black, like no colour, as Null.
// A cancelled dialog changes nothing.
void dlgTypeSet::EditColour(int row, int col) {
    GridControl& grid = *grdPage;
    platform::db::DbGate11* db = Db();
    if (!db)
        return;
    long chosen = 0;
    if (!mdlColor::EditGridColor(grid, row, col, chosen))
        return;
    const long id = long(core::LeadingNumber(dictionaries::CellText(grid, row, "ID")));
    // For example 255 is stored as 255 and shown as "255", while 0 is stored as Null and shown as
    // an empty cell.
    const QVariant value = chosen != 0 ? QVariant(qlonglong(chosen)) : QVariant::fromValue(nullptr);
    QString refusal;
    // The table comes first and the cell text after it, so a refused write returns before the new
    // number is put in the cell.
    if (!dictionaries::WriteCellValue(*db, mstrTableName, grid.ColKey(col), value, id, refusal)) {
        dictionaries::TellNotStored(refusal);
        return;
    }
    grid.SetTextMatrix(row, col, chosen != 0 ? QString::number(chosen) : QString());
}

// A report template copied into the report folder's sub-folder of the list
// group; a same-named template there is replaced only when the user agrees.
void dlgTypeSet::ChooseReportFile(int row, int col) {
    GridControl& grid = *grdPage;
    platform::db::DbGate11* db = Db();
    if (!db)
        return;
    QString kind = QStringLiteral("tab");
    const QString chosen = mdlFile::ShowOpenDialog(QString(), kind, false, core::gDftPathRpt);
    if (chosen.isEmpty())
        return;
    const platform::tree::Node node = treeNavigate->SelectedItem();
    // A node with a parent gives the parent's text, a top node its own. With nothing selected the
    // group is empty, which the folder test below refuses.
    const QString group = node ? (node.Parent() ? node.Parent().Text() : node.Text()) : QString();
    if (!IsPlainFolderName(group)) {
        platform::ui::MsgBox(QStringLiteral("类别名称[") + group + QStringLiteral("]不能作为文件夹名称，报表文件没有复制！"),
                             platform::ui::vbExclamation);
        return;
    }
    const QString folder = QDir(core::gDftPathRpt).filePath(group);
    // Creates the missing folders on the way and does nothing when they are already there.
    QDir().mkpath(folder);
    // Strips just the last extension: "a.b.tab" gives "a.b", and the target becomes "a.b.tab"
    // again.
    const QString base = QFileInfo(chosen).completeBaseName();
    const QString target = QDir(folder).filePath(base + QStringLiteral(".tab"));
    // The user may pick the file that already lies in the target folder. Without this test the
    // removal below would delete the very file that is to be copied.
    if (QFileInfo(chosen).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        if (QFile::exists(target)) {
            // The chosen file replaces the one there; the user is told so.
            platform::ui::MsgBox(QStringLiteral("[") + folder + QStringLiteral("]路径下已经存在文件[") + base +
                                     QStringLiteral("],新的文件将会替换原来的文件"),
                                 platform::ui::vbInformation);
            // QFile::copy does not overwrite, so the old file has to go first.
            QFile::remove(target);
        }
        // Returning here keeps the entry from naming a template that did not arrive.
        if (!QFile::copy(chosen, target)) {
            platform::ui::MsgBox(QStringLiteral("报表文件[") + chosen + QStringLiteral("]复制失败！"), platform::ui::vbExclamation);
            return;
        }
    }
    const long id = long(core::LeadingNumber(dictionaries::CellText(grid, row, "ID")));
    QString refusal;
    // The base name is stored without folder or extension.
    if (!dictionaries::WriteCellValue(*db, mstrTableName, grid.ColKey(col), base, id, refusal)) {
        dictionaries::TellNotStored(refusal);
        return;
    }
    grid.SetTextMatrix(row, col, base);
}

// Runs add and delete for the window's two layouts. The returns inside the step leave just the
// lambda, and an operation other than Add or Delete falls through without effect.
void dlgTypeSet::ProcType(shell::RecordOperation lngOperType) {
    core::LoggedSteps steps(this, QStringLiteral("ProcType"));
    steps.Run([&] {
        platform::db::DbGate11* db = Db();
        if (!db || mlngReadMode == 1)
            return;
        // In the tree layout the rights are asked for the system settings command instead of this
        // window's own id.
        if (mlngGridShowTree == 1) {
            if (mdlSystem::IsNoPermMsg(shell::Id(shell::Command::SystemSettings), lngOperType))
                return;
            // Only the same-level add acts on the tree; the tree's own Delete is its command.
            if (lngOperType == shell::RecordOperation::Add)
                IndexAddDlg(0);
            return;
        }
        if (mlngMsgID > 0 && mdlSystem::IsNoPermMsg(mlngMsgID, lngOperType))
            return;
        GridControl& grid = *grdPage;
        if (lngOperType == shell::RecordOperation::Add) {
            // Entries of the shared detail table, or of any table in list mode 1, belong to a
            // list, so the new row gets the current list's id in ObjID. Elsewhere the column name
            // is empty.
            const bool ofList = mstrTableName.compare(QLatin1String("Pub_TypeDetail"), Qt::CaseInsensitive) == 0 ||
                                mlngTypeListMode == 1;
            mdlGridEx::GridAddToDB(grid, platform::grid::NodeNextSibling, db, mstrTableName,
                                   ofList ? QStringLiteral("ObjID") : QString(), qlonglong(CurrentListID()), grid.Row());
        } else if (lngOperType == shell::RecordOperation::Delete) {
            // Has to come before the delete, since it can refuse the whole operation with its own
            // message.
            if (IsNotCanDel(grid, CurrentListID()))
                return;
            mdlGridEx::GridDelFromDB(grid, db, mstrTableName, false, false, 0);
        }
    });
}

// Every selected row is examined, not only the current one.
bool dlgTypeSet::IsNotCanDel(GridControl& grid, long lCurTypeID) {
    // True means the delete must not go on.
    if (lCurTypeID != kStoreKeepers)
        return false;
    platform::db::DbGate11* db = Db();
    if (!db)
        return false;
    QList<int> rows = mdlGridEx::SelectedRowList(grid);
    // With no selection the current row stands for it.
    if (rows.isEmpty())
        rows << grid.Row();
    for (const int row : rows) {
        if (row < grid.FixedRows() || row >= grid.Rows())
            continue;
        const QString name = dictionaries::CellText(grid, row, "Name");
        // Assets are matched by the keeper's name and not by an id; the name is bound as a
        // parameter, so quotes in it do no harm to the statement.
        const platform::db::RecordsetPtr rs =
            db->OpenRsParams(QStringLiteral("Select Count(*) From EquipMent Where BGMan=?"), {name});
        // The first keeper who still holds an asset ends the search and refuses the delete for the
        // whole selection, including rows that hold none.
        if (rs && !rs->Eof() && core::NumberOf(rs->Value(0)) > 0) {
            platform::ui::MsgBox(QStringLiteral("保管员【") + name +
                                     QStringLiteral("】还有在保管的资产，请先把该保管员名下的资产转移给别人保管，再删除该保管员"),
                                 platform::ui::vbExclamation);
            return true;
        }
    }
    return false;
}
