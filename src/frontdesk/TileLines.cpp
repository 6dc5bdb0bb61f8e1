#include "TileLines.h"

namespace frontdesk {

QString ShownLines(const QString& text)
{
    QString shown = text;
    return shown.replace(QChar(13), QChar(10));
}

QString TileLinesDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // A line separator, which the item views keep as a break.
    return QStyledItemDelegate::displayText(value, locale).replace(QChar(13), QChar::LineSeparator);
}

} // namespace frontdesk
