#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

class QMenu;
class QWidget;

// What a user reads on a window, gathered to find texts left in English.
namespace shelltest {

struct UserText {
    QString where; // the window and the control that shows it
    QString text;
};
using UserTexts = std::vector<UserText>;

// The texts of a window: its title; its menus, every level, each filled as
// it opens, hidden entries too; its tool bars; every button, label, group
// box, tab and drop-down list entry that shows with the window (buttons with
// their tool tips and accessible names); and the titles of its docked panes.
UserTexts TextsOf(QWidget& window, const QString& where);
// A menu's entries, every level, each filled as it opens, hidden ones too.
UserTexts MenuTexts(QMenu& menu, const QString& where);

// The texts among them that are English: made of Latin letters alone once
// accelerators, shortcut keys, digits and punctuation are left aside. Names
// from the data are not English: those in `names`, and file names.
// Each as "where: text", to show in a failure.
QStringList EnglishTexts(const UserTexts& texts, const QStringList& names = {});
// Fails with the English texts, one a line.
::testing::AssertionResult HasNoEnglish(const UserTexts& texts, const QStringList& names = {});

} // namespace shelltest
