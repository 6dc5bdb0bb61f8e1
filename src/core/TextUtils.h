#pragma once

#include <QString>

// Pure text functions. None of them fails or logs.
namespace mdlString {

// The pinyin short code of a name, one character per UTF-16 unit of the
// text: the initial of each Chinese character (capital), ASCII letters as
// they are, "*" for everything else. "北京" gives "BJ", "ABC公司" "ABCGS",
// "A1" "A*". Records keep it in SName so that a record is found by typing
// the initials of its name.
QString GetPinyinInitials(const QString& text);

// The text without any CR or LF.
QString RemoveCrLf(const QString& text);

// The text without the blanks (character 32) at its ends. Tabs, line breaks
// and the full-width blank are part of what was typed and stay.
QString TrimBlanks(const QString& text);

// The code that follows a code: the tail from its first digit on is read as
// a number (its leading number), increased by one and written with at least
// as many digits as the tail has characters, after the unchanged prefix.
// "HT0099" gives "HT0100", "A9" "A10", "X12B" "X013"; a code without a digit
// gives "1".
QString GetNextCode(const QString& code);

// The text with every UTF-16 unit above 127 written as percent-encoded
// UTF-8 bytes ("中" gives "%E4%B8%AD"); ASCII is left exactly as it is, so a
// whole address can be passed. Each half of a surrogate pair is encoded on
// its own, as three bytes, which is how the picture servers of the system
// have always received such names.
QString URLEncodeUTF8(const QString& text);

} // namespace mdlString
