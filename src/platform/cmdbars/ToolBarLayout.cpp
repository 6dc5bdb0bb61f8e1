#include "platform/cmdbars/ToolBarLayout.h"

#include "platform/cmdbars/CommandBar.h"
#include "platform/settings/IniFile.h"

#include <map>

namespace platform::cmdbars {

namespace {

const QString kCountKey = QStringLiteral("ToolBarCount");

QString PositionKey(int position) {
    return QStringLiteral("ToolBar%1").arg(position);
}

// The decimal digits at the start of the text; 0 when there are none.
long LeadingDigits(const QString& text) {
    long value = 0;
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > '9')
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > 0x7fffffffL)
            return 0;  // no command id is that large
    }
    return value;
}

// The one character after the first mark, or a null QChar.
QChar CharAfter(const QString& value, QChar mark) {
    const qsizetype at = value.indexOf(mark);
    return at >= 0 && at + 1 < value.size() ? value.at(at + 1) : QChar();
}

// The position of a key "ToolBar<n>" (any letter case); 0 for other keys.
int StoredPosition(const QString& key) {
    static const QString prefix = QStringLiteral("ToolBar");
    if (!key.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    bool ok = false;
    const int position = key.mid(prefix.size()).toInt(&ok);
    return ok ? position : 0;
}

} // namespace

ToolBarLayoutEntry ParseToolBarLayoutValue(const QString& value) {
    ToolBarLayoutEntry entry;
    entry.id = LeadingDigits(value);
    entry.beginGroup = CharAfter(value, QLatin1Char('|')) == QLatin1Char('1');
    // A value without the visible mark was never hidden.
    entry.visible = CharAfter(value, QLatin1Char('_')) != QLatin1Char('0');
    const qsizetype brace = value.indexOf(QLatin1Char('{'));
    if (brace >= 0)
        entry.caption = value.mid(brace + 1);
    return entry;
}

QString FormatToolBarLayoutValue(const ToolBarLayoutEntry& entry) {
    return QStringLiteral("%1|%2_%3{%4")
        .arg(entry.id)
        .arg(entry.beginGroup ? 1 : 0)
        .arg(entry.visible ? 1 : 0)
        .arg(entry.caption);
}

bool SaveToolBarLayout(const CommandBar& toolbar, platform::settings::IniFile& ini, const QString& section,
                       long skipId) {
    const int count = toolbar.Count();
    bool written = ini.WriteString(section, kCountKey, QString::number(count));
    for (int position = 1; position <= count; ++position) {
        const CommandBarControl* control = toolbar.Item(position);
        if (control->Id() == skipId)
            continue;
        const ToolBarLayoutEntry entry{control->Id(), control->BeginGroup(), control->IsShown(), control->Caption()};
        written = ini.WriteString(section, PositionKey(position), FormatToolBarLayoutValue(entry)) && written;
    }
    return written;
}

void LoadToolBarLayout(CommandBar& toolbar, const platform::settings::IniFile& ini, const QString& section) {
    const int count = ini.ReadInt(section, kCountKey, 0);
    // The section is read once; a damaged count then costs no more than the
    // keys that are really there.
    std::map<int, QString> stored;
    for (const platform::settings::IniEntry& item : ini.ReadSection(section)) {
        const int position = StoredPosition(item.key);
        if (position >= 1 && position <= count && !stored.contains(position))
            stored.emplace(position, item.value);
    }
    for (const auto& [position, value] : stored) {
        const ToolBarLayoutEntry entry = ParseToolBarLayoutValue(value);
        if (entry.id == 0)
            continue;
        toolbar.DeleteById(entry.id);
        CommandBarControl* control = toolbar.Add(ControlType::Button, entry.id, entry.caption);
        control->SetBeginGroup(entry.beginGroup);
        control->SetVisible(true);
        if (!entry.visible)
            control->SetHideFlags(control->HideFlags() | kHideCustomize);
    }
}

} // namespace platform::cmdbars
