#pragma once

#include "XmlNamespaces.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class QIODevice;
struct XML_ParserStruct;

namespace platform::excel {

// A pull reader for the large parts of a workbook (sheets, shared strings),
// over Expat, the system's streaming XML parser: the part is fed to it in
// pieces as it is unpacked, and the tokens of each piece are handed out one
// by one, so a cell costs no more than its bytes. Expat refuses what is not
// well-formed (bytes that are no UTF-8, characters XML forbids, unknown
// entities, unbalanced elements, repeated attributes); the namespace rules
// (undeclared prefixes above all) are kept by XmlNamespaces beside it, which
// costs far less than Expat's own namespace processing. A document type
// declaration is refused as well, so that no entity is ever defined or
// expanded. Documents in an encoding Expat does not know fail at their start
// and say so, to be transcoded. Element names are reported without their
// prefix, attributes by their name as written (the parts use no prefixed
// attributes the reader needs), namespace declarations not at all. Views it
// hands out live until the next call to Next().
class XmlPullParser {
public:
    enum class Token { StartElement, EndElement, Text, End, Invalid };

    // `transcoded`: the bytes were turned into UTF-8 from the encoding the
    // document declares, which is then no longer read.
    explicit XmlPullParser(QIODevice& device, bool transcoded = false);
    ~XmlPullParser();
    XmlPullParser(const XmlPullParser&) = delete;
    XmlPullParser& operator=(const XmlPullParser&) = delete;

    // Inline while the piece has tokens left: it runs for every token.
    Token Next() {
        if (mError || mNext >= mItems.size())
            return NextPiece();
        mCurrent = &mItems[mNext++];
        return mCurrent->token;
    }
    bool HasError() const { return mError; }
    // Failed at the start because the document declares an encoding the
    // parser does not know.
    bool ForeignEncoding() const { return mForeign; }

    // The element's name without its prefix (start and end tokens).
    QByteArrayView Name() const { return View(mCurrent->name, mCurrent->nameSize); }
    template <qsizetype N> bool NameIs(const char (&name)[N]) const { return Same(Name(), name); }
    // A view against a literal, compared in place: names are compared for
    // every element.
    template <qsizetype N> static bool Same(QByteArrayView text, const char (&literal)[N]) {
        return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
    }

    // An attribute of the current start element, entities resolved, as
    // UTF-8. Empty when the element has no such attribute.
    QByteArrayView Attribute(QByteArrayView name) const;
    bool HasAttribute(QByteArrayView name) const { return FindAttribute(name) != nullptr; }
    QString AttributeText(QByteArrayView name) const { return QString::fromUtf8(Attribute(name)); }

    // The current start element's attributes in the order written, for a
    // reader that takes several of them: one pass instead of a look-up each.
    qsizetype AttributeCount() const {
        return mCurrent->token == Token::StartElement ? qsizetype(mCurrent->attrCount) : 0;
    }
    QByteArrayView AttributeName(qsizetype i) const {
        const Attr& attr = mAttrs[mCurrent->firstAttr + size_t(i)];
        return View(attr.name, attr.nameSize);
    }
    QByteArrayView AttributeValue(qsizetype i) const {
        const Attr& attr = mAttrs[mCurrent->firstAttr + size_t(i)];
        return View(attr.value, attr.valueSize);
    }

    // Where the current start tag ends, in bytes from the start of the
    // document, when it is the last tag the parser has read and
    // TrackStartTagEnds() was called; else -1. A reader that hands the
    // parser its bytes can tell which of them made the element.
    void TrackStartTagEnds() { mTrackTagEnds = true; }
    qint64 StartTagEnd() const {
        return mNext > 0 && mNext - 1 == mLastStartItem ? mLastStartTagEnd : -1;
    }
    // The prefixes in scope where the parser has read to, as declaration
    // attributes (` xmlns:p="uri"`).
    std::string InScopeDeclarations() const { return mNamespaces.Declarations(); }

    // The texts up to the end of the current element, as UTF-8 added to
    // `text`; false (and the parser failed) at a child element.
    bool AppendElementText(std::string& text);

private:
    // Offsets into mBytes, which holds the names, values and texts of the
    // tokens of the piece being handed out.
    struct Attr {
        qsizetype name = 0, nameSize = 0;
        qsizetype value = 0, valueSize = 0;
    };
    struct Item {
        Token token = Token::End;
        qsizetype name = 0, nameSize = 0; // the text for Text tokens
        size_t firstAttr = 0, attrCount = 0;
    };
    struct ParserDeleter {
        void operator()(XML_ParserStruct* parser) const;
    };

    Token NextPiece();
    bool Feed();
    Token Fail();
    const Attr* FindAttribute(QByteArrayView name) const;
    QByteArrayView View(qsizetype offset, qsizetype size) const { return {mBytes.get() + offset, size}; }
    // Adds bytes to the piece's store; inline, for the names and values of
    // every cell pass through here.
    qsizetype Keep(const char* bytes, qsizetype size) {
        const qsizetype at = mKept;
        if (size > mRoom - mKept)
            Grow(size);
        CopySmall(mBytes.get() + at, bytes, size);
        mKept += size;
        return at;
    }
    // A name or value of a few bytes is copied in place (each size a copy of
    // known length); a call to memcpy costs more than such a copy.
    static void CopySmall(char* to, const char* from, qsizetype size) {
        switch (size) {
        case 0: break;
        case 1: to[0] = from[0]; break;
        case 2: std::memcpy(to, from, 2); break;
        case 3: std::memcpy(to, from, 3); break;
        case 4: std::memcpy(to, from, 4); break;
        case 5: std::memcpy(to, from, 5); break;
        case 6: std::memcpy(to, from, 6); break;
        case 7: std::memcpy(to, from, 7); break;
        case 8: std::memcpy(to, from, 8); break;
        default: std::memcpy(to, from, size_t(size)); break;
        }
    }
    void Grow(qsizetype size);
    qsizetype Kept() const { return mKept; }

    static void OnStart(void* self, const char* name, const char** attributes);
    static void OnEnd(void* self, const char* name);
    static void OnText(void* self, const char* text, int size);
    static void OnDoctype(void* self, const char*, const char*, const char*, int);
    // A handler found the document wanting: the parse stops and fails.
    void Refuse();

    QIODevice& mDevice;
    std::unique_ptr<XML_ParserStruct, ParserDeleter> mParser;
    bool mEnded = false;
    bool mError = false;
    bool mForeign = false;
    bool mRefused = false; // a handler stopped the parser
    bool mTrackTagEnds = false;
    size_t mLastStartItem = size_t(-1); // in mItems, when tracked
    qint64 mLastStartTagEnd = -1;
    XmlNamespaces mNamespaces;

    std::unique_ptr<char[]> mBytes;
    qsizetype mKept = 0; // bytes in use
    qsizetype mRoom = 0; // bytes there is room for
    std::vector<Item> mItems;
    std::vector<Attr> mAttrs;
    size_t mNext = 0;
    const Item* mCurrent = nullptr;
    Item mNone;
};

} // namespace platform::excel
