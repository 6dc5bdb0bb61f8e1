#include "dlgCustomer.h"

#include "ListState.h"

#include "platform/grid/GridControl.h"

#include <QContextMenuEvent>
#include <QMenu>

// The main grid's pop-up menu: a first share of the window's record and view
// commands. Each entry carries its command id; the command-bar update hides
// what the list's mode does not offer, and a pick runs the dispatcher.
namespace objlist {

namespace {

struct PopupEntry {
    long id;
    const char* caption;
};

constexpr PopupEntry kMainGridEntries[] = {
    {1134, "增加"},          {1135, "复制增加"},      {1136, "修改"},       {1137, "删除"},
    {0, nullptr},            {1146, "名称相同"},      {1152, "编码相同"},   {1147, "手机相同"},
    {1148, "邮件相同"},      {1153, "公司相同"},      {0, nullptr},         {1142, "显示隐藏列"},
    {1155, "自定义排列顺序"}, {1158, "显示隐藏属性"}, {1216, "刷新"},       {1145, "选择插入"},
};

} // namespace

void dlgCustomer::contextMenuEvent(QContextMenuEvent* event) {
    if (d->grdPage->isAncestorOf(childAt(event->pos())) || childAt(event->pos()) == d->grdPage)
        ShowPopupMenu(event->globalPos());
}

void dlgCustomer::ShowPopupMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Popup"));
    bool separatorDue = false;
    for (const PopupEntry& entry : kMainGridEntries) {
        if (!entry.caption) {
            separatorDue = true;
            continue;
        }
        // Handing back belongs to pickers only.
        if (entry.id == 1145 && !d->receiver)
            continue;
        if (!CommandVisible(entry.id))
            continue;
        if (separatorDue && !menu.isEmpty())
            menu.addSeparator();
        separatorDue = false;
        QAction* action = menu.addAction(QString::fromUtf8(entry.caption));
        action->setData(qlonglong(entry.id));
    }
    if (menu.isEmpty())
        return;
    if (QAction* picked = menu.exec(globalPos))
        WinCmdMsg(static_cast<long>(picked->data().toLongLong()));
}

} // namespace objlist
