#pragma once

#include <QStyledItemDelegate>

// The room texts separate their lines with a lone carriage return, which
// Qt's views and tool tips do not break on; these show them as lines while
// the texts themselves stay as the rooms give them.
namespace frontdesk {

// The text with each carriage return turned into a line break.
QString ShownLines(const QString& text);

// Draws and sizes a view's items with their carriage returns as lines.
class TileLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

} // namespace frontdesk
