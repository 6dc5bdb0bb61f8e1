/*
 * Answers a selection key with a ready list of texts and numbers, taken from one constant table. A
 * row either spells out its items or names a function that makes them at the moment of the call,
 * so the year list follows the clock. The look-up scans the rows from the top, converts the match
 * into the caller's FixedList and passes on whether to select the first entry and whether a
 * further look-up follows. Nothing is kept between calls.
 */
#include "FixedLists.h"

#include <QDate>

#include <initializer_list>

namespace lists {

namespace {

struct Item {
    const char* text;
    // Need not be unique within a list and may be negative: under "action" three texts share 2, so
    // there the number alone does not identify the entry.
    int itemData;
};

// A list of texts and item data, or a list made when asked (years, months,
// hours, units by context).
struct FixedListDef {
    // The keys are alternatives that share one list. An initializer_list does not own its
    // elements; they live as long as the table row they initialize, so a copy of a row must not
    // outlive the table.
    std::initializer_list<const char*> keys;
    std::initializer_list<Item> items;
    bool selectFirst;
    AfterList then;
    // Comes last and defaults to null, so rows with written items can leave it out. Rows that set
    // it leave items empty, since the look-up would append those after the made ones.
    std::vector<ListItem> (*make)(int context) = nullptr;
};

// Grid type of the input form that shows only distance and time units.
constexpr int kDistanceUnitContext = 6060;
// The year list: the current year and the twelve after it.
constexpr int kYearsAfterCurrent = 12;

// The context is ignored; the parameter is there to fit the make pointer. Both ends are included,
// so a call in 2030 gives 13 entries, 2030 to 2042, each with the year as its item data.
std::vector<ListItem> Years(int) {
    std::vector<ListItem> items;
    const int first = QDate::currentDate().year();
    for (int year = first; year <= first + kYearsAfterCurrent; ++year)
        items.push_back({QString::number(year), year});
    return items;
}

std::vector<ListItem> Months(int) {
    std::vector<ListItem> items;
    for (int month = 1; month <= 12; ++month)
        items.push_back({QString::number(month), month});
    return items;
}

// 00:00:00 to 24:00:00, one per hour.
std::vector<ListItem> Hours(int) {
    std::vector<ListItem> items;
    for (int hour = 0; hour <= 24; ++hour)
        items.push_back({QStringLiteral("%1:00:00").arg(hour, 2, 10, QLatin1Char('0')), hour});
    // The hour is padded to two digits with zeros, so 7 gives "07:00:00". The last of the 25
    // entries, "24:00:00", lies outside the range of a QTime.
    return items;
}

// All units carry item data 0, so only the text tells them apart. Order matters because the row
// selects the first entry: 小时 for the distance context, 日 for any other.
std::vector<ListItem> PeriodUnits(int context) {
    if (context == kDistanceUnitContext)
        return {{QStringLiteral("小时"), 0}, {QStringLiteral("公里"), 0}};
    return {{QStringLiteral("日"), 0},
            {QStringLiteral("月"), 0},
            {QStringLiteral("年"), 0},
            {QStringLiteral("小时"), 0},
            {QStringLiteral("公里"), 0}};
}

constexpr bool kSelectFirst = true;
constexpr bool kKeepSelection = false;
constexpr AfterList kStop = AfterList::Stop;
constexpr AfterList kLookup = AfterList::Lookup;

// Items without a number carry item data 0.
const FixedListDef kFixedLists[] = {
    {{"clgy"}, {{"有", 0}, {"无", 0}}, kKeepSelection, kStop},
    {{"authstatus"}, {{"未提交/未通过", 0}, {"等待办理", 0}, {"办理审结", 0}}, kKeepSelection, kStop},
    {{"jffrom"}, {{"上级调拨", 0}, {"本级自筹", 1}}, kKeepSelection, kStop},
    {{"checkflag"}, {{"未审核", 0}, {"已审核", 1}}, kKeepSelection, kStop},
    {{"action"}, {{"Login", 1}, {"增加操作", 2}, {"修改操作", 2}, {"删除操作", 2}}, kKeepSelection, kStop},
    {{"jcstate"}, {{"进行中", 1}, {"已完成", 2}}, kKeepSelection, kStop},
    {{"dftpricetype"}, {{"缺省售价", 0}, {"价格1", 1}, {"价格2", 2}, {"最近客户售价", 3}}, kKeepSelection, kStop},
    {{"jsstate"}, {{"闲", 0}, {"忙", 0}, {"休假", 0}}, kKeepSelection, kStop},
    {{"periodunit"}, {}, kSelectFirst, kStop, &PeriodUnits},
    {{"tjyear"}, {}, kKeepSelection, kStop, &Years},
    {{"bytype"}, {{"一保", 0}, {"二保", 0}}, kKeepSelection, kStop},
    {{"tjmonth", "lxmonth"}, {}, kKeepSelection, kStop, &Months},
    {{"yxstate"}, {{"正在运行", 0}, {"结束", 1}}, kKeepSelection, kStop},
    {{"jhtype"}, {{"固定时间循环", 0}, {"按运转时间循环", 1}, {"单次计划", 2}}, kKeepSelection, kStop},
    {{"jhstate"},
     {{"结束", 0},
      {"有效", 1},
      {"已过期计划", 2},
      {"今日计划", 3},
      {"明日计划", 4},
      {"30日内计划", 5},
      {"更长时间计划", 6}},
     kKeepSelection,
     kStop},
    {{"fttype"}, {{"按材料金额", 0}, {"按产品数量", 1}, {"手动分摊", 2}, {"按耗用工时", 3}}, kKeepSelection, kStop},
    {{"rzstate"}, {{"已经离店", 0}, {"正在消费", 1}}, kKeepSelection, kStop},
    {{"sex"}, {{"男", 0}, {"女", 0}}, kSelectFirst, kStop},
    {{"mtltype"}, {{"一般商品类", 0}, {"菜品类(经营性)", 3}, {"费用类", 7}}, kSelectFirst, kStop},
    {{"useflag"}, {{"可用", 0}, {"不可用", 0}}, kSelectFirst, kStop},
    {{"jstype"}, {{"往来结算", 0}, {"现款结算", 1}}, kSelectFirst, kStop},
    {{"jcflag", "jctype"}, {{"奖励", 1}, {"惩罚", -1}, {"请假", -2}}, kSelectFirst, kLookup},
    {{"jcexecflag", "execflag"}, {{"计划", 0}, {"执行", 1}, {"取消", -1}}, kSelectFirst, kLookup},
    {{"sktype"}, {{"应收款", 0}, {"预收款", 1}, {"预收冲应收", 2}, {"应收转预收", 3}}, kSelectFirst, kStop},
    {{"fktype"}, {{"应付款", 0}, {"预付款", 1}, {"预付冲应付", 2}, {"应付转预付", 3}}, kSelectFirst, kStop},
    {{"zjtype", "zjmethod"},
     {{"不计提折旧", 0}, {"平均年限法", 1}, {"年数总和法", 2}, {"双倍余额法", 3}},
     kSelectFirst,
     kStop},
    {{"inouttype"}, {{"入仓类", 1}, {"出仓类", -1}}, kSelectFirst, kStop},
    {{"invoicetype"}, {{"收据", 0}, {"普通发票", 1}, {"增值税发票", 2}}, kSelectFirst, kStop},
    {{"agiotype"}, {{" ", -1}}, kSelectFirst, kLookup},
    // The item data is the opposite of the digit that begins each text.
    {{"agioflag"}, {{"1 不启用打折", 0}, {"0 启用打折", 1}}, kSelectFirst, kLookup},
    {{"zzcxtype"}, {{"组装单", 0}, {"拆卸单", 1}}, kSelectFirst, kStop},
    {{"tktype"}, {{"冲抵往来", 0}, {"退还货款", 1}}, kSelectFirst, kStop},
    {{"htsftype"}, {{"收款", 1}, {"付款", -1}}, kSelectFirst, kLookup},
    {{"zciotype"}, {{"出库", -1}, {"入库", 1}}, kKeepSelection, kStop},
    {{"marrystate"}, {{"未婚", 0}, {"已婚", 1}, {"离异", 2}}, kKeepSelection, kStop},
    {{"zzstate"}, {{"在职", 0}, {"离职", 1}, {"复职", 2}}, kKeepSelection, kStop},
    {{"gzmonth"}, {}, kKeepSelection, kLookup, &Months},
    {{"pointtimea", "pointtimeb", "pointtimec"}, {}, kKeepSelection, kStop, &Hours},
};

} // namespace

// The first row holding the key wins, so a key repeated in a later row would never be reached.
bool FindFixedList(const QString& selectionKey, int context, FixedList& list) {
    for (const FixedListDef& def : kFixedLists) {
        for (const char* key : def.keys) {
            // The comparison is case-sensitive, so "TjYear" finds nothing. As an example, "jctype"
            // matches the second key of its row and yields 奖励 1, 惩罚 -1 and 请假 -2, with the first
            // selected and a look-up to follow.
            if (selectionKey != QLatin1String(key))
                continue;
            // Cleared only after a match, so that a reused list does not keep its former entries
            // in front of the new ones.
            list.items.clear();
            if (def.make)
                list.items = def.make(context);
            // The texts are UTF-8 and need fromUtf8; read as Latin-1, like the plain ASCII keys,
            // the Chinese would come out garbled.
            for (const Item& item : def.items)
                list.items.push_back({QString::fromUtf8(item.text), item.itemData});
            list.selectFirst = def.selectFirst;
            list.then = def.then;
            return true;
        }
    }
    // Without a match the list still holds whatever the caller put in, so only the return value
    // tells whether it was filled.
    return false;
}

} // namespace lists
