#include "ListStatement.h"

#include <QStringList>

namespace objlist {

ListSelect ListSelectPart(const ListSource& source, long top) {
    if (source.tableGroup.isEmpty() || !source.viewName.isEmpty()) {
        const QString from = source.viewName.isEmpty() ? source.tableName : source.viewName;
        if (from.isEmpty())
            return {};
        const QString limit = top > 0 ? QStringLiteral("Top %1 ").arg(top) : QString();
        return {QStringLiteral("Select ") + limit + QStringLiteral("* From ") + from, QString()};
    }
    // The right join keeps records whose group is missing. Without a named
    // column the group is the one a drop onto the group tree writes.
    const QString groupColumn = source.tgField.isEmpty() ? QStringLiteral("GroupID") : source.tgField;
    const bool byObject = source.tgField == QLatin1String("ObjID");
    const QString columns = byObject ? QStringLiteral("G.Code As ObjCode,G.Name As ObjName")
                                     : QStringLiteral("G.Code As GroupCode,G.Name As GroupName");
    // The join is read as a table of its own, so that the conditions and
    // sort keys callers write as plain column names ("Code", "Name") mean
    // the record's columns and never clash with the group's.
    return {QStringLiteral("Select * From (Select ") + columns + QStringLiteral(", M.* From ") + source.tableGroup +
                QStringLiteral(" As G Right Join ") + source.tableName + QStringLiteral(" As M On G.ID=M.") +
                groupColumn + QStringLiteral(") As M"),
            QStringLiteral("M")};
}

bool ScopedByPermittedGroups(const QString& viewName) {
    static const QStringList views{
        QStringLiteral("v_pub_customer"), QStringLiteral("v_equipmentex"), QStringLiteral("v_member"),
        QStringLiteral("v_htb"),          QStringLiteral("v_rs_employee"), QStringLiteral("v_pub_cjb"),
        QStringLiteral("v_equipment"),    QStringLiteral("v_rs_dab"),      QStringLiteral("v_ht_gcb")};
    return views.contains(viewName.toLower());
}

} // namespace objlist
