// The salary items of a salary account set: the columns that cannot be
// deleted and the automatic fill from the salary sheet's columns.
#include "dlgTypeSetEx.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "designers/DesignerSupport.h"
#include "grid/mdlGridExLoad.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QSet>

// The code is lower-cased before the lookup, so the entries here must be in lower case to match at
// all. "GZDate" becomes "gzdate" and is found, while an entry added as "GZDate" would never be.
bool dlgTypeSetEx::IsProtectedSalaryColumn(const QString& code) {
    static const QSet<QString> names{
        QStringLiteral("id"),      QStringLiteral("ztid"),         QStringLiteral("gzdate"),       QStringLiteral("gzyear"),
        QStringLiteral("gzmonth"), QStringLiteral("qqdays"),       QStringLiteral("hstxdays"),     QStringLiteral("gzdays"),
        QStringLiteral("cqdays"),  QStringLiteral("curmonqjdays"), QStringLiteral("curmontxdays"), QStringLiteral("empid"),
        QStringLiteral("empman"),  QStringLiteral("yfgz"),         QStringLiteral("sum"),          QStringLiteral("sj")};
    return names.contains(code.toLower());
}

// Unlike IsProtectedSalaryColumn, this compares the exact spelling. A key "GZDate" is found, but
// "gzdate" is not, and AutoFillGrid would then fill it as an amount with the format 0.00.
bool dlgTypeSetEx::IsNonAmountColumn(const QString& key) {
    static const QSet<QString> names{QStringLiteral("ID"),         QStringLiteral("GZDate"),   QStringLiteral("EmpCode"),
                                     QStringLiteral("EmpMan"),     QStringLiteral("IDCard"),   QStringLiteral("HeadShip"),
                                     QStringLiteral("TechPost"),   QStringLiteral("Department"), QStringLiteral("Func"),
                                     QStringLiteral("GZBankNumber"), QStringLiteral("Signer")};
    return names.contains(key);
}

// The old items go and the new ones come in one transaction: a failure
// keeps the items the account set had.
void dlgTypeSetEx::AutoFillGrid() {
    platform::db::DbGate11* db = Db();
    platform::db::DbGate11* sys = core::gDbSys.get();
    // A table name cannot be bound as a parameter and is joined into the statements below, so it
    // must pass the plain-name check first.
    if (!db || !sys || !designers::IsPlainName(mstrTableName))
        return;
    if (platform::ui::MsgBox(QStringLiteral("确定要重新生成帐套数据吗，新生成的将会覆盖当前的工资帐套！单击确定继续，单击取消退出"),
                             platform::ui::vbOKCancel | platform::ui::vbQuestion) != platform::ui::vbOK)
        return;
    // The columns come from the configuration database, while the items are written to the account
    // set's own. The transaction below therefore covers the writing side alone.
    const QString columnsSql = QStringLiteral("Select * From GridDisp Where GridType=? Order By OrderNo");
    const platform::db::RecordsetPtr columns = sys->OpenRsParams(columnsSql, {qlonglong(mlngGridTypeCmb)});
    // Tested before the transaction opens, so a failed read ends here with the present items still
    // in place.
    if (!columns) {
        mdlFile::WriteErrorLog(this, QStringLiteral("AutoFillGrid"), columnsSql, sys->ErrorText());
        return;
    }
    const auto text = [&](const char* field) {
        const QVariant v = columns->Value(QString::fromLatin1(field));
        return v.isNull() ? QString() : v.toString();
    };
    const QString insert = QStringLiteral("Insert Into ") + mstrTableName +
                           QStringLiteral(" (ObjID, Code, Name, OrderNo, Width, Alignment, Format, DataType) "
                                          "Values (?,?,?,?,?,?,?,?)");
    // Used for non-amount columns. It leaves DataType out, so these rows get whatever default the
    // table gives that column.
    const QString insertText = QStringLiteral("Insert Into ") + mstrTableName +
                               QStringLiteral(" (ObjID, Code, Name, OrderNo, Width, Alignment, Format) Values (?,?,?,?,?,?,?)");
    platform::db::Transaction work(*db);
    // The results of the single statements are not looked at here or in the loop. Commit's answer
    // decides whether the fill succeeded.
    work.Exec(QStringLiteral("Delete From ") + mstrTableName + QStringLiteral(" Where ObjID=?"), {qlonglong(mlngCurTypeID)});
    for (; !columns->Eof(); columns->MoveNext()) {
        const QString key = text("Key");
        // These five values must keep the order ObjID, Code, Name, OrderNo, Width, which both
        // insert texts share. The branches below add the rest: two more make the seven of
        // insertText, three more the eight of insert.
        const QVariantList common{qlonglong(mlngCurTypeID), key, text("Caption"),
                                  qlonglong(core::NumberOf(columns->Value(QStringLiteral("OrderNo")))), 1005};
        if (IsNonAmountColumn(key))
            work.Exec(insertText, common + QVariantList{1, QString()});
        else
            work.Exec(insert, common + QVariantList{7, QStringLiteral("0.00"), 5});
    }
    if (!work.Commit()) {
        mdlFile::WriteErrorLog(this, QStringLiteral("AutoFillGrid"), insert, db->ErrorText());
        platform::ui::MsgBox(QStringLiteral("自动填充没有完成：") + db->ErrorText(), platform::ui::vbExclamation);
        return;
    }
    // Loaded after the commit, so the grid shows the rows as stored, with the defaults the
    // database filled in.
    mdlGridEx::LoadGridBySQL(*grdPage, *db,
                             QStringLiteral("Select * From ") + mstrTableName + QStringLiteral(" Where ObjID=") +
                                 QString::number(mlngCurTypeID),
                             true, 0, true);
}
