#pragma once

#include "controls/ControlItem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <vector>

// A data-driven input panel built on a window at run time: one control per
// field (AddCtrl), named after the frame that holds the panel and the field's
// code, wrapped in a ControlItem and kept in one of two lists, the inputs and
// the caption labels. The collection answers look-ups by field name, enables,
// locks, clears and scrolls the panel, and relays the events of all its
// controls to the owning window as its own ten signals. Every signal passes
// its arguments by reference and is meant for direct connections: what the
// handler writes into keyCode, shift, keyAscii or cancel goes back to the
// control.
//
// Names (F the frame's name, empty without a frame; code the field's code):
// label "lbl"+F+code, text box / combo box / date picker / check box F+code,
// button "cmd"+F+code, picture box "pic"+F+code, up-down "upd"+F+code; a
// remark box keeps its own name and takes code as its tag and key.
//
// The remark pool: the window's multi-line boxes of the control array
// "txtRemark" (QPlainTextEdit children named "txtRemark" whose property
// "Index" holds their index), handed out in order to multi-line fields.
class ControlItems : public QObject {
    Q_OBJECT
public:
    static constexpr int kRemarkSlots = 11;

    explicit ControlItems(QObject* parent = nullptr);
    ~ControlItems() override;

    // Public layout members, in twips.
    QPointer<QWidget> mForm;
    int RowHeight = 0;
    int ColWidth = 0;
    int SpaceColWidth = 0;
    int SpaceRowHeight = 0;
    int Rows = 0;

    // Binding and the remark pool.
    void SetForm(QWidget* frm, QWidget* frameP);
    void SetRemarkTextBox(QWidget* frmP, int lCount);
    QPlainTextEdit* txtRemark(int lIndex) const; // AppError outside 0..10
    QWidget* frameParent() const { return mFrame; }
    int RemarkCount() const { return mRemarkCount; }

    // Creates one control and its item; the control, or nullptr when none was
    // created. Never fails towards the caller.
    QWidget* AddCtrl(long iCtrlType, const QString& sCode, const QString& sCaption, int lLeft, int lTop, int lWidth,
                     int lHeight, long IsMul = 0, long lDataType = 0, long lNotNull = 0, long lCmbStyle = 0);
    // Wraps an existing control as an input or a label (sKey is not used: the
    // item's Key decides). nullptr when the key is already in the list.
    ControlItem* Add(QWidget* ctrl, const QString& sKey, const QString& sFieldName, long lNotNull, long IsMul,
                     long lDateType, long lCmbStyle);
    ControlItem* AddEx(QWidget* ctrl, const QString& sKey, const QString& sFieldName);

    // Finding items.
    ControlItem* Item(int position) const; // 1-based; nullptr when out of range
    ControlItem* Item(const QString& key) const;
    int Count() const { return static_cast<int>(mInputs.size()); }
    const std::vector<ControlItem*>& Inputs() const { return mInputs; }
    const std::vector<ControlItem*>& Labels() const { return mLabels; }
    bool IsExist(const QString& sKey) const; // exact letter case
    ControlItem* GetItem(const QString& sFieldName) const;
    ControlItem* GetLableItem(const QString& sFieldName) const;
    QWidget* GetItemCtrl(const QString& sFieldName) const;

    // Whole-panel operations.
    void Clear();
    // Removes the input's control from the window, then its item; AppError for
    // a missing key and for a remark box, which the window keeps (the item
    // stays too).
    void RemoveCtrl(const QString& key);
    void Remove(const QString& key);     // AppError for a missing key
    void EnalbleAll(bool bEnable);
    bool Enalble() const { return mEnabled; }
    void EnalbleByField(const QString& strFieldList, bool bEnable);
    void LockAll(bool Block);
    void ClearText();
    void ClearCombox();
    void SetContainer(QWidget* frameP);
    void MoveStep(int lStep);

    // Raised by the items of this collection.
    void RaiseChange(ControlItem* item) { emit Change(item); }
    void RaiseValidate(ControlItem* item, bool& cancel) { emit Validate(item, cancel); }
    void RaiseClick(ControlItem* item) { emit Click(item); }
    void RaiseGotFocus(ControlItem* item) { emit GotFocus(item); }
    void RaiseLostFocus(ControlItem* item) { emit LostFocus(item); }
    void RaiseKeyDown(ControlItem* item, short& keyCode, short& shift) { emit KeyDown(item, keyCode, shift); }
    void RaiseKeyUp(ControlItem* item, short& keyCode, short& shift) { emit KeyUp(item, keyCode, shift); }
    void RaiseKeyPress(ControlItem* item, short& keyAscii) { emit KeyPress(item, keyAscii); }
    void RaiseUpClick(ControlItem* item) { emit UpClick(item); }
    void RaiseDownClick(ControlItem* item) { emit DownClick(item); }

signals:
    void Change(ControlItem* ctrlItem);
    void Validate(ControlItem* ctrlItem, bool& cancel);
    void Click(ControlItem* ctrlItem);
    void GotFocus(ControlItem* ctrlItem);
    void LostFocus(ControlItem* ctrlItem);
    void KeyDown(ControlItem* ctrlItem, short& keyCode, short& shift);
    void KeyUp(ControlItem* ctrlItem, short& keyCode, short& shift);
    void KeyPress(ControlItem* ctrlItem, short& keyAscii);
    void UpClick(ControlItem* ctrlItem);
    void DownClick(ControlItem* ctrlItem);

private:
    friend class ControlItem; // sets mRestoringFocus while a Validate veto takes the focus back

    QWidget* CreateControl(long kind, const QString& stem, const QString& sCode, const QString& sCaption, int lLeft,
                           int lTop, int lWidth, int lHeight, long IsMul, long lDataType);
    QWidget* AddRemarkBox(const QString& sCode, int lLeft, int lTop, int lWidth, int lHeight);
    template <typename Widget>
    Widget* NewControl(const QString& name);
    ControlItem* Append(std::vector<ControlItem*>& list, ControlItem* item);
    int IndexOfKey(const std::vector<ControlItem*>& list, const QString& key) const;
    int IndexOrThrow(const QString& key) const;
    bool IsPoolBox(const QWidget* widget) const;

    QPointer<QWidget> mFrame;
    std::array<QPointer<QPlainTextEdit>, kRemarkSlots> mRemarkPool;
    int mRemarkCount = 0;
    bool mEnabled = true;
    bool mRestoringFocus = false;
    std::vector<ControlItem*> mInputs; // owned as children of this object
    std::vector<ControlItem*> mLabels;
};
