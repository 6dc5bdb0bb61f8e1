#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading what a web address holds.
namespace platform::sys {

// Whether the text is an address on the web (http, https or ftp), not a
// file path.
bool IsWebAddress(const QString& text);

// The content of a web address, fetched while the caller waits (window
// events go on meanwhile), at most timeoutMs long; nothing when the address
// cannot be reached or answers with an error.
std::optional<QByteArray> FetchWebAddress(const QString& address, int timeoutMs = 15000);

} // namespace platform::sys
