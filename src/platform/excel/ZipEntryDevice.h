#pragma once

#include <QIODevice>

#include <zip.h>

namespace platform::excel {

// One archive entry as a read-only stream, unpacked as it is read; it stops
// with an error past the byte limit or when the entry's data is broken.
class ZipEntryDevice : public QIODevice {
public:
    ZipEntryDevice(zip_t* archive, zip_uint64_t index, qint64 limit);
    ~ZipEntryDevice() override;

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    bool TooLarge() const { return mTooLarge; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_t* mArchive;
    zip_uint64_t mIndex;
    qint64 mLimit;
    qint64 mRead = 0;
    zip_file_t* mFile = nullptr;
    bool mTooLarge = false;
    bool mEnded = false;
};

} // namespace platform::excel
