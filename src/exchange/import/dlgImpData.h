#pragma once

#include "RecordImport.h"
#include "core/clsCalcParm.h"
#include "platform/excel/TableView.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace platform::grid {
class GridControl;
}
namespace shell {
class ImportedRowsReceiver;
}

// "导入记录": rows of a workbook, a database file or a CSV file previewed
// and written into the record type's table. The preview's row 0 shows the
// field a column fills, row 1 is the mapping the user edits, the data starts
// at row 2; column 0 numbers the rows. Import stays disabled until a file
// has been read; a file that cannot be read is named with its problem.
class dlgImpData : public QDialog {
    Q_OBJECT

public:
    explicit dlgImpData(QWidget* parent = nullptr);
    ~dlgImpData() override;

    long ModalResult = 2;

    // Record mode (lImpType 0) or property rows (2): the fields of the grid
    // type, the group (or owner) table listed in the group box, the target
    // table, the group chosen first, and the caption shown in the title.
    void Init(long lImpType, QWidget* frmParent, platform::grid::GridControl* grid, long gridType,
              const QString& tableGroup, const QString& table, long parentID, const QString& caption);

    // Line mode: the mapped columns of the rows imported become goods lines
    // of the line grid (lines of lineTable owned by objID). With a receiver
    // the rows go to it instead (the bill editor's bar-code list).
    void InitEx(QWidget* frmParent, platform::grid::GridControl* grid, long gridType, const QString& lineTable,
                long objID, shell::ImportedRowsReceiver* receiver = nullptr);
    // Tree mode: entries of the type list parentID in its entry table, at the
    // top of the tree; a column mapped to the name is needed.
    void InitTree(QWidget* frmParent, long parentID, long gridType, const QString& tableGroup, const QString& table,
                  const QString& caption);

    // Reads a file into the preview: its tables
    // in the sheet box, the first one shown. False, with the user told why,
    // when it cannot be read.
    bool OpenImportSource(const QString& path);
    // Shows the table of the sheet box's entry.
    void FillTable(int index);
    // Maps every column whose heading is a field's caption (or its name).
    void MatchImportColumns();
    void FitColumnWidths();
    void ShowReloadedLayout();

    // The user's actions.
    void cmdBrow_Click();
    void cmdBrowEx_Click();
    void cmbSheet_Click();
    void cmbGroup_Click();
    void tbrTop_ButtonClick(const QString& key);
    void grdTbl_BeforeEdit(int row, int col);
    void grdTbl_AfterEdit(int row, int col);

    bool ImportEnabled() const;
    QString ColumnMapping(int col) const; // the caption a column fills; empty when none

    QToolBar* tbrTop = nullptr;
    QComboBox* cmbGroup = nullptr;
    QCheckBox* chkAutoGroup = nullptr;
    QLabel* lblGroupHint = nullptr; // what the import does with the records' groups
    QRadioButton* optDbType[3] = {};
    QRadioButton* optRang[2] = {};
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrow = nullptr;
    QPushButton* cmdBrowEx = nullptr;
    QComboBox* cmbSheet = nullptr;
    QCheckBox* chkCheck = nullptr;
    QCheckBox* chkCheckName = nullptr;
    QCheckBox* chkCodeAuto = nullptr;
    QCheckBox* chkDftDate = nullptr;
    QCheckBox* chkImpCol = nullptr;
    QCheckBox* chkImpRowPos = nullptr;
    platform::grid::GridControl* grdTbl = nullptr;

protected:
    // Stores the placement of the grid type's import.
    void done(int result) override;

private:
    void ProcImpLines();
    void RestorePlacement();
    void ProcImpStart();
    void ProcInsDataEx();
    void SetImportEnabled(bool enabled);
    void LoadOptions();
    void SaveOption(QCheckBox* box);
    void ReloadCaller(const std::vector<qlonglong>& ids);
    bool GroupChosen() const;
    void ShowGroupHint();
    QString FieldKeyOfCaption(const QString& caption) const;

    long mlngImpType = 0;
    long mlngIsTree = 0;
    long mlngObjID = 0;
    shell::ImportedRowsReceiver* mReceiver = nullptr;
    long mlngGridType = 0;
    long mlngGroupID = 0;
    long mlngParentID = 0;
    QString mstrTableGroup;
    QString mstrTable;
    QString mstrCaption;
    QString mstrComboList;
    QWidget* mfrmParent = nullptr;
    platform::grid::GridControl* mGrid = nullptr;
    CalcParmDictionary mdicCaption;
    std::vector<platform::excel::DataTable> mTables;
    bool mBusy = false;
};
