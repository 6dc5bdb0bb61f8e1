#pragma once

#include <QDateTimeEdit>

#include <optional>

namespace controls {

// A date (or date and time) box the user types into as free text. The box
// keeps exactly what was typed: its value follows the text only while the
// text reads as a date, and a text that does not (2026-02-30, 12abc) stays
// on screen instead of being corrected or put back, so whoever stores the
// value can refuse it (TypedDateTime). Up and Down still step the part of
// the date under the cursor, and the calendar drops down as usual.
class DateBox : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date the box's text stands for, or nothing when the text is no
    // date; a date-only box drops any typed time of day.
    std::optional<QDateTime> TypedDateTime() const;

    // Drops the calendar down, as F4 or Alt+Down do in the box (a box
    // without the calendar ignores it).
    void DropDown();

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<QDateTime> Read(const QString& text) const;
};

// What follows an input's caption when its typed text is refused as no date.
QString NotADateComplaint();

} // namespace controls
