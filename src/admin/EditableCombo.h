#pragma once

#include <QString>

class QComboBox;

// An editable combo box whose chosen entry follows its text, as the input
// boxes' callers read them: the entry whose text equals the box's text is the
// chosen one, and a text that no entry holds leaves none chosen (index -1)
// while the text stays as typed. Qt would otherwise keep the last picked
// entry chosen under a typed text, and a caller reading the entry's item data
// would take a value the user has typed over.
namespace admin {

// Makes the box editable and keeps its chosen entry following what the user
// types. Typed text never adds an entry, and no completion is offered: the
// user's text stays as typed.
void MakeEditableCombo(QComboBox& cmb);

// Sets the box's text; the entry with exactly that text (the first one)
// becomes the chosen one, none when no entry holds it.
void SetComboText(QComboBox& cmb, const QString& text);

} // namespace admin
