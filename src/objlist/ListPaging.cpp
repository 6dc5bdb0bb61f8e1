/*
 * Moves through the pages of the last load. A toolbar click changes the page number in the
 * window's shared ListPages and has ShowPage read and show that page; when the read fails the
 * number is put back. The rows-per-page box writes its size into the same ListPages, where the
 * next ShowPage finds it.
 */
#include "dlgCustomer.h"

#include "ListState.h"

#include "core/ErrorLog.h"
#include "core/FailureCause.h"
#include "platform/db/DbGate11.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

// The page toolbar and the rows-per-page box: further pages of the last
// load, each read from the database as it is asked for.
namespace objlist {

void dlgCustomer::tbrPage_ButtonClick(const QString& key) {
    ListPages& pages = d->pages;
    // Remembered because ShowPage takes its page from pages.pageNo, which has to change before the
    // outcome is known.
    const long shownPage = pages.pageNo;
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
            if (pages.pageNo == pages.pageCount) {
                platform::ui::MsgBox(QStringLiteral("已经是最末页了"), platform::ui::vbInformation);
                return;
            }
            ++pages.pageNo;
        } else if (key == QLatin1String("Last")) {
            pages.pageNo = pages.pageCount;
        }
        // A key that matches none of the four leaves the number alone, so the current page is read
        // again.
        if (!ShowPage(pages, *d->grdPage, d->chkShowSum->isChecked(), *d->lblPageInfo)) {
            // The page shown stays, and so does its number.
            pages.pageNo = shownPage;
            // The log gets the database's own message, while the user sees a cause worked out from
            // it and from whether the connection was lost.
            mdlFile::WriteErrorLog(this, QStringLiteral("tbrPage_ButtonClick"), QString(), pages.errorText);
            platform::ui::MsgBox(QStringLiteral("数据加载失败：") +
                                     core::ReadFailureCauseForUser(pages.errorText, pages.db && pages.db->ConnectionLost()),
                                 platform::ui::vbExclamation);
            return;
        }
        // Reached after a page was shown; the early returns leave the batch state as it was.
        PrepareBatchPage();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrPage_ButtonClick"));
    }
}

// Stores the size without fetching. A text without a number gives 0, which ShowPage treats as one
// row a page.
void dlgCustomer::txtPageSize_Change() { d->pages.pageSize = PageSizeOfText(d->txtPageSize->text()); }

} // namespace objlist
