#pragma once

#include "clsHotel.h"

#include <QHash>
#include <QString>

#include <functional>

// The room object's record format: one key table says, for every field, how
// it is read from and written to a recordset row (Serial) and how it fills
// and is read back from the front-desk screen's inputs (SerialControls), so
// a field is named in one place.
namespace frontdesk::hotelkeys {

// A recordset column read into the object (load) and written from it (store).
enum class In { None, Text, Number, Whole };
enum class Out { None, Text, Real, Whole, TextDefaultNow, TextDefaultTomorrow, TextDefaultDeparture, TextIfSet };
// An input filled from the object (fill) and read back into it (read).
enum class Fill { None, Text, Number, FirstEntry, Money2, SKMode, RemainTimes };
enum class Read { None, Text, Number, Whole, StrictNumber, StrictWhole, Days, RemainTimes };

struct Key {
    In load = In::None;
    Out store = Out::None;
    Fill fill = Fill::None;
    Read read = Read::None;
    QString clsHotel::*text = nullptr;
    long clsHotel::*whole = nullptr;
    double clsHotel::*real = nullptr;
    std::function<double(clsHotel&)> computed; // read-only money values
};

// By lower-cased field name.
const QHash<QString, Key>& Keys();

} // namespace frontdesk::hotelkeys
