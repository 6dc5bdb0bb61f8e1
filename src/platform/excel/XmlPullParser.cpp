#include "XmlPullParser.h"

#include <QIODevice>

#include <expat.h>

#include <algorithm>
#include <cstring>

namespace platform::excel {

namespace {

// Read in pieces of this size: big enough that the calls into the parser
// cost nothing next to the bytes, small enough that a piece's tokens stay
// in the cache.
constexpr qsizetype kChunk = 256 * 1024;

} // namespace

void XmlPullParser::ParserDeleter::operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }

XmlPullParser::XmlPullParser(QIODevice& device, bool transcoded)
    : mDevice(device), mParser(XML_ParserCreate(transcoded ? "UTF-8" : nullptr)) {
    mCurrent = &mNone;
    if (!mParser) {
        mError = true;
        return;
    }
    // A piece of a sheet holds a few thousand tokens; keep room for them.
    mItems.reserve(8192);
    mAttrs.reserve(8192);
    mBytes = std::make_unique_for_overwrite<char[]>(size_t(kChunk));
    mRoom = kChunk;
    XML_Parser parser = mParser.get();
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &XmlPullParser::OnStart, &XmlPullParser::OnEnd);
    XML_SetCharacterDataHandler(parser, &XmlPullParser::OnText);
    XML_SetStartDoctypeDeclHandler(parser, &XmlPullParser::OnDoctype);
}

XmlPullParser::~XmlPullParser() = default;

XmlPullParser::Token XmlPullParser::NextPiece() {
    if (mError)
        return Token::Invalid;
    while (mNext >= mItems.size()) {
        if (mEnded)
            return Token::End;
        mItems.clear();
        mAttrs.clear();
        mKept = 0;
        mNext = 0;
        mLastStartItem = size_t(-1);
        if (!Feed())
            return Fail();
    }
    mCurrent = &mItems[mNext++];
    return mCurrent->token;
}

bool XmlPullParser::Feed() {
    // A sequential device says "no more" with -1 as well as with 0; one that
    // stopped short (damaged, or over its size limit) leaves the document
    // unfinished, which the parser refuses. The piece is read straight into
    // the parser's own buffer, which it would otherwise copy it into.
    XML_Parser parser = mParser.get();
    char* buffer = static_cast<char*>(XML_GetBuffer(parser, int(kChunk)));
    if (!buffer)
        return false;
    const qint64 read = std::max<qint64>(mDevice.read(buffer, kChunk), 0);
    mEnded = read == 0;
    if (XML_ParseBuffer(parser, int(read), mEnded ? XML_TRUE : XML_FALSE) == XML_STATUS_OK)
        return true;
    mForeign = !mRefused && XML_GetErrorCode(parser) == XML_ERROR_UNKNOWN_ENCODING;
    return false;
}

XmlPullParser::Token XmlPullParser::Fail() {
    mError = true;
    mItems.clear();
    mAttrs.clear();
    mCurrent = &mNone;
    return Token::Invalid;
}

void XmlPullParser::Grow(qsizetype size) {
    const qsizetype room = std::max(mRoom * 2, mKept + size);
    auto bytes = std::make_unique_for_overwrite<char[]>(size_t(room));
    std::memcpy(bytes.get(), mBytes.get(), size_t(mKept));
    mBytes = std::move(bytes);
    mRoom = room;
}

const XmlPullParser::Attr* XmlPullParser::FindAttribute(QByteArrayView name) const {
    if (mCurrent->token != Token::StartElement)
        return nullptr;
    // Compared in place: a cell's two or three attributes are looked up for
    // every cell.
    for (size_t i = mCurrent->firstAttr; i < mCurrent->firstAttr + mCurrent->attrCount; ++i) {
        const Attr& attr = mAttrs[i];
        if (attr.nameSize == name.size() &&
            std::memcmp(mBytes.get() + attr.name, name.data(), size_t(name.size())) == 0)
            return &attr;
    }
    return nullptr;
}

QByteArrayView XmlPullParser::Attribute(QByteArrayView name) const {
    const Attr* attr = FindAttribute(name);
    return attr ? View(attr->value, attr->valueSize) : QByteArrayView();
}

bool XmlPullParser::AppendElementText(std::string& text) {
    for (;;) {
        switch (Next()) {
        case Token::Text:
            text.append(Name().data(), size_t(Name().size()));
            break;
        case Token::EndElement:
            return true;
        case Token::StartElement:
            Fail();
            return false;
        case Token::End:
        case Token::Invalid:
            return false;
        }
    }
}

void XmlPullParser::OnStart(void* self, const char* name, const char** attributes) {
    auto& me = *static_cast<XmlPullParser*>(self);
    const XmlNamespaces::Scanned element = XmlNamespaces::Scan(name);
    Item item;
    item.token = Token::StartElement;
    const qsizetype local = element.colon + 1; // 0 without a prefix
    item.name = me.Keep(name + local, element.size - local);
    item.nameSize = element.size - local;
    item.firstAttr = me.mAttrs.size();
    bool plain = element.colon < 0;
    for (const char** at = attributes; *at; at += 2) {
        // Attributes are looked up as written: "prefix:name" or "name";
        // declarations are the parser's business, not the reader's.
        const XmlNamespaces::Scanned written = XmlNamespaces::Scan(at[0]);
        if (XmlNamespaces::IsDeclaration(at[0], written)) {
            plain = false;
            continue;
        }
        plain = plain && written.colon < 0;
        Attr attr;
        attr.nameSize = written.size;
        attr.name = me.Keep(at[0], written.size);
        attr.valueSize = qsizetype(std::strlen(at[1]));
        attr.value = me.Keep(at[1], attr.valueSize);
        me.mAttrs.push_back(attr);
    }
    // Names without a colon break no namespace rule; the others are checked.
    if (plain) {
        me.mNamespaces.OpenPlain();
    } else if (!me.mNamespaces.Open(name, attributes)) {
        me.Refuse();
        return;
    }
    item.attrCount = me.mAttrs.size() - item.firstAttr;
    me.mItems.push_back(item);
    if (me.mTrackTagEnds) {
        XML_Parser parser = me.mParser.get();
        me.mLastStartItem = me.mItems.size() - 1;
        me.mLastStartTagEnd = qint64(XML_GetCurrentByteIndex(parser)) + XML_GetCurrentByteCount(parser);
    }
}

void XmlPullParser::OnEnd(void* self, const char* name) {
    auto& me = *static_cast<XmlPullParser*>(self);
    me.mNamespaces.Close();
    const XmlNamespaces::Scanned element = XmlNamespaces::Scan(name);
    Item item;
    item.token = Token::EndElement;
    const qsizetype local = element.colon + 1; // 0 without a prefix
    item.name = me.Keep(name + local, element.size - local);
    item.nameSize = element.size - local;
    me.mItems.push_back(item);
}

void XmlPullParser::OnText(void* self, const char* text, int size) {
    auto& me = *static_cast<XmlPullParser*>(self);
    // Expat hands a text over in several calls (at lines, entities and the
    // ends of pieces); the reader sees it as one token. The last item's
    // bytes are the last ones kept, so a text goes on where it ended.
    if (!me.mItems.empty() && me.mItems.back().token == Token::Text) {
        me.Keep(text, size);
        me.mItems.back().nameSize += size;
        return;
    }
    Item item;
    item.token = Token::Text;
    item.name = me.Keep(text, size);
    item.nameSize = size;
    me.mItems.push_back(item);
}

void XmlPullParser::OnDoctype(void* self, const char*, const char*, const char*, int) {
    // No document type: the parts never need one, and refusing it means no
    // entity is ever defined, so none can be expanded.
    static_cast<XmlPullParser*>(self)->Refuse();
}

void XmlPullParser::Refuse() {
    mRefused = true;
    XML_StopParser(mParser.get(), XML_FALSE);
}

} // namespace platform::excel
