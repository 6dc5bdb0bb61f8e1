#pragma once

#include <QWidget>

// The splash window shown while start-up runs.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
};
