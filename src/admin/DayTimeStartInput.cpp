/*
 * Asks for a time of day in the input box and turns the typed text into one fixed form.
 */
#include "DayTimeStartInput.h"

#include "dlgInput.h"

#include "controls/ModalShow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MsgBoxStyle.h"

#include <QDateTime>
#include <QLineEdit>

namespace admin {

std::optional<QString> DayTimeStartText(const QString& typed) {
    const QString text = typed.trimmed();
    // The whole text must fit a format, so "8:5" fails the first, fits the second and becomes
    // "08:05:00", while "25:00" fits neither.
    for (const char* format : {"H:m:s", "H:m"}) {
        const QTime time = QTime::fromString(text, QString::fromLatin1(format));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm:ss"));
    }
    return std::nullopt;
}

std::optional<QString> AskDayTimeStart(const QString& current, QWidget* owner) {
    dlgInput box(owner);
    box.Init(dlgInput::kModeShiftStart, current, QString());
    controls::ShowModal(box);
    if (box.mRet != 1)
        return std::nullopt;
    const std::optional<QString> time = DayTimeStartText(box.txtEdit->text());
    if (!time)
        platform::ui::MsgBox(QStringLiteral("输入的不是有效的时间格式，请重新输入！"), platform::ui::vbExclamation);
    return time;
}

} // namespace admin
