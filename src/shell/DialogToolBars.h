#pragma once

#include <QIcon>
#include <QString>

class QToolBar;

// The windows' own toolbars: buttons laid out by each window and named by a
// text key (the action's objectName; separators have none), their pictures
// from one shared list keyed the same way.
namespace shell {

// The shared toolbar picture of a key; a null icon for a key the list lacks.
QIcon ToolBarPicture(const QString& key);

} // namespace shell

namespace mdlSystem {

// Gives every keyed button that is not a separator the shared picture of its
// key (a key without a picture leaves the button as it was), then applies the
// language layer to the toolbar.
void InitToolBarImage(QToolBar& toolbar);

// Grid type 5076 only: the first toolbar's first button gives way to
// "资产计提" (key "ZCJT"), and the buttons "Add", "AddLike" and "DelNull" leave
// the second toolbar; a button that is not there is skipped.
void InitGridTypeToolBar(long lGridType, QToolBar& firstToolBar, QToolBar& secondToolBar);

} // namespace mdlSystem
