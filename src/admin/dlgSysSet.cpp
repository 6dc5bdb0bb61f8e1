// The system options dialog: opening, the page tree and the three buttons.
#include "dlgSysSet.h"

#include "HotelBillingParms.h"

#include "core/CurrentError.h"
#include "core/Edition.h"
#include "core/ErrorLog.h"
#include "core/FormPlacement.h"
#include "core/PassOver.h"
#include "core/ShellFontLists.h"
#include "core/mdlReg.h"
#include "lists/LanguageLayer.h"
#include "platform/cmdbars/ShortcutCaption.h"
#include "platform/grid/GridControl.h"
#include "platform/ui/Dialogs.h"
#include "security/UserPermissions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSysKey = QStringLiteral("SysKey");
const QString kDefaultKey = QStringLiteral("01K");
// Tag given to the two heading nodes. treeNavigate_NodeClick ignores nodes that carry it, so a
// click on a heading leaves the page as it is.
const QString kHeadingTag = QStringLiteral("-1");

const char* const kBarCodeModes[] = {"FFWWWWWNNNNNC", "FFWWWWWEEEEEC", "FWWWWWWNNNNNC", "FFWWWWWNNNNNEEEEEC",
                                     "FFWWWWWEEEEENNNNNC"};

// The page a node key shows: the number before its "K", less one.
int PageOf(const QString& key) {
    // The last character is cut off unseen: "01K" gives 1 and page 0, "10K" gives 9. The heading
    // "0K" comes out as -1, the same as a key with no number, and ShowPage refuses it.
    bool isNumber = false;
    const int number = key.left(key.size() - 1).toInt(&isNumber);
    return isNumber ? number - 1 : -1;
}

} // namespace

dlgSysSet::dlgSysSet(QWidget* parent)
    : QDialog(parent), treeNavigate(new platform::tree::TreeView(this)), TabMain(new QTabWidget(this)),
      lblCaption(new platform::cmdbars::ShortcutCaption(this)), grdColor(new platform::grid::GridControl(this)),
      grdFilePath(new platform::grid::GridControl(this)), grdPrint(new platform::grid::GridControl(this)),
      cmdOK(new QPushButton(QStringLiteral("确  定"), this)), cmdCancel(new QPushButton(QStringLiteral("取  消"), this)),
      cmdApply(new QPushButton(QStringLiteral("应用(&A)"), this)) {
    setObjectName(QStringLiteral("dlgSysSet"));
    setWindowTitle(QStringLiteral("系统选项"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint));
    treeNavigate->setObjectName(QStringLiteral("treeNavigate"));
    TabMain->setObjectName(QStringLiteral("TabMain"));
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    grdColor->setObjectName(QStringLiteral("grdColor"));
    grdFilePath->setObjectName(QStringLiteral("grdFilePath"));
    grdPrint->setObjectName(QStringLiteral("grdPrint"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdApply->setObjectName(QStringLiteral("cmdApply"));

    BuildPages();
    // Only the tree chooses the page.
    TabMain->tabBar()->hide();

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(lblCaption);
    rightLayout->addWidget(TabMain, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(treeNavigate);
    splitter->addWidget(right);
    // Only the right pane stretches, so widening the dialog gives the space to the pages and the
    // tree keeps its width.
    splitter->setStretchFactor(1, 1);
    treeNavigate->setMinimumWidth(150);
    splitter->setSizes({150, 550});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdApply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(720, 580);

    connect(treeNavigate, &platform::tree::TreeView::NodeClick, this, &dlgSysSet::treeNavigate_NodeClick);
    connect(cmdOK, &QPushButton::clicked, this, &dlgSysSet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgSysSet::cmdCancel_Click);
    // The button drops the result, since the dialog stays open either way; cmdOK_Click is the
    // caller that acts on it.
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    using platform::grid::GridControl;
    connect(grdColor, &GridControl::CellButtonClick, this, &dlgSysSet::grdColor_CellButtonClick);
    connect(grdFilePath, &GridControl::BeforeEdit, this, &dlgSysSet::grdFilePath_BeforeEdit);
    connect(grdFilePath, &GridControl::CellButtonClick, this, &dlgSysSet::grdFilePath_CellButtonClick);
}

dlgSysSet::~dlgSysSet() = default;

void dlgSysSet::Init(const QString& strKey) {
    // An unread or unstored page key only opens the dialog on its first page.
    core::PassOver([&] {
        // The key is taken over before it is stored, so a failed store still opens the page asked
        // for. A failed read leaves mstrKey as it was. The key has to be set before Form_Load for
        // the tree to open on it.
        if (!strKey.isEmpty()) {
            mstrKey = strKey;
            mdlReg::SaveRegSetting(kSysKey, strKey);
        } else {
            mstrKey = mdlReg::GetRegSetting(kSysKey, QString()).toString();
        }
    });
}

void dlgSysSet::SetParm(bool bShowNav, const QString& strKey) {
    Q_UNUSED(bShowNav);
    mstrKey = strKey;
}

// The result speaks of rights alone. An exception in one of the loading steps is logged and skips
// the steps after it, yet the answer is still true, so the window then opens partly filled.
bool dlgSysSet::Form_Load() {
    // Only administrators: a user without rights entries is no administrator.
    if (!mdlSystem::IsAdministrator()) {
        platform::ui::MsgBox(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-"
                                            "【操作员管理】或【用户管理】可以设置权限管理！"),
                             platform::ui::vbExclamation);
        return false;
    }
    try {
        cmbBarCodeMode->clear();
        for (const char* mode : kBarCodeModes)
            cmbBarCodeMode->addItem(QString::fromLatin1(mode));
        InitColorGrid();
        InitSetting();
        mdlReg::LoadFormPos(*this);
        cmbFontSize->clear();
        mdlSystem::LoadCmbFontSize(*cmbFontSize);
        // The text is set after the list is filled, because clearing and filling a combo box
        // change its current text. 14 is the fallback handed to the read; cmdApply_Click writes
        // the same setting.
        cmbFontSize->setEditText(mdlReg::GetRegSetting(QStringLiteral("grdFontSize"), 14).toString());
        fraFtp->hide();
        mdlReg::SetLanCtrl(*this, objectName(), windowTitle());
    } catch (...) {
        mdlFile::WriteErrorLog(this, QStringLiteral("Form_Load"), QString(), core::CurrentError().Description);
    }
    return true;
}

void dlgSysSet::BuildTree() {
    using platform::tree::tvwChild;
    treeNavigate->Nodes().Clear();
    // An empty parent makes a top-level heading with the heading tag; otherwise the node goes
    // under the parent and its tag repeats its key. The parent must have been added before its
    // children.
    const auto add = [&](const QString& parent, const char* key, const char* text) {
        platform::tree::Node node =
            parent.isEmpty() ? treeNavigate->Nodes().Add(QString::fromLatin1(key), QString::fromUtf8(text), 1, 2)
                             : treeNavigate->Nodes().Add(parent, tvwChild, QString::fromLatin1(key),
                                                         QString::fromUtf8(text), 1, 2);
        node.SetTag(parent.isEmpty() ? kHeadingTag : QString::fromLatin1(key));
        return node;
    };
    const QString general = QStringLiteral("0K");
    const QString advanced = QStringLiteral("1K");
    // The key decides which tab a node opens, not its place in the tree: "07K" is the first entry
    // under the second heading but opens tab 6. A new page needs a key that is one higher than its
    // tab index.
    platform::tree::Node generalNode = add(QString(), "0K", "常规选项");
    add(general, "01K", "进销存设置");
    add(general, "02K", "文件设置");
    add(general, "03K", "颜色设置");
    add(general, "04K", "操作设置");
    platform::tree::Node advancedNode = add(QString(), "1K", "高级选项");
    add(advanced, "07K", "版本设置");
    // The next two entries depend on the edition, but their tabs keep their index when the entry
    // is left out, so the other keys stay valid.
    if (core::gSoftID == 21 || core::gSoftID == 22)
        add(advanced, "08K", "打印设置");
    if (admin::IsFrontDeskEdition(core::gSoftID))
        add(advanced, "05K", "计费设置");
    add(advanced, "10K", "权限设置");
    generalNode.SetExpanded(true);
    advancedNode.SetExpanded(true);

    // A remembered key can lack a node, for example "08K" when the edition is neither 21 nor 22.
    // The fallback below then applies.
    if (treeNavigate->Nodes().Exists(mstrKey)) {
        platform::tree::Node node = treeNavigate->Nodes().Item(mstrKey);
        node.SetSelected(true);
        // The handler is called directly so that the tab, the caption and mstrKey follow the
        // selection without relying on the tree to report a click.
        treeNavigate_NodeClick(node);
    } else {
        // No page chosen: the page of the design, "文件", with no caption.
        lblCaption->clear();
        // Index 1 is the tab that "02K" opens. mstrKey is not changed here, so CurrentKey still
        // returns the key that had no node.
        TabMain->setCurrentIndex(1);
    }
}

void dlgSysSet::treeNavigate_NodeClick(platform::tree::Node node) {
    if (!node || node.Tag().toString() == kHeadingTag)
        return;
    ShowPage(node.Key(), node.Text());
}

// Tab, caption and mstrKey change together or not at all: a key whose page number is outside the
// tabs returns before the first of them is touched. The key is kept in memory only; nothing is
// stored here.
void dlgSysSet::ShowPage(const QString& key, const QString& caption) {
    const int page = PageOf(key);
    if (page < 0 || page >= TabMain->count())
        return;
    TabMain->setCurrentIndex(page);
    lblCaption->setText(caption);
    mstrKey = key;
}

// The connection fields show only while the first version button is unchecked. Hiding them does
// not clear what they hold.
void dlgSysSet::ApplyVersionRule() {
    const bool network = !optVersion[0]->isChecked();
    fraConnect->setVisible(network);
    cmdTestConn->setVisible(network);
}

void dlgSysSet::ApplyPrintAfterRule() { fraPrintByType->setVisible(!chkPrintAfter->isChecked()); }

// The order matters when a store fails: the connection settings are written first and report no
// result, so they are already handed over when SaveSysSetting answers false. The font size is then
// not written and cmdOK_Click keeps the dialog open.
bool dlgSysSet::cmdApply_Click() {
    SaveDBSet();
    if (!SaveSysSetting())
        return false;
    mdlReg::SaveRegSetting(QStringLiteral("grdFontSize"), cmbFontSize->currentText());
    return true;
}

void dlgSysSet::cmdOK_Click() {
    if (cmdApply_Click())
        accept();
}

// reject() ends in done() as accept() does, so Cancel stores no option but still saves the window
// placement.
void dlgSysSet::cmdCancel_Click() { reject(); }

// QDialog brings OK, Cancel, Escape and the title bar's close button here, which makes it the one
// place to save the placement. It is saved before QDialog::done hides the window.
void dlgSysSet::done(int result) {
    core::LoggedSteps(this, QStringLiteral("Form_Unload")).Run([&] { mdlReg::SaveFormPos(*this); });
    QDialog::done(result);
}
