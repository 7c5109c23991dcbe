#pragma once
// Reads and checks the pictures of a folder for its cells, on every core when there are many.
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/GifAnimator.h"

namespace zelvor::widgets {

struct PictureBatch {
    // The pictures in their order, up to the first one that cannot be shown.
    std::vector<GifAnimator::Picture> pictures;
    // Why that one cannot be shown, in GifAnimator::readPicture's words; none when all can.
    std::optional<std::string> error;
};

// Fewer pictures than this are read on the calling thread alone: starting threads would cost
// more than it saves.
inline constexpr int kReadOnThreadsFrom = 64;

// Reads `folder` + each of `names`, on `threads` threads (0: as many as the machine has cores,
// at most four). No picture after the first one that cannot be shown is read, on any thread.
// Once `cancelled` says so (asked before each picture) nothing more is read and the batch comes
// back empty.
PictureBatch ReadPictures(const QString& folder, const QStringList& names, int threads = 0,
                          const std::function<bool()>& cancelled = {});

}  // namespace zelvor::widgets
