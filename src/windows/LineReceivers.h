#pragma once

#include <QString>

class clsMtl;
namespace platform::grid {
class GridControl;
}

// Where a picker hands lines back to the window that opened it: the goods
// window, the bill browser's line picker, the source-bill picker and the
// import window call the receiver their opener passed with the request
// (WindowRequest::receiver, a GoodsLineReceiver*, SourceLineReceiver* or
// ImportedRowsReceiver*). Every method without a body is required, so a
// receiver that lacks one does not compile.
namespace shell {

// Goods items handed to a window that holds goods lines.
class GoodsLineReceiver {
public:
    virtual ~GoodsLineReceiver() = default;
    // One goods item for the header (or the code-entry row); the item's
    // Amount is 1 afterwards.
    virtual void SetMtl(clsMtl& tMtl) = 0;
    // A copy of the item as a new line after the current one (bAddRow), or at
    // the current one when the goods is not there yet.
    virtual void InsertMtl(const clsMtl& tMtl, bool bAddRow) = 0;
    // A copy of the item over the current line.
    virtual void ReplaceMtl(const clsMtl& tMtl) = 0;
    // False for a window that has no line replacement: the goods window then
    // refuses its replace command instead of calling ReplaceMtl.
    virtual bool ReplacesLines() const { return true; }
    // A component for the bill of materials a goods window builds; true when
    // its line was written. Windows without one ignore it.
    virtual bool InsertMtlBom(const clsMtl& tMtl) { (void)tMtl; return false; }
    // The line grid whose row numbers the goods window rewrites after it has
    // inserted lines; null when the receiver numbers its lines itself.
    virtual platform::grid::GridControl* LinesToRenumber() { return nullptr; }
};

// Lines taken from source bills.
class SourceLineReceiver {
public:
    virtual ~SourceLineReceiver() = default;
    // The selected rows of the picker's grid of source bills (columns "Code"
    // and "OrderType"); false after an unexpected failure.
    virtual bool InsertRelOrderInfo(const platform::grid::GridControl& grdSrc) = 0;
    // The open lines of one source bill, or its one line lID of goods sCLCode.
    virtual bool InsertMtlByRelOrder(const QString& sCode, long lngOrderType, const QString& sCLCode, long lID) = 0;
    // The requisition lines that refer to the bill sCode.
    virtual bool InsertFeeBySQD(const QString& sCode, long lngOrderType) = 0;
};

// The rows an import window read from a file, handed to the window that
// asked for them (the bill editor's bar-code list).
class ImportedRowsReceiver {
public:
    virtual ~ImportedRowsReceiver() = default;
    // The selected rows of the import's preview grid (row 0 names the field
    // of each column); answers the number of lines made.
    virtual long GridImpMtlByBarCode(platform::grid::GridControl& grdSrc) = 0;
};

} // namespace shell
