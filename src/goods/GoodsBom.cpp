#include "GoodsBom.h"

#include "core/ErrorLog.h"
#include "core/mdlIndex.h"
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
    if (!trans.Exec(QStringLiteral("Delete From SC_BOM Where ParentCode=?"), {parentCode}))
        return false;
    try {
        const platform::db::RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From SC_BOM Where 1 = 0"));
        if (!rs)
            return false;
        long orderNo = 0;
        for (const clsMtlPtr& line : lines) {
            // Numbered as every table of the set is, so the line's object
            // knows its stored row; the row takes every column the line has.
            const std::optional<int> id = mdlIndex::GetNewID(&db, QStringLiteral("SC_BOM"));
            if (!id)
                return false;
            line->ID = *id;
            line->ParentCode = parentCode;
            line->OrderNo = ++orderNo;
            line->Code = line->Code.trimmed();
            rs->AddNew();
            if (!line->Serial(false, rs.get()))
                return false;
            rs->Update();
        }
    } catch (...) {
        mdlFile::WriteErrorLog(core::ErrOwner::Object(QStringLiteral("frmGoods")), QStringLiteral("SaveBOM"), parentCode);
        return false;
    }
    return trans.Commit();
}

} // namespace goods
