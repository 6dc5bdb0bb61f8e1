#pragma once

#include <QObject>
#include <QString>

#include <array>

class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;

// The main window's status bar: seven panels (progress caption, support
// contact, mode, data source, user, date, time) and the progress display,
// a bar laid over the second panel while a long operation runs.
namespace shell {

class MainStatusBar : public QObject {
    Q_OBJECT
public:
    enum Panel { kCaption = 1, kSupport, kMode, kDataSource, kUser, kDate, kTime };

    explicit MainStatusBar(QStatusBar& bar);

    QLabel* PanelLabel(int panel) const { return mPanels[size_t(panel - 1)]; }
    void SetText(int panel, const QString& text);
    // The support contact; its panel widens to fit the text.
    void SetSupportText(const QString& text);

    // Shows the caption in the first panel and the bar at 0 over the second
    // panel (showing the status bar when the user hid it), then lets pending
    // window messages run once.
    void ProgressOn(const QString& caption);
    // Empties the first panel and hides the bar.
    void ProgressOff();
    // 100 and above show 100; a value the bar refuses (below 0) leaves it.
    void ProgressValue(long value);
    // Adds the step, never beyond 100.
    void ProgressStep(long step);
    long ProgressValueNow() const;
    bool ProgressVisible() const;

private:
    void PlaceProgressBar();
    void ShowClock();

    QStatusBar& mBar;
    std::array<QLabel*, 7> mPanels{};
    QProgressBar* mProgress;
    QTimer* mClock;
};

} // namespace shell
