// The controls of the system options dialog, page by page. Every control
// that holds an option carries its designed name; what it holds is in
// SysSetOptions.cpp and the dialog's own loaders.
#include "dlgSysSet.h"

#include "platform/grid/GridControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The object name is the key by which LoadControl, StoredValue and the billing loaders find the
// control. A misspelled one raises no error: the option is simply not stored. Returns the widget
// with its own type, so creation and naming fit in one expression.
template <typename Widget> Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// Indexed("txtJF", 8) gives "txtJF(8)", the same pattern the lookups build; both sides have to
// change together.
QString Indexed(const char* name, int index) {
    return QString::fromLatin1(name) + QStringLiteral("(%1)").arg(index);
}

// The box starts without a parent and gets one through the layout it is added to. It has no layout
// of its own yet; the caller installs one. Captions here are UTF-8, while object names are plain
// Latin-1.
QGroupBox* Frame(QLayout* into, const char* caption) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption));
    into->addWidget(frame);
    return frame;
}

// The parent passed in is only a start: adding to a layout moves the box to the widget that owns
// the layout, often a frame inside the page. Lookups by name search the whole tree, so they still
// find it.
QCheckBox* Check(QWidget* parent, QLayout* into, const QString& name, const char* caption) {
    auto* box = Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
    into->addWidget(box);
    return box;
}

// For fixed names; the QString version above serves the indexed ones.
QCheckBox* Check(QWidget* parent, QLayout* into, const char* name, const char* caption) {
    return Check(parent, into, QString::fromLatin1(name), caption);
}

// Adds a labelled row, so the target has to be a form layout. A line edit beside other controls is
// created directly instead.
QLineEdit* Edit(QWidget* parent, QFormLayout* into, const QString& name, const char* label) {
    auto* edit = Named(new QLineEdit(parent), name);
    into->addRow(QString::fromUtf8(label), edit);
    return edit;
}

QLineEdit* Edit(QWidget* parent, QFormLayout* into, const char* name, const char* label) {
    return Edit(parent, into, QString::fromLatin1(name), label);
}

// The echo mode masks only the display; text() still returns what was typed, which StoredValue
// then encodes.
QLineEdit* Password(QWidget* parent, QFormLayout* into, const char* name, const char* label) {
    QLineEdit* edit = Edit(parent, into, name, label);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The editable flag also decides how a stored text missing from the list is treated: an editable
// box shows it, a fixed one ends up with no selection.
QComboBox* Combo(QWidget* parent, QFormLayout* into, const QString& name, const char* label, bool editable) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->setEditable(editable);
    into->addRow(QString::fromUtf8(label), combo);
    return combo;
}

// An option group "name(0)", "name(1)" ... of the captions in order.
std::vector<QRadioButton*> Options(QWidget* parent, QLayout* into, const char* name,
                                   std::initializer_list<const char*> captions) {
    std::vector<QRadioButton*> buttons;
    int index = 0;
    for (const char* caption : captions) {
        // The running index is the number that gets stored for a Position option, so the order of
        // the captions gives stored values their meaning. Add new captions at the end: inserting
        // one in front would shift the choices already saved.
        auto* button = Named(new QRadioButton(QString::fromUtf8(caption), parent), Indexed(name, index++));
        into->addWidget(button);
        buttons.push_back(button);
    }
    // Returned for callers that need the buttons themselves, as the version page does; the others
    // find them by name.
    return buttons;
}

// Digits only: the decimal-place boxes take no other key (pasted text is
// stored by its leading number).
void DigitsOnly(QLineEdit* edit) {
    // The edit is the validator's parent and deletes it along with itself. The pattern accepts an
    // empty box, so the old number can be erased before a new one is typed.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

// The tab's index is the order of the calls, counted from 0, as the numbers above the blocks below
// show. The tab widget takes ownership of the page.
QWidget* NewPage(QTabWidget* tabs, const char* caption) {
    auto* page = new QWidget;
    tabs->addTab(page, QString::fromUtf8(caption));
    return page;
}

} // namespace

void dlgSysSet::BuildPages() {
    // 0 进销存
    {
        // TabMain and the three grids placed below are used but not created here, so they have to
        // exist before this method runs.
        QWidget* page = NewPage(TabMain, "进销存");
        auto* layout = new QVBoxLayout(page);
        auto* columns = new QHBoxLayout;
        layout->addLayout(columns);
        auto* documents = new QVBoxLayout(Frame(columns, "制作单据选项"));
        Check(page, documents, "chkNeedAudit", "单据过帐前需要审核");
        Check(page, documents, "chkAuditSame", "单据审核和反审必须是同一个人");
        Check(page, documents, "chkAllowSameMakeOrder", "单据制单和审核可以是同一个人");
        Check(page, documents, "chkOnlySeeMe", "无审核权限仅能看自己开单");
        Check(page, documents, "chkYYCheck", "引用订单时只能引用审核");
        Check(page, documents, "chkDelState", "单据不允许删除，自动作废");
        Check(page, documents, "chkPrintOne", "非管理员权限不允许多次打印");
        auto* stock = new QVBoxLayout(Frame(columns, "仓库选项设置"));
        Check(page, stock, "chkAllowFKCJZ", "期末允许负库存结账");
        Check(page, stock, "chkAllowZeroKC", "允许负库存出库");
        Check(page, stock, "chkTHAutoCalcDD", "退货时自动计算订单执行量");
        Check(page, stock, "chkAutoBuildLLD", "采购入库时自动生成领料单");
        Check(page, stock, "chkPrintExec", "单据打印后自动变为执行状态");
        // Only this box, number 0, is in the option table. Its twin on page 3 follows it through
        // the connections at the end.
        chkAutoCKTip[0] = Check(page, stock, Indexed("chkAutoCKTip", 0), "当前库存不足时自动提醒");

        auto* lower = new QHBoxLayout;
        layout->addLayout(lower);
        auto* decimals = new QFormLayout(Frame(lower, "工程量/金额 小数点位数"));
        DigitsOnly(Edit(page, decimals, "txtAmountDecimalLen", "工程量小数点位数："));
        DigitsOnly(Edit(page, decimals, "txtMoneyDecimalLen", "金额小数点位数："));
        auto* cost = new QVBoxLayout(Frame(lower, "商品成本计算方式"));
        // Three captions make positions 0 to 2; a stored 3 would find no button, and LoadControl
        // would return false.
        Options(page, cost, "optGoodsPriceCalcType", {"固定单价", "采用加权平均", "平均价"});

        auto* more = new QFormLayout;
        layout->addLayout(more);
        Edit(page, more, "txtCess", "缺省税率(%)");
        // Editable, because the format is stored as text and need not be one of the list's
        // entries. The label below explains the letters used in it.
        cmbBarCodeMode = Combo(page, more, QStringLiteral("cmbBarCodeMode"), "电子秤条码格式", true);
        auto* note = new QLabel(QStringLiteral("W商品代码 E表示金额码 N表示重量码 C表示校验码"), page);
        note->setStyleSheet(QStringLiteral("color: blue"));
        more->addRow(QString(), note);
        layout->addStretch();
    }
    // 1 文件
    {
        QWidget* page = NewPage(TabMain, "文件");
        auto* layout = new QVBoxLayout(page);
        auto* folders = new QVBoxLayout(Frame(layout, "默认文件位置"));
        // The grid is only placed here; InitFilePathGrid is called later, from InitSetting.
        folders->addWidget(grdFilePath);
        auto* share = new QHBoxLayout;
        layout->addLayout(share);
        Check(page, share, "chkUseServerShare", "使用文件服务器共享");
        share->addWidget(Named(new QLineEdit(page), QStringLiteral("txtServerSharePath")));
        Check(page, layout, "chkFileSaveDB", "网络版文件内容存入到数据库中");
        // Named passes the frame through, so it can be kept in fraFtp as well. The FTP controls
        // are created as its children and can be handled together with it.
        fraFtp = Named(Frame(layout, "文件服务设置(设置FTP需要有相应的FTP服务)"), QStringLiteral("fraFtp"));
        auto* ftp = new QFormLayout(fraFtp);
        auto* modes = new QHBoxLayout;
        // Position 0 is file mode and 1 is FTP. The two buttons share fraFtp as parent, which
        // makes them exclude each other.
        Options(fraFtp, modes, "optImgSaveMode", {"文件模式", "FTP模式保存"});
        ftp->addRow(QStringLiteral("图片保存模式"), modes);
        Edit(fraFtp, ftp, "txtServerFTP", "FTP服务器");
        Edit(fraFtp, ftp, "txtServerHttp", "HTTP服务器");
        Edit(fraFtp, ftp, "txtFtpUser", "FTP用户名");
        Password(fraFtp, ftp, "txtFtpPwd", "FTP密码");
        // Left empty and not editable: InitSetting fills it, and the option stores the chosen
        // position, not the text.
        Combo(fraFtp, ftp, QStringLiteral("cmbImgPath"), "上传路径", false);
    }
    // 2 颜色
    {
        QWidget* page = NewPage(TabMain, "颜色");
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(grdColor);
        auto* buttons = new QHBoxLayout;
        layout->addLayout(buttons);
        buttons->addWidget(new QLabel(QStringLiteral("字体"), page));
        cmbFontSize = Named(new QComboBox(page), QStringLiteral("cmbFontSize"));
        cmbFontSize->setEditable(true);
        cmbFontSize->setToolTip(QStringLiteral("字号"));
        buttons->addWidget(cmbFontSize);
        buttons->addStretch();
        auto* back = Named(new QPushButton(QStringLiteral("设置背景色"), page), QStringLiteral("cmdBackColor"));
        auto* reset = Named(new QPushButton(QStringLiteral("恢复默认颜色(&R)"), page), QStringLiteral("cmdResetColor"));
        buttons->addWidget(back);
        buttons->addWidget(reset);
        // The buttons call the dialog's handlers through lambdas. Passing this as context ends the
        // connection when the dialog is destroyed.
        connect(back, &QPushButton::clicked, this, [this] { cmdBackColor_Click(); });
        connect(reset, &QPushButton::clicked, this, [this] { cmdResetColor_Click(); });
    }
    // 3 常规
    {
        QWidget* page = NewPage(TabMain, "常规");
        auto* layout = new QVBoxLayout(page);
        auto* enter = new QVBoxLayout(Frame(layout, "按 Enter 键光标移动方向"));
        // Four captions, so KeyEnter is stored as 0 to 3, with 3 for a cursor that does not move.
        Options(page, enter, "optEnter", {"【编码】-【数量】", "【编码】-【数量】-【单价】", "移动到下一列", "不移动"});
        auto* remind = new QVBoxLayout(Frame(layout, "提醒设置"));
        Check(page, remind, "chkShowRemind", "软件启动后自动显示提醒内容");
        auto* minutes = new QHBoxLayout;
        remind->addLayout(minutes);
        Check(page, minutes, "chkRemindMinutes", "自动显示提醒内容每间隔");
        minutes->addWidget(Named(new QLineEdit(page), QStringLiteral("txtRemindMinutes")));
        minutes->addWidget(new QLabel(QStringLiteral("分钟再提示"), page));
        QGroupBox* consumption = Frame(layout, "消费设置");
        auto* use = new QFormLayout(consumption);
        // Warehouse and department are editable and stored as trimmed text, so a name no longer in
        // the list survives loading and saving. The price type two lines down is fixed and stored
        // as a position, which depends on the list's order.
        Combo(page, use, QStringLiteral("cmbCK"), "默认仓库", true);
        Combo(page, use, QStringLiteral("cmbDept"), "当前部门", true);
        Combo(page, use, QStringLiteral("cmbDftPriceType"), "默认售价", false);
        auto* tipRow = new QVBoxLayout;
        use->addRow(tipRow);
        // Has no entry of its own in the option table; a change here reaches the store through box
        // 0.
        chkAutoCKTip[1] = Check(page, tipRow, Indexed("chkAutoCKTip", 1), "在消费时 当前库存不足时自动提醒");
        Check(page, layout, "chkAutoLog", "记录用户所有增加修改删除记录日志");
        auto* days = new QFormLayout;
        layout->addLayout(days);
        Edit(page, days, "txtZDDays", "每月制度总天数");
        Edit(page, days, "txtWHDays", "每月完好总天数");
        auto* natural = new QHBoxLayout;
        days->addRow(natural);
        Check(page, natural, "chkUseZRDaysLY", "利用天数是否为自然天数");
        Check(page, natural, "chkUseZRDaysWH", "完好天数是否为自然天数");
        // Kept for the options they hold, never shown.
        QGroupBox* appendFrame = Named(Frame(layout, ""), QStringLiteral("fraAllowAppend"));
        auto* append = new QVBoxLayout(appendFrame);
        Check(appendFrame, append, "chkAllowAppend", "按向下按钮自动增加一空白行");
        Check(appendFrame, append, "chkShowSysIcon", "程序关闭时自动添加到托盘");
        // Hidden controls are still found by name, so both options load and are written back like
        // the visible ones. Deleting the frame would stop KeyDownAppend and ShowSysIcon from being
        // saved.
        appendFrame->hide();
        layout->addStretch();
    }
    // 4 计费
    {
        QWidget* page = NewPage(TabMain, "计费");
        auto* layout = new QVBoxLayout(page);
        auto* day = new QFormLayout(Frame(layout, "全天计费"));
        // The number in txtJF(n) is the index into gHotelJFParm, not the place on the page: 8
        // belongs to this frame although 4 to 7 are in the next. Boxes can be moved freely, but
        // not renumbered.
        Edit(page, day, Indexed("txtJF", 0), "客人开房时间在（之后按新的一天计费）");
        Edit(page, day, Indexed("txtJF", 1), "客人退房时间在（之后天数自动追加半天）");
        Edit(page, day, Indexed("txtJF", 2), "客人退房时间在（之后天数自动追加一天）");
        Edit(page, day, Indexed("txtJF", 3), "以上时间可宽限（分钟）");
        Edit(page, day, Indexed("txtJF", 8), "宾客结账时在（分钟之内为清理，之后自动变为可供）");
        auto* dayFlags = new QVBoxLayout;
        day->addRow(dayFlags);
        // The check boxes follow the same rule with gHotelJFFlag: 0 and 3 sit here, 1 and 2 under
        // the hourly rules.
        Check(page, dayFlags, Indexed("chkJF", 0), "住店时间不足一天按1天计费");
        Check(page, dayFlags, Indexed("chkJF", 3), "住店时间有0.5天时自动计算为一天");
        auto* hour = new QFormLayout(Frame(layout, "钟点计费"));
        Edit(page, hour, Indexed("txtJF", 4), "最少按（小时计费）");
        Edit(page, hour, Indexed("txtJF", 5), "钟点房在（小时后自动转换为全天）");
        Edit(page, hour, Indexed("txtJF", 6), "钟点房在（点后自动转换为全天）");
        Edit(page, hour, Indexed("txtJF", 7), "可以适当宽限(分钟)");
        auto* hourFlags = new QVBoxLayout;
        hour->addRow(hourFlags);
        Check(page, hourFlags, Indexed("chkJF", 1), "钟点房按小时数自动转换为全天");
        Check(page, hourFlags, Indexed("chkJF", 2), "钟点房按时间点自动转换为全天");
        layout->addStretch();
    }
    // The empty tab takes index 5, so that the version page keeps index 6.
    NewPage(TabMain, ""); // 5: no page
    // 6 版本
    {
        QWidget* page = NewPage(TabMain, "版本");
        auto* layout = new QVBoxLayout(page);
        auto* version = new QHBoxLayout(Frame(layout, "版本"));
        const auto versions = Options(page, version, "optVersion", {"单机版(数据库文件)", "网络版(PostgreSQL服务器)"});
        // The index equals the stored DBType: 0 for the database file, 1 for the server. These
        // buttons are not in the option table; LoadConnection and SaveSysSetting handle them.
        optVersion = {versions[0], versions[1]};
        // Switching toggles both buttons, one off and one on, so the rule runs twice per change
        // and has to tolerate being repeated.
        for (QRadioButton* option : optVersion)
            connect(option, &QRadioButton::toggled, this, [this] { ApplyVersionRule(); });
        fraConnect = Named(Frame(layout, "连接设置"), QStringLiteral("fraConnect"));
        auto* connection = new QFormLayout(fraConnect);
        txtServer = Edit(fraConnect, connection, "txtServer", "数据库服务器:");
        txtUserName = Edit(fraConnect, connection, "txtUserName", "用户名：");
        txtPwd = Password(fraConnect, connection, "txtPwd", "密码：");
        txtDBName = Edit(fraConnect, connection, "txtDBName", "项目库:");
        // Belongs to the page and not to fraConnect, so disabling or hiding that frame would not
        // affect the button.
        cmdTestConn = Named(new QPushButton(QStringLiteral("测试连接"), page), QStringLiteral("cmdTestConn"));
        layout->addWidget(cmdTestConn);
        connect(cmdTestConn, &QPushButton::clicked, this, [this] { cmdTestConn_Click(); });
        auto* upgrade = new QFormLayout(Frame(layout, "软件升级存放目录"));
        Edit(page, upgrade, "txtSoftVerDB", "数据库中软件版本号");
        Edit(page, upgrade, "txtSoftVerPath", "升级软件存放目录");
        Edit(page, upgrade, "txtSoftVerUser", "用户名：");
        Password(page, upgrade, "txtSoftVerPwd", "密码：");
        layout->addStretch();
    }
    // 7 打印
    {
        QWidget* page = NewPage(TabMain, "打印");
        auto* layout = new QVBoxLayout(page);
        auto* printers = new QFormLayout(Frame(layout, "打印设置"));
        // Both printer lists are filled by InitSetting, and only in editions 21 and 22. Number 0
        // is the front printer and 1 the kitchen printer beside the check box.
        Combo(page, printers, Indexed("cmbPrint", 0), "前台打印机", true);
        auto* after = new QHBoxLayout;
        printers->addRow(after);
        chkPrintAfter = Check(page, after, "chkPrintAfter", "启用统一后厨打印");
        // Created without Combo(), which would add a labelled form row; this list has to share a
        // line with chkPrintAfter.
        auto* afterPrinter = Named(new QComboBox(page), Indexed("cmbPrint", 1));
        afterPrinter->setEditable(true);
        after->addWidget(afterPrinter);
        // Runs on user changes and on a load that changes the box. InitSetting calls the rule once
        // more for a load that leaves it as it was.
        connect(chkPrintAfter, &QCheckBox::toggled, this, [this] { ApplyPrintAfterRule(); });
        fraPrintByType = Named(Frame(layout, "按照商品类别设置后厨打印"), QStringLiteral("fraPrintByType"));
        auto* byType = new QVBoxLayout(fraPrintByType);
        // The check box sits inside the frame it is named after, so whatever is done to
        // fraPrintByType as a whole applies to it too.
        Check(fraPrintByType, byType, "chkPrintByType", "按照商品类别设置后厨打印");
        byType->addWidget(grdPrint);
    }
    // Holds index 8 in the same way, leaving the rights page at 9.
    NewPage(TabMain, ""); // 8: no page
    // 9 权限
    {
        QWidget* page = NewPage(TabMain, "权限");
        auto* layout = new QVBoxLayout(page);
        auto* rights = new QVBoxLayout(Frame(layout, "权限控制"));
        Check(page, rights, "chkPrintFlagAuth", "单据未完成最后审批流程不允许打印");
        Check(page, rights, "chkOnlySeeDept", "无单据审核权限只能看本部门资料");
        Check(page, rights, "chkOnlyOperMe", "无审核权限仅能修改删除自己的单据");
        auto* departments = new QVBoxLayout(Frame(layout, "部门选项"));
        Check(page, departments, "chkUseSysGDept", "使用用户分组作为部门资料");
        Check(page, departments, "chkUseDftDept", "使用用户所在部门作为缺省部门");
        layout->addStretch();
    }

    // One option shown twice: either box copies its value to the other.
    for (std::size_t i = 0; i < chkAutoCKTip.size(); ++i) {
        // The partner's index is 1 - i, so 0 pairs with 1 and 1 with 0; this works for exactly two
        // boxes.
        QCheckBox* other = chkAutoCKTip[1 - i];
        // Checking box 0 checks box 1, whose signal then sets box 0 to the state it already has.
        // Qt emits toggled only on a real change, so the exchange ends there. Both start
        // unchecked, and loading box 0 brings box 1 along.
        connect(chkAutoCKTip[i], &QCheckBox::toggled, other, [other](bool checked) { other->setChecked(checked); });
    }
}
