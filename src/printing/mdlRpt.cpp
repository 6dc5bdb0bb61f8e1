/*
 * Fills report templates from records and parameters, and prints one bill through a report control
 * supplied by the caller. PrintOrder turns the bill type into table names, opens the records,
 * loads the template, binds and fills it, then has CalcRptUserValue write the parameters before
 * the sheet goes to the printer. Template cells steer the work through their user string and user
 * number. LoadOrderDftRpt and LoadImageCells stand apart from that path and are called by neither
 * of the other two.
 */
#include "mdlRpt.h"

#include "BillPrintData.h"

#include "controls/ComboLists.h"
#include "controls/ControlSources.h"
#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/TextUtils.h"
#include "lists/BillTables.h"
#include "platform/base/AppError.h"
#include "platform/report/ReportControl.h"
#include "core/TableNames.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>

namespace mdlRpt {

// Lookup uses the lower-cased cell string and QVariantMap compares case-sensitively, so the keys
// in dicParms must be lower case to be found. Cells count from 1. An exception ends the whole
// pass, and cells written before it keep their new text.
void CalcRptUserValue(platform::report::ReportControl& control, long, const QVariantMap& dicParms) {
    try {
        for (int r = 1; r <= control.Rows(); ++r)
            for (int c = 1; c <= control.Cols(); ++c) {
                const QString s = control.CellUserString(r, c).toLower().trimmed();
                if (s.isEmpty())
                    continue;
                if (!s.contains(QLatin1Char('|'))) {
                    if (dicParms.contains(s))
                        control.SetCellText(r, c, dicParms.value(s).toString());
                    continue;
                }
                QString text;
                for (const QString& part : s.split(QLatin1Char('|')))
                    if (dicParms.contains(part))
                        text += dicParms.value(part).toString();
                // Unknown parts add nothing: with a = 3 and no b, "a|b" writes "3".
                control.SetCellText(r, c, text);
            }
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(&control, QStringLiteral("CalcRptUserValue"), QString(), QString::fromUtf8(e.what()));
    }
}

void LoadOrderDftRpt(long orderType, const QString& defaultName, QComboBox* cmb) {
    if (!cmb)
        return;
    cmb->clear();
    // The bill type is part of the key, so one combo box remembers a separate choice for each
    // type.
    QString key = (cmb->window() ? cmb->window()->objectName() : QString()) + cmb->objectName() +
                  QString::number(orderType);
    // Without the system database the list stays empty and the fallback below supplies the default
    // name.
    if (core::gDbSys)
        mdlControl::LoadComboListBySql(cmb, core::gDbSys.get(),
                                       QStringLiteral("Select * From OrderDftRpt Where ObjID=") +
                                           QString::number(orderType) + QStringLiteral(" Order By OrderNo"),
                                       QStringLiteral("FileName"), key, true);
    // A listed default name overrides the choice restored by the load. The comparison is exact,
    // including case.
    for (int i = 0; i < cmb->count(); ++i)
        if (cmb->itemText(i) == defaultName) {
            cmb->setCurrentIndex(i);
            return;
        }
    // A filled list that lacks the default name keeps the selection it got while loading.
    if (cmb->count() == 0) {
        cmb->addItem(defaultName);
        cmb->setCurrentIndex(0);
    }
}

bool PrintOrder(const clsOrder& order, platform::report::ReportControl& control, const QString& templatePath) {
    try {
        const long type = order.OrderType();
        const QString header = mdlJxc::GetOrderTableName(int(type));
        const QString lines = mdlJxc::GetOrderDetailTableName(int(type));
        // A table name cannot be a bound parameter and is joined into the SQL text, so it must
        // pass IsPlainName first. The throw ends in the catch below, which logs it and returns
        // false.
        if (!records::IsPlainName(header) || !core::gDbAdo)
            throw platform::AppError(3704, QStringLiteral("单据类型没有数据表"));
        const auto main = core::gDbAdo->OpenRsParams(QStringLiteral("Select * From ") + header +
                                                         QStringLiteral(" Where Code=?"),
                                                     {order.Code});
        // Lines in their order on the bill; a kind without lines prints its header.
        const auto sub = !records::IsPlainName(lines)
                             ? main
                             : core::gDbAdo->OpenRsParams(QStringLiteral("Select * From ") + lines +
                                                              QStringLiteral(" Where BillCode=? Order By OrderNo"),
                                                          {order.Code});
        if (!main || !sub)
            throw platform::AppError(3704, core::gDbAdo->ErrorText());
        QVariantMap parms;
        mdlJxc::BuildRptParm(parms, order, type, lines);
        if (!QFileInfo(templatePath).isFile() || !control.OpenTabFile(templatePath))
            throw platform::AppError(53, QStringLiteral("打开报表文件出错!") + templatePath);
        // User number 1 in the top left cell marks a template that takes header and lines
        // together. Any other template gets sub alone, which is the header recordset when the kind
        // has no lines.
        if (control.CellUserValue(1, 1) == 1)
            control.BindMainSubRecordsets(main, sub);
        else
            control.BindRecordset(sub);
        control.FillData();
        // Must follow FillData, so that the loop runs over the rows and columns of the filled
        // sheet.
        CalcRptUserValue(control, 1, parms);
        if (!control.PrintDirect())
            throw platform::AppError(482, control.ErrorText());
        // No override cursor is set here, so this removes one set by a caller, on success and on
        // failure alike. Qt ignores the call when none is set.
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog("mdlRpt", QStringLiteral("PrintOrder"), QString(), QString::fromUtf8(e.what()));
        QApplication::restoreOverrideCursor();
        return false;
    }
}

void LoadImageCells(platform::report::ReportControl& control) {
    const auto& sources = controls::Sources();
    // Without the hook the mode is 0 and cell texts are loaded as files.
    const long mode = sources.imgSaveMode ? sources.imgSaveMode() : 0;
    for (int r = 1; r <= control.Rows(); ++r)
        for (int c = 1; c <= control.Cols(); ++c) {
            if (control.CellUserValue(r, c) != 1005)
                continue;
            // The path has to be read before the text is cleared, and a second run over the same
            // cells would find it empty.
            const QString path = control.CellText(r, c);
            if (mode != 1)
                control.LoadCellImage(r, c, path, 2);
            else if (!path.isEmpty() && sources.fileUrl)
                control.LoadCellImageUrl(mdlString::URLEncodeUTF8(sources.fileUrl(path)), r, c, true, false);
            control.SetCellText(r, c, QString());
        }
}

} // namespace mdlRpt
