#pragma once

#include "clsHotel.h"

#include <QWidget>

#include <vector>

class QListWidget;
class QListWidgetItem;
class QToolBar;

// The resource board of the front desk: the edition's rooms, tables or hand
// plates as tiles coloured by state, with their cell texts and, as the tip,
// their detail texts. Its Hotel commands run an operation on the chosen
// resource: opening, booking, consumption, deposits, checkout, the guest's
// details, merging, moving, direct bills and expenses in the bill editor's
// front-desk mode; a change of state through the input prompts.
class frmHotel : public QWidget {
    Q_OBJECT
public:
    explicit frmHotel(QWidget* parent = nullptr);

    // Loads the resources of the edition's table, ordered by code.
    bool LoadMainRs(long softID);
    // Loads them again, the selection kept.
    void Reload();
    // A Hotel command (1162 to 1194) on the selected resource; false when it
    // does not apply to it (the user has been told why).
    bool WinCmdMsg(long cmdID);
    // Prints the kitchen tickets of the selected resource's bill.
    bool cmdPrintKitchen_Click();
    // Returns or gives away a consumption line of the selected resource's bill.
    bool cmdReturn_Click();
    bool cmdGift_Click();
    // Selects the resource with the code; false when there is none.
    bool SelectCode(const QString& code);

    QListWidget* lstRoom;
    QToolBar* tbrHotel;

    long SoftID() const { return mSoftID; }
    const std::vector<clsHotelPtr>& Rooms() const { return mRooms; }
    clsHotelPtr SelectedRoom() const;

    // The tile colour of a resource state.
    static QColor StateColor(long state);

private:
    // The operations (frmHotelOperations.cpp): in the bill editor's
    // front-desk mode, or asked through the input prompts.
    bool OpenEditor(const clsHotelPtr& room, long msgID);
    bool CheckOut(const clsHotelPtr& room);
    bool MergeBills(const clsHotelPtr& room);
    bool ChangeRoomState(const clsHotelPtr& room);
    bool PrintKitchen(const clsHotelPtr& room);
    bool ChangeLine(bool gift);
    clsHotelPtr OpenRoomSelected();
    bool RoomTakesRoomFee(const clsHotel& room) const;

    void ShowRooms();
    void lstRoom_DblClick(QListWidgetItem* item);

    long mSoftID = 0;
    QString mResTable;
    std::vector<clsHotelPtr> mRooms;
};
