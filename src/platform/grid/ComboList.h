#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace platform::grid {

// A column's drop-down list as written in ColComboList:
//   "a|b|c"            plain items, the cell stores the chosen text;
//   "#1;one|#2;two"    the cell stores 1 and shows one;
//   "|a|b"             a leading "|": the user may also type;
//   "..."              no list: a cell button raising CellButtonClick.
class ComboList {
public:
    struct Item {
        QString value;   // what the cell stores
        QString text;    // what the user sees
    };

    static ComboList Parse(const QString& list);

    bool IsEmpty() const { return mItems.isEmpty() && !mEllipsis; }
    bool HasList() const { return !mItems.isEmpty(); }
    bool IsEditable() const { return mEditable; }
    bool IsEllipsis() const { return mEllipsis; }
    const QVector<Item>& Items() const { return mItems; }

    // The text shown for a stored value (the value itself when no item maps it).
    QString DisplayText(const QString& stored) const;
    // The value stored for a shown text (the text itself when no item has it).
    QString StoredValue(const QString& shown) const;
    int IndexOfStored(const QString& stored) const;   // -1 when absent

private:
    QVector<Item> mItems;
    bool mEditable = false;
    bool mEllipsis = false;
    bool mMapped = false;
};

} // namespace platform::grid
