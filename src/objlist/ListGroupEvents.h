#pragma once

// What the record-type designer hands back when it chooses the layout of a
// group: the list window passes this receiver with its request.
namespace objlist {

class GroupGridTypeReceiver {
public:
    virtual ~GroupGridTypeReceiver() = default;
    // The layout (grid type) the user confirmed.
    virtual void SetSelObj(long gridType) = 0;
};

} // namespace objlist
