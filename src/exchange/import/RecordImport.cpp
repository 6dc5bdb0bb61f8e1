#include "RecordImport.h"

#include "controls/DateText.h"
#include "exchange/InsertedRows.h"
#include "exchange/PlainNames.h"
#include "core/Numbers.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/DbGate11.h"
#include "platform/db/Transaction.h"
#include "records/FieldKinds.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

namespace mdlIO {

namespace {

using platform::db::DbGate11;

QVariant Null() { return QVariant::fromValue(nullptr); }

RecordImportResult Stopped(const QString& message) {
    RecordImportResult result;
    result.ok = false;
    result.message = message;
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

// A clash with a unique key: the code or the name is there already.
bool Clashes(DbGate11& db, const QString& table, const QVariantMap& values) {
    for (const char* field : {"Code", "Name"}) {
        const auto value = values.constFind(QString::fromLatin1(field));
        if (value != values.constEnd() && !value->toString().isEmpty() &&
            Exists(db, table, QString::fromLatin1(field), value->toString()))
            return true;
    }
    return false;
}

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
    const int codeColumn = columnOf("Code");
    const int nameColumn = columnOf("Name");
    int groupColumn = -1;
    if (options.autoGroup && options.ownerTable.isEmpty()) {
        groupColumn = columnOf("GroupName");
        if (groupColumn < 0)
            return Stopped(QStringLiteral("还未设置分组列，请设置对应的分组，请使用GroupName对应的中文字段！\r"
                                          "当勾选了【自动匹配分组】选项时候，必须设置分组列,如果没有勾选，请取消【自动匹配分组】的勾选！"));
    }
    if (options.requireName && nameColumn < 0)
        return Stopped(QStringLiteral("还未选定主标识列Name列，请在第一行下拉地方选择哪一列作为主标志列！"));
    if (options.merge && options.ownerTable.isEmpty() && codeColumn < 0)
        return Stopped(QStringLiteral("还未选定主标识列 Code列，请在第一行下拉地方选择哪一列作为主标志列！"));

    const bool propertyRows = !options.ownerTable.isEmpty();
    if (propertyRows && !exchange::IsPlainName(options.ownerTable))
        return Stopped(QStringLiteral("导入的所属表不正确。"));
    const int ownerCodeColumn = columnOf("ObjCode");
    // A payment already on the member's card is not taken twice.
    const bool payments = table.compare(QLatin1String("Mem_Pay"), Qt::CaseInsensitive) == 0;
    const int payDateColumn = columnOf("JFDate");

    platform::db::Transaction transaction(db);
    if (!transaction.IsOpen())
        return Stopped(QStringLiteral("无法开始导入：") + db.ErrorText());
    long handled = 0;
    for (const ImportRow& row : rows) {
        if (++handled % 200 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const auto cell = [&](int column) { return column >= 0 ? row.cells.value(column) : QString(); };
        // The row's values by field, the fields the row always gets first.
        QVariantMap values;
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
        if (const TargetField* f = fieldOf(QStringLiteral("ObjID")))
            values.insert(f->name, owner);
        if (const TargetField* f = fieldOf(QStringLiteral("GroupID"))) {
            long group = options.groupID;
            if (options.autoGroup && !propertyRows) {
                const auto found = groups.find(cell(groupColumn).trimmed());
                group = found == groups.end() ? 0 : found->second;
            }
            values.insert(f->name, qlonglong(group));
        }
        for (const ImportColumn& c : columns) {
            const TargetField* f = fieldOf(c.field);
            const QString lower = c.field.toLower();
            if (!f || lower == QLatin1String("id") || lower == QLatin1String("objid") || lower == QLatin1String("objcode") ||
                lower == QLatin1String("groupid") || lower == QLatin1String("groupname"))
                continue;
            if (lower == QLatin1String("code") || lower == QLatin1String("name"))
                values.insert(f->name, cell(c.column)); // written with their blanks
            else
                values.insert(f->name, ConvertCell(cell(c.column), f->type, options.defaultDate));
        }
        const QString code = cell(codeColumn);
        const QString name = cell(nameColumn);
        const auto askAbout = [&](const QString& text) {
            QString shown = text.trimmed();
            shown.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            return ask(QStringLiteral("已经存在记录[") + shown + QStringLiteral("]是否继续导入！"));
        };
        if (options.checkName && nameColumn >= 0 && Exists(db, table, QStringLiteral("Name"), name) && !askAbout(name)) {
            ++result.declined;
            continue;
        }
        if (options.checkCode && codeColumn >= 0 && Exists(db, table, QStringLiteral("Code"), code) && !askAbout(code)) {
            ++result.declined;
            continue;
        }

        if (payments && codeColumn >= 0) {
            QString sql = QStringLiteral("Select ID From Mem_Pay Where ObjID=? And Code=?");
            QVariantList params = {values.value(fieldOf(QStringLiteral("ObjID")) ? fieldOf(QStringLiteral("ObjID"))->name
                                                                                  : QStringLiteral("ObjID")),
                                   code};
            const QVariant paid = payDateColumn >= 0 ? ConvertCell(cell(payDateColumn), platform::db::adtype::Date, false)
                                                     : QVariant();
            if (paid.typeId() == QMetaType::QDateTime) {
                sql += QStringLiteral(" And JFDate=?");
                params << paid;
            }
            const auto existing = db.OpenRsParams(sql, params);
            if (existing && !existing->Eof()) {
                ++result.repeated;
                continue;
            }
        }

        if (options.merge && !propertyRows) {
            const auto target = db.OpenRsParams(QStringLiteral("Select ID From ") + table + QStringLiteral(" Where Code=?"),
                                                 {code});
            if (!target || target->Eof()) {
                ++result.notFound;
                continue;
            }
            const qlonglong id = target->Value(0).toLongLong();
            QStringList sets;
            QVariantList params;
            for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
                sets << it.key() + QStringLiteral("=?");
                params << it.value();
            }
            params << id;
            if (!sets.isEmpty() && !db.ExecSqlParams(QStringLiteral("Update ") + table + QStringLiteral(" Set ") +
                                                         sets.join(QLatin1Char(',')) + QStringLiteral(" Where ID=?"),
                                                     params)) {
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
            QVariantMap tried = values;
            if (attempt > 0)
                for (const char* field : {"Code", "Name"})
                    if (const TargetField* f = fieldOf(QString::fromLatin1(field)); f && tried.contains(f->name))
                        tried[f->name] = tried[f->name].toString() + QLatin1Char('_') + QChar('A' + attempt);
            QStringList names, marks;
            QVariantList params;
            for (auto it = tried.constBegin(); it != tried.constEnd(); ++it) {
                names << it.key();
                marks << QStringLiteral("?");
                params << it.value();
            }
            const qlonglong id = exchange::InsertRow(
                db, QStringLiteral("Insert Into %1 (%2) Values (%3)")
                        .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                params);
            if (id > 0) {
                newID = id;
                if (attempt > 0)
                    ++result.renamed;
                break;
            }
            error = db.ErrorText();
            if (!Clashes(db, table, tried))
                break;
        }
        if (newID == 0) {
            result.refused.push_back({row.sourceRow, error});
            continue;
        }
        ++result.imported;
        result.ids.push_back(newID);
    }
    if (!transaction.Commit()) {
        return Stopped(QStringLiteral("导入没有保存，没有导入任何记录：") + db.ErrorText());
    }
    return result;
}

QString ImportSummary(const RecordImportResult& result) {
    QString text = QStringLiteral("已成功导入%1条记录！").arg(result.imported);
    if (result.repeated > 0)
        text += QStringLiteral("%1条收款已经存在，没有重复导入。").arg(result.repeated);
    if (result.merged > 0)
        text += QStringLiteral("合并%1条记录。").arg(result.merged);
    if (result.renamed > 0)
        text += QStringLiteral("其中%1条与已有记录重复，编码和名称已加上后缀字母。").arg(result.renamed);
    if (result.notFound > 0)
        text += QStringLiteral("%1行的编码在系统中不存在，没有合并。").arg(result.notFound);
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
