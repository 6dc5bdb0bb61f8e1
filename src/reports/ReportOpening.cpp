// Opening and closing the report window: its public set-up, the settings it
// keeps between runs, the parameter panels' business-day defaults and the
// placement of the report and reminder shapes.
#include "ReportSettings.h"
#include "ReportState.h"
#include "frmReport.h"

#include "controls/GroupTreeIcons.h"
#include "controls/GroupTreeLoad.h"
#include "controls/GroupTreeSearch.h"
#include "controls/PaneSizes.h"
#include "core/Clock.h"
#include "core/Connections.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/Twips.h"
#include "core/mdlReg.h"
#include "grid/mdlGridExSetup.h"
#include "lists/LanguageLayer.h"
#include "platform/grid/GridControl.h"
#include "platform/tree/TreeView.h"
#include "security/UserPermissions.h"
#include "windows/MainWindowLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>

using reports::kPanels;

namespace reports {

// Puts the window's name before a setting: "PageSize" is stored as "frmReportPageSize".
QString WindowSetting(const char* name) { return QStringLiteral("frmReport") + QString::fromLatin1(name); }

// The orientation the pane table reads as a column's width.
constexpr long kPaneColumns = 5;

// The tree pane as the pane table sees it: until the user gives it a width it
// takes the window's designed width for its entries (at most a third of the
// window), not the half a splitter allows: a wider tree pushes the results
// pane's toolbar buttons off their bar.
class TreeAsDesigned final : public controls::ElasticContainer {
public:
    // Keeps a reference to the wrapped container, which must outlive this object; Form_Load
    // declares both in one block, the container first.
    TreeAsDesigned(controls::ElasticContainer& panes, int twips) : mPanes(panes), mTwips(twips) {}
    int PaneSize(int index, long orient) const override { return mPanes.PaneSize(index, orient); }
    void SetPaneSize(int index, long orient, int twips) override { mPanes.SetPaneSize(index, orient, twips); }
    // The only answer that differs: pane 0 reports the designed width whatever the orientation.
    // Everything else goes to the real panes, so a width set through this object reaches the
    // splitter.
    int ContentSize(int index, long orient) const override {
        return index == 0 ? mTwips : mPanes.ContentSize(index, orient);
    }

private:
    controls::ElasticContainer& mPanes;
    int mTwips;
};

// Falls back to the default when the stored text is empty or not a whole number; a stored 0 is a
// value and is kept.
long ReadLong(const QString& name, long defaultValue) {
    bool ok = false;
    const long value = mdlReg::GetRegSetting(name, int(defaultValue)).toString().trimmed().toLong(&ok);
    return ok ? value : defaultValue;
}

void SaveLong(const QString& name, long value) { mdlReg::SaveRegSetting(name, int(value)); }

// One setting for each product number: with 95 the name is "ShowRemind95".
QString RemindSetting() { return QStringLiteral("ShowRemind") + QString::number(core::gSoftID); }

// Tries the form with seconds first. "8:30" fails that and is read as hours and minutes; a text
// that fits neither, such as "25:00", gives midnight.
QTime DayStartTime(const QString& text) {
    for (const char* format : {"H:m:s", "H:m"}) {
        const QTime time = QTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return QTime(0, 0);
}

QWidget* MainWindow() { return shell::MainWindowWidget(); }

} // namespace reports

// Only stores the request; Form_Load acts on it, so it has to come before. It also resets debug
// mode, the reminder flag and the caption, so SetParm, SetRemindFlag and SetCaption take effect
// only when called after it.
void frmReport::Init(long lAnlyType, const QString& strTablName, const QString& strRptIndex, bool bShowNav) {
    d->mlngAnlyID = lAnlyType;
    d->mstrTableName = strTablName;
    d->mlngShowDebug = 0;
    d->mstrRptIndex = strRptIndex;
    d->mblnShowNav = bShowNav;
    d->mstrCaption = QStringLiteral("报表统计");
    d->mlngRemind = 0;
    d->mlngGridType = 0;
}

// Limits the tree to entries with IsTip=1, shows the start-up box, and gives the window a stored
// position of its own.
void frmReport::SetRemindFlag() { d->mlngRemind = 1; }
void frmReport::SetClickSql() { d->mlngClickSql = 1; }
void frmReport::SetParm(long lngShowDebug) { d->mlngShowDebug = lngShowDebug; }
void frmReport::SetCaption(const QString& strCaption) { d->mstrCaption = strCaption; }
bool frmReport::IsLoaded() const { return d->loaded; }

// The statement box runs and stores typed SQL that every user's reports run
// on: offered in debug mode, and only to administrators.
bool frmReport::IsDebugOffered() const { return d->mlngShowDebug == 1 && mdlSystem::IsAdministrator(); }

// Needs the day's start time, which Form_Load reads just before. A business day may begin after
// midnight, and the spans follow that.
void frmReport::SetPanelDefaults() {
    const QDate today = core::Today();
    const QTime start = reports::DayStartTime(d->mstrDayTimeStart);
    const QDateTime dayStart(today, start);
    // The last second of the business day. With a start at 08:00 it is 07:59:59 tomorrow, so two
    // neighbouring days neither overlap nor leave a second out.
    const QDateTime dayEnd = QDateTime(today.addDays(1), start).addSecs(-1);
    // Thirty days back from today's start. Product 95 begins at a fixed date in 2000 instead.
    d->dtpStart[0]->setDateTime(core::gSoftID == 95 ? QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1))
                                                    : QDateTime(today.addDays(-30), start));
    d->dtpEnd[0]->setDateTime(dayEnd);
    d->dtpStart[2]->setDateTime(dayStart);
    d->dtpEnd[2]->setDateTime(dayEnd);
    d->dtpStart[3]->setDateTime(QDateTime(today, QTime(0, 0)));
    d->dtpEnd[3]->setDateTime(QDateTime(today, QTime(0, 0)));
    // The picker is hidden on this panel, so its early date stands for everything up to the end
    // date.
    d->dtpStart[4]->setDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    d->dtpEnd[4]->setDateTime(dayEnd);
    for (const int i : {1, 5, 6}) {
        d->UpDownYear[size_t(i)]->setValue(today.year());
        // Set directly as well, because the spin box sends no signal when it already holds this
        // year.
        d->txtYear[size_t(i)]->setText(QString::number(today.year()));
    }
    d->cmbPeriod[1]->clear();
    // The number is stored with the entry, and CmdBars_Execute reads that instead of the text.
    for (int month = 1; month <= 12; ++month)
        d->cmbPeriod[1]->addItem(QString::number(month) + QStringLiteral("月"), month);
    d->cmbPeriod[6]->clear();
    for (int quarter = 1; quarter <= 4; ++quarter)
        d->cmbPeriod[6]->addItem(QString::number(quarter) + QStringLiteral("季度"), quarter);
    // Has to follow the filling: a combo box selects its first entry by itself when it gets one,
    // and no period should be chosen yet.
    d->cmbPeriod[1]->setCurrentIndex(-1);
    d->cmbPeriod[6]->setCurrentIndex(-1);
}

// Settings come first, then the tree, then the grid and the analysis, and the window's place and
// pane widths last, since these depend on the finished contents.
void frmReport::Form_Load() {
    using namespace reports;
    // Set before anything can fail, so Form_Unload still saves when a later step throws.
    d->loaded = true;
    try {
        setWindowTitle(d->mstrCaption);
        d->mstrDayTimeStart = mdlReg::GetRegSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00"))
                                  .toString()
                                  .trimmed();
        // The default above covers a missing setting; this covers one stored empty.
        if (d->mstrDayTimeStart.isEmpty())
            d->mstrDayTimeStart = QStringLiteral("00:00:00");
        d->chkShowRemind->setVisible(d->mlngRemind != 0);
        d->chkShowRemind->setChecked(ReadLong(RemindSetting(), 0) == 1);
        d->mlngShowZero = ReadLong(WindowSetting("ShowZero"), 0);
        d->mlngQMShowZero = ReadLong(WindowSetting("QMShowZero"), 0);
        d->mlngUnitHB = ReadLong(WindowSetting("UnitHB"), 0);
        d->mlngShowSizeColor = ReadLong(WindowSetting("ShowSizeColor"), 0);
        d->mlngShowPiHao = ReadLong(WindowSetting("ShowPiHao"), 0);
        d->mlngSqlLike = ReadLong(WindowSetting("SqlLike"), 1);
        d->mlngNotShowDel = ReadLong(WindowSetting("NotShowDel"), 0);
        d->mlngPageSize = ReadLong(WindowSetting("PageSize"), 600);
        // Setting the text also runs txtPageSize_Change through its signal.
        d->txtPageSize->setText(QString::number(d->mlngPageSize));
        d->chkSqlLike->setChecked(d->mlngSqlLike != 0);
        Option(QStringLiteral("chkNotShowDel"))->setChecked(d->mlngNotShowDel != 0);
        Option(QStringLiteral("chkShowSizeColor"))->setChecked(d->mlngShowSizeColor != 0);
        Option(QStringLiteral("chkShowPiHao"))->setChecked(d->mlngShowPiHao != 0);
        Option(QStringLiteral("chkUnitHB"))->setChecked(d->mlngUnitHB != 0);
        Option(QStringLiteral("chkQMShowZero"))->setChecked(d->mlngQMShowZero != 0);
        d->mlngShowHideRpt = ReadLong(QStringLiteral("ShowHideRpt"), 0);
        SetPanelDefaults();

        d->treeGroup->SetImageList(controls::TreeIcons());
        d->treeGroup->SetTag(d->mstrTableName);
        LoadTopLevel(d->mlngRemind == 1 ? QStringLiteral("And IsTip=1") : QString());
        mdlIndex::ExpandNodeAll(*d->treeGroup);
        mdlIndex::ExpandNodeAll(*d->treeGroup);
        mdlReg::SetLanCtrl(*d->treeGroup, QStringLiteral("AnlyList"), QStringLiteral("报表"));
        if (d->mlngClickSql == 1)
            mdlRpt::AddTreeRemindMark(*d->treeGroup);

        d->elcMain->widget(0)->setVisible(d->mblnShowNav);
        d->txtSql->setVisible(IsDebugOffered());
        mdlGridEx::InitGridByType(*d->grdPage, d->mlngGridType, true, 0);
        InitAnlyInfo(d->mlngAnlyID, true);
        const QString key = QString::number(d->mlngAnlyID) + QLatin1Char('K');
        // Analysis 0 or one that the tree does not hold leaves the tree without a selection from
        // here.
        if (d->mlngAnlyID > 0 && mdlIndex::IsExistNode(key, *d->treeGroup)) {
            platform::tree::Node node = d->treeGroup->Nodes().Item(key);
            d->treeGroup->SetSelectedItem(node);
            // In reminder mode the result is loaded at once, without a press on the query button,
            // if the entry's tag is above 1.
            if (d->mlngRemind == 1 && node.Tag().toInt() > 1)
                LoadRsToGrid(d->mlngAnlyID);
        }
        // The flag is part of the name, so the report window ("frmReport0") and the reminder
        // window ("frmReport1") keep separate places.
        mdlReg::LoadFormPosEx(*this, QStringLiteral("frmReport") + QString::number(d->mlngRemind));
        FitToScreen();
        // The tree pane keeps the width the user gave it, in the configuration
        // database's pane table; until then it is as wide as its entries.
        const int entriesWidth =
            std::clamp(controls::TreeContentWidth(*d->elcMain->widget(0)), 240, std::max(240, width() / 3));
        d->elcMain->setSizes({entriesWidth, std::max(400, width() - entriesWidth)});
        controls::SplitterPanes panes(*d->elcMain);
        long state = 1;
        TreeAsDesigned tree(panes, core::PixelsToTwips(entriesWidth));
        mdlControl::RegLoadSaveElasticPos(WindowSetting("elcMain"), tree, kPaneColumns, 0, state);
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Load"));
    }
}

// Runs after the stored position is loaded, which may come from another screen or a larger one.
void frmReport::FitToScreen() {
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return;
    // The stored size is for other fonts: the window widens to what its bars
    // and option boxes want on one line, and stays on the screen whole.
    const QRect room = shown->availableGeometry();
    const int width = std::min(room.width(), std::max(this->width(), sizeHint().width()));
    const int height = std::min(room.height(), this->height());
    resize(width, height);
    // QRect::right() is the last pixel inside, hence the 1. On a room from 0 to 1919 a window 1000
    // wide can start at 920 at most. The width was cut to the room above, so the bounds stay in
    // order.
    const int left = std::clamp(x(), room.left(), room.right() + 1 - width);
    const int top = std::clamp(y(), room.top(), room.bottom() + 1 - height);
    move(left, top);
}

// Shared by Form_Load and ToggleHiddenReports. The default-made node stands for no parent, so
// loading starts at the root; the extra condition is SQL that begins with And, or is empty.
void frmReport::LoadTopLevel(const QString& extraCondition) {
    bool showCode = false;
    QString extra = extraCondition;
    mdlIndex::LoadIndex(*d->treeGroup, core::gDbSys.get(), platform::tree::Node(), 0, showCode, d->mstrRptIndex,
                        extra);
}

// Saves once: a window that was never loaded has nothing to store, and a second close is ignored.
// Each setting is saved on its own, so one failure does not lose the rest.
void frmReport::Form_Unload() {
    using namespace reports;
    if (!d->loaded || d->unloaded)
        return;
    d->unloaded = true;
    const auto attempt = [](const auto& step) {
        try {
            step();
        } catch (...) {
        }
    };
    attempt([this] { mdlReg::SaveFormPosEx(*this, QStringLiteral("frmReport") + QString::number(d->mlngRemind)); });
    attempt([this] {
        // A hidden tree pane has no width of its own, and saving it would overwrite the one the
        // user chose.
        if (d->mblnShowNav && !d->elcMain->sizes().isEmpty()) {
            controls::SplitterPanes panes(*d->elcMain);
            mdlControl::RegSaveElasticPos(WindowSetting("elcMain"), panes, kPaneColumns, 0, 1);
        }
    });
    attempt([this] { SaveLong(RemindSetting(), d->chkShowRemind->isChecked() ? 1 : 0); });
    const std::pair<const char*, const char*> boxes[] = {
        {"ShowZero", "chkShowZero"},       {"QMShowZero", "chkQMShowZero"}, {"UnitHB", "chkUnitHB"},
        {"ShowSizeColor", "chkShowSizeColor"}, {"ShowPiHao", "chkShowPiHao"},
    };
    // The names are copied into the capture because they come from a structured binding.
    for (const auto& [setting, box] : boxes)
        attempt([&, setting = setting, box = box] {
            SaveLong(WindowSetting(setting), Option(QString::fromLatin1(box))->isChecked() ? 1 : 0);
        });
    attempt([this] { SaveLong(QStringLiteral("TipAnlyType"), d->mlngAnlyID); });
    attempt([this] { SaveLong(WindowSetting("SqlLike"), d->chkSqlLike->isChecked() ? 1 : 0); });
    attempt([this] { SaveLong(WindowSetting("NotShowDel"), Option(QStringLiteral("chkNotShowDel"))->isChecked() ? 1 : 0); });
    // A text that is not a number leaves the last page size the box held.
    attempt([this] {
        txtPageSize_Change();
        SaveLong(WindowSetting("PageSize"), d->mlngPageSize);
    });
}

// Saves before the base class handles the close, while the window still has its place and size on
// the screen.
void frmReport::closeEvent(QCloseEvent* event) {
    Form_Unload();
    QWidget::closeEvent(event);
}
