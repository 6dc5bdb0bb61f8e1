/*
 * Builds the drop-down text of each data column from its lower-cased key and hands it to the grid.
 * The goods type column gets its own fixed list at once; for other columns a dictionary entry
 * takes precedence over a built-in list. Dictionary texts are built on first need and stored back
 * in the shared lists::gDicTypeList entry, where later calls find them. An exception is logged and
 * ends the loop, so columns already handled keep their new lists.
 */
#include "mdlGridExComboLists.h"

#include "core/ErrorLog.h"
#include "lists/TypeLists.h"
#include "platform/grid/GridControl.h"

#include <QHash>

namespace mdlGridEx {

namespace {

const QString kEditEntry = QStringLiteral("|      编辑...|");
const QString kGoodsTypeKey = QStringLiteral("mtltype");

// The lists built into the system, by lower-cased column key.
const QHash<QString, QString>& FixedLists() {
    static const QHash<QString, QString> lists{
        {QStringLiteral("sex"), QStringLiteral("男|女")},
        {QStringLiteral("checkflag"), QStringLiteral("#1;已审核|#0;未审核")},
        {QStringLiteral("useflag"), QStringLiteral("可用|不可用")},
        {QStringLiteral("zzstate"), QStringLiteral("#1;离职|#0;在职")},
        {QStringLiteral("ygstyle"), QStringLiteral("#0;临时工|#1;正式员工|#2;离休|#3;退休|")},
        {QStringLiteral("htsftype"), QStringLiteral("#1;收款|#-1;付款")},
        {QStringLiteral("htsftypeex"), QStringLiteral("收款|付款")},
        {QStringLiteral("state"), QStringLiteral("|#0;可供|#1;开单|#2;预订|#3;整理清洁|#4;维修|#5;保留|#6;停用")},
        {QStringLiteral("jhtype"), QStringLiteral("#0;固定时间循环|#1;按运转时间循环|#2;单次计划")},
        {QStringLiteral("jhstate"), QStringLiteral("#0;结束|#1;有效|#2;已过期计划|#3;今日计划|#4;明日计划|#5;30日内计划|"
                                                   "#6;更长时间计划|#7;超过运转小时")},
    };
    return lists;
}

// Already starts with the bar of the empty first choice, because this list skips the normalising
// steps below; it does not get the edit entry either.
const QString kGoodsTypeList = QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类");

// Keys looked up under another list's code.
QString LookupKey(const QString& key) {
    if (key == QLatin1String("olddepartment") || key == QLatin1String("newdepartment"))
        return QStringLiteral("department");
    if (key == QLatin1String("idclass"))
        return QStringLiteral("certtype");
    return key;
}

bool NeverListed(const QString& key) {
    return key == QLatin1String("clcode") || key == QLatin1String("customer") || key == QLatin1String("vender");
}

} // namespace

void InitGridComboList(platform::grid::GridControl& grid, long /*gridType*/, bool editEntry) {
    try {
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            QString key = grid.ColKey(col).toLower();
            if (key == kGoodsTypeKey) {
                grid.SetColComboList(col, kGoodsTypeList);
                continue;
            }
            // Tested before the dictionary is consulted, so a dictionary whose code equals one of
            // these keys still gives the column no list.
            if (NeverListed(key))
                continue;
            QString list = FixedLists().value(key);
            key = LookupKey(key);
            if (clsCalcParm* entry = lists::gDicTypeList.Item(key)) {
                if (entry->Func == QLatin1String(lists::kNameListNotBuilt))
                    entry->Func = mdlSystem::GetTypeNameList(key, entry->name, entry->Key);
                list = entry->Func;
            }
            if (list.isEmpty())
                continue;
            if (!list.startsWith(QLatin1Char('|')))
                list.prepend(QLatin1Char('|'));
            // A lone bar means there are no names. Clearing it keeps the edit entry, which brings
            // its own leading bar, from following a second one. A normal list such as "男|女"
            // becomes "|男|女" above and then has the edit entry appended.
            if (list == QLatin1String("|"))
                list.clear();
            if (editEntry)
                list += kEditEntry;
            grid.SetColComboList(col, list);
        }
    } catch (...) {
        mdlFile::WriteErrorLog("mdlGridEx", QStringLiteral("InitGridComboList"));
    }
}

} // namespace mdlGridEx
