#pragma once

#include <QWidget>

class QLabel;

// The splash window shown while start-up runs: the program title and
// version over the splash picture, centred on the screen. A double-click
// closes it early; start-up goes on without it.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* lblSoftCorp;
    QLabel* lblTilte;
    QLabel* lblVersion;
    QLabel* lblStatus;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
