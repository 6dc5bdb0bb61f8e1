#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The groups of tables the clear-data dialog offers, as the edition's
// SoftParm.TableList lists them: entries ended by ";", each a caption, ":"
// and table names separated by "|" ("合同资料:HTB|HT_SFB;").
namespace startup {

struct ClearTableGroup {
    QString name; // the caption shown in the list
    QString Func; // the "|"-separated table names
};

// The groups in list order. Text after the last ";" is no entry; an entry
// without ":" has an empty caption and its whole text as the tables.
std::vector<ClearTableGroup> ParseTableList(const QString& tableList);

// The non-empty names of a "|"-separated table list, in order.
QStringList TableNames(const QString& tables);

} // namespace startup
