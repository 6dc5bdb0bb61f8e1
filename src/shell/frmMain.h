#pragma once

#include <QMainWindow>
#include <array>

class QLabel;
class QMdiArea;
class QProgressBar;

// The MDI main window: the frame every document window opens in, its status
// bar with the progress display the core services report to, and the exit
// confirmation. Command bars arrive with the main-window subsystem.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Loads the window without showing it.
    void LoadWindow();

    void SetProgressOn(const QString& text);
    void SetProgressValue(int percent);
    void SetProgressOff(const QString& unused = QString());

    // The active document window when it is an object list window.
    QWidget* GetActiveDoc() const;

    // Asks before the program ends and records the logout; false when the
    // user cancels.
    bool ConfirmExit();

    QMdiArea* MdiArea() const { return mMdi; }
    QLabel* StatusPanel(int index) const { return mPanels[size_t(index)]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* mMdi;
    QProgressBar* mProgress;
    std::array<QLabel*, 5> mPanels{};
};
