/*
 * Dresses toolbars by the objectName of their actions: one function gives the buttons shared
 * pictures and hands the bar to the language layer, the other swaps and removes buttons for a
 * single grid type. Both work on the actions already on the bar, so the keys must be set
 * beforehand. The picture table is read on first use and shared by later calls.
 */
#include "DialogToolBars.h"

#include "MainCommandBars.h"
#include "lists/LanguageLayer.h"
#include "platform/cmdbars/BarDesign.h"

#include <QAction>
#include <QHash>
#include <QToolBar>

namespace shell {

namespace {

constexpr long kAssetGridType = 5076;

const QHash<QString, QIcon>& ToolBarPictures() {
    // Read once from the design compiled into the program; never changed.
    static const QHash<QString, QIcon> pictures = platform::cmdbars::ReadPictureTable(
        CommandDesignFolder() + QStringLiteral("/toolbar_images.tsv"), QStringLiteral("key"),
        CommandDesignFolder() + QStringLiteral("/icons"));
    return pictures;
}

QAction* ButtonByKey(QToolBar& toolbar, const QString& key) {
    for (QAction* action : toolbar.actions())
        if (!action->isSeparator() && action->objectName() == key)
            return action;
    return nullptr;
}

} // namespace

QIcon ToolBarPicture(const QString& key) {
    return ToolBarPictures().value(key);
}

} // namespace shell

namespace mdlSystem {

void InitToolBarImage(QToolBar& toolbar) {
    for (QAction* action : toolbar.actions()) {
        if (action->isSeparator() || action->objectName().isEmpty())
            continue;
        const QIcon picture = shell::ToolBarPicture(action->objectName());
        if (!picture.isNull())
            action->setIcon(picture);
    }
    mdlReg::SetLanCtrl(toolbar, QStringLiteral("ToolBar"), QStringLiteral("ToolBar"));
}

void InitGridTypeToolBar(long lGridType, QToolBar& firstToolBar, QToolBar& secondToolBar) {
    if (lGridType != shell::kAssetGridType)
        return;
    const QList<QAction*> first = firstToolBar.actions();
    // The old first action serves as the insertion point; on an empty bar it is null, and
    // insertAction then appends.
    QAction* before = first.isEmpty() ? nullptr : first.first();
    auto* provision = new QAction(QStringLiteral("资产计提"), &firstToolBar);
    // The new button has a key but no picture yet, so InitToolBarImage has to run after this
    // function to give it one.
    provision->setObjectName(QStringLiteral("ZCJT"));
    firstToolBar.insertAction(before, provision);
    if (before)
        firstToolBar.removeAction(before);
    for (const char* key : {"Add", "AddLike", "DelNull"})
        if (QAction* button = shell::ButtonByKey(secondToolBar, QString::fromLatin1(key)))
            secondToolBar.removeAction(button);
}

} // namespace mdlSystem
