/*
 * Builds the input widget laid over one grid cell and turns what the user does in it into signals.
 * The ComboList passed in decides the form: a list gives a combo box, anything else a line edit,
 * with a button beside it for "...". Key presses and focus losses of the inner widgets pass
 * through eventFilter(), which reports Enter, Escape and navigation as signals. The shown text and
 * the value to store can differ, so Text() and StoredText() answer separately, both working from
 * whichever of mLine and mCombo exists.
 */
#include "platform/grid/CellEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace platform::grid {

CellEditor::CellEditor(const ComboList& list, const QString& storedText, QWidget* parent)
    : QWidget(parent), mList(list) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (list.HasList()) {
        mCombo = new QComboBox(this);
        for (const ComboList::Item& item : list.Items())
            mCombo->addItem(item.text);
        mCombo->setEditable(list.IsEditable());
        const int index = list.IndexOfStored(storedText);
        mCombo->setCurrentIndex(index);
        if (list.IsEditable()) {
            mLine = mCombo->lineEdit();
            // Must follow setCurrentIndex(), which overwrites the line edit: a stored text that is
            // not in the list has index -1 and would otherwise show as blank.
            mLine->setText(list.DisplayText(storedText));
        }
        connect(mCombo, qOverload<int>(&QComboBox::activated), this, [this] { emit ListChosen(); });
        mCombo->installEventFilter(this);
        layout->addWidget(mCombo);
    } else {
        mLine = new QLineEdit(this);
        mLine->setFrame(false);
        mLine->setText(storedText);
        layout->addWidget(mLine);
        if (list.IsEllipsis()) {
            mButton = new QToolButton(this);
            mButton->setText(QStringLiteral("..."));
            // A click on the button leaves the keyboard focus in the text box.
            mButton->setFocusPolicy(Qt::NoFocus);
            connect(mButton, &QToolButton::clicked, this, [this] { emit ButtonClicked(); });
            layout->addWidget(mButton);
        }
    }
    if (mLine) {
        connect(mLine, &QLineEdit::textEdited, this, [this] { emit TextEdited(); });
        mLine->installEventFilter(this);
    }
    setFocusProxy(FocusTarget());
}

QString CellEditor::Text() const {
    if (mLine)
        return mLine->text();
    return mCombo ? mCombo->currentText() : QString();
}

void CellEditor::SetText(const QString& text) {
    if (mLine)
        mLine->setText(text);
    else if (mCombo)
        mCombo->setCurrentIndex(mCombo->findText(text));
}

// With "#1;one|#2;one" and the second entry chosen, the index gives "2", where a lookup by text
// would stop at the first entry and give "1". A fixed list with nothing chosen stores an empty
// text.
QString CellEditor::StoredText() const {
    if (mCombo) {
        const int index = mCombo->currentIndex();
        if (!mLine)
            return index < 0 ? QString() : mList.Items()[index].value;
        // The entry chosen keeps its own value: several entries may share a
        // text, and only a text typed over it is looked up by text.
        if (index >= 0 && mCombo->itemText(index) == mLine->text())
            return mList.Items()[index].value;
    }
    return mList.StoredValue(Text());
}

QLineEdit* CellEditor::LineEdit() const { return mLine; }
QComboBox* CellEditor::ComboBox() const { return mCombo; }

QWidget* CellEditor::FocusTarget() const {
    if (mLine)
        return mLine;
    return mCombo;
}

void CellEditor::SelectAll() {
    if (mLine)
        mLine->selectAll();
}

void CellEditor::Cut() {
    if (mLine)
        mLine->cut();
}

void CellEditor::Copy() {
    if (mLine)
        mLine->copy();
    else if (mCombo)
        QApplication::clipboard()->setText(mCombo->currentText());
}

void CellEditor::Paste() {
    if (mLine)
        mLine->paste();
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool listOpen = mCombo && mCombo->view() && mCombo->view()->isVisible();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!listOpen) {
                emit Committed();
                return true;
            }
            break;
        case Qt::Key_Escape:
            if (!listOpen) {
                emit Cancelled();
                return true;
            }
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            emit Navigated(key->key());
            return true;
        // Without a combo box the arrows leave the cell; with one they are passed on, since they
        // step through its entries.
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!mCombo) {
                emit Navigated(key->key());
                return true;
            }
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Checked one event loop pass later, when the focus has settled on its new widget. With
        // this object as context, the call is dropped if the editor is destroyed first.
        QTimer::singleShot(0, this, &CellEditor::CheckFocus);
    }
    return QWidget::eventFilter(watched, event);
}

// Focus moving between the inner widgets, or an open drop-down list, does not count as leaving. No
// focus widget at all does.
void CellEditor::CheckFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus)))
        return;
    if (mCombo && mCombo->view() && mCombo->view()->isVisible())
        return;
    emit FocusLeft();
}

} // namespace platform::grid
