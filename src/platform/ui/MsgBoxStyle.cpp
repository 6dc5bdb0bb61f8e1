/*
 * Decodes a message-box style number into buttons, icon, default button and the answer for Escape.
 * ButtonResults is the base: the default position and the Escape rules are worked out from its
 * list.
 */
#include "platform/ui/MsgBoxStyle.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Each mask cuts one field out of the style: 4 + 32 + 256 = 292 gives 4 (Yes/No), 32 (question)
// and 256 (second button).
constexpr int kButtonsMask = 0x7;
constexpr int kIconMask = 0x70;
constexpr int kDefaultButtonMask = 0x300;

} // namespace

std::vector<int> ButtonResults(int style) {
    switch (style & kButtonsMask) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    // Also covers button values 6 and 7, so the list is never empty.
    default: return {vbOK};
    }
}

bool HasButton(int style, int result) {
    const std::vector<int> results = ButtonResults(style);
    return std::find(results.begin(), results.end(), result) != results.end();
}

MsgBoxIcon IconOf(int style) {
    // The field is compared whole, not bit by bit, since 48 is 16 and 32 together.
    switch (style & kIconMask) {
    case vbCritical: return MsgBoxIcon::Critical;
    case vbQuestion: return MsgBoxIcon::Question;
    case vbExclamation: return MsgBoxIcon::Exclamation;
    case vbInformation: return MsgBoxIcon::Information;
    default: return MsgBoxIcon::None;
    }
}

int DefaultButtonIndex(int style) {
    const int index = (style & kDefaultButtonMask) >> 8;
    // For Yes/No with the third button as default, 512 >> 8 is 2, past the two buttons, so 0 is
    // used.
    return index < int(ButtonResults(style).size()) ? index : 0;
}

std::optional<int> EscapeResult(int style) {
    if (HasButton(style, vbCancel))
        return vbCancel;
    const std::vector<int> results = ButtonResults(style);
    if (results.size() == 1)
        return results.front();
    return std::nullopt;
}

int BackOutResult(int style) {
    if (const std::optional<int> escape = EscapeResult(style))
        return *escape;
    // Only Yes/No and Abort/Retry/Ignore get this far, so a box without No has Abort.
    return HasButton(style, vbNo) ? vbNo : vbAbort;
}

QString ButtonText(int result) {
    switch (result) {
    case vbOK: return QStringLiteral("确定");
    case vbCancel: return QStringLiteral("取消");
    case vbAbort: return QStringLiteral("中止");
    case vbRetry: return QStringLiteral("重试");
    case vbIgnore: return QStringLiteral("忽略");
    case vbYes: return QStringLiteral("是");
    case vbNo: return QStringLiteral("否");
    default: return {};
    }
}

} // namespace platform::ui
