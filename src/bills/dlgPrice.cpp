/*
 * Works out the prices of one goods line on a copy and writes them back to the caller's line on
 * OK. Init must come before the dialog is shown, since the first show runs Form_Load, which fills
 * the boxes from the copy. After that, an edited box that loses the focus passes through
 * eventFilter to ApplyBox, which gives the value to the line's own price rules and then refreshes
 * every box. The caller reads mRet to learn whether its line was changed.
 */
#include "dlgPrice.h"

#include "BillText.h"
#include "core/FormPlacement.h"
#include "core/Numbers.h"
#include "core/Twips.h"
#include "startup/AccountSetParameters.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QRect TwipRect(int left, int top, int width, int height)
{
    return QRect(core::TwipsToPixels(left), core::TwipsToPixels(top), core::TwipsToPixels(width),
                 core::TwipsToPixels(height));
}

QString Rounded(double value, int places) { return bills::NumText(bills::RoundTo(value, places)); }

} // namespace

dlgPrice::dlgPrice(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgPrice"));
    setWindowTitle(QStringLiteral("材料单价"));
    setFixedSize(core::TwipsToPixels(5805), core::TwipsToPixels(3165));
    // Builds a caption and its box in one row, all in twips. The caption fills the space up to the
    // box, so 120 and 1440 give it a width of 1320. Locked boxes get no event filter, so only the
    // four editable ones can reach ApplyBox.
    const auto box = [&](const char* objectName, const char* caption, int captionLeft, int boxLeft, int top,
                         int width, bool locked) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setGeometry(TwipRect(captionLeft, top + 45, boxLeft - captionLeft, 285));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(objectName));
        edit->setGeometry(TwipRect(boxLeft, top, width, 330));
        edit->setReadOnly(locked);
        if (!locked)
            edit->installEventFilter(this);
        return edit;
    };
    txtName = box("txtName", "商品名称：", 120, 1440, 120, 4215, true);
    txtUnit = box("txtUnit", "单位：", 120, 1440, 555, 1215, true);
    txtCess = box("txtCess", "税率：", 3000, 4440, 555, 1215, true);
    txtAmount = box("txtAmount", "数量：", 120, 1440, 990, 1215, true);
    txtPrice = box("txtPrice", "含税单价：", 3000, 4440, 990, 1215, false);
    txtOriginPrice = box("txtOriginPrice", "原始单价：", 120, 1440, 1410, 1215, false);
    txtSumHK = box("txtSumHK", "货款：", 3000, 4440, 1410, 1215, true);
    txtAgio = box("txtAgio", "折扣比例：", 120, 1440, 1845, 1215, false);
    txtSumCess = box("txtSumCess", "税款：", 3000, 4440, 1845, 1215, true);
    txtCJPrice = box("txtCJPrice", "成交单价：", 120, 1440, 2280, 1215, false);
    txtSumP = box("txtSumP", "价税合计：", 3000, 4440, 2280, 1215, true);
    cmdOK = new QPushButton(QStringLiteral("确定(&Y)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipRect(1440, 2760, 945, 330));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipRect(3240, 2760, 945, 330));
    connect(cmdOK, &QPushButton::clicked, this, &dlgPrice::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgPrice::cmdCancel_Click);
}

void dlgPrice::Init(const clsMtlPtr& cMtl)
{
    mCaller = cMtl;
    // Without a caller's line the dialog works on a new one, and OK then has nothing to write back
    // to.
    mcMtl = cMtl ? cMtl->Clone() : clsMtl::New();
    // The copy starts from the caller's prices exactly as they stand; passing
    // them through the setters would turn a ratio of 0 into a ratio of 1.
    if (cMtl) {
        mcMtl->mOriginPrice = cMtl->mOriginPrice;
        mcMtl->mAgio = cMtl->mAgio;
        mcMtl->mCJPrice = cMtl->mCJPrice;
    }
}

void dlgPrice::Form_Load()
{
    mRet = 2;
    if (!mcMtl)
        mcMtl = clsMtl::New();
    Refresh();
    // The position is restored only on the first load. Once mLoaded is set, showEvent no longer
    // calls Form_Load, so after a second Init the boxes show the new line only when Form_Load is
    // called directly.
    if (!mLoaded)
        mdlReg::LoadFormPos(*this, false);
    mLoaded = true;
}

void dlgPrice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!mLoaded)
        Form_Load();
}

// In Qt, accepting, rejecting and closing a visible dialog all end here, so the position is saved
// whichever way the user leaves.
void dlgPrice::done(int result)
{
    mdlReg::SaveFormPos(*this);
    QDialog::done(result);
}

// QLineEdit::setText resets the modified flag, so after a refresh no box counts as edited until
// the user types again.
void dlgPrice::Refresh()
{
    clsMtl& m = *mcMtl;
    txtName->setText(m.name);
    txtUnit->setText(m.Unit);
    txtCess->setText(Rounded(m.Cess, static_cast<int>(startup::gMoneyLen)));
    txtAmount->setText(bills::NumText(m.Amount()));
    txtPrice->setText(bills::NumText(m.Price()));
    txtOriginPrice->setText(Rounded(m.OriginPrice(), 4));
    txtCJPrice->setText(Rounded(m.CJPrice(), 4));
    // The line's amounts as the bill shows and stores them.
    txtSumCess->setText(bills::NumText(m.SumCess()));
    txtSumP->setText(bills::NumText(m.SumP()));
    txtSumHK->setText(bills::NumText(m.SumHK()));
    txtAgio->setText(bills::NumText(m.Agio()));
}

// The box decides which price is the given one; the matching method of clsMtl works out the
// others.
void dlgPrice::ApplyBox(QLineEdit* box)
{
    clsMtl& m = *mcMtl;
    const double value = core::LeadingNumber(box->text());
    try {
        if (box == txtOriginPrice)
            m.SetOriginPrice(value);
        else if (box == txtAgio)
            m.SetAgio(value);
        else if (box == txtCJPrice)
            m.SetCJPrice(value);
        else if (box == txtPrice)
            m.UpdatePrice(value);
    } catch (...) {
        // A rate of -100 % cannot give a deal price; the line stays as its rules left it.
    }
    // Also runs after an exception, so the boxes show what the line really holds and not the
    // refused entry.
    Refresh();
}

bool dlgPrice::eventFilter(QObject* watched, QEvent* event)
{
    // Only boxes the user typed in are applied. The boxes show rounded values, so merely tabbing
    // through one that shows 3.3333 must not replace a stored 3.33333.
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->isModified()) {
            box->setModified(false);
            ApplyBox(box);
        }
    // The event is passed on so that the box still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void dlgPrice::cmdOK_Click()
{
    mRet = 1;
    // The caller's line takes the worked-out prices and keeps all else it holds
    // (bill, dates, warehouse, fields a copy does not carry).
    if (mCaller && mcMtl && mCaller != mcMtl) {
        // Written straight to the members, as in Init, so that the setters do not rework the
        // values on the way.
        mCaller->mOriginPrice = mcMtl->mOriginPrice;
        mCaller->mAgio = mcMtl->mAgio;
        mCaller->mCJPrice = mcMtl->mCJPrice;
    }
    accept();
}

// Leaves mRet as it is and does not touch the caller's line.
void dlgPrice::cmdCancel_Click() { reject(); }
