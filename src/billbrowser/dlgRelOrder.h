#pragma once

#include "BillQuery.h"

#include <QDialog>
#include <QHash>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QToolBar;
class QWidget;
namespace platform::grid {
class GridControl;
}
namespace shell {
class SourceLineReceiver;
}

// The source-bill picker: the open source bills that fit the calling bill's
// type and party, the lines of the bill under the cursor, and a search by
// date range, maker and up to six condition fields. Whole bills or single
// lines go to the calling window through its receiver; the picker stays
// open until "取消".
//
// The entries of its two grids' pop-up menus.
enum class RelOrderEntry : long {
    InsertBills = 1, // 插入订单 (the bill list)
    ListColumns = 2, // 显示隐藏列 of the bill list
    InsertLines = 3, // 插入引用 (the lines)
    LineColumns = 4, // 显示隐藏列 of the lines
};

class dlgRelOrder : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = 6;

    explicit dlgRelOrder(QWidget* parent = nullptr);
    ~dlgRelOrder() override;

    // ---- set-up, before Form_Load
    void Init(const QString& sVender, const QString& sCustromer, long lngOrderType, long lngRelGridType,
              shell::SourceLineReceiver* frmP);
    void InitEx(long lngOrderType, long lngRelOrderType, long lngRelGridType, shell::SourceLineReceiver* frmP);
    void InitRel(const QString& strTableRel, const QString& strDateCode, long lngRelGridType,
                 shell::SourceLineReceiver* frmP);
    void SetRelOrderType(long lngRelOrderType);
    // The Load event: the condition slots, the first list (no condition).
    void Form_Load();

    // ---- search
    void InitSqlFields(long gridType);
    void LoadRelOrders(const billbrowser::Statement& strCond);
    billbrowser::Statement GetSqlCondition();
    billbrowser::Statement GetSqlFieldCondition();
    void LoadProp();

    // ---- insertion
    void ProcInsert();
    void ProcInsertMtl();
    void ProcInsertRelOrder();
    void tbrPropEx_ButtonClick(const QString& key);
    void CmdBars_Execute(long id);
    void CmdBars_Execute(RelOrderEntry entry) { CmdBars_Execute(static_cast<long>(entry)); }

    platform::grid::GridControl& grdPage() const { return *mGrdPage; }
    platform::grid::GridControl& grdProp() const { return *mGrdProp; }
    QComboBox* cmbField(int index) const { return mCmbField.at(size_t(index)); }
    QCheckBox* chkSqlLike() const { return mChkSqlLike; }
    QDateEdit* dtpStart() const { return mDtpStart; }
    QDateEdit* dtpEnd() const { return mDtpEnd; }
    QComboBox* cmbUserID() const { return mCmbUserID; }
    long RelOrderType() const { return mlngRelOrderType; }
    const QString& TableRel() const { return mstrTableRel; }
    const QString& TableProp() const { return mstrTableProp; }
    long GridTypeProp() const { return mlngGridTypeProp; }
    const billbrowser::Statement& LastStatement() const { return mLastStatement; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    QString CurrentCode() const;

    shell::SourceLineReceiver* mfrmP = nullptr;
    QString mstrVender;
    QString mstrCustomer;
    long mlngRelGridType = 0;
    long mlngOrderType = 0;
    long mlngRelOrderType = 0;
    QString mstrTableRel;
    QString mstrDateCode;
    QString mstrTableProp;
    long mlngGridTypeProp = 0;
    long mlngSqlLike = 0;
    QString mQualifier;
    billbrowser::Statement mLastStatement;
    int mLoadedRow = -1;

    QDateEdit* mDtpStart = nullptr;
    QDateEdit* mDtpEnd = nullptr;
    QComboBox* mCmbUserID = nullptr;
    QCheckBox* mChkSqlLike = nullptr;
    std::array<QLabel*, kSlots> mLblField{};
    std::array<QComboBox*, kSlots> mCmbField{};
    std::array<QPushButton*, kSlots> mCmdField{};
    QWidget* mElcProp = nullptr;
    platform::grid::GridControl* mGrdPage = nullptr;
    platform::grid::GridControl* mGrdProp = nullptr;
    QToolBar* mTbrPropEx = nullptr;
};
