#include "widgets/ReadPictures.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace zelvor::widgets {
namespace {

// Pictures are handed out in runs of this many: few enough that the threads end together,
// enough that they seldom meet at the counter.
constexpr int kRun = 16;
// Reading a smiley is mostly opening a small file and decoding one small frame; beyond a few
// threads they only wait for each other and the disk.
constexpr unsigned kMaxThreads = 4;

}  // namespace

PictureBatch ReadPictures(const QString& folder, const QStringList& names, int threads,
                          const std::function<bool()>& cancelled) {
    const int count = static_cast<int>(names.size());
    std::vector<GifAnimator::Picture> pictures(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    std::atomic<int> firstFailure{count};
    // Failures are few: only the first one's words are kept.
    std::mutex failureMutex;
    std::string failureText;
    const auto fail = [&](int index, std::string text) {
        const std::lock_guard lock(failureMutex);
        if (index < firstFailure.load()) {
            failureText = std::move(text);
            firstFailure.store(index);
        }
    };

    // Every picture before the first failure is read whatever the order the threads meet
    // them in: a picture is passed over only once a failure is known before it.
    std::atomic<bool> gaveUp{false};
    const auto read = [&] {
        for (;;) {
            const int start = next.fetch_add(kRun);
            for (int i = start; i < std::min(count, start + kRun); ++i) {
                if (i > firstFailure.load() || gaveUp.load()) return;
                if (cancelled && cancelled()) {
                    gaveUp.store(true);
                    return;
                }
                try {
                    pictures[static_cast<std::size_t>(i)] =
                        GifAnimator::readPicture(folder + names[i]);
                } catch (const std::exception& error) {
                    fail(i, error.what());
                } catch (...) {
                    fail(i, "Unknown error");
                }
            }
            if (start + kRun >= count) return;
        }
    };

    if (threads <= 0) {
        threads =
            static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
    }
    std::vector<std::thread> helpers;
    if (count >= kReadOnThreadsFrom) {
        try {
            helpers.reserve(static_cast<std::size_t>(threads));
            for (int t = 1; t < threads; ++t) helpers.emplace_back(read);
        } catch (const std::exception&) {
            // A thread that cannot be started leaves its share to the others.
        }
    }
    read();
    for (std::thread& helper : helpers) helper.join();

    PictureBatch batch;
    if (gaveUp.load()) return batch;
    const int failed = firstFailure.load();
    pictures.resize(static_cast<std::size_t>(failed));
    batch.pictures = std::move(pictures);
    if (failed < count) batch.error = std::move(failureText);
    return batch;
}

}  // namespace zelvor::widgets
