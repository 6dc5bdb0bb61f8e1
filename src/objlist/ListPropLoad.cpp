#include "dlgCustomer.h"

#include "ListRows.h"
#include "ListState.h"

#include "core/Connections.h"
#include "core/ErrorLog.h"
#include "core/Numbers.h"
#include "core/PassOver.h"
#include "core/RecordText.h"
#include "core/SqlLookup.h"
#include "core/SysIni.h"
#include "core/UserOptions.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExComboLists.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "lists/ValueLists.h"
#include "platform/db/DbGate11.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/DataScope.h"
#include "security/UserPermissions.h"
#include "startup/AccountSetParameters.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>

// What a property tab shows for the selected record: the page laid out for
// the tab's kind (LoadPropDisp), then its contents (LoadProp): the record's
// detail text, the rows of a child table or of related bills with their
// totals, the record's attachments, its remark. Every value that comes from
// a record is bound; table names come from the tab definitions.
namespace objlist {

namespace {

constexpr int kTwipsPerPixel = 15;
enum PageKind { kPanel = 0, kDetail = 4, kRows = 5, kAttachments = 6, kRemark = 7, kWord = 8 };

QString PropFieldText(const platform::db::RecordsetPtr& rs, const char* field) {
    const QString name = QString::fromLatin1(field);
    if (!rs || rs->Eof() || !rs->HasField(name))
        return QString();
    const QVariant& value = rs->Value(name);
    return value.isNull() ? QString() : value.toString();
}

QAction* ToolButton(QToolBar* bar, const char* key) {
    for (QAction* action : bar->actions())
        if (action->objectName().compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return action;
    return nullptr;
}

void ShowButtons(QToolBar* bar, std::initializer_list<const char*> keys, bool visible) {
    for (const char* key : keys)
        if (QAction* action = ToolButton(bar, key))
            action->setVisible(visible);
}

// The rows of a tab for one record: the statement and its bound values.
struct RowsQuery {
    QString sql;
    QVariantList params;
};

// The statement of a rows tab by its bill type: a party's bills are those
// filed under the record or carrying its code and name as the party.
RowsQuery RowsOf(const clsProp& tab, long objID, const QString& code, const QString& name, long listGridType) {
    const QString from = QStringLiteral("Select * From ") + tab.TableName + QStringLiteral(" Where ");
    RowsQuery q;
    switch (tab.OrderType) {
    case 0: {
        const QString source = tab.ViewName.isEmpty() ? tab.TableName : tab.ViewName;
        q.sql = QStringLiteral("Select ") + tab.SqlFieldList + QStringLiteral(" From ") + source +
                QStringLiteral(" Where ObjID=?");
        q.params = {qlonglong(objID)};
        break;
    }
    case 3:
    case 5:
    case 31:
    case 48: {
        const QString party = tab.OrderType == 3 || tab.OrderType == 48 ? QStringLiteral("Customer") : QStringLiteral("Vender");
        q.sql = from + QStringLiteral("(ObjID=? Or (CustomerCode=? And ") + party + QStringLiteral("=?)) And (OrderType=?");
        q.params = {qlonglong(objID), code, name, qlonglong(tab.OrderType)};
        if (tab.OrderType == 48) {
            q.sql += QStringLiteral(" Or OrderType=41 Or OrderType=44");
        }
        q.sql += QStringLiteral(")");
        break;
    }
    case 51:
    case 3651:
        q.sql = from + QStringLiteral("(ObjID=? Or OldCode=?) And (OrderType=51)");
        q.params = {qlonglong(objID), code};
        break;
    default:
        q.sql = from + QStringLiteral("ObjID=? And OrderType=?");
        q.params = {qlonglong(objID), qlonglong(tab.OrderType)};
        break;
    }
    // The front desk's charges are the record's code's, whatever the bill type.
    if (tab.OrderType != 0 && tab.TableName == QLatin1String("Hotel_SFB")) {
        q.sql = from + QStringLiteral("CustomerCode=?");
        q.params = {code};
    }
    if (tab.TableName.toUpper() == QLatin1String("OA_AUTHSTEP")) {
        q.sql += QStringLiteral(" And DBID=?");
        q.params << qlonglong(listGridType);
    }
    q.sql += mdlGridEx::GetGridOrderBySql(tab.GridType, true, QString());
    return q;
}

QString HtmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// The line table of a bill type; empty for the types without lines.
QString BillLinesTable(long orderType) {
    if (orderType == 20 || orderType == 60 || orderType == 4701)
        return QString();
    if (orderType < 20)
        return QStringLiteral("JXC_OrderCJB");
    if (orderType < 60)
        return QStringLiteral("JXC_IOCKCJB");
    switch (orderType) {
    case 101: return QStringLiteral("JXC_SQDetail");
    case 4702: return QStringLiteral("SC_JGDetail");
    case 4703: return QStringLiteral("SC_FYDetail");
    case 4704: return QStringLiteral("SC_YSDetail");
    case 5101: return QStringLiteral("CW_CertDetail");
    default: return QStringLiteral("JXC_SFDetail");
    }
}

} // namespace

void dlgCustomer::LoadProp(long& lPropPage, long& lObjID, bool bInitDisp) {
    PropArea& p = d->prop;
    try {
        platform::db::DbGate11* db = AccountSetOf(*d);
        d->adoRs = mdlJxc::GetRsByID(int(lObjID), db, d->tableName);
        if (!p.colProp || lPropPage < 0 || lPropPage >= p.colProp->Count())
            return;
        const PropPtr tab = p.colProp->ItemAt(lPropPage);
        if (!tab) {
            mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), QString(), QStringLiteral("no tab %1").arg(lPropPage));
            return;
        }
        p.curPropType = tab->TabData;
        p.curProp = tab;
        if (bInitDisp)
            core::PassOver([&] { LoadPropDisp(*tab); });
        if (mdlSystem::IsNoPerm(mdlSystem::GetPropPermID(tab->ID, tab->ControlType, tab->GridType), 1))
            return;
        switch (tab->ControlType) {
        case kPanel:
            LoadCommonPanel();
            break;
        case kDetail:
            LoadDetailPage(*tab);
            break;
        case kRows:
            LoadRowsPage(*tab, lObjID);
            break;
        case kAttachments:
            LoadAttachmentsPage(*tab, lObjID);
            break;
        case kRemark: {
            d->adoRs = mdlJxc::GetRsByID(int(lObjID), db, d->tableName);
            p.rtfProp->setPlainText(PropFieldText(d->adoRs, "Remark"));
            break;
        }
        default:
            break;
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"));
    }
}

void dlgCustomer::LoadDetailPage(const clsProp& tab) {
    PropArea& p = d->prop;
    platform::db::DbGate11* db = AccountSetOf(*d);
    long gridType = d->gridType;
    platform::db::RecordsetPtr rs = d->adoRs;
    if (!d->viewName.isEmpty()) {
        d->adoRs = mdlJxc::GetRsByID(int(d->curID), db, d->viewName);
        rs = d->adoRs;
    }
    if (!tab.ViewName.isEmpty()) {
        if (!d->adoRs)
            return;
        rs = mdlJxc::GetRsByID(int(d->curID), db, tab.ViewName);
        gridType = tab.GridType;
    }
    // The record's lines, half in each box; confidential columns only for users with the right.
    const QStringList lines = mdlJxc::GetTextFromRs(int(gridType), rs.get(), 0,
                                                    mdlGridEx::RestrictedColumnKeys(gridType, d->msgID))
                                  .toString()
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const qsizetype half = (lines.size() + 1) / 2;
    p.txtDetail->setPlainText(lines.mid(0, half).join(QLatin1Char('\n')));
    p.txtDetailEx->setPlainText(lines.mid(half).join(QLatin1Char('\n')));
}

void dlgCustomer::LoadRowsPage(clsProp& tab, long objID) {
    PropArea& p = d->prop;
    platform::grid::GridControl& grid = *p.grdProp;
    if (objID == 0) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    platform::db::DbGate11* db = AccountSetOf(*d);
    if (!db)
        return;
    if (tab.OrderType == 0 && tab.SqlFieldList.isEmpty()) {
        const QString source = tab.ViewName.isEmpty() ? tab.TableName : tab.ViewName;
        core::PassOver([&] { tab.SqlFieldList = mdlSystem::GetTableFieldList(source); });
        if (tab.SqlFieldList.isEmpty())
            tab.SqlFieldList = QStringLiteral("*");
    }
    const RowsQuery query = RowsOf(tab, objID, PropFieldText(d->adoRs, "Code"), PropFieldText(d->adoRs, "Name"), d->gridType);
    const platform::db::RecordsetPtr rs = db->OpenRsParams(query.sql, query.params);
    if (!rs) {
        // The grid keeps the rows it showed; the statement goes to the log.
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), query.sql + QStringLiteral("[数据库应该升级]"),
                               db->ErrorText());
    } else {
        mdlGridEx::LoadGridByRs(grid, *rs, true, 0, false);
    }
    core::PassOver([&] { mdlGridEx::CalcGridSumRow(grid, *p.grdPropSum); });
}

void dlgCustomer::LoadAttachmentsPage(const clsProp& tab, long& objID) {
    PropArea& p = d->prop;
    platform::db::DbGate11* db = AccountSetOf(*d);
    if (!db)
        return;
    // A payment shows the attachments of the contract it belongs to.
    if (d->tableName.toUpper() == QLatin1String("HT_FKB"))
        objID = long(core::LeadingNumber(PropFieldText(d->adoRs, "ObjID")));
    const QString columns = core::gImgBrowMode == 2
                                ? QStringLiteral("ID, ObjID, OrderNo, FileName, FilePath, FileDate, FileExt, FileLength, "
                                                 "Cont, NoteF, EmpMan, Remark")
                                : QStringLiteral("ID, ObjID, OrderNo, FileName, FilePath, FileExt, FileLength, Cont, "
                                                 "EmpMan, Remark");
    const QString sql = QStringLiteral("Select ") + columns + QStringLiteral(" From ") + tab.TableName +
                        QStringLiteral(" Where ObjID=?") +
                        mdlGridEx::GetGridOrderBySql(tab.GridType != 0 ? tab.GridType : d->gridTypePic, true, QString());
    const platform::db::RecordsetPtr rs = db->OpenRsParams(sql, {qlonglong(objID)});
    if (!rs) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadProp"), sql, db->ErrorText());
        return;
    }
    if (startup::gImgSaveMode == 0) {
        p.lstProp->clear();
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            auto* item = new QListWidgetItem(PropFieldText(rs, "FileName"), p.lstProp);
            item->setData(Qt::UserRole, PropFieldText(rs, "FilePath"));
            item->setData(Qt::UserRole + 1, PropFieldText(rs, "ID") + QLatin1Char('K'));
        }
        return;
    }
    if (objID == 0) {
        p.grdPropPic->SetRows(p.grdPropPic->FixedRows());
        return;
    }
    // The preview page: one entry per file, named and linked.
    QString html = QStringLiteral("<html><body>");
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        html += QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                    .arg(HtmlEscaped(PropFieldText(rs, "FilePath")), HtmlEscaped(PropFieldText(rs, "FileName")));
    html += QStringLiteral("</body></html>");
    p.WebBrowser1->setHtml(html);
    rs->MoveFirst();
    mdlGridEx::LoadGridByRs(*p.grdPropPic, *rs, true, 0, false);
}

void dlgCustomer::LoadPropDisp(const clsProp& tab) {
    PropArea& p = d->prop;
    try {
        mdlGridEx::InitGridByType(*p.grdProp, tab.GridType, true, 0);
        mdlGridEx::InitGridByType(*p.grdPropSum, tab.GridType, false, 0);
        p.grdPropSum->SetFixedRows(0);
        p.grdPropSum->setVisible(d->showPropSum != 0);
        core::PassOver([&] { mdlGridEx::InitGridComboList(*p.grdProp, tab.GridType, false); });
        const int total = std::max(p.elcGrid->width(), 2);
        if (tab.GridChild != 0) {
            const int child = std::max(int(tab.GridChildWidth / kTwipsPerPixel), 0);
            p.elcGrid->setSizes({std::max(total - child, 1), child});
            mdlGridEx::InitGridByType(*p.grdPropEx, tab.GridChild, true, 0);
            core::PassOver([&] { mdlGridEx::InitGridComboList(*p.grdPropEx, tab.GridChild, false); });
        } else {
            p.elcGrid->setSizes({total, 0});
        }
        if (tab.HasToolBar) {
            p.tbrPropEx->show();
            p.TabProp->setCurrentIndex(kRows);
            p.building = true;
            if (startup::gImgSaveMode != 0) {
                p.TabPropPic->setTabVisible(0, false);
                if (core::gImgBrowMode == 1) {
                    if (p.TabPropPic->currentIndex() <= 0)
                        p.TabPropPic->setCurrentIndex(1);
                } else {
                    p.TabPropPic->setCurrentIndex(2);
                }
            } else {
                p.TabPropPic->setTabVisible(0, true);
                p.TabPropPic->setCurrentIndex(0);
            }
            p.picViews->setCurrentIndex(std::max(p.TabPropPic->currentIndex(), 0));
            p.building = false;
        } else if (core::gRunInfo == 0) {
            p.tbrPropEx->hide();
        }
        ShowButtons(p.tbrPropEx, {"ReName", "Find"}, false);
        ToolButton(p.tbrPropEx, "Edit")->setText(QStringLiteral("修改"));
        switch (tab.ControlType) {
        case 0:
        case 1:
        case 2:
        case 3:
            ShowButtons(p.tbrPropEx, {"Edit", "Design"}, true);
            ShowButtons(p.tbrPropEx, {"Add", "Delete", "Export"}, false);
            p.tbrPropEx->show();
            break;
        case 4:
        case 9:
            p.tbrPropEx->hide();
            break;
        case kRows:
            ShowButtons(p.tbrPropEx, {"Add", "Edit", "Delete", "Export", "Design"}, true);
            ShowButtons(p.tbrPropEx, {"Import"}, tab.GridType == 3034 || tab.GridType == 3004);
            d->chkShowPropSum->show();
            break;
        case kAttachments:
            ShowButtons(p.tbrPropEx, {"Add", "Edit", "Delete", "Find"}, true);
            ShowButtons(p.tbrPropEx, {"ReName"}, core::gImgBrowMode == 0);
            ShowButtons(p.tbrPropEx, {"Import", "Export", "Design"}, false);
            p.lstProp->setProperty("Tag", QString::number(tab.ID));
            d->chkShowPropSum->hide();
            break;
        case kRemark:
            ShowButtons(p.tbrPropEx, {"Edit"}, true);
            ShowButtons(p.tbrPropEx, {"Add", "Delete", "Import", "Export", "Design"}, false);
            ToolButton(p.tbrPropEx, "Edit")->setText(QStringLiteral("保存修改"));
            p.tbrPropEx->show();
            d->chkShowPropSum->hide();
            break;
        default:
            break;
        }
        if (tab.ControlType >= 0 && tab.ControlType <= kWord)
            p.TabProp->setCurrentIndex(int(tab.ControlType));
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("LoadPropDisp"));
    }
}

QString dlgCustomer::GetDetailInfo() {
    try {
        const platform::grid::GridControl& grid = *d->grdPage;
        if (grid.Row() < grid.FixedRows())
            return QString();
        platform::db::DbGate11* db = AccountSetOf(*d);
        d->adoRs = mdlJxc::GetRsByID(int(d->curID), db, d->tableName);
        if (!d->adoRs || d->adoRs->RecordCount() < 1)
            return QString();
        // Columns the grid hides from this user stay out of the text too.
        return mdlJxc::GetTextFromRs(int(d->gridType), d->adoRs.get(), 0,
                                     mdlGridEx::RestrictedColumnKeys(d->gridType, d->msgID))
            .toString();
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("GetDetailInfo"));
        return QString();
    }
}

void dlgCustomer::grdProp_AfterRowColChange(int oldRow, int, int newRow, int) {
    PropArea& p = d->prop;
    if (oldRow == newRow || !p.curProp)
        return;
    try {
        const clsProp& tab = *p.curProp;
        platform::db::DbGate11* db = AccountSetOf(*d);
        if (!db || newRow < 0)
            return;
        const int codeCol = p.grdProp->ColIndex(QStringLiteral("Code"));
        const int idCol = p.grdProp->ColIndex(QStringLiteral("ID"));
        QString sql;
        QVariantList params;
        if (tab.OrderType != 0) {
            if (tab.TabData != 7 && tab.TabData != 8)
                return;
            // The lines of the chosen bill, from its bill type's line table.
            const QString lines = BillLinesTable(tab.OrderType == 3651 ? 51 : tab.OrderType);
            if (lines.isEmpty() || codeCol < 0)
                return;
            sql = QStringLiteral("Select * From ") + lines + QStringLiteral(" Where BillCode=?");
            params = {p.grdProp->TextMatrix(newRow, codeCol)};
        } else if (tab.GridChild != 0 && !tab.ChildTableName.isEmpty()) {
            if (idCol < 0)
                return;
            sql = QStringLiteral("Select * From ") + tab.ChildTableName + QStringLiteral(" Where PID=?");
            params = {qlonglong(core::LeadingNumber(p.grdProp->TextMatrix(newRow, idCol)))};
        } else {
            return;
        }
        const platform::db::RecordsetPtr rs = db->OpenRsParams(sql, params);
        if (!rs) {
            mdlFile::WriteErrorLog(this, QStringLiteral("grdProp_AfterRowColChange"),
                                   sql + QStringLiteral("[数据库应该升级]"), db->ErrorText());
            return;
        }
        mdlGridEx::LoadGridByRs(*p.grdPropEx, *rs, true, 0, false);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("grdProp_AfterRowColChange"));
    }
}

void dlgCustomer::grdProp_AfterUserResize(int, int col) {
    PropArea& p = d->prop;
    if (col > 0 && col < p.grdPropSum->Cols())
        core::PassOver([&] { p.grdPropSum->SetColWidth(col, p.grdProp->ColWidth(col)); });
}

void dlgCustomer::TabPropPic_Switch(int oldTab, int newTab) {
    if (oldTab == newTab || newTab < 0)
        return;
    core::gImgBrowMode = newTab;
    core::PassOver([&] { mdlReg::SaveRegSetting(QStringLiteral("ImgBrowMode"), int(newTab)); });
    if (newTab == 1)
        LoadProp(d->prop.curPropPage, d->curID, false);
}

void dlgCustomer::tbrPropEx_ButtonMenuClick(const QString& key) {
    long mode = 0;
    if (key == QLatin1String("FindHttp"))
        mode = 1;
    else if (key == QLatin1String("FindGrid"))
        mode = 3;
    else
        return;
    try {
        core::gImgBrowMode = mode;
        mdlReg::SaveRegSetting(QStringLiteral("ImgBrowMode"), int(mode));
        LoadProp(d->prop.curPropPage, d->curID, true);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrPropEx_ButtonMenuClick"));
    }
}

void dlgCustomer::tbrTab_ButtonClick() { WinCmdMsg(1150); }

void dlgCustomer::tbrPropEx_ButtonClick(const QString& key) {
    try {
        const QString k = key.toLower();
        PropArea& p = d->prop;
        if (k == QLatin1String("rename")) {
            RenameAttachment();
        } else if (k == QLatin1String("find")) {
            if (core::gImgBrowMode != 2)
                lstProp_DblClick();
            else
                WinCmdMsg(1131);
        } else if (k == QLatin1String("add")) {
            WinCmdMsg(1124);
        } else if (k == QLatin1String("edit")) {
            WinCmdMsg(1125);
        } else if (k == QLatin1String("delete")) {
            WinCmdMsg(1126);
        } else if (k == QLatin1String("export")) {
            WinCmdMsg(1129);
        } else if (k == QLatin1String("design") && p.curProp) {
            OpenRecordTypeDesigner(p.curProp->GridType);
        } else if (k == QLatin1String("import") && p.curProp) {
            ImportPropRows(*p.curProp);
        }
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("tbrPropEx_ButtonClick"));
    }
}

void dlgCustomer::tbrProp_ButtonClick(const QString& key) {
    const platform::grid::GridControl& grid = *d->grdPage;
    if (grid.Row() < grid.FixedRows() || grid.Row() >= grid.Rows())
        return;
    if (key == QLatin1String("Open")) {
        // The picture is shown, not filed: the list's own table holds no pictures.
        platform::ui::FileDialogRequest request;
        request.title = QStringLiteral("选择图片文件");
        request.filter = QStringLiteral("图片文件|*.jpg;*.jpeg;*.png;*.bmp;*.gif");
        const std::optional<QStringList> files = platform::ui::OpenFileDialog(request);
        if (!files || files->isEmpty())
            return;
        const QString file = files->first();
        d->prop.picPhoto->setPixmap(QPixmap(file).scaled(d->prop.picPhoto->size(), Qt::KeepAspectRatio));
        d->prop.picPhoto->setProperty("Tag", file);
    } else if (key == QLatin1String("Preview")) {
        if (core::gImgBrowMode == 2)
            WinCmdMsg(1131);
        else if (const QString file = d->prop.picPhoto->property("Tag").toString(); !file.isEmpty())
            platform::ui::ShellOpen(file);
    }
}

void dlgCustomer::lstProp_DblClick() {
    const QListWidgetItem* item = d->prop.lstProp->currentItem();
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    if (!path.isEmpty())
        platform::ui::ShellOpen(path);
}

void dlgCustomer::grdPropPic_DblClick() { WinCmdMsg(1131); }

} // namespace objlist
