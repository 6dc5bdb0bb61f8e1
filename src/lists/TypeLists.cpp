/*
 * Caches the definitions of the drop-down lists and reads or creates the lists themselves.
 * InitSysComboList fills gDicTypeList row by row through CacheRow, which depends on the structure
 * version, so that is read first. GetTypeNameList and GetTypeListID go straight to core::gDbAdo
 * and do not touch the cache. A list created by GetTypeListID is therefore missing from
 * gDicTypeList until the next InitSysComboList.
 */
#include "TypeLists.h"

#include "RowValues.h"

#include "core/Connections.h"
#include "core/CurrentError.h"
#include "core/ErrorLog.h"
#include "core/StructureVersions.h"
#include "core/mdlIndex.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"
#include "startup/AccountSetParameters.h"
#include "startup/DatabaseVersions.h"

#include <QRegularExpression>

#include <initializer_list>

namespace lists {

CalcParmDictionary gDicTypeList;

namespace {

// The field names must be in lower case, because ListCodeOfField lowers the name it compares with
// them. listCode is returned exactly as written here.
struct FieldFamily {
    std::initializer_list<const char*> fields;
    const char* listCode;
};

// Fields that share one list; the first family holding the field wins.
// y_corpname is left as passed: the drop-down loader looks its list up under
// that name, so the list made here is the one it reads.
const FieldFamily kFieldFamilies[] = {
    {{"department", "indepartment", "outdepartment", "olddepartment", "newdepartment", "pzdepartment",
      "usedepartment"},
     "Department"},
    {{"headship", "oldheadship", "newheadship"}, "HeadShip"},
    {{"inck", "outck", "ckname", "ckset"}, "CkSet"},
    {{"memcardtype"}, "memcardtype"},
    {{"tech", "zcname"}, "Tech"},
    {{"pyzw"}, "headship"},
    {{"zzmm"}, "Visage"},
    {{"skmode", "fkmode"}, "SFKMode"},
    {{"inaccount", "outaccount"}, "Bank"},
    {{"newbgman"}, "bgman"},
    {{"empman", "reqman"}, "empman"},
    {{"pzman"}, "pzman"},
    {{"customer", "j_corpname"}, "customer"},
    {{"certtype", "idclass"}, "certtype"},
};

// Structure version from which NotDropDown exists.
constexpr long kFirstVersionWithNotDropDown = 13;
// Grid type with which the dictionary editor shows a list made here.
constexpr int kNewListGridType = 12;

// Called from inside catch handlers, where the failure being logged is still the current one.
void LogInitFailure() {
    mdlFile::WriteErrorLog("mdlSystem", QStringLiteral("InitSysComboList"), QString(),
                           core::CurrentError().Description);
}

void CacheRow(const platform::db::Recordset& rs) {
    const QString code = TextOf(rs, QStringLiteral("Code"));
    const QString dataField = TextOf(rs, QStringLiteral("DataField"));
    // Before version 13 the column does not exist, so the flag counts as 0 and the row is cached.
    const int notDropDown =
        core::gDBVer >= kFirstVersionWithNotDropDown ? IntegerOf(rs, QStringLiteral("NotDropDown")) : 0;
    if (notDropDown != 0)
        return;
    clsCalcParm item;
    item.name = TextOf(rs, QStringLiteral("tblName"));
    item.Key = dataField.isEmpty() ? QStringLiteral("ID") : dataField;
    item.Func = QString::fromLatin1(kNameListNotBuilt);
    gDicTypeList.Add(code.toLower(), std::move(item)); // the row read first keeps the key
}

} // namespace

// "OutDepartment" is lowered, matches the first family and gives "Department". A name without a
// family comes back in its original case, not lowered.
QString ListCodeOfField(const QString& fieldName) {
    const QString lowered = fieldName.toLower();
    for (const FieldFamily& family : kFieldFamilies)
        for (const char* field : family.fields)
            if (lowered == QLatin1String(field))
                return QString::fromLatin1(family.listCode);
    return fieldName;
}

bool IsPlainTableName(const QString& name) {
    // The first character may not be a digit, and blanks, dots and brackets do not match:
    // "Pub_Bank" passes, while "dbo.Pub_Bank", "2Bank" and an empty name are refused. The
    // expression is static so that it is built only once.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

void ResetTypeLists() { gDicTypeList.Clear(); }

} // namespace lists

namespace mdlSystem {

// Each stage has its own try block, so a failure in one is logged and the next still runs.
void InitSysComboList(platform::db::DbGate11& db) {
    try {
        if (core::gDbAdo)
            GetDBVer(*core::gDbAdo);
    } catch (...) {
        lists::LogInitFailure();
    }
    // Cleared before the query, so if that fails the cache is empty instead of keeping the
    // definitions of the account set opened before.
    lists::gDicTypeList.Clear();
    try {
        const platform::db::RecordsetPtr rs = db.OpenRs(QStringLiteral("Select * From Pub_TypeList Order By ID"));
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            // The inner trap confines a failure to its row: the loop still reaches MoveNext and
            // goes on with the next definition.
            try {
                lists::CacheRow(*rs);
            } catch (...) {
                lists::LogInitFailure();
            }
        }
    } catch (...) {
        lists::LogInitFailure();
    }
    try {
        InitSysParms();
    } catch (...) {
        lists::LogInitFailure();
    }
}

QString GetTypeNameList(const QString& listCode, const QString& tableName, const QString& valueColumn) {
    Q_UNUSED(valueColumn);
    try {
        platform::db::DbGate11* db = core::gDbAdo.get();
        // A table name cannot be a statement parameter and is joined into the text, hence the
        // check. The list code needs none, as it is passed as a parameter.
        if (!db || (!tableName.isEmpty() && !lists::IsPlainTableName(tableName)))
            return QString();
        const platform::db::RecordsetPtr rs =
            tableName.isEmpty()
                ? db->OpenRsParams(QStringLiteral("SELECT Pub_TypeDetail.*, Pub_TypeList.Code"
                                                  " FROM Pub_TypeDetail INNER JOIN Pub_TypeList ON "
                                                  "Pub_TypeDetail.ObjID = Pub_TypeList.ID "
                                                  " Where Pub_TypeList.Code = ? Order By Pub_TypeDetail.OrderNo"),
                                   {listCode})
                : db->OpenRs(QStringLiteral("Select *  From ") + tableName + QStringLiteral(" Order By OrderNo"));
        if (!rs)
            return QString();
        QString names;
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString name = lists::TextOf(*rs, QStringLiteral("Name"));
            // Entries without a name are passed over, so they leave no empty choice in the text.
            if (!name.isEmpty())
                names += QLatin1Char('|') + name;
        }
        return QLatin1Char('|') + names;
    } catch (...) {
        // A failure halfway through the rows also ends here, and the names gathered so far are
        // dropped; the caller never gets a partial list.
        return QString();
    }
}

int GetTypeListID(const QString& fieldName) {
    const QString listCode = lists::ListCodeOfField(fieldName);
    platform::db::DbGate11* db = core::gDbAdo.get();
    if (!db)
        return 0;
    // The recordset serves twice: it answers whether the list exists and, when it is empty, takes
    // the new row further down. It must stay open until then.
    const platform::db::RecordsetPtr rs =
        db->OpenRsParams(QStringLiteral("Select * From Pub_TypeList  Where Code = ?"), {listCode});
    if (!rs)
        return 0;
    if (!rs->Eof())
        return lists::IntegerOf(*rs, QStringLiteral("ID"));
    const int answer = platform::ui::MsgBox(QStringLiteral("系统中不存在 字段 【") + listCode +
                                                QStringLiteral("】的下拉内容！单击确定将会自动添加下拉内容"),
                                            platform::ui::vbOKCancel + platform::ui::vbQuestion);
    // Any answer but OK leaves before the table is written to.
    if (answer != platform::ui::vbOK)
        return 0;
    // Just below every existing ID, but never 0: callers read 0 as "no list",
    // so a list with that ID could never be opened for editing.
    int id = mdlIndex::GetMinID(db, QStringLiteral("Pub_TypeList"), QStringLiteral("ID")) - 1;
    // A smallest ID of -3 gives -4. A smallest ID of 1 would give 0 and is moved on to -1, which
    // is free as well, since no existing ID lies below 1.
    if (id == 0)
        id = -1;
    rs->AddNew();
    rs->SetValue(QStringLiteral("ID"), id);
    rs->SetValue(QStringLiteral("GridType"), lists::kNewListGridType);
    rs->SetValue(QStringLiteral("Code"), listCode);
    rs->SetValue(QStringLiteral("Name"), listCode);
    rs->Update();
    return id;
}

} // namespace mdlSystem
