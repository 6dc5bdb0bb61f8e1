#pragma once

#include <QLabel>

// The caption bar that heads a pane: a label in a bar of the system window
// colour that tells what the pane below shows. It records its text like any
// label, but the font size option leaves it at its designed size.
namespace platform::cmdbars {

class ShortcutCaption : public QLabel {
    Q_OBJECT
public:
    explicit ShortcutCaption(QWidget* parent = nullptr);
};

} // namespace platform::cmdbars
