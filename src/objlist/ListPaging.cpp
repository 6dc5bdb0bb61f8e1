#include "dlgCustomer.h"

#include "ListState.h"

#include "core/ErrorLog.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

// The page toolbar and the rows-per-page box: further pages of the last
// load, each read from the database as it is asked for.
namespace objlist {

void dlgCustomer::tbrPage_ButtonClick(const QString& key) {
    ListPages& pages = d->pages;
    try {
        if (pages.recordCount < 1)
            platform::ui::MsgBox(QStringLiteral("无数据库记录"));
        if (key == QLatin1String("First")) {
            pages.pageNo = 1;
        } else if (key == QLatin1String("Pre")) {
            if (pages.pageNo <= 1) {
                platform::ui::MsgBox(QStringLiteral("已经是最前页了"), platform::ui::vbInformation);
                return;
            }
            --pages.pageNo;
        } else if (key == QLatin1String("Next")) {
            if (pages.pageNo >= pages.pageCount) {
                platform::ui::MsgBox(QStringLiteral("已经是最末页了"), platform::ui::vbInformation);
                return;
            }
            ++pages.pageNo;
        } else if (key == QLatin1String("Last")) {
            pages.pageNo = pages.pageCount;
        }
        if (!ShowPage(pages, *d->grdPage, d->chkShowSum->isChecked(), *d->lblPageInfo)) {
            mdlFile::WriteErrorLog(this, QStringLiteral("tbrPage_ButtonClick"), QString(), pages.errorText);
            platform::ui::MsgBox(QStringLiteral("数据加载失败：") + pages.errorText, platform::ui::vbExclamation);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrPage_ButtonClick"));
    }
}

void dlgCustomer::txtPageSize_Change() { d->pages.pageSize = PageSizeOfText(d->txtPageSize->text()); }

} // namespace objlist
