#pragma once

#include "ReportControl.h"

#include <QWidget>

#include <memory>

class QTableView;
class QPrintPreviewWidget;
class QPrinter;
class QMenu;
class QStackedLayout;

// The report control on screen: the sheet as an editable grid in design
// mode, the paper pages of the report in preview mode. The grid's selection
// is the control's; its context menu holds our editing actions and the
// items callers add with AddUserMenuItem.
namespace platform::report {

class SheetModel;

class ReportView : public QWidget {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    ReportControl& Control() { return *mControl; }
    // Design (true): the grid; preview (false): the pages.
    void ShowDesign(bool design);
    bool ShowsDesign() const;
    QTableView* Grid() const { return mGrid; }
    QPrintPreviewWidget* Preview() const { return mPreview; }

    // The context menu as it is offered now (tests and the toolbar's menus).
    std::unique_ptr<QMenu> BuildMenu();
    // Runs one of the menu's commands by its command text: our own commands
    // (below), else the control's UserMenuCommand signal.
    void RunMenuCommand(const QString& command);

    // The control's dialogs on the current selection; each answers whether
    // the user went through with it. Qt dialogs run through RunDialog, the
    // prompts and file choices through platform/ui, so tests play the user.
    bool FunctionListDialog();  // a function of the fill into the current cell's formula
    bool BackColorDialog();
    bool TextColorDialog();
    bool CellPropertiesDialog(); // number and date format, alignment, word wrap
    bool DataWizard();           // the data field ("@Field") of the current cell
    bool UserStringDialog();     // the user string of the selection
    bool UserValueDialog();      // the user number of the selection
    // A picture file into the current cell. The sheet holds pictures in cells
    // only, so a picture "on the sheet" (intoCell false) takes the current
    // cell as its place too.
    bool InsertImageDialog(bool intoCell);
    bool LineStyleDialog();  // the line style of all lines of the selection
    bool SlashLineDialog();  // a slash line through the selected cells

    // Our menu commands.
    static constexpr const char* CmdDataWizard = "DataWizard";
    static constexpr const char* CmdChooseFont = "ChooseFont";
    static constexpr const char* CmdDateFormat = "SetCellDateFormat";
    static constexpr const char* CmdNumberFormat = "SetCellNumberFormat";
    static constexpr const char* CmdBarcode = "SetCellBarcode";
    static constexpr const char* CmdUserValue = "SetCellUserValue";
    static constexpr const char* CmdUserString = "SetCellUserString";
    static constexpr const char* CmdAutoWrap = "ToggleAutoWrap";

private:
    void SyncSelection();
    void Refresh();
    void UpdatePreview();

    std::unique_ptr<QPrinter> mPrinter; // the preview's paper; outlives the preview
    ReportControl* mControl;
    SheetModel* mModel;
    QTableView* mGrid;
    QPrintPreviewWidget* mPreview;
    QStackedLayout* mStack;
    bool mSyncing = false;
    bool mPreviewPending = false;
};

} // namespace platform::report
