/*
 * Takes the closed and open folder icons from the application's current style, closed first.
 */
#include "controls/GroupTreeIcons.h"

#include <QApplication>
#include <QStyle>

namespace controls {

QList<QIcon> TreeIcons() {
    QStyle* style = QApplication::style();
    return {style->standardIcon(QStyle::SP_DirClosedIcon), style->standardIcon(QStyle::SP_DirOpenIcon)};
}

} // namespace controls
