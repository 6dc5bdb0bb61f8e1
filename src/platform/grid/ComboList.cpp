/*
 * Parses the text of a column's list setting into items and translates between the stored value
 * and the shown text. Lookups compare exactly, letter case included, and the first match wins when
 * entries repeat.
 */
#include "platform/grid/ComboList.h"

namespace platform::grid {

ComboList ComboList::Parse(const QString& list) {
    ComboList combo;
    if (list.isEmpty())
        return combo;
    if (list == QLatin1String("...")) {
        combo.mEllipsis = true;
        return combo;
    }
    QString body = list;
    if (body.startsWith(QLatin1Char('|'))) {
        combo.mEditable = true;
        body.remove(0, 1);
    }
    const QStringList parts = body.split(QLatin1Char('|'));
    for (const QString& part : parts) {
        if (part.startsWith(QLatin1Char('#'))) {
            const int semi = part.indexOf(QLatin1Char(';'));
            Item item;
            // For "#10;ten" the semicolon is at 3, so the value is the two characters from 1,
            // "10", and the text is "ten". Without a semicolon both are the same.
            item.value = semi < 0 ? part.mid(1) : part.mid(1, semi - 1);
            item.text = semi < 0 ? item.value : part.mid(semi + 1);
            // One mapped entry is enough to make both translations search the whole list.
            combo.mMapped = true;
            combo.mItems.append(item);
        } else {
            combo.mItems.append(Item{part, part});
        }
    }
    // A lone "|" splits into one empty part; dropping it leaves a setting without a list, though
    // still marked editable.
    if (combo.mItems.size() == 1 && combo.mItems.first().text.isEmpty() && !combo.mMapped)
        combo.mItems.clear();
    return combo;
}

QString ComboList::DisplayText(const QString& stored) const {
    if (!mMapped)
        return stored;
    const int index = IndexOfStored(stored);
    return index < 0 ? stored : mItems[index].text;
}

QString ComboList::StoredValue(const QString& shown) const {
    if (!mMapped)
        return shown;
    for (const Item& item : mItems) {
        if (item.text == shown)
            return item.value;
    }
    return shown;
}

int ComboList::IndexOfStored(const QString& stored) const {
    for (int i = 0; i < mItems.size(); ++i) {
        if (mItems[i].value == stored)
            return i;
    }
    return -1;
}

} // namespace platform::grid
