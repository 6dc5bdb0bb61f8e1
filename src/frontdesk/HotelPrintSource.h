#pragma once

#include "clsHotel.h"
#include "printing/BillPrintData.h"

namespace frontdesk {

// A resource object as the bill print reads it. It follows the holder it
// was made on, so a working copy replaced during a save is the one printed.
class HotelPrintSource final : public printing::RoomPrintSource {
public:
    explicit HotelPrintSource(const clsHotelPtr& holder) : mRoom(holder) {}

    QString Code() const override { return mRoom ? mRoom->Code : QString(); }
    QString BillCode() const override { return mRoom ? mRoom->BillCode : QString(); }
    long FlagF() const override { return mRoom ? mRoom->FlagF : 0; }
    QString BeginDate() const override { return mRoom ? mRoom->BeginDate : QString(); }
    double GZMoney() const override { return mRoom ? mRoom->GZMoney : 0; }
    double YJMoney() const override { return mRoom ? mRoom->YJMoney : 0; }
    double BKZFMoney() const override { return mRoom ? mRoom->BKZFMoney : 0; }
    double DJQMoney() const override { return mRoom ? mRoom->DJQMoney : 0; }
    double TotalSumHK() const override { return mRoom ? mRoom->TotalSumHK : 0; }
    double TotalPrice() const override { return mRoom ? mRoom->TotalPrice : 0; }
    double YHMoney() const override { return mRoom ? mRoom->YHMoney() : 0; }
    double SSMoney() const override { return mRoom ? mRoom->SSMoney() : 0; }
    double GetZLMoney() const override { return mRoom ? mRoom->GetZLMoney() : 0; }
    QString GetChildCodeList() const override { return mRoom ? mRoom->GetChildCodeList() : QString(); }

private:
    const clsHotelPtr& mRoom;
};

} // namespace frontdesk
