#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace platform::excel {

// Hands buffers between two threads: one fills a buffer while the other
// reads the one filled before, and gives it back to be filled again. A
// fixed number of buffers bounds how far the filling side runs ahead, and
// so the memory a large part costs. The reading side may stop early; the
// filling side then gets no further buffer.
template <typename Buffer, std::size_t Count>
class Relay {
public:
    Relay() {
        for (Buffer& buffer : mBuffers)
            mEmpty.push_back(&buffer);
    }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // Filling side: a buffer to fill, waiting for one; null once the
    // reading side has stopped.
    Buffer* TakeEmpty() {
        std::unique_lock lock(mLock);
        mChanged.wait(lock, [&] { return mStopped || !mEmpty.empty(); });
        if (mStopped)
            return nullptr;
        Buffer* buffer = mEmpty.back();
        mEmpty.pop_back();
        return buffer;
    }
    void PassFilled(Buffer* buffer) {
        {
            const std::lock_guard lock(mLock);
            mFilled.push_back(buffer);
        }
        mChanged.notify_all();
    }

    // Reading side: the next filled buffer, in the order filled, waiting
    // for it.
    Buffer* TakeFilled() {
        std::unique_lock lock(mLock);
        mChanged.wait(lock, [&] { return !mFilled.empty(); });
        Buffer* buffer = mFilled.front();
        mFilled.pop_front();
        return buffer;
    }
    void GiveBack(Buffer* buffer) {
        {
            const std::lock_guard lock(mLock);
            mEmpty.push_back(buffer);
        }
        mChanged.notify_all();
    }
    // The reading side wants no more.
    void Stop() {
        {
            const std::lock_guard lock(mLock);
            mStopped = true;
        }
        mChanged.notify_all();
    }

private:
    std::array<Buffer, Count> mBuffers;
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Buffer*> mEmpty;
    std::deque<Buffer*> mFilled;
    bool mStopped = false;
};

} // namespace platform::excel
