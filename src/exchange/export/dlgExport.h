#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "导出向导": the export type, the file name and the target folder of one
// export. It writes no file; it checks the choice and remembers it for the
// next time. OK hides it so the caller reads the results, then the caller
// deletes it.
class dlgExport : public QDialog {
    Q_OBJECT

public:
    enum ExportType : long { kExcel = 0, kAccess = 1, kCsv = 2 };

    explicit dlgExport(QWidget* parent = nullptr);

    long mRet = 0;            // 1 OK, 2 cancelled
    long mlngExportType = 0;  // item value of the chosen type
    QString mstrFileName;     // as typed; set on OK
    QString mstrPath;         // the folder; set on OK
    long mlImpExpType = 0;    // 1 export
    long mlRangType = 0;
    long mlngUseRptTemp = 0;

    void Init(long lType, QWidget* frmDoc, const QString& strCaption);

    // The file the export writes: the folder, the typed name without folder
    // and extension, and the type's extension (.xlsx, .mdb, .csv).
    static QString TargetPath(const QString& folder, const QString& typedName, long exportType);
    // The name proposed for a caption on a day.
    static QString ProposedName(const QString& caption, const QDate& day);

    // Whether the Excel touch-up was asked for.
    bool AutoFormat() const;

    // The user's actions.
    void lstType_Click();
    void chkUseRptTemp_Click();
    void cmbBrowFilePath_Click();
    void cmdBrowFolder_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QListWidget* lstType = nullptr;
    QPlainTextEdit* lblNote = nullptr;
    QCheckBox* chkUseRptTemp = nullptr;
    QCheckBox* chkExcelType = nullptr;
    QLineEdit* txtFileName = nullptr;
    QToolButton* cmbBrowFile = nullptr;
    QComboBox* cmbFilePath = nullptr;
    QToolButton* cmbBrowFilePath = nullptr;
    QPushButton* cmdBrowFolder = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QLabel* lblType = nullptr;
    QString mCaption;
    QWidget* mDoc = nullptr;
};
