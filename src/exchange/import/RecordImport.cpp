#include "RecordImport.h"

#include "MemberPayments.h"

#include "controls/DateText.h"
#include "attachments/InsertedRows.h"
#include "attachments/PlainNames.h"
#include "core/Numbers.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "core/FieldKinds.h"

#include <QCoreApplication>

#include <cmath>
#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace mdlIO {

namespace {

using platform::db::DbGate11;

QVariant Null() { return QVariant::fromValue(nullptr); }

RecordImportResult Stopped(const QString& message, bool notice = false) {
    RecordImportResult result;
    result.ok = false;
    result.message = message;
    result.notice = notice;
    return result;
}

struct TargetField {
    QString name;
    int type = 0;
};

bool Exists(DbGate11& db, const QString& table, const QString& field, const QString& value) {
    const auto rs = db.OpenRsParams(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where ") + field +
                                        QStringLiteral("=?"),
                                    {value});
    return rs && !rs->Eof();
}

int IndexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A clash with a unique key: the code or the name is there already.
bool Clashes(DbGate11& db, const QString& table, const QStringList& names, const QVariantList& values) {
    for (const char* field : {"Code", "Name"}) {
        const int at = IndexOfName(names, QString::fromLatin1(field));
        if (at >= 0 && !values.at(at).toString().isEmpty() &&
            Exists(db, table, QString::fromLatin1(field), values.at(at).toString()))
            return true;
    }
    return false;
}

// A mapped column as the run writes it.
struct WrittenColumn {
    int cell = 0;
    QString field;
    int type = 0;
    bool asTyped = false; // codes and names keep their blanks
};

} // namespace

QVariant ConvertCell(const QString& text, int adoType, bool defaultDate) {
    const QString trimmed = text.trimmed();
    switch (mdlDoc::GetFieldType(adoType)) {
    case 1:
        return trimmed.isEmpty() ? Null() : QVariant(core::LeadingNumber(trimmed));
    case 2: {
        const QDateTime date = trimmed.isEmpty() ? QDateTime() : controls::ReadDate(trimmed);
        if (date.isValid())
            return date;
        return defaultDate ? QVariant(QDateTime(QDate::currentDate(), QTime(0, 0))) : Null();
    }
    case 3:
        return mdlDoc::StrToBool(trimmed);
    default:
        return trimmed;
    }
}

// A property row's cell: taken as typed, an empty number is 0 (the rows
// are amounts that add up), a date that does not read is today.
QVariant ConvertPropertyCell(const QString& text, int adoType) {
    switch (mdlDoc::GetFieldType(adoType)) {
    case 1:
        return core::LeadingNumber(text.trimmed());
    case 2:
        return ConvertCell(text, adoType, true);
    case 3:
        return mdlDoc::StrToBool(text);
    default:
        return text;
    }
}

RecordImportResult ImportRecords(DbGate11& db, const RecordImportOptions& options,
                                 const std::vector<ImportColumn>& columns, const std::vector<ImportRow>& rows,
                                 const DuplicateQuestion& ask, const GroupsByName& groups) {
    RecordImportResult result;
    const QString& table = options.table;
    if (!exchange::IsPlainName(table))
        return Stopped(QStringLiteral("导入的目标表不正确。"));
    std::vector<TargetField> fields;
    {
        const auto shape = db.OpenRs(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
        if (!shape)
            return Stopped(QStringLiteral("无法打开导入的目标表：") + db.ErrorText());
        for (int i = 0; i < shape->FieldCount(); ++i)
            fields.push_back({shape->FieldAt(i).name, shape->FieldAt(i).type});
    }
    const auto fieldOf = [&](const QString& name) -> const TargetField* {
        for (const TargetField& f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    };
    const auto columnOf = [&](const char* field) -> int {
        for (const ImportColumn& c : columns)
            if (c.field.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return c.column;
        return -1;
    };
    const bool propertyRows = !options.ownerTable.isEmpty();
    const int codeColumn = columnOf("Code");
    const int nameColumn = columnOf("Name");
    int groupColumn = -1;
    if (options.autoGroup && options.ownerTable.isEmpty()) {
        groupColumn = columnOf("GroupName");
        if (groupColumn < 0)
            return Stopped(QStringLiteral("还未设置分组列，请设置对应的分组，请使用GroupName对应的中文字段！\r"
                                          "当勾选了【自动匹配分组】选项时候，必须设置分组列,如果没有勾选，请取消【自动匹配分组】的勾选！"),
                           true);
    }
    if (options.requireName && nameColumn < 0)
        return Stopped(QStringLiteral("还未选定主标识列Name列，请在第一行下拉地方选择哪一列作为主标志列！"));
    if (options.merge && options.ownerTable.isEmpty() && codeColumn < 0)
        return Stopped(QStringLiteral("还未选定主标识列 Code列，请在第一行下拉地方选择哪一列作为主标志列！"));

    if (propertyRows && !exchange::IsPlainName(options.ownerTable))
        return Stopped(QStringLiteral("导入的所属表不正确。"));
    const int ownerCodeColumn = columnOf("ObjCode");
    // A payment already on the member's card that day is not taken twice
    // unasked.
    const bool payments = table.compare(QLatin1String("Mem_Pay"), Qt::CaseInsensitive) == 0;
    const int payDateColumn = columnOf("JFDate");

    // The fields every row writes, in one order: owner, group, then the
    // mapped columns (a field mapped twice takes the later column).
    const TargetField* objField = fieldOf(QStringLiteral("ObjID"));
    const TargetField* groupField = fieldOf(QStringLiteral("GroupID"));
    QStringList names;
    if (objField)
        names << objField->name;
    if (groupField)
        names << groupField->name;
    const int fixedCount = int(names.size());
    std::vector<WrittenColumn> written;
    for (const ImportColumn& c : columns) {
        const TargetField* f = fieldOf(c.field);
        const QString lower = c.field.toLower();
        // A property row's GroupName is data of its own; a record's names
        // its group.
        if (!f || lower == QLatin1String("id") || lower == QLatin1String("objid") || lower == QLatin1String("objcode") ||
            lower == QLatin1String("groupid") || (lower == QLatin1String("groupname") && !propertyRows))
            continue;
        const WrittenColumn column{c.column, f->name, f->type,
                                   lower == QLatin1String("code") || lower == QLatin1String("name")};
        const int at = int(names.indexOf(f->name));
        if (at >= 0) {
            written[size_t(at - fixedCount)] = column;
            continue;
        }
        names << f->name;
        written.push_back(column);
    }
    // Property rows carry defaults of their own, each overwritten by a column
    // mapped to its field: a member's consumption document is told by its
    // kind and customer, any other row is ordered by its own ID.
    enum class Default { OwnerCode, OwnerName, Fixed };
    struct DefaultField {
        Default kind;
        QVariant value;
    };
    std::vector<DefaultField> defaults;
    bool numberByID = false;
    if (propertyRows) {
        const auto addDefault = [&](const char* field, Default kind, const QVariant& value) {
            const TargetField* f = fieldOf(QString::fromLatin1(field));
            if (!f || IndexOfName(names, f->name) >= 0)
                return;
            names << f->name;
            defaults.push_back({kind, value});
        };
        if (table == QLatin1String("JXC_IOCK")) {
            addDefault("CustomerCode", Default::OwnerCode, {});
            addDefault("Customer", Default::OwnerName, {});
            addDefault("InOutType", Default::Fixed, -1);
            addDefault("OrderCaption", Default::Fixed, QStringLiteral("会员消费"));
            addDefault("OrderType", Default::Fixed, 46);
        } else {
            numberByID = fieldOf(QStringLiteral("OrderNo")) && IndexOfName(names, QStringLiteral("OrderNo")) < 0;
        }
    }
    const int ownerNameColumn = columnOf("ObjName");
    // A merged row moves its record to another group only when a group was
    // chosen (or its group is found by name); else the record keeps its own.
    const bool groupChosen = options.groupID > 0;
    std::vector<bool> updated(size_t(names.size()), true);
    if (objField)
        updated[0] = groupChosen;
    if (groupField)
        updated[objField ? 1 : 0] = groupChosen || options.autoGroup;
    QStringList marks, sets;
    for (qsizetype i = 0; i < names.size(); ++i) {
        marks << QStringLiteral("?");
        if (updated[size_t(i)])
            sets << names[i] + QStringLiteral("=?");
    }
    const QString insertSql = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                                  .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    const QString updateSql =
        QStringLiteral("Update %1 Set %2 Where ID=?").arg(table, sets.join(QLatin1Char(',')));
    const int codeAt = IndexOfName(names, QStringLiteral("Code"));
    const int nameAt = IndexOfName(names, QStringLiteral("Name"));

    platform::db::Transaction transaction(db);
    if (!transaction.IsOpen())
        return Stopped(QStringLiteral("无法开始导入：") + db.ErrorText());
    const auto fieldIndex = [&](const QString& name) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return int(fields.size());
    };
    const bool codeFirst = fieldIndex(QStringLiteral("Code")) < fieldIndex(QStringLiteral("Name"));
    long handled = 0;
    for (const ImportRow& row : rows) {
        ++handled;
        if (options.progress)
            options.progress(int(std::lround(double(handled) * 100.0 / double(rows.size()))));
        // The progress bar repaints after every row; user input stays out
        // while the run's one transaction is open.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const auto cell = [&](int column) { return column >= 0 ? row.cells.value(column) : QString(); };
        // The row's values in the order of the statement's fields.
        QVariantList values;
        values.reserve(names.size());
        qlonglong owner = options.groupID;
        if (propertyRows) {
            owner = options.parentID;
            const QString ownerCode = cell(ownerCodeColumn);
            if (!ownerCode.isEmpty()) {
                const auto found = db.OpenRsParams(QStringLiteral("Select ID From ") + options.ownerTable +
                                                       QStringLiteral(" Where Code=?"),
                                                   {ownerCode});
                if (found && !found->Eof() && found->Value(0).toLongLong() > 0)
                    owner = found->Value(0).toLongLong();
            }
            if (!result.owners.count(owner))
                result.owners[owner] = ownerCode;
        }
        if (objField)
            values << owner;
        if (groupField) {
            long group = options.groupID;
            if (options.autoGroup && !propertyRows) {
                // The group whose name is the cell text exactly; an empty
                // cell has none.
                const QString groupName = cell(groupColumn);
                const auto found = groupName.isEmpty() ? groups.end() : groups.find(groupName);
                group = found == groups.end() ? 0 : found->second;
            }
            values << qlonglong(group);
        }
        for (const WrittenColumn& c : written)
            values << (c.asTyped        ? QVariant(cell(c.cell))
                       : propertyRows ? ConvertPropertyCell(cell(c.cell), c.type)
                                      : ConvertCell(cell(c.cell), c.type, options.defaultDate));
        for (const DefaultField& d : defaults)
            values << (d.kind == Default::OwnerCode   ? QVariant(cell(ownerCodeColumn))
                       : d.kind == Default::OwnerName ? QVariant(cell(ownerNameColumn))
                                                      : d.value);
        const QString code = cell(codeColumn);
        const QString name = cell(nameColumn);
        // A merged row is looked up by its code first: a code that is not in
        // the table passes the row over before any question about it.
        qlonglong mergeID = 0;
        if (options.merge && !propertyRows) {
            const auto target = db.OpenRsParams(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code=?"),
                                                 {code});
            if (!target || target->Eof()) {
                ++result.notFound;
                continue;
            }
            mergeID = target->Value(0).toLongLong();
        }
        // A name is shown as it stands; a code is shown cleaned of edge
        // blanks and line breaks.
        const auto askAbout = [&](const QString& text, bool cleaned) {
            if (propertyRows)
                return ask(QStringLiteral("已经存在记录") + text + QStringLiteral("是否继续导入！"));
            QString shown = text;
            if (cleaned) {
                shown = shown.trimmed();
                shown.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            }
            return ask(QStringLiteral("已经存在记录[") + shown + QStringLiteral("]是否继续导入！"));
        };
        // The questions come in the order of the table's fields.
        const auto declined = [&](bool check, int column, const QString& field, const QString& text) {
            return check && column >= 0 && Exists(db, table, field, text) &&
                   !askAbout(text, field == QLatin1String("Code"));
        };
        const bool nameDeclined = !codeFirst && declined(options.checkName, nameColumn, QStringLiteral("Name"), name);
        if (nameDeclined || declined(options.checkCode, codeColumn, QStringLiteral("Code"), code) ||
            (codeFirst && declined(options.checkName, nameColumn, QStringLiteral("Name"), name))) {
            ++result.declined;
            continue;
        }

        if (payments) {
            // The day the payment is written with: its date cell's, else today.
            const QVariant paid = payDateColumn >= 0 ? ConvertPropertyCell(cell(payDateColumn), platform::db::adtype::Date)
                                                     : QVariant();
            const QDate day = paid.typeId() == QMetaType::QDateTime ? paid.toDateTime().date() : QDate::currentDate();
            if (IsExistMemPay(db, owner, day, code, cell(ownerCodeColumn), cell(ownerNameColumn))) {
                ++result.repeated;
                continue;
            }
        }

        if (options.merge && !propertyRows) {
            const qlonglong id = mergeID;
            QVariantList params;
            for (qsizetype i = 0; i < values.size(); ++i)
                if (updated[size_t(i)])
                    params << values[i];
            params << id;
            if (!sets.isEmpty() && !db.ExecSqlParams(updateSql, params)) {
                result.refused.push_back({row.sourceRow, db.ErrorText()});
                continue;
            }
            ++result.merged;
            result.ids.push_back(id);
            continue;
        }

        // A row that breaks a unique key is saved again with "_B", "_C", ...
        // after its code and name; any other refusal is reported.
        qlonglong newID = 0;
        QString error;
        for (int attempt = 0; attempt < 26 && newID == 0; ++attempt) {
            QVariantList tried = values;
            if (attempt > 0)
                for (int at : {codeAt, nameAt})
                    if (at >= 0)
                        tried[at] = tried[at].toString() + QLatin1Char('_') + QChar('A' + attempt);
            const qlonglong id = exchange::InsertRow(db, insertSql, tried);
            if (id > 0) {
                newID = id;
                if (attempt > 0)
                    ++result.renamed;
                break;
            }
            error = db.ErrorText();
            if (!Clashes(db, table, names, tried))
                break;
        }
        if (newID == 0) {
            result.refused.push_back({row.sourceRow, error});
            continue;
        }
        if (numberByID)
            db.ExecSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set OrderNo=? Where ID=?"), {newID, newID});
        ++result.imported;
        result.ids.push_back(newID);
    }
    if (!transaction.Commit()) {
        return Stopped(QStringLiteral("导入没有保存，没有导入任何记录：") + db.ErrorText());
    }
    return result;
}

GroupsByName GroupsOf(DbGate11& db, const QString& groupTable) {
    GroupsByName groups;
    if (!exchange::IsPlainName(groupTable))
        return groups;
    // emplace keeps the first row of a name: the lowest OrderNo, then ID.
    const auto rs =
        db.OpenRs(QStringLiteral("Select ID, Name From ") + groupTable + QStringLiteral(" Order By OrderNo, ID"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        groups.emplace(rs->Value(1).toString(), long(rs->Value(0).toLongLong()));
    return groups;
}

QString ImportSummary(const RecordImportResult& result, const QString& remark) {
    // Merged records count as imported; a clash with a unique key is saved
    // with a suffix letter, which the sentence tells.
    QString text =
        QStringLiteral("已成功导入%1记录！对于重复记录系统会自动加上后缀字母").arg(result.imported + result.merged) + remark;
    if (!result.refused.empty()) {
        text += QStringLiteral("\r\n以下%1行没有导入：").arg(result.refused.size());
        int shown = 0;
        for (const RefusedRow& row : result.refused) {
            if (++shown > 10) {
                text += QStringLiteral("\r\n……");
                break;
            }
            text += QStringLiteral("\r\n第%1行：%2").arg(row.sourceRow).arg(row.reason);
        }
    }
    return text;
}

} // namespace mdlIO
