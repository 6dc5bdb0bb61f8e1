/*
 * Builds the common body of an account dialog: one labelled text box per field inside a frame, an
 * empty layout for notes, then a right-aligned button row. The boxes come back in the order of the
 * fields, so a caller picks them by index. The button signals are left for the caller to connect.
 */
#include "AccountDialogLayout.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace security {

AccountDialogParts BuildAccountDialog(QDialog& dialog, const std::vector<std::pair<QString, QString>>& fields,
                                      const std::vector<bool>& masked) {
    AccountDialogParts parts;
    auto* layout = new QVBoxLayout(&dialog);
    auto* frame = new QGroupBox(&dialog);
    auto* form = new QFormLayout(frame);
    for (size_t i = 0; i < fields.size(); ++i) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(fields[i].first);
        // masked may be shorter than fields: a box past its end stays readable, so {false, true}
        // with three fields masks only the second.
        if (i < masked.size() && masked[i]) {
            box->setEchoMode(QLineEdit::Password);
        }
        form->addRow(fields[i].second, box);
        parts.boxes.push_back(box);
    }
    layout->addWidget(frame);
    parts.notes = new QVBoxLayout;
    layout->addLayout(parts.notes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    parts.ok = new QPushButton(QStringLiteral("确定"), &dialog);
    parts.ok->setObjectName(QStringLiteral("cmdOk"));
    parts.ok->setDefault(true);
    parts.cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    parts.cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(parts.ok);
    buttons->addWidget(parts.cancel);
    layout->addLayout(buttons);
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    return parts;
}

} // namespace security
