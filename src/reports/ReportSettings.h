#pragma once

#include <QString>
#include <QTime>

class QWidget;

// The report window's settings and shared helpers of its files.
namespace reports {

// "frmReport" followed by the name: the window's own value names.
QString WindowSetting(const char* name);
// A whole-number setting; the default when missing or not a number.
long ReadLong(const QString& name, long defaultValue);
void SaveLong(const QString& name, long value);
// "ShowRemind" followed by the edition number.
QString RemindSetting();
// The business day's start as a time ("08:00:00" or "8:00"); midnight when
// the text is not a time.
QTime DayStartTime(const QString& text);
// The program's main window, or null when none is open.
QWidget* MainWindow();

} // namespace reports
