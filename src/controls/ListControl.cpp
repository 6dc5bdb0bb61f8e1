/*
 * Gives combo boxes and list boxes one set of list operations. The constructor's casts leave at
 * most one pointer set, and the methods branch on it, combo box first; with neither set, changes
 * do nothing and queries answer 0, -1 or an empty text. The widget is not owned and must outlive
 * this object.
 */
#include "controls/ListControl.h"

#include <QComboBox>
#include <QListWidget>
#include <QVariant>

namespace controls {

ListControl::ListControl(QWidget* control)
    : mCombo(qobject_cast<QComboBox*>(control)), mList(qobject_cast<QListWidget*>(control)) {}

QWidget* ListControl::Widget() const {
    if (mCombo)
        return mCombo;
    return mList;
}

void ListControl::Clear() {
    if (mCombo)
        mCombo->clear();
    else if (mList)
        mList->clear();
}

// The new index is the count less one, as items are appended; -1 means there is no list to add to.
int ListControl::AddItem(const QString& text, int itemData) {
    if (mCombo) {
        // Adding keeps the selection as it was; a combo box would otherwise
        // select its first item by itself.
        const int selected = mCombo->currentIndex();
        mCombo->addItem(text, itemData);
        if (mCombo->currentIndex() != selected)
            mCombo->setCurrentIndex(selected);
        return mCombo->count() - 1;
    }
    if (mList) {
        auto* item = new QListWidgetItem(text, mList); // owned by the list
        item->setData(Qt::UserRole, itemData);
        return mList->count() - 1;
    }
    return -1;
}

int ListControl::ListCount() const {
    if (mCombo)
        return mCombo->count();
    return mList ? mList->count() : 0;
}

QString ListControl::ItemText(int index) const {
    if (mCombo)
        return mCombo->itemText(index);
    // The list box returns null for an index out of range, which then reads as an empty text.
    const QListWidgetItem* item = mList ? mList->item(index) : nullptr;
    return item ? item->text() : QString();
}

int ListControl::ItemData(int index) const {
    if (mCombo)
        return mCombo->itemData(index).toInt();
    const QListWidgetItem* item = mList ? mList->item(index) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

int ListControl::ListIndex() const {
    if (mCombo)
        return mCombo->currentIndex();
    return mList ? mList->currentRow() : -1;
}

void ListControl::SetListIndex(int index) {
    if (mCombo)
        mCombo->setCurrentIndex(index);
    else if (mList)
        mList->setCurrentRow(index);
}

void ListControl::SetText(const QString& text) {
    // Typed text need not match an item, so the list is not searched here.
    if (mCombo && mCombo->isEditable()) {
        mCombo->setEditText(text);
        return;
    }
    // The comparison is case-sensitive and the first match wins; without a match the selection
    // stays as it is.
    for (int i = 0; i < ListCount(); ++i) {
        if (ItemText(i) == text) {
            SetListIndex(i);
            return;
        }
    }
}

QString ListControl::Tag() const {
    QWidget* widget = Widget();
    return widget ? widget->property(kTagProperty).toString() : QString();
}

void ListControl::SetTag(const QString& tag) {
    if (QWidget* widget = Widget())
        widget->setProperty(kTagProperty, tag);
}

} // namespace controls
