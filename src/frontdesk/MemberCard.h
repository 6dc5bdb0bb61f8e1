#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// A member's stored-value card at checkout.
namespace frontdesk {

// The payment mode of a payment from the stored-value card.
QString CardPaymentMode();

// Asks for the card's password; nullopt when the user cancels.
using PasswordAsker = std::function<std::optional<QString>()>;
// The input box in its masked-password mode.
PasswordAsker PasswordBox(QWidget* owner);

// Whether a checkout paying `amount` by `payMode` may go ahead. A card
// payment needs a usable card on file with enough balance, and its password
// (stored hashed) when the card has one. A refusal is shown as a warning;
// false without a message only when the card query fails.
bool IsCanJZ(const QString& cardNo, const QString& payMode, double amount, const PasswordAsker& askPassword);

// After a settlement: the card's member totals and grade, recomputed from
// every row by the posting's one totals routine. The table only gates the
// work (mem_pay, jxc_iock or hotel_sfb).
void UpdateMemberTotalEx(const QString& table, const QString& cardNo);

} // namespace frontdesk
