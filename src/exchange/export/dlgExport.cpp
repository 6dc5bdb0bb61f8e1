/*
 * Asks for an export type, a file name and a folder, and leaves the answers in public fields for
 * the caller. The constructor builds and connects the controls; Init has to follow, because it
 * fills the type list and restores the last folder and type. From then on lstType_Click keeps
 * mlngExportType in step with the list, and cmdOK_Click checks the input, asks before an existing
 * file is overwritten and sets mRet. The handlers write the settings that the constructor and Init
 * read back, so a key must be spelled the same in both places.
 */
#include "dlgExport.h"

#include "controls/ControlUtilities.h"
#include "core/ErrorLog.h"
#include "core/FileDialogs.h"
#include "core/FilePaths.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

struct TypeEntry {
    const char16_t* text;
    long value;
    const char16_t* note;
};

// The position of an entry must equal its value: lstType_Click uses the value as an index into
// this table, and TargetPath uses it as an index into its extensions. CSV, for example, has value
// 2 and stands at index 2 in both.
const TypeEntry kTypes[] = {
    {u"Excel文件", dlgExport::kExcel, u"导出为 Excel 文件格式"},
    {u"导出到 数据库文件", dlgExport::kAccess, u"导出为单机版数据库文件格式"},
    {u"导出到 CSV 文件", dlgExport::kCsv, u""},
};

} // namespace

dlgExport::dlgExport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgExport"));
    setWindowTitle(QStringLiteral("导出向导"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lblType = new QLabel(QStringLiteral("导出类型："), this);
    lstType = new QListWidget(this);
    lstType->setObjectName(QStringLiteral("lstType"));
    lblNote = new QPlainTextEdit(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setReadOnly(true);
    chkUseRptTemp = new QCheckBox(QStringLiteral("导出Excel使用默认报表模板"), this);
    chkUseRptTemp->setObjectName(QStringLiteral("chkUseRptTemp"));
    chkExcelType = new QCheckBox(QStringLiteral("导出到Excel时自动调整格式"), this);
    chkExcelType->setObjectName(QStringLiteral("chkExcelType"));
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    cmbBrowFile = new QToolButton(this);
    cmbBrowFile->setObjectName(QStringLiteral("cmbBrowFile"));
    cmbFilePath = new QComboBox(this);
    cmbFilePath->setObjectName(QStringLiteral("cmbFilePath"));
    cmbBrowFilePath = new QToolButton(this);
    cmbBrowFilePath->setObjectName(QStringLiteral("cmbBrowFilePath"));
    cmbBrowFilePath->setText(QStringLiteral("..."));
    cmdBrowFolder = new QPushButton(QStringLiteral("打开"), this);
    cmdBrowFolder->setObjectName(QStringLiteral("cmdBrowFolder"));
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblType, 0, 0);
    grid->addWidget(lstType, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("描述："), this), 2, 0);
    grid->addWidget(lblNote, 3, 0, 1, 3);
    grid->addWidget(chkUseRptTemp, 4, 0, 1, 3);
    grid->addWidget(chkExcelType, 5, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("文件名称："), this), 6, 0);
    grid->addWidget(txtFileName, 6, 1);
    grid->addWidget(cmbBrowFile, 6, 2);
    grid->addWidget(new QLabel(QStringLiteral("文件路径："), this), 7, 0);
    grid->addWidget(cmbFilePath, 7, 1);
    grid->addWidget(cmbBrowFilePath, 7, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBrowFolder);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 8, 0, 1, 3);

    // This signal also fires when code changes the row, not just the user, which is why Init
    // blocks it while it refills the list.
    connect(lstType, &QListWidget::currentRowChanged, this, [this] { lstType_Click(); });
    connect(chkUseRptTemp, &QCheckBox::clicked, this, [this] { chkUseRptTemp_Click(); });
    connect(cmbBrowFilePath, &QToolButton::clicked, this, [this] { cmbBrowFilePath_Click(); });
    connect(cmdBrowFolder, &QPushButton::clicked, this, [this] { cmdBrowFolder_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Window load.
    mlngUseRptTemp = mdlReg::GetRegSetting(QStringLiteral("UseRptTemp"), 1).toLongLong() != 0 ? 1 : 0;
    // Setting the check mark from code does not emit clicked, so the stored setting is not written
    // back here. Any stored number other than 0 counts as checked.
    chkUseRptTemp->setChecked(mlngUseRptTemp == 1);
}

// The date is appended without a separator and each '|' is dropped: "A|B" on 5 March 2024 gives
// "AB20240305". An empty caption falls back to a fixed text.
QString dlgExport::ProposedName(const QString& caption, const QDate& day) {
    QString name = (caption.isEmpty() ? QStringLiteral("导出文件") : caption) + day.toString(QStringLiteral("yyyyMMdd"));
    return name.remove(QLatin1Char('|'));
}

// A type outside 0 to 2 has no extension and gives an empty path, which cmdOK_Click takes as
// nothing to check for overwriting.
QString dlgExport::TargetPath(const QString& folder, const QString& typedName, long exportType) {
    static const char* const kExtensions[] = {".xlsx", ".mdb", ".csv"};
    if (exportType < 0 || exportType > 2)
        return {};
    // Backslashes become slashes first, so that fileName() cuts off a typed Windows folder on
    // every platform.
    QString base = QFileInfo(QString(typedName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    // Just the last extension goes, and a dot in first place is kept. "D:\out\list.old.xls" with
    // type 2 becomes "list.old" and then "list.old.csv" in the given folder.
    if (dot > 0)
        base = base.left(dot);
    return mdlFile::CombinePath(folder, base + QString::fromLatin1(kExtensions[exportType]));
}

// Fills the dialog for one export and must run before it is shown. The folder steps each run in
// their own guard, so an unreadable history or setting is logged and the rest of the dialog is
// still set up.
void dlgExport::Init(long lType, QWidget* frmDoc, const QString& strCaption) {
    const auto step = [this](const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& e) {
            mdlFile::WriteErrorLog(this, QStringLiteral("Init"), QString(), QString::fromUtf8(e.what()));
        }
    };
    step([&] { mdlReg::LoadCmbHistory(*this, *cmbFilePath); });
    mCaption = strCaption;
    step([&] {
        if (cmbFilePath->currentText().isEmpty()) {
            const int index = mdlControl::AddToComboBoxList(cmbFilePath, core::gDftPathOutput);
            cmbFilePath->setCurrentIndex(index);
            cmbFilePath->setCurrentIndex(0);
        }
    });
    // Runs after the history is loaded, because the stored number is an index into that list. An
    // index the list no longer has is ignored and the current folder stays.
    step([&] {
        const int stored = int(mdlReg::GetRegSetting(QStringLiteral("ImpExpcmbFilePath"), 0).toLongLong());
        if (stored >= 0 && stored < cmbFilePath->count())
            cmbFilePath->setCurrentIndex(stored);
    });
    mlImpExpType = lType;
    mDoc = frmDoc;
    cmbBrowFile->hide();
    lblType->setText(QStringLiteral("导出类型："));
    {
        // A row change during the refill would run lstType_Click, which saves the row as
        // ExportType and would overwrite the stored choice before it is read below.
        const QSignalBlocker quiet(lstType);
        lstType->clear();
        for (const TypeEntry& entry : kTypes) {
            auto* item = new QListWidgetItem(QString::fromUtf16(entry.text), lstType);
            item->setData(Qt::UserRole, qlonglong(entry.value));
        }
    }
    // The proposed name goes in first, so the type choice finds it there.
    txtFileName->setText(ProposedName(strCaption, QDate::currentDate()));
    int chosen = int(core::LeadingNumber(mdlReg::GetRegSetting(QStringLiteral("ExportType"), 0).toString()));
    // A stored row the list does not have falls back to the first type, Excel.
    if (chosen < 0 || chosen >= lstType->count())
        chosen = 0;
    lstType->setCurrentRow(chosen);
    // setCurrentRow signals only a real change; the direct call brings the note, the check box and
    // mlngExportType up to date in either case. Running the handler twice just saves the same row
    // again.
    lstType_Click();
}

bool dlgExport::AutoFormat() const { return chkExcelType->isChecked(); }

// Takes over the selected type. With no current item everything stays as it was. The setting holds
// the row, not the item's value, since Init restores it through setCurrentRow.
void dlgExport::lstType_Click() {
    try {
        QListWidgetItem* item = lstType->currentItem();
        if (!item)
            return;
        mlngExportType = item->data(Qt::UserRole).toLongLong();
        // The name box keeps what was proposed or typed when the type changes.
        chkExcelType->setVisible(mlngExportType == kExcel);
        mdlReg::SaveRegSetting(QStringLiteral("ExportType"), lstType->currentRow());
        // The clamp keeps the index inside the three entries of kTypes.
        lblNote->setPlainText(QString::fromUtf16(kTypes[std::clamp<long>(mlngExportType, 0, 2)].note));
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("lstType_Click"), QString(), QString::fromUtf8(e.what()));
    }
}

void dlgExport::chkUseRptTemp_Click() {
    mlngUseRptTemp = chkUseRptTemp->isChecked() ? 1 : 0;
    mdlReg::SaveRegSetting(QStringLiteral("UseRptTemp"), qlonglong(mlngUseRptTemp));
}

void dlgExport::cmbBrowFilePath_Click() {
    const QString folder = mdlFile::BrowseForFolderEx(cmbFilePath->currentText());
    // An empty result leaves the folder box unchanged.
    if (folder.isEmpty())
        return;
    cmbFilePath->setCurrentIndex(mdlControl::AddToComboBoxList(cmbFilePath, folder));
}

void dlgExport::cmdBrowFolder_Click() { platform::ui::ShellOpen(cmbFilePath->currentText()); }

// Closing the window by its title bar or Esc does not pass through here and leaves mRet alone,
// which starts at 0. Callers can therefore rely on 1 alone as the sign of OK.
void dlgExport::cmdCancel_Click() {
    mRet = 2;
    reject();
}

// Each early return keeps the dialog open with mRet unchanged, so the user can correct the input
// and press OK again.
void dlgExport::cmdOK_Click() {
    try {
        if (txtFileName->text().isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("文件名不能为空！请重新输入！"), platform::ui::vbExclamation);
            txtFileName->setFocus();
            return;
        }
        // The folder is remembered before the overwrite question, so it is kept even if the user
        // then declines. mstrPath and mstrFileName are also filled by then, and count as results
        // only once mRet is 1.
        mdlReg::SaveCmbHistory(*this, *cmbFilePath);
        mdlReg::SaveRegSetting(QStringLiteral("ImpExpcmbFilePath"), cmbFilePath->currentIndex());
        mstrPath = cmbFilePath->currentText();
        mstrFileName = txtFileName->text();
        const QString target = TargetPath(mstrPath, mstrFileName, mlngExportType);
        if (!target.isEmpty() && QFileInfo::exists(target) &&
            platform::ui::MsgBox(QStringLiteral("文件") + target + QStringLiteral("已经存在！确实要覆盖吗？"),
                                 platform::ui::vbOKCancel | platform::ui::vbInformation) != platform::ui::vbOK) {
            txtFileName->setFocus();
            return;
        }
        if (!lstType->currentItem()) {
            platform::ui::MsgBox(QStringLiteral("请选择导出文件类型！"), platform::ui::vbExclamation);
            return;
        }
        mlngExportType = lstType->currentItem()->data(Qt::UserRole).toLongLong();
        mRet = 1;
        hide();
        accept();
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("cmdOK_Click"), QString(), QString::fromUtf8(e.what()));
    }
}
