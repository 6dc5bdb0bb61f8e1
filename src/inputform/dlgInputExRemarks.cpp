// The remark boxes of a user who may not edit the record: nothing is
// pasted into them, and their context menu is the form's, whose 复制 only
// says the right is missing.
#include "InputFormState.h"

#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/CommandIds.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

class RemarkGuard : public QObject {
public:
    RemarkGuard(dlgInputEx& form, QObject* parent) : QObject(parent), mForm(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!mForm.RemarksLocked())
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool paste = key->matches(QKeySequence::Paste) ||
                               (key->key() == Qt::Key_Insert && key->modifiers().testFlag(Qt::ShiftModifier));
            if (paste) {
                event->accept();
                return true;
            }
            if (key->key() == Qt::Key_Menu && event->type() == QEvent::KeyPress) {
                mForm.ShowEditMenu(QCursor::pos());
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                auto* box = qobject_cast<QPlainTextEdit*>(widget->parentWidget());
                (box && box->viewport() == widget ? static_cast<QWidget*>(box) : widget)->setFocus();
            }
            mForm.ShowEditMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    dlgInputEx& mForm;
};

} // namespace

void dlgInputEx::GuardRemarks() {
    mnuEdit = new QMenu(this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    QAction* cut = mnuEdit->addAction(QStringLiteral("剪切"));
    QAction* copy = mnuEdit->addAction(QStringLiteral("复制"));
    QAction* paste = mnuEdit->addAction(QStringLiteral("粘贴"));
    cut->setVisible(false);
    paste->setVisible(false);
    copy->setObjectName(QStringLiteral("mnuEditCopy"));
    connect(copy, &QAction::triggered, this, [this] { mnuEditCopy_Click(); });
    // Keys reach the box; a right-click reaches its viewport, the widget
    // under the mouse, before the box would offer its own menu with 粘贴.
    for (QPlainTextEdit* remark : txtRemark)
        if (remark) {
            remark->installEventFilter(new RemarkGuard(*this, remark));
            remark->viewport()->installEventFilter(new RemarkGuard(*this, remark->viewport()));
        }
}

bool dlgInputEx::RemarksLocked() const { return mdlSystem::IsNoPerm(d->mlngMsgID, shell::RecordOperation::Edit); }

void dlgInputEx::ShowEditMenu(const QPoint& at) { mnuEdit->popup(at); }

void dlgInputEx::mnuEditCopy_Click() {
    platform::ui::MsgBox(QStringLiteral("您没有该操作的权限，请联系管理员授予相应修改的权限！"), platform::ui::vbExclamation);
}
