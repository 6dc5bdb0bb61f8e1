#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class clsHotel;
class clsMtl;
class dlgOrder;
namespace platform::db {
class Recordset;
}
namespace printing {
class RoomPrintSource;
}

// The bill editor's front-desk mode: the editor lays itself out, loads and
// saves through it when it was entered with InitEx. The front desk, which
// sits above the editor, supplies the mode when the program starts; the
// editor only holds the resource object, never looks into it.
namespace billeditor {

class FrontDeskMode {
public:
    virtual ~FrontDeskMode() = default;

    // The front-desk layout and the loading by message id (InitHotelUI and
    // LoadOrderEx), run by the editor's load handler.
    virtual void InitHotelUI(dlgOrder& editor) = 0;
    // The save of the operation; false when a check refused or it failed.
    virtual bool SaveOrderEx(dlgOrder& editor) = 0;
    // What follows a successful OK once the editor has closed (print, the
    // next operation).
    virtual void AfterOK(dlgOrder& editor) = 0;
    // A top-toolbar key the mode handles itself (the line bar's keys);
    // false leaves the key to the editor.
    virtual bool ButtonClick(dlgOrder& editor, const QString& key) = 0;
    // A line for a code typed into the lines that names no goods (a
    // technician, for example); null when the code names nothing of the
    // front desk's.
    virtual std::shared_ptr<clsMtl> LineByCode(dlgOrder& editor, const QString& code) = 0;
    // A technician or room picked for the line that waits for it.
    virtual void InsertMtlEx(dlgOrder& editor, const QString& sCode, const QString& strName, const QString& sParm) = 0;
    // The select buttons between the left side and the lines (0 ">>",
    // 1 "<<"); a double click in the left grid is ">>".
    virtual void cmdSelect_Click(dlgOrder& editor, int index) = 0;
    // The room-or-plate flag of the opening.
    virtual void SetKDModal(long lType) = 0;
    virtual long KDModal() const = 0;
    // The consumption's tickets for the kitchens, one per printer of the
    // lines' goods groups; false when none was printed.
    virtual bool ProcPrintPreviewEx(dlgOrder& editor) = 0;
    // The lines typed in the editor stored before the consumption not yet
    // printed is read for its print; false when they were not stored.
    virtual bool WriteBackLines(dlgOrder& editor) { (void)editor; return true; }
    // The working copy and the caller's object as the bill's print reads them.
    virtual const printing::RoomPrintSource* PrintRoom() const = 0;
    virtual const printing::RoomPrintSource* PrintRoom2() const = 0;
    // A command of the line menu the mode runs itself (the consumption
    // return, the timed charge stopped or started again on the stored
    // line); false leaves it to the editor.
    virtual bool LineCommand(dlgOrder& editor, long id) = 0;
    // The resource's code: its own room charge is neither returned nor
    // given away.
    virtual QString ResourceCode() const = 0;
    // The room bill's discount, 0 for none: goods handed in that take
    // discounts, and room lines always, are priced with it.
    virtual double RoomAgio() const = 0;
    // A discount chosen in the header (discount type, member grade) becomes
    // the room bill's discount too.
    virtual void SetRoomAgio(double agio) = 0;
    // Enter in a header field (its name lower-cased, and the number it
    // holds, 0 for none): the header is copied into the room first, then the
    // room takes its side of the field (price by discount, stay days,
    // payments) and the header shows what follows from it. The editor then
    // applies the field to its lines as it always does.
    virtual void HeaderEnter(dlgOrder& editor, const QString& key, double number) = 0;
    // A guest or vendor chosen in the header (its record's first row): the
    // room takes the party's details and discount rate, a rate of 0 being
    // taken as 1 (no discount) when noRateIsFull. Gives the room's rate.
    virtual double TakeParty(dlgOrder& editor, const platform::db::Recordset& party, bool noRateIsFull)
    {
        (void)editor, (void)party, (void)noRateIsFull;
        return 1;
    }
    // A header value pushed into the room rows of the lines ("Agio" or
    // "Cess"): each room takes it, and its row shows it.
    virtual void RoomRowsTake(dlgOrder& editor, const QString& colKey, double value)
    {
        (void)editor, (void)colKey, (void)value;
    }
    // The hourly billing box of the header ticked or cleared: the room is
    // priced by the hour or by the day, and the header's price follows.
    virtual void HourlyBillingChosen(dlgOrder& editor, bool hourly) { (void)editor, (void)hourly; }
    // The room shown again in the header inputs.
    virtual void ShowRoom(dlgOrder& editor) { (void)editor; }
    // The lines' totals (the amount due, and the amount before discounts)
    // into the room: what is paid follows the amount still due, and the
    // header shows the room's money again.
    virtual void LinesTotalled(dlgOrder& editor, double sumP, double sumHK) = 0;
    // A cell of a room line typed over: its column key in lower case and the
    // text (for "ratetype" the chosen entry's value). The room takes it and
    // its row shows the room again.
    virtual void RoomCellEdited(dlgOrder& editor, int row, const QString& key, const QString& text)
    {
        (void)editor, (void)row, (void)key, (void)text;
    }
    // An action on the room written to the operation log under the room's
    // code and operation (a room price typed over, for one).
    virtual void LogRoomAction(const QString& action) { (void)action; }
    // The working copy and the caller's object.
    virtual std::shared_ptr<clsHotel> Hotel() const = 0;
    virtual std::shared_ptr<clsHotel> HotelSrc() const = 0;
};

// Makes the mode for the caller's resource object (the mode keeps the
// object and works on a clone of it).
using FrontDeskModeFactory = std::function<std::unique_ptr<FrontDeskMode>(const std::shared_ptr<clsHotel>& hotel)>;
void SetFrontDeskModeFactory(FrontDeskModeFactory factory);
bool HasFrontDeskMode();

// Gives lines[index] away (the editor's command 4) when the user, with the
// password, may: the front desk's rule, supplied with its mode. Without one
// nothing is given.
using LineGiftHandler = std::function<bool(QVector<std::shared_ptr<clsMtl>>& lines, int index,
                                           const QString& referenceCode, const QString& userName,
                                           const QString& password)>;
void SetLineGiftHandler(LineGiftHandler handler);
bool GiveLineAway(QVector<std::shared_ptr<clsMtl>>& lines, int index, const QString& referenceCode,
                  const QString& userName, const QString& password);

} // namespace billeditor
