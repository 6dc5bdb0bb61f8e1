/*
 * Turns request structures into configured Qt dialogs and reads a message box's answer back. Each
 * builder hands a dialog that has not been shown to the caller, who owns it through the
 * unique_ptr, even when a parent is given. Message box results travel on the buttons themselves:
 * BuildMessageBox stores a number as a property on each button, and MessageBoxAnswer reads it from
 * the one clicked. The two file dialog builders share the helpers for labels, list texts and start
 * folder.
 */
#include "platform/ui/QtDialogs.h"

#include "platform/ui/FileFilter.h"
#include "platform/ui/FileListTexts.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {

// Name of the dynamic property that links BuildMessageBox, which writes it, with MessageBoxAnswer,
// which reads it; both must use the same name.
const char* const kResultProperty = "vbResult";

QMessageBox::Icon QtIcon(MsgBoxIcon icon) {
    switch (icon) {
    case MsgBoxIcon::Critical: return QMessageBox::Critical;
    case MsgBoxIcon::Question: return QMessageBox::Question;
    case MsgBoxIcon::Exclamation: return QMessageBox::Warning;
    case MsgBoxIcon::Information: return QMessageBox::Information;
    case MsgBoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Windows breaks lines at a lone CR as well as at CR LF.
QString DisplayText(QString text) {
    // The pairs must go first: replacing lone CRs first would turn "a\r\nb" into "a\n\nb", with an
    // empty line between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The accept text is a parameter because it differs by use: open, save or the folder dialog's OK.
void SetChineseLabels(QFileDialog& dialog, const QString& acceptText) {
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型:"));
    dialog.setLabelText(QFileDialog::Accept, acceptText);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
}

// The proxy model gets the dialog as its parent and is deleted with it.
void ShowChineseFileList(QFileDialog& dialog) { dialog.setProxyModel(new FileListTexts(&dialog)); }

// An empty or vanished folder is skipped, and the dialog then starts where Qt would start it by
// itself.
void OpenAt(QFileDialog& dialog, const QString& folder) {
    if (!folder.isEmpty() && QDir(folder).exists())
        dialog.setDirectory(folder);
}

} // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(request.caption);
    // Plain text keeps Qt from reading markup in a message, so "<b>" appears as typed.
    box->setTextFormat(Qt::PlainText);
    box->setText(DisplayText(request.text));
    box->setIcon(QtIcon(IconOf(request.style)));
    // One role for all buttons keeps them in the order they are added.
    const std::vector<int> results = ButtonResults(request.style);
    // An empty optional equals no result, so for a style without an escape result the loop below
    // sets no escape button.
    const std::optional<int> escape = EscapeResult(request.style);
    for (size_t i = 0; i < results.size(); ++i) {
        QPushButton* button = box->addButton(ButtonText(results[i]), QMessageBox::ActionRole);
        button->setProperty(kResultProperty, results[i]);
        if (int(i) == DefaultButtonIndex(request.style))
            box->setDefaultButton(button);
        if (escape == results[i])
            box->setEscapeButton(button);
    }
    return box;
}

// A button without the property gives an invalid QVariant and ends in the back-out result as well,
// so 0 is not returned by accident.
int MessageBoxAnswer(const QMessageBox& box, int style) {
    if (const QAbstractButton* clicked = box.clickedButton()) {
        const QVariant result = clicked->property(kResultProperty);
        if (result.isValid())
            return result.toInt();
    }
    return BackOutResult(style);
}

std::unique_ptr<QInputDialog> BuildInputDialog(const InputBoxRequest& request, QWidget* parent) {
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(DisplayText(request.prompt));
    dialog->setTextValue(request.defaultText);
    dialog->setOkButtonText(ButtonText(vbOK));
    dialog->setCancelButtonText(ButtonText(vbCancel));
    return dialog;
}

std::unique_ptr<QFileDialog> BuildFileDialog(const FileDialogRequest& request, QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, request.title);
    const bool open = request.mode == FileDialogMode::Open;
    dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Saving needs AnyFile so that the user can type a name that does not exist yet; the two
    // opening modes accept existing files only.
    dialog->setFileMode(!open ? QFileDialog::AnyFile
                              : request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    SetChineseLabels(*dialog, open ? QStringLiteral("打开") : QStringLiteral("保存"));
    ShowChineseFileList(*dialog);
    const QStringList nameFilters = ToQtNameFilters(request.filter);
    // An empty list would leave nothing to choose from, so Qt's own default filter stays in that
    // case.
    if (!nameFilters.isEmpty()) {
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setNameFilters(nameFilters);
    }
    // Callers may write the extension with or without a dot: ".txt" and "txt" both end as "txt".
    // An empty one, or dots alone, leaves no suffix to add.
    QString suffix = request.defaultExtension;
    while (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog->setDefaultSuffix(suffix);
    // The folder is set before the name, so that a bare file name is selected in the folder where
    // the dialog opens.
    OpenAt(*dialog, request.initialFolder);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

std::unique_ptr<QFileDialog> BuildFolderDialog(const FolderDialogRequest& request, QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, request.title);
    dialog->setFileMode(QFileDialog::Directory);
    // This option takes effect only in Directory mode, which is why the file mode is set as well.
    dialog->setOption(QFileDialog::ShowDirsOnly);
    SetChineseLabels(*dialog, ButtonText(vbOK));
    ShowChineseFileList(*dialog);
    OpenAt(*dialog, request.initialFolder);
    return dialog;
}

} // namespace platform::ui
