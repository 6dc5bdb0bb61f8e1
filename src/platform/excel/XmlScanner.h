#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

class QIODevice;

namespace platform::excel {

// A strict pull reader for the large parts of a workbook (sheets, shared
// strings), working on their UTF-8 bytes as they are unpacked so that a
// cell costs no more than its bytes. Refuses what a conforming parser
// refuses in such parts: bytes that are no UTF-8, characters XML forbids,
// unknown entities, unbalanced or repeated elements, attributes given twice
// or unquoted, malformed names, prefixes nothing declares, text outside the
// root, "]]>" in a text; a document type declaration is refused too.
// Documents in other encodings than UTF-8 fail at their start and say so,
// to be transcoded. Element names are reported without their prefix;
// attributes are looked up by the name as written. Views it hands out live
// until the next call to Next().
class XmlScanner {
public:
    enum class Token { StartElement, EndElement, Text, End, Invalid };

    // `transcoded`: the bytes were turned into UTF-8 from the encoding the
    // document declares, which is then no longer checked.
    explicit XmlScanner(QIODevice& device, bool transcoded = false);

    Token Next();
    bool HasError() const { return mError; }
    // Failed at the start because the document is in another encoding than
    // UTF-8 (UTF-16, or one its declaration names).
    bool ForeignEncoding() const { return mForeign; }

    // The element's name without its prefix (start and end tokens).
    QByteArrayView Name() const { return {At(mName), mNameSize}; }
    template <qsizetype N> bool NameIs(const char (&name)[N]) const { return Same(Name(), name); }
    // A view against a literal, compared in place: names are compared for
    // every element.
    template <qsizetype N> static bool Same(QByteArrayView text, const char (&literal)[N]) {
        return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
    }

    // An attribute of the current start element, entities and blanks
    // resolved, as UTF-8: a view of the document or of `scratch`. Empty
    // when the element has no such attribute.
    QByteArrayView Attribute(QByteArrayView name, QByteArray& scratch);
    bool HasAttribute(QByteArrayView name) const { return FindAttribute(name) >= 0; }
    QString AttributeText(QByteArrayView name);

    // The texts up to the end of the current element, as UTF-8 added to
    // `text`; false (and the scanner failed) at a child element or a broken
    // text.
    bool AppendElementText(QByteArray& text);

private:
    struct Attr {
        qsizetype name = 0; // offsets into mBuffer
        qsizetype nameSize = 0;
        qsizetype value = 0;
        qsizetype valueSize = 0;
    };
    enum class Parse { Done, NeedMore, Bad };

    Token Fail();
    bool Fill();
    bool Check(qsizetype from, qsizetype to);
    Parse ParseMarkup(Token& token);
    Parse ParseStartTag(Token& token);
    Parse ParseEndTag(Token& token);
    Parse SkipTo(qsizetype from, QByteArrayView end, qsizetype& after);
    bool PrepareText();
    void SetName(qsizetype begin, qsizetype size);
    void CloseElement();
    bool DeclarePrefixes(const char* tag, qsizetype nameEnd);
    qsizetype FindAttribute(QByteArrayView name) const;
    static bool Decode(QByteArray& out, const char* begin, const char* end, bool attribute);

    const char* At(qsizetype offset) const { return mBuffer.constData() + offset; }

    QIODevice& mDevice;
    QByteArray mBuffer;
    qsizetype mPos = 0;  // where the next token starts
    qsizetype mSize = 0; // bytes held in mBuffer
    bool mEnded = false; // the device has nothing more
    bool mError = false;
    bool mTranscoded = false;
    bool mForeign = false;

    // UTF-8 checking of the bytes as they arrive.
    qsizetype mChecked = 0;
    int mPending = 0; // continuation bytes still expected
    unsigned char mLow = 0x80, mHigh = 0xBF;
    bool mFirstBytes = true;

    // The current token.
    qsizetype mName = 0, mNameSize = 0; // without the prefix
    qsizetype mText = 0, mTextEnd = 0;
    bool mCdata = false;
    bool mTextDecoded = false; // the text is mDecoded, not the document's bytes
    QByteArray mDecoded;
    std::vector<Attr> mAttrs;
    bool mPendingEnd = false;

    // The open elements' names, end to end.
    std::string mOpenNames;
    std::vector<qsizetype> mOpenSizes;
    bool mRootSeen = false;
    // Namespace prefixes in scope, each with the depth of its element.
    std::vector<std::pair<std::string, size_t>> mPrefixes;
};

} // namespace platform::excel
