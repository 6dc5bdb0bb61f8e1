#include "ReadAheadDevice.h"

#include <algorithm>
#include <cstring>

namespace platform::excel {

namespace {

// The size the parser asks for at a time.
constexpr qint64 kBlock = 256 * 1024;

} // namespace

ReadAheadDevice::Block::Block() : bytes(std::make_unique_for_overwrite<char[]>(size_t(kBlock))) {}

ReadAheadDevice::ReadAheadDevice(QIODevice& source) : mSource(source) {
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ReadAheadDevice::~ReadAheadDevice() {
    // A reader that stops early leaves the thread waiting for a block to
    // fill; it is told to end before the source can go.
    mRelay.Stop();
    if (mReading.joinable())
        mReading.join();
}

qint64 ReadAheadDevice::readData(char* data, qint64 maxSize) {
    if (maxSize <= 0)
        return 0;
    while (!mCurrent || mOffset == mCurrent->size) {
        if (mCurrent && mCurrent->last)
            return -1;
        if (mCurrent)
            mRelay.GiveBack(mCurrent);
        else
            mReading = std::thread([this] { ReadBlocks(); });
        mCurrent = mRelay.TakeFilled();
        mOffset = 0;
        if (mCurrent->last)
            mReading.join(); // it ends after handing over this block
    }
    const qint64 size = std::min(maxSize, mCurrent->size - mOffset);
    std::memcpy(data, mCurrent->bytes.get() + mOffset, size_t(size));
    mOffset += size;
    return size;
}

void ReadAheadDevice::ReadBlocks() {
    for (;;) {
        Block* block = mRelay.TakeEmpty();
        if (!block)
            return;
        // A sequential device says "no more" with -1 as well as with 0.
        block->size = std::max<qint64>(mSource.read(block->bytes.get(), kBlock), 0);
        block->last = block->size == 0;
        const bool ended = block->last;
        mRelay.PassFilled(block);
        if (ended)
            return;
    }
}

} // namespace platform::excel
