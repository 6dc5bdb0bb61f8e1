#pragma once

#include "platform/db/Recordset.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace platform::grid {
class GridControl;
}

// The grid column designer "表格设置": the columns of one grid type (GridDisp
// rows) with their captions, widths, data types, alignment, formats,
// visibility, sort order and query flag, and the grid type's own settings
// (GridList). Moves, adds and deletes are stored at once; cell edits on Apply
// or OK, in one transaction, after which the calling grid, its totals grid
// and the cached definition are laid out again.
class dlgGridSet : public QDialog {
    Q_OBJECT
public:
    explicit dlgGridSet(QWidget* parent = nullptr);
    ~dlgGridSet() override;

    void Init(platform::grid::GridControl* Grid, long lGridType, long lShowSqlNo, platform::grid::GridControl* GridSum);
    void SetMsgID(long lMsgID) { mlngMsgID = lMsgID; }

    bool IsExistField(const QString& sField, const platform::db::Recordset* rs) const;
    long RsFieldAdd(const QString& sField, long aType, const QString& strTable);
    long RsFeildDelete(const QString& sField, const QString& strTable);

    // Keys a user may hide but never delete ("id", "groupid", ... any case).
    static bool IsProtectedKey(const QString& key);
    // Keys that are no field of a table without being worth a message.
    static bool IsExemptKey(const QString& key);
    // The column type text RsFieldAdd appends for an ADO type code; empty
    // for the codes it does not add.
    static QString FieldTypeText(long aType);

    bool Form_Load();
    void Form_Unload();
    void InitSetting();
    void cmbGrid_Click();
    void grdCols_BeforeEdit(int row, int col, bool& cancel);
    void grdCols_ValidateEdit(int row, int col, bool& cancel);
    void grdCols_AfterEdit(int row, int col);
    void chkShow_Click();
    void tbrTop_ButtonClick(const QString& key);
    int AddGridDispRow();
    void DeleteGridDispRows();
    // Writes the grid type back; false when nothing could be stored (the
    // user has been told why).
    bool SaveGridSet();
    // Saves, then renews the grids and the cached definition; false (and
    // nothing renewed) when the save failed.
    bool ApplyGridSet();
    void CancelGridSet();
    void cmdCheck_Click();

    long ModalResult = 0;
    bool IsChangeGrid = false;
    long mlngGridType = 0;     // the grid type shown
    long mlngGridTypeOpen = 0; // the grid type the caller opened
    long mlShowSqlNo = 0;
    long mlngMsgID = 0;
    QString mstrTable;

    QLabel* lblGrid = nullptr;
    QComboBox* cmbGrid = nullptr;
    QToolBar* tbrTop = nullptr;
    platform::grid::GridControl* grdCols = nullptr;
    QPlainTextEdit* txtFuncList = nullptr;
    QPushButton* cmdCheck = nullptr;
    QCheckBox* chkShow = nullptr;
    QCheckBox* chkSqlNo = nullptr;
    QCheckBox* chkWordWrap = nullptr;
    QLineEdit* txtRowHeigh = nullptr;
    QLineEdit* txtFixRows = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void PrepareColumns();
    QString Cell(int row, const char* key) const;

    QPointer<platform::grid::GridControl> mGrid;
    QPointer<platform::grid::GridControl> mGridSum;
    platform::db::RecordsetPtr mRsFields;
    struct {
        int row = -1, col = -1;
        QString text;
    } mRestore;
    bool mLoaded = false;
};
