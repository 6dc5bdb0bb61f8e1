/*
 * Splits XML read from a device into start, end and text tokens, holding only the unread bytes in
 * one buffer. Next() drives it: it refills through Fill(), which also checks the bytes as UTF-8,
 * and hands markup to ParseMarkup() and its helpers. Tokens are kept as offsets into that buffer
 * and decoded only where needed, so a token's name, text and attributes must be read before Next()
 * is called again. The stack of open element names and the list of declared prefixes grow at start
 * tags and shrink in CloseElement(). A failure is lasting: once mError is set, Next() returns
 * Invalid.
 */
#include "XmlScanner.h"

#include <QIODevice>

#include <cstring>

namespace platform::excel {

namespace {

// Read in pieces of this size at least; a token longer than what is held
// doubles the next read, so that a long one costs no more than its length.
constexpr qsizetype kChunk = 256 * 1024;

bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Characters of names: ASCII letters, digits and "_:-.", and anything past
// ASCII; a name starts with no digit, "-" or ".".
bool IsNameChar(char c) {
    // Plain char may be signed, in which case bytes past ASCII would be negative and fail the test
    // against 0x80.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == ':' ||
           u == '-' || u == '.' || u >= 0x80;
}

bool IsName(const char* begin, qsizetype size) {
    // The size is tested first, so an empty name is refused without reading a byte that may lie
    // past its end.
    if (size == 0 || (*begin >= '0' && *begin <= '9') || *begin == '-' || *begin == '.')
        return false;
    for (qsizetype i = 0; i < size; ++i)
        if (!IsNameChar(begin[i]))
            return false;
    return true;
}

bool AllSpace(const char* begin, const char* end) {
    for (; begin < end; ++begin)
        if (!IsSpace(*begin))
            return false;
    return true;
}

bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Writes one to four bytes by the size of the code point. For example 0x4E2D is below 0x10000 and
// becomes E4 B8 AD: the top 4 bits, then 6, then 6. The caller passes only characters that
// IsXmlChar() accepted, so surrogates and values past 0x10FFFF do not arrive here.
void AppendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// The character a reference names ("lt", "#20013", "#x4E2D"); 0 when none.
char32_t Referenced(QByteArrayView name) {
    if (name == "lt")
        return '<';
    if (name == "gt")
        return '>';
    if (name == "amp")
        return '&';
    if (name == "quot")
        return '"';
    if (name == "apos")
        return '\'';
    if (name.size() < 2 || name[0] != '#')
        return 0;
    // Only a small "x" marks hexadecimal, as XML has it; in "#X41" the "X" is taken for a decimal
    // digit and refused.
    const bool hex = name[1] == 'x';
    const QByteArrayView digits = name.sliced(hex ? 2 : 1);
    // Eight digits at most keep the sum below within 32 bits: 99999999 in decimal, 0xFFFFFFFF in
    // hexadecimal. A longer number is refused even when its extra digits are leading zeros.
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    char32_t c = 0;
    for (char d : digits) {
        int value;
        if (d >= '0' && d <= '9')
            value = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            value = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            value = d - 'A' + 10;
        else
            return 0;
        // "#x4E2D" runs 4, 78, 1250, 20013, the same character as "#20013".
        c = c * (hex ? 16 : 10) + char32_t(value);
    }
    // Zero doubles as "no such character", which loses nothing because XML forbids character 0
    // anyway.
    return IsXmlChar(c) ? c : 0;
}

// Texts and values are short: one pass over their bytes.
bool NeedsDecoding(const char* begin, qsizetype size, bool attribute) {
    for (const char* p = begin; p < begin + size; ++p) {
        const char c = *p;
        // A "]" in text asks for decoding although it may stand alone, because Decode() is what
        // looks for a forbidden "]]>". In attributes "]" is harmless, but tabs and line feeds have
        // to become spaces.
        if (c == '&' || c == '\r' || (attribute ? c == '\n' || c == '\t' : c == ']'))
            return true;
    }
    return false;
}

// A pseudo-attribute of an XML declaration's content: its value, empty
// when it is not there; false when it is there but not quoted.
bool DeclarationValue(QByteArrayView declaration, QByteArrayView name, QByteArray& value) {
    value.clear();
    const qsizetype at = declaration.indexOf(name);
    if (at < 0)
        return true;
    QByteArrayView rest = declaration.sliced(at + name.size()).trimmed();
    if (!rest.startsWith('='))
        return false;
    rest = rest.sliced(1).trimmed();
    if (rest.isEmpty() || (rest[0] != '"' && rest[0] != '\''))
        return false;
    const qsizetype close = rest.indexOf(rest[0], 1);
    if (close < 0)
        return false;
    // For a rest of "UTF-8" in quotes the closing quote is at 6, so five bytes from position 1 are
    // taken.
    value = rest.sliced(1, close - 1).toByteArray();
    return true;
}

// A declaration's encoding other than UTF-8 (or its ASCII part): the name.
bool NamesForeignEncoding(QByteArrayView declaration) {
    QByteArray encoding;
    // The result is ignored on purpose: an unquoted value leaves the encoding empty, which counts
    // as not foreign here, and WellFormedDeclaration() is what refuses it.
    DeclarationValue(declaration, "encoding", encoding);
    encoding = encoding.toLower();
    return !encoding.isEmpty() && encoding != "utf-8" && encoding != "utf8" && encoding != "us-ascii";
}

// Quoted values, and a standalone flag that is yes or no.
bool WellFormedDeclaration(QByteArrayView declaration) {
    QByteArray encoding, standalone;
    return DeclarationValue(declaration, "encoding", encoding) &&
           DeclarationValue(declaration, "standalone", standalone) &&
           (standalone.isEmpty() || standalone == "yes" || standalone == "no");
}

} // namespace

// Nothing is read until the first Next(). The device is used by reference and has to outlive the
// scanner.
XmlScanner::XmlScanner(QIODevice& device, bool transcoded) : mDevice(device), mTranscoded(transcoded) {}

XmlScanner::Token XmlScanner::Fail() {
    mError = true;
    return Token::Invalid;
}

// Reads more bytes behind the unread ones. False means either that the device has no more or that
// the bytes are bad, and only mError tells the two apart, so callers that can go on at the end
// must look at it.
bool XmlScanner::Fill() {
    if (mEnded)
        return false;
    // The unread bytes move to the front, which makes every offset taken earlier stale. That is
    // why the parse functions never fill the buffer themselves but return NeedMore, and why
    // offsets of the last token do not survive the next call to Next().
    if (mPos > 0) {
        std::memmove(mBuffer.data(), mBuffer.constData() + mPos, size_t(mSize - mPos));
        mSize -= mPos;
        mChecked -= mPos;
        mPos = 0;
    }
    // With 300 KB of an unfinished token held, the next read asks for 300 KB more. Since the token
    // is scanned again from its start after each read, this growth keeps the total work in
    // proportion to its length when the device delivers what is asked.
    const qsizetype want = std::max(kChunk, mSize);
    if (mBuffer.size() < mSize + want)
        mBuffer.resize(mSize + want);
    const qint64 got = mDevice.read(mBuffer.data() + mSize, want);
    // Zero and -1 are treated alike as the end. Whether the document was complete by then is
    // decided in Next().
    if (got <= 0) {
        mEnded = true;
        if (mPending > 0) // a character cut off at the end
            mError = true;
        return false;
    }
    mSize += qsizetype(got);
    // This runs before Check() because UTF-16 or another encoding would fail there as broken
    // UTF-8, and the caller would not learn from mForeign that transcoding could help. Transcoded
    // input skips it, since its declaration still names the old encoding.
    if (mFirstBytes && mChecked == 0 && mSize >= 2 && !mTranscoded) {
        const QByteArrayView head(mBuffer.constData(), mSize);
        if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") || head[0] == 0 || head[1] == 0)
            return true; // told apart by Next()
        // A declaration naming another encoding, before its bytes are
        // taken for UTF-8.
        const qsizetype end = head.startsWith("<?xml") ? head.indexOf("?>") : -1;
        if (end > 0 && NamesForeignEncoding(head.first(end))) {
            mForeign = true;
            mError = true;
            return false;
        }
    }
    if (!Check(mChecked, mSize)) {
        mError = true;
        return false;
    }
    mChecked = mSize;
    return true;
}

// UTF-8 without overlong forms or surrogates, and no control characters
// but tab and line ends.
bool XmlScanner::Check(qsizetype from, qsizetype to) {
    // The state of a character split between two reads stays in mPending, mLow and mHigh, so each
    // byte is checked once and in order; calling this twice for the same bytes would upset that
    // state.
    const auto* p = reinterpret_cast<const unsigned char*>(mBuffer.constData()) + from;
    const auto* end = reinterpret_cast<const unsigned char*>(mBuffer.constData()) + to;
    while (p < end) {
        if (mPending == 0) {
            // Eight plain characters at a time.
            while (end - p >= 8) {
                quint64 word;
                std::memcpy(&word, p, 8);
                constexpr quint64 high = 0x8080808080808080ULL;
                // The first test finds bytes past ASCII, the second bytes below 0x20. A line feed
                // gives 0x0A - 0x20 = 0xEA, whose high bit is set while that of 0x0A is not. Tabs
                // and line ends stop the fast loop too; the single-byte path below lets them
                // through, and then the fast loop is tried again.
                if ((word & high) || ((word - 0x2020202020202020ULL) & ~word & high))
                    break;
                p += 8;
            }
            if (p >= end)
                break;
            const unsigned char c = *p++;
            if (c < 0x80) {
                if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    return false;
                continue;
            }
            // mLow and mHigh bound the next byte only. Lead bytes E0 and F0 raise the lower bound
            // to shut out overlong forms, ED lowers the upper one to shut out surrogates, and F4
            // does so to stop at 0x10FFFF. C0 and C1 could only begin overlong forms and are
            // refused as lead bytes.
            mLow = 0x80;
            mHigh = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                mPending = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                mPending = 2;
                if (c == 0xE0)
                    mLow = 0xA0;
                else if (c == 0xED)
                    mHigh = 0x9F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                mPending = 3;
                if (c == 0xF0)
                    mLow = 0x90;
                else if (c == 0xF4)
                    mHigh = 0x8F;
            } else {
                return false;
            }
        } else {
            const unsigned char c = *p++;
            if (c < mLow || c > mHigh)
                return false;
            // Only the first byte after the lead has a special range; any further ones take the
            // ordinary 80 to BF.
            mLow = 0x80;
            mHigh = 0xBF;
            --mPending;
        }
    }
    return true;
}

XmlScanner::Token XmlScanner::Next() {
    if (mError)
        return Token::Invalid;
    // The second half of an element written as <c/>. Its start tag was already returned and
    // nothing has been read since, so the name set there still holds for the end token.
    if (mPendingEnd) {
        mPendingEnd = false;
        CloseElement();
        return Token::EndElement;
    }
    for (;;) {
        // At the start three bytes are awaited, enough for a UTF-8 byte order mark, unless the
        // document ends sooner.
        if (mPos >= mSize || (mFirstBytes && mSize - mPos < 3 && !mEnded)) {
            if (!Fill()) {
                if (mError)
                    return Fail();
                if (mPos >= mSize) {
                    // The end is a proper one only when a root element was seen and every element
                    // is closed; an empty document fails too.
                    if (!mOpenSizes.empty() || !mRootSeen)
                        return Fail();
                    return Token::End;
                }
            }
            continue;
        }
        if (mFirstBytes) {
            mFirstBytes = false;
            const QByteArrayView head(At(mPos), mSize - mPos);
            if (head.startsWith("\xEF\xBB\xBF"))
                mPos += 3;
            // UTF-16 or UTF-32, with a byte order mark or without.
            if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") ||
                (head.size() >= 2 && (head[0] == 0 || head[1] == 0))) {
                mForeign = !mTranscoded;
                return Fail();
            }
            // Back to the top, as skipping the mark may have left no bytes to look at.
            continue;
        }
        if (*At(mPos) != '<') {
            const void* lt = std::memchr(At(mPos), '<', size_t(mSize - mPos));
            // Text is held until its "<" is found, so the end of a read never splits it into two
            // tokens. After a last read that brought nothing, the loop comes round with mEnded set
            // and takes the remainder as text.
            if (!lt && !mEnded) {
                if (!Fill() && mError)
                    return Fail();
                continue;
            }
            mText = mPos;
            mTextEnd = lt ? static_cast<const char*>(lt) - mBuffer.constData() : mSize;
            mCdata = false;
            mPos = mTextEnd;
            // Outside the root only blanks may stand, and they yield no token.
            if (mOpenSizes.empty()) {
                if (!AllSpace(At(mText), At(mTextEnd)))
                    return Fail();
                continue;
            }
            if (!PrepareText())
                return Fail();
            return Token::Text;
        }
        // ParseMarkup() leaves the token alone for comments and processing instructions, so End
        // here means "go on scanning" and never reaches the caller.
        Token token = Token::End; // End: markup that yields no token
        switch (ParseMarkup(token)) {
        case Parse::Done:
            if (token == Token::Text && !PrepareText())
                return Fail();
            if (token != Token::End)
                return token;
            break;
        case Parse::NeedMore:
            // mPos still points at the "<", so the markup is parsed afresh with more bytes behind
            // it. When no more come, it was cut off and the document is broken.
            if (!Fill())
                return Fail();
            break;
        case Parse::Bad:
            return Fail();
        }
    }
}

XmlScanner::Parse XmlScanner::ParseMarkup(Token& token) {
    const qsizetype held = mSize - mPos;
    if (held < 2)
        return Parse::NeedMore;
    const QByteArrayView head(At(mPos), held);
    if (head[1] == '/')
        return ParseEndTag(token);
    qsizetype after = 0;
    if (head[1] == '?') {
        const Parse found = SkipTo(mPos + 2, "?>", after);
        if (found != Parse::Done)
            return found;
        // What lies between "<?" and "?>", hence the four bytes less. The blank asked for after
        // "xml" keeps an instruction such as "xml-stylesheet" from being taken for the
        // declaration.
        const QByteArrayView content(At(mPos + 2), after - mPos - 4);
        if (content.startsWith("xml") && content.size() > 3 && IsSpace(content[3])) {
            if (mRootSeen || !WellFormedDeclaration(content)) // a declaration comes first
                return Parse::Bad;
            // Fill() looks only at a declaration that starts the first bytes and is complete in
            // them; one behind a byte order mark or finished by a later read is caught here.
            if (!mTranscoded && NamesForeignEncoding(content)) {
                mForeign = true;
                return Parse::Bad;
            }
        }
        mPos = after;
        return Parse::Done;
    }
    if (head[1] != '!')
        return ParseStartTag(token);
    if (head.startsWith("<!--")) {
        // The search starts behind the opening dashes, so they cannot serve as part of the closing
        // ones in "<!-->".
        const Parse found = SkipTo(mPos + 4, "-->", after);
        if (found == Parse::Done)
            mPos = after;
        return found;
    }
    if (head.startsWith("<![CDATA[")) {
        if (mOpenSizes.empty())
            return Parse::Bad;
        const Parse found = SkipTo(mPos + 9, "]]>", after);
        if (found != Parse::Done)
            return found;
        // A CDATA section is a Text token of its own, so "a<![CDATA[b]]>c" gives three in a row.
        // Readers have to join them, as AppendElementText() does.
        mText = mPos + 9;
        mTextEnd = after - 3;
        mCdata = true;
        mPos = after;
        token = Token::Text;
        return Parse::Done;
    }
    // A document type declaration, or the start of one of the above.
    if (held < 9 && !mEnded &&
        (QByteArrayView("<![CDATA[").startsWith(head) || QByteArrayView("<!--").startsWith(head)))
        return Parse::NeedMore;
    // A document type therefore fails at "<!D". With no entity ever declared, the five names known
    // to Referenced() are all a document can use.
    return Parse::Bad;
}

XmlScanner::Parse XmlScanner::SkipTo(qsizetype from, QByteArrayView end, qsizetype& after) {
    const qsizetype found = QByteArrayView(At(from), mSize - from).indexOf(end);
    if (found < 0)
        return Parse::NeedMore;
    after = from + found + end.size();
    return Parse::Done;
}

XmlScanner::Parse XmlScanner::ParseEndTag(Token& token) {
    const void* gt = std::memchr(At(mPos + 2), '>', size_t(mSize - mPos - 2));
    if (!gt)
        return Parse::NeedMore;
    const qsizetype close = static_cast<const char*>(gt) - mBuffer.constData();
    qsizetype nameEnd = close;
    while (nameEnd > mPos + 2 && IsSpace(*At(nameEnd - 1)))
        --nameEnd;
    const QByteArrayView name(At(mPos + 2), nameEnd - mPos - 2);
    if (mOpenSizes.empty())
        return Parse::Bad;
    // Open names lie end to end in mOpenNames, with their lengths in mOpenSizes. After <a><bc>
    // they are "abc" and 1, 2, so "</bc>" is compared with the last two bytes. The prefix is part
    // of the comparison.
    const qsizetype open = mOpenSizes.back();
    if (name != QByteArrayView(mOpenNames.data() + mOpenNames.size() - size_t(open), open))
        return Parse::Bad;
    CloseElement();
    SetName(mPos + 2, name.size());
    mPos = close + 1;
    token = Token::EndElement;
    return Parse::Done;
}

// Works on local positions and commits nothing lasting before the tag is complete: names, prefixes
// and mPos change only at the end, so NeedMore can be returned anywhere and the tag parsed again.
// In <c r="A1"/> the name ends at 2, the value spans 6 to 8, and i finishes at 11.
XmlScanner::Parse XmlScanner::ParseStartTag(Token& token) {
    const char* b = At(mPos);
    const qsizetype n = mSize - mPos;
    qsizetype i = 1;
    while (i < n && !IsSpace(b[i]) && b[i] != '/' && b[i] != '>')
        ++i;
    if (i >= n)
        return Parse::NeedMore;
    const qsizetype nameEnd = i;
    if (!IsName(b + 1, nameEnd - 1))
        return Parse::Bad;
    mAttrs.clear();
    bool empty = false;
    for (;;) {
        const qsizetype blank = i;
        while (i < n && IsSpace(b[i]))
            ++i;
        if (i >= n)
            return Parse::NeedMore;
        if (b[i] == '>') {
            ++i;
            break;
        }
        if (b[i] == '/') {
            if (i + 1 >= n)
                return Parse::NeedMore;
            if (b[i + 1] != '>')
                return Parse::Bad;
            i += 2;
            empty = true;
            break;
        }
        // No blank was skipped and the tag has not ended, as between the two attributes in
        // a="1"b="2".
        if (i == blank) // attributes stand apart
            return Parse::Bad;
        const qsizetype attrName = i;
        while (i < n && !IsSpace(b[i]) && b[i] != '=' && b[i] != '>' && b[i] != '/' && b[i] != '<')
            ++i;
        if (i >= n)
            return Parse::NeedMore;
        const qsizetype attrNameSize = i - attrName;
        if (!IsName(b + attrName, attrNameSize))
            return Parse::Bad;
        while (i < n && IsSpace(b[i]))
            ++i;
        if (i >= n)
            return Parse::NeedMore;
        if (b[i] != '=')
            return Parse::Bad;
        ++i;
        while (i < n && IsSpace(b[i]))
            ++i;
        if (i >= n)
            return Parse::NeedMore;
        const char quote = b[i];
        if (quote != '"' && quote != '\'')
            return Parse::Bad;
        const qsizetype value = i + 1;
        bool reference = false;
        for (++i; i < n && b[i] != quote; ++i) {
            if (b[i] == '<')
                return Parse::Bad;
            reference = reference || b[i] == '&';
        }
        if (i >= n)
            return Parse::NeedMore;
        const qsizetype valueEnd = i;
        // Decoded only to test the references; the result is dropped and Attribute() decodes again
        // on demand. Values without "&" need no test, since nothing else makes Decode() fail for
        // an attribute.
        if (reference) {
            mDecoded.resize(0);
            if (!Decode(mDecoded, b + value, b + valueEnd, true))
                return Parse::Bad;
        }
        for (const Attr& other : mAttrs)
            if (other.nameSize == attrNameSize && std::memcmp(At(other.name), b + attrName, size_t(attrNameSize)) == 0)
                return Parse::Bad;
        // Stored from the start of the buffer, not of the tag, so that At() can be used on them.
        mAttrs.push_back({mPos + attrName, attrNameSize, mPos + value, valueEnd - value});
        i = valueEnd + 1;
    }
    if (mRootSeen && mOpenSizes.empty()) // a second root
        return Parse::Bad;
    // Must run before the element is pushed below, because DeclarePrefixes() takes its depth as
    // one more than the elements open now.
    if (!DeclarePrefixes(b, nameEnd))
        return Parse::Bad;
    mRootSeen = true;
    SetName(mPos + 1, nameEnd - 1);
    mOpenNames.append(b + 1, size_t(nameEnd - 1));
    mOpenSizes.push_back(nameEnd - 1);
    mPendingEnd = empty;
    mPos += i;
    token = Token::StartElement;
    return Parse::Done;
}

// Entities resolved, line ends made "\n" (attributes: blanks made spaces)
// now, so that a broken reference fails whatever reads the text.
bool XmlScanner::PrepareText() {
    mTextDecoded = false;
    const char* begin = At(mText);
    const qsizetype size = mTextEnd - mText;
    // In CDATA "&" and "]" are plain characters, so only carriage returns call for a copy.
    // Otherwise the text is read straight from the buffer, with mTextDecoded left false.
    if (mCdata ? !std::memchr(begin, '\r', size_t(size)) : !NeedsDecoding(begin, size, false))
        return true;
    mDecoded.resize(0);
    mTextDecoded = true;
    if (!mCdata)
        return Decode(mDecoded, begin, begin + size, false);
    for (const char* p = begin; p < begin + size; ++p) {
        if (*p != '\r') {
            mDecoded.append(*p);
            continue;
        }
        mDecoded.append('\n');
        if (p + 1 < begin + size && p[1] == '\n')
            ++p;
    }
    return true;
}

bool XmlScanner::Decode(QByteArray& out, const char* p, const char* end, bool attribute) {
    while (p < end) {
        const char* run = p;
        while (p < end && *p != '&' && *p != '\r' && !(attribute ? *p == '\n' || *p == '\t' : *p == ']'))
            ++p;
        out.append(run, p - run);
        if (p >= end)
            break;
        if (*p == ']') { // "]]>" ends a CDATA section and nothing else
            if (end - p >= 3 && p[1] == ']' && p[2] == '>')
                return false;
            // One bracket at a time, so that in "]]]>" the forbidden sequence is still found from
            // the second one.
            out.append(*p++);
            continue;
        }
        if (*p == '\r') {
            // "\r\n" counts as one line end: "a\r\nb" becomes "a\nb" in text and "a b" in an
            // attribute.
            out.append(attribute ? ' ' : '\n');
            ++p;
            if (p < end && *p == '\n')
                ++p;
            continue;
        }
        if (*p != '&') {
            out.append(' ');
            ++p;
            continue;
        }
        const void* semicolon = std::memchr(p, ';', size_t(end - p));
        if (!semicolon)
            return false;
        const char* close = static_cast<const char*>(semicolon);
        const char32_t c = Referenced(QByteArrayView(p + 1, close - p - 1));
        if (c == 0)
            return false;
        // The character goes straight to the output and is not looked at again: "&#10;" in an
        // attribute stays a line feed, and "&amp;lt;" becomes "&lt;" rather than "<".
        AppendUtf8(out, c);
        p = close + 1;
    }
    return true;
}

// Needs an open element. Prefixes are dropped after the element is popped: one declared at depth 2
// goes once only one element is left open. They were added in order of depth, so those to drop are
// at the back.
void XmlScanner::CloseElement() {
    mOpenNames.resize(mOpenNames.size() - size_t(mOpenSizes.back()));
    mOpenSizes.pop_back();
    while (!mPrefixes.empty() && mPrefixes.back().second > mOpenSizes.size())
        mPrefixes.pop_back();
}

// The prefixes the start tag declares, in scope until its element ends; a
// prefix of the element or of an attribute that nothing declares is an error.
bool XmlScanner::DeclarePrefixes(const char* tag, qsizetype nameEnd) {
    const size_t depth = mOpenSizes.size() + 1;
    // All declarations are gathered before any name is checked, because a tag may use a prefix
    // ahead of the attribute that declares it.
    for (const Attr& attr : mAttrs) {
        const QByteArrayView name(At(attr.name), attr.nameSize);
        if (name.startsWith("xmlns:"))
            mPrefixes.emplace_back(std::string(name.data() + 6, size_t(name.size() - 6)), depth);
    }
    const auto declared = [&](QByteArrayView name) {
        const qsizetype colon = name.indexOf(':');
        if (colon < 0)
            return true;
        const QByteArrayView prefix = name.first(colon);
        if (Same(prefix, "xml") || Same(prefix, "xmlns"))
            return true;
        for (const auto& [known, scope] : mPrefixes)
            if (QByteArrayView(known.data(), qsizetype(known.size())) == prefix)
                return true;
        return false;
    };
    if (!declared(QByteArrayView(tag + 1, nameEnd - 1)))
        return false;
    // The declarations pass through this check as well, which is why "xmlns" is accepted as a
    // prefix above.
    for (const Attr& attr : mAttrs)
        if (!declared(QByteArrayView(At(attr.name), attr.nameSize)))
            return false;
    return true;
}

// Keeps the part behind the last colon, so "x:row" is reported as "row"; a name without a colon
// stays as it is.
void XmlScanner::SetName(qsizetype begin, qsizetype size) {
    mName = begin;
    mNameSize = size;
    for (qsizetype i = size - 1; i >= 0; --i)
        if (*At(begin + i) == ':') {
            mName = begin + i + 1;
            mNameSize = size - i - 1;
            break;
        }
}

// Names are compared as written, prefix included, and the first match is the only one since a tag
// with repeated names was refused.
qsizetype XmlScanner::FindAttribute(QByteArrayView name) const {
    for (size_t i = 0; i < mAttrs.size(); ++i)
        if (mAttrs[i].nameSize == name.size() && std::memcmp(At(mAttrs[i].name), name.data(), size_t(name.size())) == 0)
            return qsizetype(i);
    return -1;
}

QByteArrayView XmlScanner::Attribute(QByteArrayView name, QByteArray& scratch) {
    const qsizetype at = FindAttribute(name);
    if (at < 0)
        return {};
    const Attr& attr = mAttrs[size_t(at)];
    const char* value = At(attr.value);
    // The view points into the buffer here but into scratch below, so the caller must keep scratch
    // alive and unchanged while using the result, and finish before the next Next().
    if (!NeedsDecoding(value, attr.valueSize, true))
        return {value, attr.valueSize};
    scratch.resize(0);
    Decode(scratch, value, value + attr.valueSize, true); // checked when the tag was read
    return scratch;
}

QString XmlScanner::AttributeText(QByteArrayView name) {
    QByteArray scratch;
    return QString::fromUtf8(Attribute(name, scratch));
}

// To be called right after a start element; it consumes the end tag too. An element written as
// <t/> adds nothing and succeeds. On failure the text gathered so far stays in the caller's array.
bool XmlScanner::AppendElementText(QByteArray& text) {
    for (;;) {
        switch (Next()) {
        case Token::Text:
            if (mTextDecoded)
                text.append(mDecoded.constData(), mDecoded.size());
            else
                text.append(At(mText), mTextEnd - mText);
            break;
        case Token::EndElement:
            return true;
        case Token::StartElement:
            // A child element makes the scanner itself fail, so the caller cannot carry on from
            // the middle of the element.
            Fail();
            return false;
        case Token::End:
        case Token::Invalid:
            return false;
        }
    }
}

} // namespace platform::excel
