#pragma once

#include "windows/ListPickReceiver.h"

#include <QObject>
#include <QString>
#include <QWidget>

// The names the list window stores its options and placement under. F is the
// form's name ("frmDocument" or "dlgCustomer"), so the document and the
// dialog keep separate settings; G the grid type, S the soft id.
namespace objlist {

struct SettingNames {
    QString form; // F
    long gridType = 0;
    long softID = 0;

    QString ShowSum() const { return form + QStringLiteral("chkShowSum"); }
    QString ShowPropSum() const { return form + QStringLiteral("chkShowPropSum"); }
    QString SqlUnion() const { return form + QStringLiteral("chkSqlUnion"); }
    QString PageSize() const { return form + QStringLiteral("PageSize"); }
    QString ShowSelGroup() const { return form + QString::number(softID) + QStringLiteral("chkShowSelGroup"); }
    QString SelType() const { return form + QStringLiteral("chkSelType"); }
    QString TabNav() const { return QStringLiteral("TabNav") + QString::number(gridType); }
    QString FirstField() const { return form + QStringLiteral("cmbField"); }
    QString Field() const { return QStringLiteral("cmbField") + QString::number(gridType); }
    QString CurGroupIndex() const { return form + QStringLiteral("CurGroupIndex") + QString::number(gridType); }
    QString ReportFile() const { return form + QStringLiteral("cmbFile") + QString::number(gridType); }
    // The placement suffix: a picker keeps one per calling window.
    QString PlacementSuffix(const QString& callerName) const {
        return QString::number(gridType) + callerName;
    }
};

// The window whose placement is kept: the dialog around a top-level list, or
// the list itself (a document is placed by the main window).
inline QWidget& PlacementHost(QWidget& list) {
    QWidget* top = list.window();
    return top != &list && top->inherits("QDialog") ? *top : list;
}

// The name of the window a picker hands back to (its placement is kept per
// caller); empty for a window without one.
inline QString CallerName(const shell::ListPickReceiver* receiver) {
    const auto* object = dynamic_cast<const QObject*>(receiver);
    if (!object)
        return QString();
    if (const auto* widget = qobject_cast<const QWidget*>(object))
        return widget->window()->objectName();
    return object->objectName();
}

} // namespace objlist
