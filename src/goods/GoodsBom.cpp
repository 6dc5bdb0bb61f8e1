#include "GoodsBom.h"

#include "platform/db/DbGate11.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"

#include <QSet>

#include <functional>

namespace goods {

using platform::db::DbGate11;

QString FindBomLoop(DbGate11& db, const QString& parentCode, const QStringList& componentCodes) {
    const QString parent = parentCode.toUpper();
    QSet<QString> done;
    QStringList path{parentCode};
    // Depth first from each component; a code reached twice on one path is
    // the parent (the lines' own loop) or a loop among stored lines, which
    // the save does not make worse and is cut there.
    std::function<bool(const QString&)> visit = [&](const QString& code) -> bool {
        path << code;
        if (code.toUpper() == parent)
            return true;
        if (done.contains(code.toUpper())) {
            path.removeLast();
            return false;
        }
        done.insert(code.toUpper());
        const auto rs = db.OpenRsParams(QStringLiteral("Select Code From SC_BOM Where ParentCode=? Order By OrderNo"),
                                        {code});
        if (!rs)
            return true;
        QStringList children;
        for (; !rs->Eof(); rs->MoveNext())
            children << rs->Value(0).toString();
        for (const QString& child : children)
            if (!child.isEmpty() && visit(child))
                return true;
        path.removeLast();
        return false;
    };
    for (const QString& code : componentCodes)
        if (!code.isEmpty() && visit(code))
            return path.join(QStringLiteral("->"));
    return QString();
}

bool SaveBomLines(DbGate11& db, const QString& parentCode, const std::vector<clsMtlPtr>& lines) {
    for (const clsMtlPtr& line : lines)
        if (!line || line->Code.trimmed().isEmpty())
            return false;
    platform::db::Transaction trans(db);
    trans.Exec(QStringLiteral("Delete From SC_BOM Where ParentCode=?"), {parentCode});
    long orderNo = 0;
    for (const clsMtlPtr& line : lines) {
        trans.Exec(QStringLiteral("Insert Into SC_BOM (ParentCode, Code, Name, XHType, Unit, CodeEx, BarCode, Amount, "
                                  "OrderNo, CusText1, CusText2, CusText3, Remark) "
                                  "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {parentCode, line->Code.trimmed(), line->name, line->XHType, line->Unit, line->CodeEx, line->BarCode,
                    line->Amount(), qlonglong(++orderNo), line->CusText1, line->CusText2, line->CusText3,
                    line->Remark});
    }
    return trans.Commit();
}

} // namespace goods
