#pragma once

#include <QString>

#include <utility>
#include <vector>

class QDialog;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The layout the two account dialogs share: labelled text boxes in a frame
// and an OK / Cancel row below.
namespace security {

struct AccountDialogParts {
    std::vector<QLineEdit*> boxes;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QVBoxLayout* notes = nullptr; // room for notes under the frame
};

// Each field: object name of the box, label; masked boxes show "*".
AccountDialogParts BuildAccountDialog(QDialog& dialog, const std::vector<std::pair<QString, QString>>& fields,
                                      const std::vector<bool>& masked);

} // namespace security
