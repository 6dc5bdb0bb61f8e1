#pragma once
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantMap>

// What the bill editor hands the report window for one print, preview,
// template design or workbook export of the bill on screen. The report
// window's opener finds it in the request's receiver slot and reports
// through the request's result whether the bill was printed (1).
namespace billeditor {

struct OrderPrintJob {
    // 0 print (preview, or straight to the printer with directToPrinter),
    // 1 template design, 2 export to the workbook file.
    long mode = 0;
    bool directToPrinter = false;
    QString templatePath;
    QString workbookPath;
    // The printer the print goes to; empty, the default one.
    QString printerName;
    platform::db::RecordsetPtr header;
    // Null in template design.
    platform::db::RecordsetPtr lines;
    QVariantMap parameters;
};

} // namespace billeditor
