#pragma once

#include "Relay.h"

#include <QIODevice>

#include <memory>
#include <thread>

namespace platform::excel {

// Reads a sequential device ahead, in blocks, on a thread of its own, so
// that unpacking a large part runs beside parsing it. The device it reads
// is touched by that thread alone until this one is gone or has reached
// the end; the end of the source (or its failure) is the end here.
class ReadAheadDevice : public QIODevice {
public:
    explicit ReadAheadDevice(QIODevice& source);
    ~ReadAheadDevice() override;
    ReadAheadDevice(const ReadAheadDevice&) = delete;
    ReadAheadDevice& operator=(const ReadAheadDevice&) = delete;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Block {
        Block();
        std::unique_ptr<char[]> bytes;
        qint64 size = 0;
        bool last = false; // the source ended after these bytes
    };

    // The reading thread: fills blocks until the source ends or this
    // device stops.
    void ReadBlocks();

    QIODevice& mSource;
    // Four blocks: the one handed out, two ready, one being read.
    Relay<Block, 4> mRelay;
    Block* mCurrent = nullptr; // null before the first block
    qint64 mOffset = 0;        // bytes of the current block handed out
    std::thread mReading;      // joined by the destructor before anything else goes
};

} // namespace platform::excel
