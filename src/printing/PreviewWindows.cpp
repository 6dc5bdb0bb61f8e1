// The preview window as the window registry's print-preview opener: the
// set-up calls of a request applied in order to a new window, which then
// loads (opening, filling, printing or exporting) and is shown.
#include "PreviewWindows.h"

#include "frmPreview.h"
#include "mdlRpt.h"

#include "controls/ModalShow.h"
#include "core/Connections.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/report/ReportControl.h"
#include "windows/MainWindowLookup.h"
#include "windows/WindowRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QVariantMap>

namespace {

QWidget* MainWindow() { return shell::MainWindowWidget(); }

long LongArg(const shell::SetUpCall& call, int index) {
    return index < call.args.size() ? static_cast<long>(call.args.at(index).toLongLong()) : 0;
}

platform::grid::GridControl* GridArg(const QVariant& value) {
    return qobject_cast<platform::grid::GridControl*>(value.value<QObject*>());
}

void Apply(frmPreview& window, const shell::SetUpCall& call) {
    const QString& name = call.name;
    if (name == QLatin1String("Init")) {
        // (mode, path, main, lines); a caller that names the account set
        // before the records (mode, path, connection, main, lines) is served
        // the same: the connection is always the run's own, never a text.
        const int records = call.args.size() >= 5 ? 3 : 2;
        window.Init(LongArg(call, 0), call.args.value(1).toString(), core::gDbAdo.get(),
                    printing::RecordsetArg(call.args.value(records)), printing::RecordsetArg(call.args.value(records + 1)));
    }
    else if (name == QLatin1String("SetDirectToPrint"))
        window.SetDirectToPrint(LongArg(call, 0));
    else if (name == QLatin1String("SetExportExcel"))
        window.SetExportExcel(LongArg(call, 0), call.args.value(1).toString());
    else if (name == QLatin1String("SetPrinterName"))
        window.ExcelRpt().SetPrinterName(call.args.value(0).toString());
    else if (name == QLatin1String("SetParms"))
        window.SetParms(call.args.value(0).toMap(), call.args.value(1).toString(), GridArg(call.args.value(2)));
    else if (name == QLatin1String("AddParm"))
        window.AddParm(call.args.value(0).toString(), call.args.value(1).toString());
    else if (name == QLatin1String("SetPrintPicture"))
        window.SetPrintPicture(call.args.value(0).value<QImage>());
}

bool OpenPreview(const shell::WindowRequest& request) {
    // The grid print asks its questions first and then comes back here with
    // the window's own set-up.
    if (!request.setUp.empty() && request.setUp.front().name == QLatin1String("PrintPreviewGrid")) {
        const shell::SetUpCall& call = request.setUp.front();
        long gridType = LongArg(call, 0);
        mdlRpt::PrintPreviewGrid(gridType, GridArg(call.args.value(1)), LongArg(call, 2), call.args.value(3).toString(),
                                 LongArg(call, 4), LongArg(call, 5));
        return true;
    }
    QWidget* owner = request.owner ? request.owner : MainWindow();
    auto* window = new frmPreview(owner);
    window->setWindowFlag(Qt::Window);
    for (const shell::SetUpCall& call : request.setUp)
        Apply(*window, call);
    window->Form_Load();
    // Printed straight away, or exported and handed to the workbook program:
    // nothing to show.
    if (window->Done()) {
        // A caller that asks is told whether the print (or export) was made.
        if (request.result)
            *request.result = window->Printed() ? 1 : 0;
        window->Form_Unload();
        delete window;
        return true;
    }
    if (request.show == shell::WindowShow::Modal) {
        const QPointer<frmPreview> guard(window);
        controls::ShowModal(*window);
        if (guard) {
            // Printed from the preview: the caller is told as after a direct print.
            if (request.result && guard->Printed())
                *request.result = 1;
            guard->Form_Unload();
            delete guard.data();
        }
        return true;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return true;
}

} // namespace

namespace printing {

platform::db::RecordsetPtr RecordsetArg(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<platform::db::RecordsetPtr>())
        return value.value<platform::db::RecordsetPtr>();
    if (value.typeId() != QMetaType::QVariantList)
        return nullptr;
    // Rows handed over as field maps: one detached recordset of them.
    const QVariantList rows = value.toList();
    QStringList fields;
    for (const QVariant& row : rows)
        for (auto it = row.toMap().cbegin(); it != row.toMap().cend(); ++it)
            if (!fields.contains(it.key(), Qt::CaseInsensitive))
                fields.append(it.key());
    std::vector<QVariantList> values;
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        QVariantList line;
        for (const QString& field : fields)
            line.append(map.value(field));
        values.push_back(line);
    }
    return platform::db::MakeDetachedRecordset(fields, values);
}

void RegisterWindows() { shell::RegisterWindowOpener(shell::WindowKind::PrintPreview, OpenPreview); }

} // namespace printing
