#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The multi-purpose input box: one modal question, asked in one of the modes
// below. Calling order: SetGridType when the mode needs it (15, 19, 20, 21);
// Init; the caller fills cmbField, lstBox or txtEdit where the mode says so
// and then calls RegLoadCmbField; show it modal; read mRet and, when it is 1,
// the controls the mode names; then destroy it. OK only hides the box, so
// its controls stay readable until the caller lets it go.
//
// The box checks nothing on OK: what was typed or chosen is the caller's to
// check, and the box has no messages of its own.
//
// What each mode shows and what its caller reads after OK:
//   0, 5, 13  a text in txtEdit (5 and 13 start from the message)
//   2         a password in txtEdit, masked; the prompt is the message
//   3         batch change of one field: the caller fills cmbField with
//             "key|caption" entries; picking one fills cmbEdit with that
//             field's values; the caller reads the key and cmbEdit
//   4, 18     a billing method / a person from cmbEdit (text, item data)
//   6         a time of day in txtEdit (the message is the current one)
//   7         a colour from lstBox, filled by the caller (current row)
//   9         export by columns: a field from cmbField (filled by the
//             caller) and the columns per row in txtEdit
//   10, 11    a user in cmbField and a password in txtEdit
//   12        a font style (cmbField position: 0 regular, 1 bold) and size
//             (cmbEdit); the message is the widget whose font is shown
//   14        the bill types to hide: every lstBox item, ticked or not, with
//             the OrderList ID as item data
//   15, 19, 20  the check, confidential and strict fields: the ticked
//             "key|caption" items of lstBox; the message is the current list
//             of keys, each followed by "|"
//   16        a review opinion, the text of cmbEdit
//   17        a vendor from cmbEdit (text, item data = its ID)
//   21        an approval flow from cmbEdit (item data = the flow's ID; -1
//             index when none is chosen); SetGridType gives the record type
//   22        a permission template from cmbEdit (item data = the account)
// Modes 1, 8 and numbers outside 0 to 22 show the design layout.
class dlgInput : public QDialog {
    Q_OBJECT
public:
    static constexpr long kModeText = 0;
    static constexpr long kModePassword = 2;
    static constexpr long kModeBatchEdit = 3;
    static constexpr long kModeRateType = 4;
    static constexpr long kModeQuantity = 5;
    static constexpr long kModeShiftStart = 6;
    static constexpr long kModeColor = 7;
    static constexpr long kModeExportColumns = 9;
    static constexpr long kModeDeleteBill = 10;
    static constexpr long kModeGiftBill = 11;
    static constexpr long kModeFont = 12;
    static constexpr long kModeData = 13;
    static constexpr long kModeHiddenBillTypes = 14;
    static constexpr long kModeCheckFields = 15;
    static constexpr long kModeOpinion = 16;
    static constexpr long kModeVendor = 17;
    static constexpr long kModeEmpMan = 18;
    static constexpr long kModeSecretFields = 19;
    static constexpr long kModeStrictFields = 20;
    static constexpr long kModeFlow = 21;
    static constexpr long kModePermTemplate = 22;

    explicit dlgInput(QWidget* parent = nullptr);
    ~dlgInput() override;

    // Stores the mode and the message (as text in mstrMsg), loads the box on
    // its first use (its placement, kept per mode), lays it out for the mode
    // (LoadEx), and only then stores the table. Failures while loading a
    // list (a missing connection, a list service, a mode 16 without any
    // opinion to choose) are raised to the caller, whose trap logs them.
    void Init(long lType, const QVariant& strMsg, const QString& strTable);
    // The grid type, or the record type of mode 21.
    void SetGridType(long lGridType);
    // Sets the prompt.
    void SetMsg(const QVariant& strMsg);
    // The mode set-up that Init runs; see the table above.
    void LoadEx(long lType, const QVariant& strMsg);
    // When cmbField has entries, chooses the one chosen at the last OK for
    // this grid type (the first one when none was stored) and runs the field
    // choice; a stored position outside the list changes nothing.
    void RegLoadCmbField();

    // The item data of cmbEdit's chosen entry; 0 when none is chosen.
    long SelectedID() const;

    // The handlers, as the user reaches them.
    void cmbField_Click();
    void lstBox_DblClick();
    void cmdOK_Click();
    void cmdCancel_Click();

    // 1 after OK, 2 after Cancel; 0 in a new box. Init leaves it alone, and
    // closing the box from its title bar does not touch it.
    long mRet = 0;
    long mlngGridType = 0;
    long mlngType = 0;
    QString mstrMsg;
    QString mstrTable;

    QLabel* lblInput;
    QComboBox* cmbField;
    QLineEdit* txtEdit;
    QComboBox* cmbEdit;
    QListWidget* lstBox;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    QString PlacementSuffix() const;
    QString FieldPositionSetting() const;
    void PlaceDesignControls();
    void ApplyDesignState();
    void ApplyTallLayout();
    void FitPrompt();

    // The per-mode list loads (dlgInputModes.cpp).
    void LoadUsersIntoField();
    void LoadFont(const QVariant& strMsg);
    void LoadOrderTypes();
    void LoadGridFields(bool inOrder, const QString& message);
    void LoadOpinions(const QString& message);
    void LoadVendors();
    void LoadFlows();
    void LoadTemplates();
    void AddTickItem(const QString& text, long itemData, bool ticked);

    bool mLoaded = false;
};
