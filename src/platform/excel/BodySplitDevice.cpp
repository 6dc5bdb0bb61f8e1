#include "BodySplitDevice.h"

#include <algorithm>
#include <cstring>

namespace platform::excel {

namespace {

// Read from the source at a time.
constexpr qsizetype kSourceBlock = 256 * 1024;
// A head this long without the start tag is no head worth cutting after.
constexpr qsizetype kMostHead = 4 * 1024 * 1024;

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the part's bytes are UTF-8, the only encoding the pieces are
// parsed in: no byte order mark of another, and no declaration naming one.
bool DeclaresUtf8(QByteArrayView head) {
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    if (head.startsWith("\xFE\xFF") || head.startsWith("\xFF\xFE"))
        return false;
    if (!head.startsWith("<?xml"))
        return true;
    const qsizetype end = head.indexOf("?>");
    if (end < 0)
        return false;
    const QByteArrayView declaration = head.first(end);
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return true;
    at += 8;
    while (at < end && (IsXmlSpace(declaration[at]) || declaration[at] == '='))
        ++at;
    if (at >= end || (declaration[at] != '"' && declaration[at] != '\''))
        return false;
    const qsizetype close = declaration.indexOf(declaration[at], at + 1);
    return close > at && declaration.sliced(at + 1, close - at - 1).compare("UTF-8", Qt::CaseInsensitive) == 0;
}

} // namespace

BodySplitDevice::BodySplitDevice(QIODevice& source, QByteArray element, QByteArray child, qint64 pieceBytes,
                                 PieceTaker take, BodyEnd bodyEnd)
    : mSource(source), mStartTag("<" + element), mEndTag("</" + element + ">"), mCutTag("</" + child + ">"),
      mPieceBytes(std::max<qint64>(pieceBytes, 1)), mTake(std::move(take)),
      mBodyEnd(std::move(bodyEnd)) {
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void BodySplitDevice::Divert() {
    if (mState == State::AfterHead)
        mState = State::Body;
}

bool BodySplitDevice::Fill() {
    if (mSourceEnded)
        return false;
    const qsizetype old = mPending.size();
    if (mPending.capacity() < old + kSourceBlock)
        mPending.reserve(std::max(old + kSourceBlock, mPending.capacity() * 2));
    mPending.resize(old + kSourceBlock);
    const qint64 read = mSource.read(mPending.data() + old, kSourceBlock);
    mPending.resize(old + std::max<qsizetype>(qsizetype(read), 0));
    mSourceEnded = read <= 0;
    return !mSourceEnded;
}

bool BodySplitDevice::FindHead() {
    qsizetype searched = 0;
    for (;;) {
        const qsizetype at = mPending.indexOf(mStartTag, searched);
        if (at >= 0) {
            // The name must end here, and the tag's end is the first ">"
            // outside a quoted value.
            qsizetype i = at + mStartTag.size();
            char quote = 0;
            for (; i < mPending.size(); ++i) {
                const char c = mPending[i];
                if (i == at + mStartTag.size() && !IsXmlSpace(c) && c != '>' && c != '/')
                    break;
                if (quote)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (i < mPending.size() && mPending[i] == '>') {
                // An empty element has no body; neither has a part in an
                // encoding the pieces are not parsed in.
                if (mPending[i - 1] == '/' || !DeclaresUtf8(mPending))
                    return false;
                mHeadLeft = i + 1;
                mHeadEnd = mHanded + mHeadLeft;
                return true;
            }
            if (i < mPending.size()) { // another name starting the same
                searched = at + 1;
                continue;
            }
            searched = at; // the tag goes on past the bytes read
        } else {
            searched = std::max<qsizetype>(mPending.size() - mStartTag.size() + 1, 0);
        }
        if (mPending.size() > kMostHead || !Fill())
            return false;
    }
}

bool BodySplitDevice::Take(qsizetype size) {
    QByteArray piece = mPending.first(size);
    mPending.remove(0, size);
    return mTake(std::move(piece));
}

bool BodySplitDevice::CutBody() {
    qsizetype searched = 0;
    for (;;) {
        qsizetype end = mPending.indexOf(mEndTag, searched);
        // The bytes before `clear` hold no end tag of the element.
        qsizetype clear = end >= 0 ? end : std::max<qsizetype>(mPending.size() - mEndTag.size() + 1, 0);
        // Pieces of at least mPieceBytes, each ending after a child's end tag.
        for (;;) {
            const qsizetype from = std::max<qsizetype>(qsizetype(mPieceBytes) - mCutTag.size(), 0);
            const qsizetype cut = from < clear ? mPending.indexOf(mCutTag, from) : -1;
            const qsizetype size = cut + mCutTag.size();
            if (cut < 0 || size > clear)
                break;
            if (!Take(size))
                return false;
            clear -= size;
            if (end >= 0)
                end -= size;
        }
        if (end >= 0)
            return (end == 0 || Take(end)) && mBodyEnd(); // the end tag goes on to the parser
        searched = clear;
        if (!Fill())
            return false;
    }
}

qint64 BodySplitDevice::Hand(char* data, qint64 maxSize, qsizetype limit) {
    const qsizetype size = std::min<qsizetype>(qsizetype(maxSize), limit);
    std::memcpy(data, mPending.constData(), size_t(size));
    mPending.remove(0, size);
    mHanded += size;
    return size;
}

qint64 BodySplitDevice::readData(char* data, qint64 maxSize) {
    if (maxSize <= 0)
        return 0;
    switch (mState) {
    case State::Head:
        if (mHeadLeft < 0 && !FindHead())
            mState = State::Through;
        if (mHeadLeft > 0) {
            const qint64 size = Hand(data, maxSize, mHeadLeft);
            mHeadLeft -= size;
            if (mHeadLeft == 0)
                mState = State::AfterHead;
            return size;
        }
        break;
    case State::AfterHead:
        mState = State::Through; // the parser did not take the tag for the element's
        break;
    case State::Body:
        if (!CutBody()) {
            mStopped = true;
            mState = State::Through;
            mPending.clear();
            mSourceEnded = true;
            return -1;
        }
        mState = State::Tail;
        break;
    case State::Tail:
    case State::Through:
        break;
    }
    if (mPending.isEmpty() && !Fill())
        return -1;
    return Hand(data, maxSize, mPending.size());
}

} // namespace platform::excel
