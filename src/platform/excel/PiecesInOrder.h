#pragma once

#include <deque>
#include <functional>
#include <future>
#include <utility>

namespace platform::excel {

// Runs jobs on threads of their own, at most `most` at a time, and merges
// their results on the calling thread in the order the jobs were added. A
// merge that fails stops the rest: no later job is started or merged.
// Whatever is still running when this goes is waited for, so the jobs may
// refer to what outlives this object.
template <typename Result>
class PiecesInOrder {
public:
    using Merge = std::function<bool(Result& result)>;

    PiecesInOrder(int most, Merge merge) : mMost(most < 1 ? 1 : most), mMerge(std::move(merge)) {}
    PiecesInOrder(const PiecesInOrder&) = delete;
    PiecesInOrder& operator=(const PiecesInOrder&) = delete;

    // False once a merge has failed.
    bool Add(std::function<Result()> work) {
        while (!mFailed && int(mRunning.size()) >= mMost)
            MergeOldest();
        if (mFailed)
            return false;
        mRunning.push_back(std::async(std::launch::async, std::move(work)));
        return true;
    }

    // Merges every piece left; false when any merge failed.
    bool Finish() {
        while (!mFailed && !mRunning.empty())
            MergeOldest();
        return !mFailed;
    }

private:
    void MergeOldest() {
        Result result = mRunning.front().get();
        mRunning.pop_front();
        mFailed = !mMerge(result);
    }

    const int mMost;
    Merge mMerge;
    // Futures of std::async wait for their thread when destroyed.
    std::deque<std::future<Result>> mRunning;
    bool mFailed = false;
};

} // namespace platform::excel
