/*
 * Builds SQL text and its bound values side by side, piece by piece; nothing is executed here. For
 * the bill browser, ListStatement writes table, bill type and date range, then adds the pieces
 * from GetSqlContent. For the picker, SourceOf turns the calling type into a table and condition,
 * GetSqlFieldCondition and GetSqlCondition turn the form's entries into a search condition, and
 * RelListStatement joins both into the final query. QualifierOf has to be asked before the search
 * condition is built, because the prefix becomes part of its text.
 */
#include "BillQuery.h"

#include "core/Numbers.h"

#include <QRegularExpression>

namespace billbrowser {

// Text and values go in together because placeholders are positional: the n-th "?" takes the n-th
// entry of params. A piece that brings fewer or more values than it has "?" shifts the values of
// the pieces after it.
Statement& Statement::Append(const QString& text, const QVariantList& values) {
    sql += text;
    params += values;
    return *this;
}

Statement& Statement::Append(const Statement& other) { return Append(other.sql, other.params); }

// Names cannot be bound like values and are concatenated into the SQL, so this test decides what
// gets in. "BillDate" and "M.Code" pass; "A.B.C", "1x", "a b" and an empty text fail.
bool IsPlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// startOfDay gives the first moment that exists on that day, which is later than 00:00 where a
// clock change skips midnight.
QDateTime DayStart(const QDate& day) { return day.startOfDay(); }

QDateTime DayEnd(const QDate& day) { return QDateTime(day, QTime(23, 59, 59)); }

namespace {

// The entry that stands for no restriction. It is compared exactly, with the maker in
// GetSqlContent and with the slot texts in GetSqlFieldCondition, so it must stay identical to the
// entry the user picks.
const QString kAll = QStringLiteral("所有");

// Makes a contains-match: "12" becomes "%12%". The result belongs in params, not in the SQL text.
QString Like(const QString& text) { return QLatin1Char('%') + text + QLatin1Char('%'); }

} // namespace

// ---- Bill browser --------------------------------------------------------------

bool IsCodedField(const QString& field) {
    // Entries must be lower case, since the field is lowered before the lookup. The whole name is
    // compared, so a qualified "M.fktype" does not count as coded.
    static const QStringList coded{QStringLiteral("fktype"),      QStringLiteral("sktype"),
                                   QStringLiteral("tktype"),      QStringLiteral("sfktimelimit"),
                                   QStringLiteral("agio"),        QStringLiteral("cess"),
                                   QStringLiteral("inouttype"),   QStringLiteral("invoicetype"),
                                   QStringLiteral("zzcxtype")};
    return coded.contains(field.toLower());
}

// Each piece leads with " And ", so the result is only valid behind an existing Where condition,
// as in ListStatement. Audit index 1 with code " A7 " and no maker gives " And CheckFlag>0 And
// Code=? And FlagE>-1" with "A7" bound.
Statement GetSqlContent(const ListFilter& filter) {
    Statement s;
    if (filter.auditIndex == 1)
        s.Append(QStringLiteral(" And CheckFlag>0"));
    else if (filter.auditIndex == 2)
        s.Append(QStringLiteral(" And CheckFlag=0"));
    if (!filter.maker.isEmpty() && filter.maker != kAll)
        s.Append(QStringLiteral(" And BillMan=?"), {filter.maker});
    if (const QString code = filter.code.trimmed(); !code.isEmpty())
        s.Append(QStringLiteral(" And Code=?"), {code});
    // Ignored for other tables even when ticked. TotalPrice 100 with YSFMoney 60 and YTMoney 40
    // leaves 0, so that bill is not listed.
    if (filter.table.toUpper() == QLatin1String("JXC_IOCK") && filter.outstandingOnly)
        s.Append(QStringLiteral(" And (TotalPrice-YSFMoney-YTMoney)>0"));
    // One of the two is always added, so even an untouched filter yields " And FlagE>-1" and the
    // result is never empty.
    s.Append(filter.voidOnly ? QStringLiteral(" And FlagE=-1") : QStringLiteral(" And FlagE>-1"));
    if (!filter.useConditions)
        return s;
    for (const ConditionValue& c : filter.conditions) {
        // A field with an unfit name or no text is skipped without a report; the remaining
        // conditions still apply.
        if (!IsPlainName(c.field) || c.text.isEmpty())
            continue;
        const bool coded = IsCodedField(c.field);
        if (c.kind == ConditionKind::TextBox) {
            if (coded) {
                // "3" is bound as the number 3. For a text such as "abc" the false condition 1=0
                // is added; leaving the condition out would list the bills as if nothing had been
                // typed.
                if (const std::optional<double> number = core::ReadNumber(c.text))
                    s.Append(QStringLiteral(" And ") + c.field + QStringLiteral("=?"), {*number});
                else
                    s.Append(QStringLiteral(" And 1=0"));
            } else
                s.Append(QStringLiteral(" And ") + c.field + QStringLiteral(" like ?"), {Like(c.text)});
        } else if (c.kind == ConditionKind::ComboBox) {
            if (coded) {
                // The code sits in the chosen item's data, not in its visible text. With no item
                // chosen, or one without data, the field does not narrow the list.
                if (c.selected && c.itemData.isValid())
                    s.Append(QStringLiteral(" And ") + c.field + QStringLiteral("=?"), {core::NumberOf(c.itemData)});
            } else {
                s.Append(QStringLiteral(" And ") + c.field + QStringLiteral(" like ?"), {Like(c.text)});
            }
        }
    }
    return s;
}

// Applies the same tests as the text-box branch of GetSqlContent, so a field reported here is one
// that would add 1=0 there. Change both together.
QString UnreadableCodedCondition(const ListFilter& filter) {
    if (!filter.useConditions)
        return QString();
    for (const ConditionValue& c : filter.conditions)
        if (c.kind == ConditionKind::TextBox && IsPlainName(c.field) && !c.text.isEmpty() && IsCodedField(c.field)
            && !core::ReadNumber(c.text))
            return c.field;
    return QString();
}

Statement ListStatement(const QString& table, long orderType, const QDateTime& start, const QDateTime& end,
                        const ListFilter& filter, long msgID) {
    Statement s;
    // An unfit table name gives an empty statement, so callers have to check sql before running
    // it.
    if (!IsPlainName(table))
        return s;
    s.Append(QStringLiteral("Select * From ") + table +
                 QStringLiteral(" Where OrderType=? And BillDate>=? And BillDate<=?"),
             {qlonglong(orderType), start, end});
    s.Append(GetSqlContent(filter));
    // The id itself is not bound; any value but 0 just adds the sort order. With 0 the order is
    // left to the database.
    if (msgID != 0)
        s.Append(QStringLiteral(" Order By CustomerCode, Customer, Vender, BillDate"));
    return s;
}

Statement ApprovalListStatement(const QDateTime& start, const QDateTime& end) {
    Statement s;
    s.Append(QStringLiteral("Select * From HT_Auth Where BillDate>=? And BillDate<=? Order By BillDate Desc"),
             {start, end});
    return s;
}

Statement ApprovalItemsStatement(long projectID, const QString& projectCode) {
    Statement s;
    // The project test sits inside the joined subquery on purpose. In an outer Where it would drop
    // the templates without a matching item, whose A columns are null after the Left Join.
    s.Append(QStringLiteral(
                 "Select T.AuthRequire, T.OrderType, T.OrderCaption, T.NeedAuth, A.ID, A.OrderNo, A.OrderID, A.ObjID, "
                 "A.DBInputID, A.HTCode, A.ProjName, A.Cont, A.TableName, A.BillCode, A.FlowCurStep, A.FlowState, "
                 "A.AuthMan, A.BillMan, A.BillDate, A.AuthDate, A.AuthResult, A.AuthMemo, A.FileName, A.RelPath, "
                 "A.FilePath, A.FileExt, A.FileLength From HT_AUTHTemp AS T Left Join "
                 "(Select * From HT_Auth Where ObjID=? Or HTCode=?) AS A On T.OrderType = A.OrderType "
                 "Order By T.ID, A.ID"),
             {qlonglong(projectID), projectCode});
    return s;
}

// ---- Source-bill picker --------------------------------------------------------

namespace {

// The types 31 and 36 give "(OrderType=? Or OrderType=?)" with 31 and 36 bound. Without the
// parentheses, And would bind tighter than Or, and the second type would escape the conditions
// joined to it.
Statement Types(const QString& q, std::initializer_list<long> types) {
    Statement s;
    QStringList parts;
    for (long type : types) {
        parts << q + QStringLiteral("OrderType=?");
        s.params << qlonglong(type);
    }
    s.sql = QLatin1Char('(') + parts.join(QStringLiteral(" Or ")) + QLatin1Char(')');
    return s;
}

// The party's "?" comes first in the text, so its value is bound ahead of the types. An empty
// party is not skipped but compared as empty text.
Statement Party(const QString& column, const QString& value, const Statement& types) {
    Statement s;
    s.Append(column + QStringLiteral("=? And "), {value});
    return s.Append(types);
}

} // namespace

// Calling type 33 with vendor "X" gives JXC_IOCK, "Vender=? And (OrderType=? Or OrderType=?)" with
// X, 31, 36, and source type 31. The conditions carry no leading " And ", because RelListStatement
// places them right after one.
SourceChoice SourceOf(long callingType, long relKind, const QString& vender, const QString& customer,
                      const QString& tableRel) {
    SourceChoice c;
    c.supported = true;
    const QString order = QStringLiteral("JXC_Order");
    const QString stock = QStringLiteral("JXC_IOCK");
    auto set = [&c](const QString& table, Statement condition, long sourceType) {
        c.table = table;
        c.condition = std::move(condition);
        c.sourceType = sourceType;
    };
    const QString V = QStringLiteral("Vender");
    const QString C = QStringLiteral("Customer");
    switch (callingType) {
    case 1:
        if (relKind == 9) {
            Statement s;
            s.Append(QStringLiteral("AuthStatus=? And "), {QStringLiteral("办理审结")}).Append(Types({}, {9}));
            set(order, s, 9);
        } else if (relKind == 2 || relKind == 4) {
            set(order, Types({}, {relKind}), relKind);
        } else {
            set(order, Party(V, vender, Types({}, {5})), 5);
        }
        break;
    case 2:
    case 48: set(order, Party(C, customer, Types({}, {3})), 3); break;
    case 4:
    case 7: set(order, Types({}, {7}), 7); break;
    case 5: relKind != 0 ? set(order, Types({}, {4}), 4) : set(order, Types({}, {7}), 7); break;
    case 31: relKind == 4 ? set(order, Types({}, {4}), 1) : set(order, Party(V, vender, Types({}, {1})), 1); break;
    case 33: set(stock, Party(V, vender, Types({}, {31, 36})), 31); break;
    case 41: set(order, Party(C, customer, Types({}, {2})), 2); break;
    case 42: set(stock, Party(C, customer, Types({}, {41, 44})), 41); break;
    case 45: set(stock, Party(C, customer, Types({}, {43})), 43); break;
    case 51:
        if (relKind == 6 || relKind == 11)
            set(order, Types({}, {relKind}), relKind);
        else
            set(order, Types({}, {7}), 7);
        break;
    case 71:
        if (relKind == 101) {
            set(QStringLiteral("JXC_SQD"), Types({}, {101}), 101);
        } else {
            set(stock, Party(V, vender, Types({}, {31})), 31);
            c.relTypeBecomes31 = true;
        }
        break;
    case 81: set(stock, Party(C, customer, Types({}, {41, 45})), 41); break;
    case 101: set(stock, Types({}, {31}), 31); break;
    case 4702:
        set(relKind == 4701 ? QStringLiteral("SC_JHD") : QStringLiteral("JXC_OrderCJB"), {}, 4701);
        break;
    // The "C." is written out here because RelListStatement joins SC_YSD under that alias; SC_JGD
    // below is listed alone and needs none.
    case 4703: {
        Statement s;
        s.Append(QStringLiteral("C.SCCJ=?"), {customer});
        set(QStringLiteral("SC_YSD"), s, 0);
        break;
    }
    case 4704: {
        Statement s;
        s.Append(QStringLiteral("SCCJ=?"), {customer});
        set(QStringLiteral("SC_JGD"), s, 4702);
        break;
    }
    case -1: set(tableRel, {}, 0); break;
    default: c.supported = false; break;
    }
    // Matters for calling type -1, whose table is the caller's text: an empty or unfit name turns
    // the choice into an unsupported one.
    if (c.supported && !IsPlainName(c.table))
        c.supported = false;
    return c;
}

// Must agree with the aliases in RelListStatement: M is the bill header joined to the JXC_OrderCJB
// lines, C is SC_YSD. A new joined statement there needs its prefix here.
QString QualifierOf(const SourceChoice& choice, long callingType) {
    if (callingType == 4702 && choice.table == QLatin1String("JXC_OrderCJB"))
        return QStringLiteral("M.");
    if (choice.table == QLatin1String("SC_YSD"))
        return QStringLiteral("C.");
    return {};
}

RelListing RelListStatement(const SourceChoice& choice, long callingType, const Statement& searchCondition,
                            bool auditedOnly, long dbVer, const QString& maker) {
    RelListing r;
    if (!choice.supported)
        return r;
    Statement& s = r.statement;
    const QString& t = choice.table;
    const QString q = QualifierOf(choice, callingType);
    r.qualifier = q;
    if (t == QLatin1String("JXC_Order")) {
        s.Append(QStringLiteral("Select * From JXC_Order Where FlagF=0 And ")).Append(choice.condition);
        r.tableProp = QStringLiteral("JXC_OrderCJB");
        r.gridTypeProp = 120;
    } else if (t == QLatin1String("JXC_IOCK")) {
        // Calling types 33 and 42 list bills whatever remains on them; the others need a remainder
        // above 0 after YUSFK too. TotalPrice 100, YSFMoney 60, YTMoney 10 and YUSFK 30 show 30
        // for type 33, but leave 0 and drop out for type 71.
        if (callingType == 33 || callingType == 42)
            s.Append(QStringLiteral("Select *, (TotalPrice-YSFMoney-YTMoney) As WSFMoney From JXC_IOCK "
                                    "Where FlagF=0 And "));
        else
            s.Append(QStringLiteral("Select *, (TotalPrice-YSFMoney-YTMoney-YUSFK) As WSFMoney From JXC_IOCK "
                                    "Where (TotalPrice-YSFMoney-YTMoney-YUSFK)>0 And FlagF=0 And "));
        s.Append(choice.condition);
        r.tableProp = QStringLiteral("JXC_IOCKCJB");
        r.gridTypeProp = 120;
    } else if (t == QLatin1String("JXC_SQD")) {
        s.Append(QStringLiteral("Select * From JXC_SQD Where FlagF=0 And ")).Append(choice.condition);
        r.tableProp = QStringLiteral("v_JXC_SQDetail");
        r.gridTypeProp = 37;
    } else if (t == QLatin1String("SC_JHD")) {
        s.Append(QStringLiteral("Select *, (JHAmount-YXDAmount) As BCAmount From SC_JHD "
                                "Where (JHAmount-YXDAmount)>0 And FlagE=0"));
    } else if (t == QLatin1String("JXC_OrderCJB") && callingType == 4702) {
        // The condition from SourceOf is empty for this table, so the bill type 2 is bound here. A
        // line with Amount 10 and YXDAmount 4 shows BCAmount 6; one fully used up is left out.
        s.Append(QStringLiteral("Select C.*, M.OrderType, M.Code, M.OrderCaption, M.BillDate, M.Customer, "
                                "M.CustomerCode, C.Amount-C.YXDAmount As BCAmount From JXC_OrderCJB As C "
                                "Inner Join JXC_Order As M On C.BillCode=M.Code "
                                "Where M.OrderType=? And (C.Amount-C.YXDAmount)>0"),
                 {qlonglong(2)});
    } else if (t == QLatin1String("SC_YSD")) {
        s.Append(QStringLiteral("Select C.*, D.* From SC_YSD As C Inner Join SC_YSDetail As D On C.Code=D.BillCode "
                                "Where C.FlagF=0 And "))
            .Append(choice.condition);
    } else if (t == QLatin1String("SC_JGD")) {
        s.Append(QStringLiteral("Select * From SC_JGD Where FlagF=0 And ")).Append(choice.condition);
    } else {
        // The true condition 1=1 gives the " And " pieces appended below something to follow.
        s.Append(QStringLiteral("Select * From ") + t + QStringLiteral(" Where 1=1"));
    }
    // The search condition must not start with " And ", which is added here; GetSqlCondition
    // delivers it that way. Its values land behind those of the source condition, matching the
    // text.
    if (!searchCondition.sql.trimmed().isEmpty())
        s.Append(QStringLiteral(" And ")).Append(searchCondition);
    if (auditedOnly)
        s.Append(QStringLiteral(" And ") + q + QStringLiteral("CheckFlag>0"));
    // The FlagE and maker rules apply only to tables whose name starts with JXC, and FlagE only
    // when dbVer is above 10. The SC tables get neither.
    if (t.startsWith(QLatin1String("JXC"), Qt::CaseInsensitive)) {
        if (dbVer > 10)
            s.Append(QStringLiteral(" And ") + q + QStringLiteral("FlagE>-1"));
        if (!maker.isEmpty())
            s.Append(QStringLiteral(" And ") + q + QStringLiteral("BillMan=?"), {maker});
    }
    s.Append(QStringLiteral(" Order By ") + (q.isEmpty() ? QString() : q) + QStringLiteral("ID"));
    return r;
}

Statement GetSqlFieldCondition(const std::vector<FieldSlot>& fieldSlots, const FieldOptions& options,
                               bool* departmentRefused) {
    Statement s;
    const QString& q = options.qualifier;
    for (const FieldSlot& slot : fieldSlots) {
        const QString t = slot.text;
        // Hidden, empty, "所有" and badly named slots add nothing. The name is tested before the
        // qualifier is put in front.
        if (slot.hidden || t.isEmpty() || t == kAll || !IsPlainName(slot.key))
            continue;
        const QString key = q + slot.key;
        const QString lower = slot.key.toLower();
        // These slots compare by the chosen item's data; text without such data adds no condition.
        if (slot.dataType == 3 || slot.dataType == 5 || lower == QLatin1String("groupid")) {
            if (slot.itemData.isValid() && !slot.itemData.isNull())
                s.Append(QStringLiteral(" And ") + key + QStringLiteral("=?"), {core::NumberOf(slot.itemData)});
        } else if (slot.dataType == 11) {
        } else if (lower == QLatin1String("barcode") && options.barcodeRange) {
            // The entry is bound twice to find the rows whose range encloses it: "150" matches
            // CusText1 "100" with CusText2 "199".
            s.Append(QStringLiteral(" And ") + q + QStringLiteral("CusText1<=? And ") + q + QStringLiteral("CusText2>=?"),
                     {t, t});
        } else if (lower == QLatin1String("outdepartment")) {
            // A user limited to one department gets that department whatever was entered; another
            // entry only raises the flag, if the caller passed one. The limit works through this
            // slot, so when it is skipped above, no department condition is added.
            if (!options.allDepartments && !options.ownDepartment.isEmpty()) {
                if (t != options.ownDepartment && departmentRefused)
                    *departmentRefused = true;
                s.Append(QStringLiteral(" And ") + key + QStringLiteral("=?"), {options.ownDepartment});
            } else {
                s.Append(QStringLiteral(" And ") + key + QStringLiteral(" like ?"), {Like(t)});
            }
        } else if (t.contains(QLatin1Char(';'))) {
            // "a; b;" becomes "(key like ? Or key like ?)" with "%a%" and "%b%". Blank parts are
            // dropped, and a text of semicolons alone adds nothing, which avoids empty
            // parentheses.
            QStringList parts;
            QVariantList values;
            for (const QString& part : t.split(QLatin1Char(';'))) {
                if (part.trimmed().isEmpty())
                    continue;
                parts << key + QStringLiteral(" like ?");
                values << Like(part.trimmed());
            }
            if (!parts.isEmpty())
                s.Append(QStringLiteral(" And (") + parts.join(QStringLiteral(" Or ")) + QLatin1Char(')'), values);
        } else if (options.sqlLike) {
            s.Append(QStringLiteral(" And ") + key + QStringLiteral(" like ?"), {Like(t)});
        } else {
            s.Append(QStringLiteral(" And ") + key + QStringLiteral("=?"), {t});
        }
    }
    return s;
}

// The date range opens without " And ", and fieldCondition follows with its own. Without a usable
// date field the field conditions are dropped too, since they could not stand first.
Statement GetSqlCondition(const QString& dateField, const QDateTime& start, const QDateTime& end,
                          const Statement& fieldCondition, const QString& qualifier) {
    Statement s;
    if (dateField.isEmpty() || !IsPlainName(dateField))
        return s;
    const QString field = qualifier + dateField;
    s.Append(field + QStringLiteral(">=? And ") + field + QStringLiteral("<=?"), {start, end});
    return s.Append(fieldCondition);
}

} // namespace billbrowser
