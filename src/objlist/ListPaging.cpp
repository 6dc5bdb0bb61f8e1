#include "dlgCustomer.h"

#include "ListState.h"

#include "core/ErrorLog.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

// The page toolbar and the rows-per-page box: further pages of the last
// load, read from its result without querying again.
namespace objlist {

void dlgCustomer::tbrPage_ButtonClick(const QString& key) {
    ListPages& pages = d->pages;
    try {
        if (!pages.rs || pages.rs->RecordCount() < 1)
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
        ShowPage(pages, *d->grdPage, d->chkShowSum->isChecked(), *d->lblPageInfo);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrPage_ButtonClick"));
    }
}

void dlgCustomer::txtPageSize_Change() { d->pages.pageSize = PageSizeOfText(d->txtPageSize->text()); }

} // namespace objlist
