// Reading a part ahead on a thread of its own: the bytes come through in
// order across the blocks whatever the reader asks for, the end (or a
// failure) of the source is the end, and a reader that stops early does
// not leave the thread waiting.
#include "platform/excel/ReadAheadDevice.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace readaheaddevicetests {

using platform::excel::ReadAheadDevice;

namespace {

// Bytes no two blocks share at the same offset, so that a block handed out
// twice or out of order shows.
QByteArray Numbered(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4093) & 0xFF);
    return bytes;
}

// A source that fails after a number of bytes, as a damaged archive entry
// does.
class FailingSource : public QIODevice {
public:
    explicit FailingSource(qint64 goodBytes) : mLeft(goodBytes) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (mLeft <= 0)
            return -1;
        const qint64 size = std::min(maxSize, mLeft);
        std::fill(data, data + size, 'x');
        mLeft -= size;
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 mLeft;
};

QByteArray ReadAll(QIODevice& device, qint64 piece) {
    QByteArray all;
    QByteArray buffer(piece, Qt::Uninitialized);
    for (;;) {
        const qint64 read = device.read(buffer.data(), piece);
        if (read <= 0)
            return all;
        all.append(buffer.constData(), read);
    }
}

} // namespace

TEST(ReadAheadDeviceTest, EveryByteComesThroughInOrderWhateverTheReaderAsksFor) {
    const struct {
        qsizetype size;
        qint64 piece;
    } cases[] = {
        {0, 4096},           {1, 4096},          {256 * 1024, 256 * 1024}, {256 * 1024 + 1, 256 * 1024},
        {3'000'017, 256 * 1024}, {3'000'017, 1000}, {3'000'017, 1 << 22},
    };
    for (const auto& c : cases) {
        QByteArray bytes = Numbered(c.size);
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        ReadAheadDevice ahead(source);
        EXPECT_EQ(ReadAll(ahead, c.piece), bytes) << c.size << " bytes read " << c.piece << " at a time";
        EXPECT_LE(ahead.read(16), QByteArray()) << "nothing after the end";
    }
}

TEST(ReadAheadDeviceTest, ASourceThatFailsEndsTheStreamWhereItFailed) {
    FailingSource source(600'000);
    ReadAheadDevice ahead(source);
    EXPECT_EQ(ReadAll(ahead, 100'000).size(), 600'000);
}

TEST(ReadAheadDeviceTest, AReaderThatStopsEarlyLeavesNoThreadBehind) {
    // More blocks than the device keeps in hand, so that the thread is
    // waiting for one to be given back when the device goes.
    QByteArray bytes = Numbered(5'000'000);
    for (qint64 stopAfter : {qint64(0), qint64(1), qint64(300'000)}) {
        QBuffer source(&bytes);
        source.open(QIODevice::ReadOnly);
        {
            ReadAheadDevice ahead(source);
            QByteArray read;
            while (read.size() < stopAfter) {
                const QByteArray more = ahead.read(stopAfter - read.size());
                ASSERT_FALSE(more.isEmpty());
                read += more;
            }
            EXPECT_EQ(read, bytes.left(stopAfter));
        }
        EXPECT_LT(source.pos(), bytes.size()) << "stopped after " << stopAfter << " bytes";
    }
}

} // namespace readaheaddevicetests
