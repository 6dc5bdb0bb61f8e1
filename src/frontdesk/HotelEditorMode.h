#pragma once

#include "HotelPrintSource.h"
#include "billeditor/FrontDeskMode.h"
#include "billeditor/dlgOrder.h"
#include "bills/clsMtl.h"
#include "clsHotel.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class ControlItem;
class ControlItems;
class SettlementPane;
namespace platform::grid {
class GridControl;
}
namespace platform::tree {
class Node;
}

namespace frontdesk {

// The bill editor's front-desk mode: one resource, one operation (the
// editor's message id). The set-ups (InitHotelUI, LoadOrderEx) change only
// the working copy mcHotel; the caller's object mcHotelSrc keeps what it had
// when the editor opened. The saves write through the front desk's saves,
// each in one transaction.
class HotelEditorMode final : public billeditor::FrontDeskMode {
public:
    explicit HotelEditorMode(const clsHotelPtr& cHotle);

    void InitHotelUI(dlgOrder& editor) override;
    bool SaveOrderEx(dlgOrder& editor) override;
    void AfterOK(dlgOrder& editor) override;
    bool ButtonClick(dlgOrder& editor, const QString& key) override;
    void SetKDModal(long lType) override { mlngKDModal = lType; }
    // The edition the board runs (the resource kind and the rules by edition).
    void SetSoftID(long softID) { mlngSoftID = softID; }
    long KDModal() const override { return mlngKDModal; }
    bool ProcPrintPreviewEx(dlgOrder& editor) override;
    bool LineCommand(dlgOrder& editor, long id) override;
    bool WriteBackLines(dlgOrder& editor) override;
    const printing::RoomPrintSource* PrintRoom() const override { return &mPrintRoom; }
    const printing::RoomPrintSource* PrintRoom2() const override { return &mPrintRoom2; }
    QString ResourceCode() const override { return mcHotel ? mcHotel->Code : QString(); }
    double RoomAgio() const override { return mcHotel ? mcHotel->Agio : 0; }
    void SetRoomAgio(double agio) override
    {
        if (mcHotel)
            mcHotel->Agio = agio;
    }
    void LogRoomAction(const QString& action) override;
    void cmdSelect_Click(dlgOrder& editor, int index) override;
    std::shared_ptr<clsMtl> LineByCode(dlgOrder& editor, const QString& code) override;
    void InsertMtlEx(dlgOrder& editor, const QString& sCode, const QString& strName, const QString& sParm) override;
    void HeaderEnter(dlgOrder& editor, const QString& key, double number) override;
    double TakeParty(dlgOrder& editor, const platform::db::Recordset& party, bool noRateIsFull) override;
    void ShowRoom(dlgOrder& editor) override;
    void HourlyBillingChosen(dlgOrder& editor, bool hourly) override;
    void RoomRowsTake(dlgOrder& editor, const QString& colKey, double value) override;
    void RoomCellEdited(dlgOrder& editor, int row, const QString& key, const QString& text) override;
    void LinesTotalled(dlgOrder& editor, double sumP, double sumHK) override;
    std::shared_ptr<clsHotel> Hotel() const override { return mcHotel; }
    std::shared_ptr<clsHotel> HotelSrc() const override { return mcHotelSrc; }

    // State the set-ups leave, read by the save and by tests.
    QString ResName() const { return mstrResName; }
    QString ResTable() const { return mstrResTable; }
    long CheckOut() const { return mlngCheckOut; }
    long PrintOrder() const { return mlngPrintOrder; }
    SettlementPane* Settlement() const { return mPane; }

private:
    // LoadOrderEx and its set-ups by message id (HotelEditorLoad.cpp).
    void LoadOrderEx(dlgOrder& editor);
    void SetUpOpen(dlgOrder& editor);
    void SetUpBooking(dlgOrder& editor);
    void SetUpConsumption(dlgOrder& editor);
    void SetUpDeposit(dlgOrder& editor);
    void SetUpCheckout(dlgOrder& editor);
    void SetUpDirectBill(dlgOrder& editor);
    void SetUpMerge(dlgOrder& editor, bool cancel);
    void SetUpChangeRoom(dlgOrder& editor);
    void SetUpExpense(dlgOrder& editor);
    void FillHeader(dlgOrder& editor);
    void NewBillCode(dlgOrder& editor);
    // Two stations that started an entry together were given one number;
    // storing under it would replace the other station's rows. The first
    // save of the entry takes the next free number when the table already
    // holds its own; saving again keeps it.
    void TakeFreeNumber(dlgOrder& editor, const QString& table);
    void AddLineButtons(dlgOrder& editor, bool printNew);
    // The paid amount proposed and focused, the change beside it.
    void ShowPayment(ControlItem& paid, ControlItems& items);
    // The side panes (HotelEditorPanes.cpp).
    void ConnectPanes(dlgOrder& editor);
    void grdLeft_AfterRowColChange(dlgOrder& editor, int oldRow, int newRow);
    // An expanded outline row loads what its placeholder stands for.
    void grdLeft_AfterCollapse(dlgOrder& editor, int row, int state);
    void treeNavigate_Expand(dlgOrder& editor, const platform::tree::Node& node);
    void treeNavigate_DblClick(dlgOrder& editor);
    void AddLeftRowsAsLines(dlgOrder& editor);
    void RefreshMoney(dlgOrder& editor);
    void txtGZMoney_Change(dlgOrder& editor);
    // The saves by operation (HotelEditorSave.cpp).
    bool SaveOpening(dlgOrder& editor);
    bool SaveBooking(dlgOrder& editor);
    bool SaveConsumption(dlgOrder& editor);
    bool SaveDeposit(dlgOrder& editor);
    bool SaveCheckout(dlgOrder& editor);
    bool SaveHead(dlgOrder& editor);
    bool SaveDirectBill(dlgOrder& editor);
    bool SaveExpense(dlgOrder& editor);
    bool SaveMerge(dlgOrder& editor);
    bool SaveCancelMerge(dlgOrder& editor);
    bool SaveChangeRoom(dlgOrder& editor);
    void ReadInputs(dlgOrder& editor);
    // The deposit movement of the working copy recorded against the stay.
    bool HotelAddYJ(const QString& stayBillCode);
    bool RoomTakesRoomFee() const;

    clsHotelPtr mcHotel;
    clsHotelPtr mcHotelSrc;
    HotelPrintSource mPrintRoom{mcHotel};
    HotelPrintSource mPrintRoom2{mcHotelSrc};
    long mlngSoftID = 0;
    long mlngFlagF = 0;
    long mlngKDModal = 0;
    QString mstrResName;
    QString mstrResTable;
    long mlngCheckOut = 0;
    long mlngPrintOrder = 0;
    long mlngBCard = 0;
    QString mstrPickField;
    clsMtlPtr mcMtlPick;
    SettlementPane* mPane = nullptr;
    int mLeftRow = -1;
    // The header inputs' texts as filled (and as last saved).
    QHash<QString, QString> mShownInputs;
    // The stay's fields a pick set (a technician's departure), stored with
    // the next consumption save like the inputs typed over.
    QStringList mPickedFields;
    // The IDs of the stored lines the grid holds (as loaded or last saved).
    QSet<qlonglong> mLoadedLines;
    // What this editor entered (an opening, a deposit movement) is stored
    // under its number: saving again replaces it.
    bool mEntryStored = false;
};

// The lists a technician service line or a room-fee line takes its
// technician or room from; the pick goes to the editor's InsertMtlEx.
constexpr long kTechnicianList = 262;
constexpr long kRoomList = 264;
// Opens the list as a modal picker for the editor.
void OpenLinePicker(dlgOrder& editor, long listID);

// The IDs of the stored lines attached to the grid's rows.
QSet<qlonglong> LineIDs(platform::grid::GridControl& grid);

// Registers the mode with the bill editor (at start-up).
void RegisterHotelEditorMode();

// Closes the modeless editor the chaining opened last (deleted at once, or
// later when deleteNow is false). When it holds lines or inputs not saved
// the user is asked first; keeping them leaves it open, brought to the
// front, and gives false.
bool CloseChainedEditor(bool deleteNow);

// Opens the bill editor in front-desk mode on the resource for the
// operation msgID of the running edition: modal over owner (mRet tells
// whether it saved), or modeless over the main window. A chained editor
// still open is closed first (CloseChainedEditor); when the user keeps it,
// nothing opens and the result is true with *result untouched. False when
// the operation has no bill kind or the editor could not be opened.
bool OpenHotelEditor(const clsHotelPtr& room, long msgID, bool modal, QWidget* owner, long softID,
                     long* result = nullptr);

} // namespace frontdesk

namespace mdlHotel {
// After a save: closes the editor and, after 1162 or 1164, opens the next
// operation (1164, then 1166) for the same resource, modeless.
void ShowNextOrder(long msgID, const clsHotelPtr& hotel, long softID);
} // namespace mdlHotel
