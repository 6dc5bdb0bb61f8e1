#pragma once

#include <QString>

class QComboBox;
class QListWidget;
class QWidget;

// A combo box (QComboBox) or list box (QListWidget) as the drop-down loaders
// fill it. Each item carries a 32-bit item data (Qt::UserRole, 0 unless set).
// The control's tag is its dynamic property "Tag" (a text), where the list
// loader leaves the ID of the list definition it read.
namespace controls {

inline constexpr char kTagProperty[] = "Tag";

class ListControl {
public:
    // Any other widget, or none, gives a control that is not IsValid().
    explicit ListControl(QWidget* control);

    bool IsValid() const { return mCombo || mList; }
    QWidget* Widget() const;

    void Clear();
    // Adds an item at the end; answers its index.
    int AddItem(const QString& text, int itemData = 0);
    int ListCount() const;
    QString ItemText(int index) const;
    int ItemData(int index) const;
    int ListIndex() const; // -1 without a selection
    void SetListIndex(int index);
    // Shows the text: an editable combo box takes it as its text, otherwise
    // the first item with that text is selected; none selected when absent.
    void SetText(const QString& text);
    QString Tag() const;
    void SetTag(const QString& tag);

private:
    QComboBox* mCombo = nullptr;
    QListWidget* mList = nullptr;
};

} // namespace controls
