#pragma once

#include <QString>

#include <optional>

// The form in which the system stores every password: two letters or digits
// for each byte of the password's code-page-936 bytes, with a random value
// mixed into each byte, so the same password is stored differently each
// time. It keeps a stored password from being read as it stands; it is no
// protection against someone who knows the format. Stored texts are never
// compared with each other: decode them and compare the passwords.
// Never log or show what DecodePwd returns.
namespace mdlString {

// The password text of a password; the empty text for the empty password.
QString EncodePwd(const QString& password);

// The password a password text holds; the empty text for the empty text and
// for any text that is not a password text (a character outside the
// alphabet, or a pair above 255, empties the whole result).
QString DecodePwd(const QString& passwordText);

} // namespace mdlString

namespace core {

// One byte and its random value (0 to 7) as the two characters that carry
// them, and back; exposed so that the format can be checked byte by byte.
QString EncodePasswordByte(unsigned char byte, int random);
// The byte of a pair, or -1 when the pair is not part of a password text.
// A missing second character (the last of an odd-length text) counts as the
// alphabet's first; a present one, a NUL included, must be in the alphabet.
int DecodePasswordPair(QChar first, std::optional<QChar> second);

} // namespace core
