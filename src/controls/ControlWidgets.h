#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSpinBox>

// The few control kinds of run-time panels that Qt has no exact widget for.
namespace controls {

// A picture box: shows a picture stretched to its size. Kept apart from a
// caption label so that a control's kind can be told from its class.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Shows the picture (an empty image clears the box).
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return mPicture; }

private:
    QImage mPicture;
};

// An up-down: a spin box that tells an up-arrow step from a down-arrow step.
class UpDown : public QSpinBox {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    void stepBy(int steps) override;

signals:
    void UpClick();
    void DownClick();
};

// A check box of an input panel. Its state can be 0, 1 or 2 (grey), but grey
// is only ever set by code: a click or the space bar checks the box, or
// unchecks it when it was checked, so a flag the user edits stays 0 or 1.
class CheckField : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckField(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
};

// A combo box that can be locked: a locked box keeps its list and text but
// neither opens its list nor takes typing or wheel changes. What the user
// types over the chosen entry leaves no entry chosen.
class ComboField : public QComboBox {
    Q_OBJECT
public:
    explicit ComboField(QWidget* parent = nullptr);

    bool Locked() const { return mLocked; }
    void SetLocked(bool locked);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void DropChoiceTypedOver(const QString& typed);

    bool mLocked = false;
};

// Locks or unlocks a text box or a combo box; any other widget is left alone.
void SetLocked(QWidget* widget, bool locked);

} // namespace controls
