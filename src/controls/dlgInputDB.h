#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// A small modal box asking for a code and a name. The caller fills it with
// Init, shows it modal and reads Modal (1 OK, 2 cancelled), mstrCode and
// mstrName afterwards.
class dlgInputDB : public QDialog {
    Q_OBJECT
public:
    explicit dlgInputDB(QWidget* parent = nullptr);
    ~dlgInputDB() override;

    // The caption and the initial code and name; Modal becomes 2.
    void Init(const QString& caption, const QString& code, const QString& name);

    // OK refuses an empty name ("名称不能为空!"); otherwise keeps the trimmed
    // entries, sets Modal to 1 and closes.
    void cmdOK_Click();
    // Sets Modal to 2 and closes.
    void cmdCancel_Click();

    long Modal = 2;
    QString mstrCode;
    QString mstrName;

    QLineEdit* txtCode;
    QLineEdit* txtName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void done(int result) override;
};
