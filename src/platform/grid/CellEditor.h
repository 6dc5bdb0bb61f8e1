#pragma once

#include "platform/grid/ComboList.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace platform::grid {

// The editor the grid opens over a cell: a text box, a drop-down (fixed or
// typed into) for columns with a list, or a text box with a "..." button.
class CellEditor : public QWidget {
    Q_OBJECT

public:
    CellEditor(const ComboList& list, const QString& storedText, QWidget* parent);

    QString Text() const;                  // what the editor shows
    void SetText(const QString& text);
    QString StoredText() const;            // what the cell will store
    QLineEdit* LineEdit() const;           // nullptr for a fixed list
    QComboBox* ComboBox() const;           // nullptr without a list
    QWidget* FocusTarget() const;
    void SelectAll();
    void Cut();
    void Copy();
    void Paste();

signals:
    void Committed();      // Enter
    void Cancelled();      // Escape
    void Navigated(int key);   // Up/Down/Tab out of a text box
    void ButtonClicked();  // the "..." button
    void ListChosen();     // an item chosen from the drop-down
    void TextEdited();
    void FocusLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckFocus();

    ComboList mList;
    QPointer<QLineEdit> mLine;
    QPointer<QComboBox> mCombo;
    QPointer<QToolButton> mButton;
};

} // namespace platform::grid
