/*
 * Turns the group rows of a recordset into an indented drop-down list. FillGroupCombo reads the
 * rows, GroupTreeOrder sorts them depth first and gives each a level, and that level is stored
 * beside the item under its own data role. The delegate reads the role back when it draws and
 * measures, so the item's text and ID stay free of indentation.
 */
#include "controls/GroupComboTree.h"

#include "core/Numbers.h"
#include "platform/db/Recordset.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>

namespace controls {

namespace {

constexpr int kLevelRole = Qt::UserRole + 1;

// Draws each entry indented by its level, as a tree view would.
class LevelIndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem shifted(option);
        shifted.rect.setLeft(option.rect.left() + Indent(option, index));
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The hint grows by the shift that paint applies, or the text of deep entries would have
        // too little room.
        size.rwidth() += Indent(option, index);
        return size;
    }

private:
    static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
        return index.data(kLevelRole).toInt() * option.fontMetrics.height();
    }
};

} // namespace

QList<GroupEntry> GroupTreeOrder(const QList<GroupRow>& rows) {
    QSet<long> ids;
    for (const GroupRow& row : rows) ids.insert(row.id);
    QHash<long, QList<int>> children; // parent ID -> row indexes, in order
    QList<int> tops;
    for (int i = 0; i < rows.size(); ++i) {
        // A row that is its own parent would otherwise be filed as its own child and not be
        // reached from the top.
        if (rows[i].parentID != rows[i].id && ids.contains(rows[i].parentID))
            children[rows[i].parentID].append(i);
        else
            tops.append(i);
    }
    QList<GroupEntry> ordered;
    QList<bool> placed(rows.size(), false);
    // Depth first with an explicit stack: deep trees cannot exhaust the call stack.
    const auto walk = [&](int top) {
        QList<std::pair<int, int>> stack{{top, 0}};
        while (!stack.isEmpty()) {
            const auto [index, level] = stack.takeLast();
            if (placed[index]) continue;
            placed[index] = true;
            ordered.append({rows[index], level});
            const QList<int> below = children.value(rows[index].id);
            // Pushed last to first, because takeLast pops from the end: children 4, 5, 6 come out
            // as 4, 5, 6.
            for (auto it = below.crbegin(); it != below.crend(); ++it) stack.append({*it, level + 1});
        }
    };
    for (const int top : tops) walk(top);
    // What is left lies on or below a cycle: with 1 under 2 and 2 under 1, the walk from 1 gives 1
    // on level 0 and 2 on level 1, then stops because 1 is placed.
    for (int i = 0; i < rows.size(); ++i)
        if (!placed[i]) walk(i);
    return ordered;
}

void FillGroupCombo(QComboBox* cmb, platform::db::Recordset& rs) {
    QList<GroupRow> rows;
    // A table without parent links lists its groups on one level.
    const bool linked = rs.HasField(QStringLiteral("ParentID"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant name = rs.Value(QStringLiteral("Name"));
        rows.append({long(core::IntegerOf(rs.Value(QStringLiteral("ID")))),
                     linked ? long(core::IntegerOf(rs.Value(QStringLiteral("ParentID")))) : 0L,
                     name.isNull() ? QString() : name.toString()});
    }
    cmb->clear();
    for (const GroupEntry& entry : GroupTreeOrder(rows)) {
        cmb->addItem(entry.row.name, qlonglong(entry.row.id));
        cmb->setItemData(cmb->count() - 1, entry.level, kLevelRole);
    }
    // A refill keeps the delegate set earlier; the box is its parent and deletes it.
    if (!dynamic_cast<LevelIndentDelegate*>(cmb->itemDelegate())) cmb->setItemDelegate(new LevelIndentDelegate(cmb));
    cmb->setCurrentIndex(-1);
}

} // namespace controls
