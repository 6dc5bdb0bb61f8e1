// Printing the list: the grid as it shows, on the print template chosen in
// the list of the record type's templates, handed to the report window.
#include "dlgCustomer.h"
#include "ListState.h"

#include "core/ErrorLog.h"
#include "core/RunGlobals.h"
#include "core/UserOptions.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"
#include "windows/WindowRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QVariantMap>

namespace objlist {

namespace {

// Printing is the record type's output right, as for exports.
constexpr long kOutputRight = 7;

} // namespace

void dlgCustomer::PrintList() {
    try {
        if (d->msgID != 0 && mdlSystem::IsNoPermMsg(d->msgID, kOutputRight))
            return;
        // Record types keep their templates at the top of the report folder.
        const QString name = QFileInfo(d->cmbFile->currentText()).completeBaseName();
        const QString path = QDir(core::gDftPathRpt).filePath(name + QStringLiteral(".tab"));
        if (name.isEmpty() || !QFileInfo::exists(path)) {
            platform::ui::MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"),
                                 platform::ui::vbExclamation);
            return;
        }
        QVariantMap parms;
        parms.insert(QStringLiteral("billman"), core::gUserName);
        if (d->db)
            if (const auto info = d->db->OpenRs(QStringLiteral("Select * From Sys_Info")))
                for (; !info->Eof(); info->MoveNext())
                    parms.insert(QStringLiteral("l_") + info->Value(QStringLiteral("Code")).toString().toLower(),
                                 info->Value(QStringLiteral("Cont")).toString());
        const QString title = d->caption.isEmpty() ? windowTitle() : d->caption;
        shell::WindowRequest request = shell::MakeWindowRequest(
            shell::WindowKind::PrintPreview, QStringLiteral("打印预览"),
            {{QStringLiteral("Init"), {qlonglong(0), path, QVariant(), QVariant()}},
             {QStringLiteral("SetParms"), {parms, title, QVariant::fromValue<QObject*>(d->grdPage)}}},
            shell::WindowShow::Modal, shell::WindowInstance::New);
        request.owner = this;
        shell::OpenWindow(request);
    } catch (const std::exception& e) {
        mdlFile::WriteErrorLog(this, QStringLiteral("PrintList"), QString(), QString::fromUtf8(e.what()));
    }
}

} // namespace objlist
