/*
 * Checks how one style number, combined from flags, is taken apart into buttons, icon and default
 * button. The functions under test work on plain numbers, so no dialog is needed here. A table
 * runs each button set through the button, Escape and back-out functions, and the other tests
 * cover the remaining parts and the button texts.
 */
#include "platform/ui/MsgBoxStyle.h"

#include <gtest/gtest.h>

namespace msgboxstyletests {

using namespace platform::ui;

TEST(MsgBoxStyle, ButtonsEscapeAndBackOutOfEveryButtonSet) {
    struct Case {
        int style;
        std::vector<int> buttons;
        // Empty where the box has no button that Escape could stand for and so wants a real
        // choice.
        std::optional<int> escape;
        // The result used when the box ends without a choice. It equals the Escape result where
        // there is one; otherwise it is Abort or No.
        int backOut;
    };
    const Case cases[] = {
        {vbOKOnly, {vbOK}, vbOK, vbOK},
        {vbOKCancel, {vbOK, vbCancel}, vbCancel, vbCancel},
        {vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}, std::nullopt, vbAbort},
        {vbYesNoCancel, {vbYes, vbNo, vbCancel}, vbCancel, vbCancel},
        {vbYesNo, {vbYes, vbNo}, std::nullopt, vbNo},
        {vbRetryCancel, {vbRetry, vbCancel}, vbCancel, vbCancel},
        {vbYesNo | vbQuestion | vbDefaultButton2, {vbYes, vbNo}, std::nullopt, vbNo}, // other bits leave buttons alone
        {7, {vbOK}, vbOK, vbOK}, // an unknown button set shows OK
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ButtonResults(c.style), c.buttons) << c.style;
        EXPECT_EQ(EscapeResult(c.style), c.escape) << c.style;
        EXPECT_EQ(BackOutResult(c.style), c.backOut) << c.style;
    }
}

TEST(MsgBoxStyle, IconAndDefaultButton) {
    EXPECT_EQ(IconOf(vbOKOnly), MsgBoxIcon::None);
    // The button set and the icon share the number, so each must be read without being misled by
    // the other.
    EXPECT_EQ(IconOf(vbYesNo | vbCritical), MsgBoxIcon::Critical);
    EXPECT_EQ(IconOf(vbYesNo | vbQuestion), MsgBoxIcon::Question);
    EXPECT_EQ(IconOf(vbExclamation), MsgBoxIcon::Exclamation);
    EXPECT_EQ(IconOf(vbInformation | vbDefaultButton2), MsgBoxIcon::Information);

    // Positions count from 0, so vbDefaultButton2 gives 1; without a default flag the first button
    // is taken.
    EXPECT_EQ(DefaultButtonIndex(vbYesNoCancel), 0);
    EXPECT_EQ(DefaultButtonIndex(vbYesNoCancel | vbDefaultButton2), 1);
    EXPECT_EQ(DefaultButtonIndex(vbYesNoCancel | vbDefaultButton3 | vbQuestion), 2);
    // Yes/No has positions 0 and 1, so asking for the third button gives 0.
    EXPECT_EQ(DefaultButtonIndex(vbYesNo | vbDefaultButton3), 0) << "a button the box lacks falls back to the first";
    EXPECT_EQ(DefaultButtonIndex(vbOKOnly | vbDefaultButton2), 0);
}

// The texts are fixed in the program and do not depend on the language of the system or of Qt.
TEST(MsgBoxStyle, ButtonTextsAreChinese) {
    EXPECT_EQ(ButtonText(vbOK), QStringLiteral("确定"));
    EXPECT_EQ(ButtonText(vbCancel), QStringLiteral("取消"));
    EXPECT_EQ(ButtonText(vbAbort), QStringLiteral("中止"));
    EXPECT_EQ(ButtonText(vbRetry), QStringLiteral("重试"));
    EXPECT_EQ(ButtonText(vbIgnore), QStringLiteral("忽略"));
    EXPECT_EQ(ButtonText(vbYes), QStringLiteral("是"));
    EXPECT_EQ(ButtonText(vbNo), QStringLiteral("否"));
}

} // namespace msgboxstyletests
