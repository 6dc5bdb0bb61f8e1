/*
 * Streams one libzip entry through QIODevice: open() starts the unpacking, readData() pulls
 * further bytes on demand, and close() releases the entry's handle. The archive is never closed
 * here, so its owner must keep it open while the entry is read.
 */
#include "ZipEntryDevice.h"

namespace platform::excel {

ZipEntryDevice::ZipEntryDevice(zip_t* archive, zip_uint64_t index, qint64 limit)
    : mArchive(archive), mIndex(index), mLimit(limit) {}

ZipEntryDevice::~ZipEntryDevice() { close(); }

bool ZipEntryDevice::open(OpenMode mode) {
    if ((mode & ~QIODevice::Unbuffered) != QIODevice::ReadOnly)
        return false;
    mFile = zip_fopen_index(mArchive, mIndex, 0);
    return mFile && QIODevice::open(mode);
}

void ZipEntryDevice::close() {
    if (mFile) {
        zip_fclose(mFile);
        mFile = nullptr;
    }
    if (isOpen())
        QIODevice::close();
}

qint64 ZipEntryDevice::readData(char* data, qint64 maxSize) {
    if (!mFile || mEnded)
        return -1;
    if (maxSize <= 0)
        return 0;
    const zip_int64_t got = zip_fread(mFile, data, zip_uint64_t(maxSize));
    if (got < 0) {
        mEnded = true;
        setErrorString(QString::fromUtf8(zip_file_strerror(mFile)));
        return -1;
    }
    if (got == 0) {
        mEnded = true;
        return -1;
    }
    mRead += got;
    // Counts unpacked bytes: with a limit of 100, reads of 60 and 40 pass, and one more byte
    // fails.
    if (mRead > mLimit) {
        mTooLarge = true;
        mEnded = true;
        return -1;
    }
    return got;
}

} // namespace platform::excel
