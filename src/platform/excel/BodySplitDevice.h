#pragma once

#include <QByteArray>
#include <QIODevice>

#include <functional>

namespace platform::excel {

// The bytes of a large XML document for the parser that reads its head and
// tail, with the body of one element (a sheet's rows, the shared texts)
// taken out and handed on in pieces that each end after an end tag of its
// children, to be parsed apart. The parser sees the element empty.
//
// The head is handed over up to the end of the first start tag the element
// seems to have; the parser that then reports that element, ending exactly
// there, calls Divert(). Without that call (the tag was in a comment, the
// document is in another encoding, ...) every byte goes to the parser as
// it is.
// The body ends at the first end tag of the element; a cut in the wrong
// place (inside a comment, say) leaves a piece that is no well-formed
// content, which its parser refuses, so whoever takes the pieces must read
// the document again in order when any piece fails.
class BodySplitDevice : public QIODevice {
public:
    // Takes a piece (the bytes between the cuts); false stops the body, and
    // the parser then sees the document end there.
    using PieceTaker = std::function<bool(QByteArray piece)>;
    // Called once the last piece is taken, before the tail goes to the
    // parser; false stops as a refused piece does.
    using BodyEnd = std::function<bool()>;

    // `element` and `child` are element names as written (no prefix);
    // pieces are cut once they hold at least `pieceBytes`.
    BodySplitDevice(QIODevice& source, QByteArray element, QByteArray child, qint64 pieceBytes, PieceTaker take,
                    BodyEnd bodyEnd);

    bool isSequential() const override { return true; }

    // Bytes handed to the parser up to the end of the element's start tag;
    // -1 until they have all gone.
    qint64 HeadEnd() const { return mHeadEnd; }
    // The parser reported the element's start tag ending at HeadEnd(): its
    // body is cut into pieces from here.
    void Divert();
    bool Diverted() const { return mState == State::Body || mState == State::Tail || mStopped; }
    // The body did not reach its end tag: the source ended first, or the
    // taker refused a piece.
    bool Stopped() const { return mStopped; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class State { Head, AfterHead, Body, Tail, Through };

    // More bytes of the source at the end of mPending; false at its end.
    bool Fill();
    // Finds the start tag in the head; true once the head is ready to go.
    bool FindHead();
    // Cuts the whole body into pieces; false when it did not reach its end.
    bool CutBody();
    bool Take(qsizetype size);
    // Hands out up to `limit` pending bytes.
    qint64 Hand(char* data, qint64 maxSize, qsizetype limit);

    QIODevice& mSource;
    const QByteArray mStartTag; // "<element"
    const QByteArray mEndTag;   // "</element>"
    const QByteArray mCutTag;   // "</child>"
    const qint64 mPieceBytes;
    PieceTaker mTake;
    BodyEnd mBodyEnd;
    State mState = State::Head;
    QByteArray mPending;      // read from the source, not yet handed on
    qsizetype mHeadLeft = -1; // head bytes still to hand out, when known
    qint64 mHanded = 0;       // bytes handed to the parser
    qint64 mHeadEnd = -1;
    bool mSourceEnded = false;
    bool mStopped = false;
};

} // namespace platform::excel
