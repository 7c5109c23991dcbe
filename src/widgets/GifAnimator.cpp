#include "widgets/GifAnimator.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QTimerEvent>
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/Error.h"
#include "core/GifLayout.h"

namespace zelvor::widgets {
namespace {

constexpr int kMiB = 1 << 20;
// A first frame of more pixels than this keeps its corner (see Picture::corner), of at most
// this size: more than a cell shows, and a few kilobytes beside the megabytes of the frame.
constexpr qint64 kCornerFromPixels = 256 * 256;
constexpr int kCornerSide = 128;

// Where the first frame lies in the picture.
QRect FirstFrameRect(const core::GifLayout& layout) {
    const core::GifFrameRect& frame = layout.firstFrame;
    return QRect(frame.left, frame.top, frame.width, frame.height);
}

// The bytes as the core's scanner reads them: shared, not copied.
std::string_view BytesOf(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The decoder's reason, with the file it is about: in a folder of hundreds the user must know
// which one to remove.
core::Error CannotShow(const QString& path, const char* reason) {
    return core::Error(QStringLiteral("Cannot show picture \"%1\". %2")
                           .arg(QDir::toNativeSeparators(path), QLatin1String(reason))
                           .toStdString());
}

PictureTooLarge TooLargeFile(const QString& path, qint64 size) {
    return PictureTooLarge(QStringLiteral("File \"%1\" is too large for a smiley: %2 bytes, at "
                                          "most %3 MB are read")
                               .arg(QDir::toNativeSeparators(path))
                               .arg(size)
                               .arg(GifAnimator::kMaxFileBytes / kMiB)
                               .toStdString());
}

// The whole file, or the reason it cannot be opened, in the words the user is used to. No more
// than a smiley's worth is read, whatever the file claims to be.
QByteArray ReadPictureFile(const QString& path) {
    QFile file(path);
    // Unbuffered: the file is read whole into its own array, with no copy on the way.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw core::Error(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString())
                              .toStdString());
    }
    const auto tooLarge = [&path](qint64 size) { return TooLargeFile(path, size); };
    const qint64 size = file.size();
    if (size > GifAnimator::kMaxFileBytes) throw tooLarge(size);
    QByteArray bytes(size, Qt::Uninitialized);
    bytes.truncate(std::max<qint64>(0, file.read(bytes.data(), size)));
    // A file is read as long as its size said when it was opened; what reports no size (a
    // pipe, a device) is read up to the limit and no further.
    for (char chunk[16384]; size == 0;) {
        const qint64 wanted =
            std::min<qint64>(sizeof chunk, GifAnimator::kMaxFileBytes + 1 - bytes.size());
        const qint64 got = wanted > 0 ? file.read(chunk, wanted) : 0;
        if (got <= 0) break;
        bytes.append(chunk, got);
    }
    if (bytes.size() > GifAnimator::kMaxFileBytes) throw tooLarge(bytes.size());
    return bytes;
}

PictureTooLarge TooLargeDecoded(const QString& path, int width, int height) {
    return PictureTooLarge(QStringLiteral("Picture \"%1\" is too large for a smiley: its frames "
                                          "of %2 x %3 would take more than %4 MB decoded")
                               .arg(QDir::toNativeSeparators(path))
                               .arg(width)
                               .arg(height)
                               .arg(GifAnimator::kMaxDecodedBytes / kMiB)
                               .toStdString());
}

void LimitDecoderAllocations() {
    // No single frame the decoder allocates may exceed what a whole picture may take.
    static const bool limited = [] {
        const int limit = static_cast<int>(GifAnimator::kMaxDecodedBytes / kMiB);
        if (QImageReader::allocationLimit() == 0 || QImageReader::allocationLimit() > limit) {
            QImageReader::setAllocationLimit(limit);
        }
        return true;
    }();
    (void)limited;
}

// The size the GIF decoder gives the first frame: the header's, unless it is missing or far
// larger than the frame, when the frame's own extent stands in.
QSize FirstFrameSize(const core::GifLayout& layout) {
    const QRect frame = FirstFrameRect(layout);
    int width = layout.headerWidth;
    int height = layout.headerHeight;
    if (width / 10 > std::max(frame.width(), 16384)) width = -1;
    if (height / 10 > std::max(frame.height(), 16384)) height = -1;
    if (width <= 0) width = frame.left() + frame.width();
    if (height <= 0) height = frame.top() + frame.height();
    return {width, height};
}

// The decoder writes no pixel outside the picture's size and walks the frame's codes all the
// same. A copy whose header says the corner's size therefore decodes the first frame's corner
// exactly, and fails exactly where the whole frame would, at a corner's cost in memory and
// without filling millions of pixels. Not where the clipping would change what is drawn: an
// interlaced frame (its passes wrap at the picture's bottom), or one that would lose the fill
// the decoder gives a first frame smaller than the picture.
std::optional<QByteArray> CornerCopy(const QByteArray& bytes, const core::GifLayout& layout,
                                     QSize full) {
    if (layout.frames == 0 || layout.firstInterlaced) return std::nullopt;
    const QRect frame = FirstFrameRect(layout);
    const QSize corner(std::min(full.width(), kCornerSide), std::min(full.height(), kCornerSide));
    const auto filled = [&frame](QSize picture) {
        return frame.left() != 0 || frame.top() != 0 || frame.width() < picture.width() ||
               frame.height() < picture.height();
    };
    if (filled(full) != filled(corner)) return std::nullopt;
    QByteArray copy = bytes;
    auto* header = reinterpret_cast<unsigned char*>(copy.data()) + 6;
    header[0] = static_cast<unsigned char>(corner.width() & 0xFF);
    header[1] = static_cast<unsigned char>(corner.width() >> 8);
    header[2] = static_cast<unsigned char>(corner.height() & 0xFF);
    header[3] = static_cast<unsigned char>(corner.height() >> 8);
    return copy;
}

// Of a large first frame, the corner the cell shows (see Picture::corner); null for a small one.
QImage CornerOf(const QImage& first) {
    if (qint64{first.width()} * first.height() <= kCornerFromPixels) return {};
    return first.copy(0, 0, std::min(first.width(), kCornerSide),
                      std::min(first.height(), kCornerSide));
}

}  // namespace

// The decoder over the cell's bytes, positioned after the frame shown.
struct GifAnimator::Player {
    Player(const QByteArray& bytes, const QByteArray& format) : format(format) {
        buffer.setData(bytes);  // shared, not copied
        buffer.open(QIODevice::ReadOnly);
        rewind();
    }
    void rewind() {
        reader.reset();
        buffer.seek(0);
        reader = std::make_unique<QImageReader>(&buffer, format);
        // The format is known (from the content): only its plugin is asked, instead of every
        // image plugin in turn until one says it reads it (which loads each of them).
        reader->setAutoDetectImageFormat(false);
        next = 0;
    }
    // The next frame, or a null image at the end or at a frame that cannot be decoded.
    QImage read(int& delay) {
        QImage image = reader->read();
        if (!image.isNull()) {
            delay = reader->nextImageDelay();
            ++next;
        }
        return image;
    }

    QByteArray format;
    QBuffer buffer;
    std::unique_ptr<QImageReader> reader;
    int next = 0;
};

GifAnimator::GifAnimator(QWidget* parent) : QWidget(parent) {}

GifAnimator::~GifAnimator() { dropPlayer(); }

GifAnimator::Picture GifAnimator::readPicture(const QString& path) {
    return readPicture(path, ReadPictureFile(path));
}

GifAnimator::Picture GifAnimator::readPicture(const QString& path, QByteArray bytes) {
    LimitDecoderAllocations();
    if (bytes.size() > kMaxFileBytes) throw TooLargeFile(path, bytes.size());
    if (core::IsGif(BytesOf(bytes))) return readGif(path, std::move(bytes));
    // A file named as a GIF is refused as it always was; any other name may hold the formats
    // people keep smileys in besides.
    if (path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
        throw CannotShow(path, "Unknown GIF version");
    }
    return readOther(path, std::move(bytes));
}

GifAnimator::Picture GifAnimator::readGif(const QString& path, QByteArray bytes) {
    const core::GifLayout layout = core::ScanGif(BytesOf(bytes), kMaxDecodedBytes);
    if (layout.decodedBytes > kMaxDecodedBytes) {
        throw TooLargeDecoded(path, layout.width, layout.height);
    }
    // The first frame is decoded now: a picture that cannot be shown is reported as the panel
    // is built, not when it is scrolled into view. Of a large one only the corner is decoded.
    QSize size = FirstFrameSize(layout);
    QImage corner;
    const bool large = qint64{size.width()} * size.height() > kCornerFromPixels;
    const std::optional<QByteArray> cornerCopy =
        large ? CornerCopy(bytes, layout, size) : std::nullopt;
    const QByteArray gif = QByteArrayLiteral("gif");
    if (cornerCopy) {
        Player check(*cornerCopy, gif);
        int delay = 0;
        corner = check.read(delay);
        if (corner.isNull()) throw CannotShow(path, "GIF encoded data is corrupt");
    } else {
        Player check(bytes, gif);
        int delay = 0;
        const QImage first = check.read(delay);
        if (first.isNull()) throw CannotShow(path, "GIF encoded data is corrupt");
        size = first.size();
        corner = CornerOf(first);
    }
    return {std::move(bytes), size, layout.frames, std::move(corner), gif};
}

GifAnimator::Picture GifAnimator::readOther(const QString& path, QByteArray bytes) {
    // The format is the content's, never the name's: a ".png" that holds a JPEG is a JPEG.
    QByteArray format;
    {
        QBuffer probe(&bytes);
        probe.open(QIODevice::ReadOnly);
        format = QImageReader::imageFormat(&probe);
    }
    static const QList<QByteArray> kTaken{"png", "jpeg", "webp"};
    if (!kTaken.contains(format)) throw CannotShow(path, "Unknown picture format");
    Player check(bytes, format);
    // What the header says is checked against the budget before any pixel is decoded; the
    // decoder's own allocation limit stands behind it for a header that lies.
    const QSize claimed = check.reader->size();
    const int frames = std::max(1, check.reader->imageCount());
    const auto overBudget = [frames](QSize size) {
        return qint64{size.width()} * size.height() * 4 * frames > kMaxDecodedBytes;
    };
    if (claimed.isValid() && overBudget(claimed)) {
        throw TooLargeDecoded(path, claimed.width(), claimed.height());
    }
    int delay = 0;
    const QImage first = check.read(delay);
    if (first.isNull()) {
        throw CannotShow(path, qPrintable(check.reader->errorString()));
    }
    if (overBudget(first.size())) {
        throw TooLargeDecoded(path, first.width(), first.height());
    }
    return {std::move(bytes), first.size(), frames, CornerOf(first), std::move(format)};
}

void GifAnimator::setPicture(Picture picture) {
    setState({std::move(picture), 0, animate_, false});
}

void GifAnimator::loadFile(const QString& path) { setPicture(readPicture(path)); }

void GifAnimator::restart() {
    if (!loaded_) return;
    timer_.stop();
    dropFrames();
    frameNumber_ = 0;
    greyed_ = false;
    restoreFrame();
    applyAnimate();
    update();
}

GifAnimator::State GifAnimator::takeState() {
    timer_.stop();
    dropFrames();
    State state{{std::move(bytes_), pictureSize_, frameCount_, std::move(corner_), format_},
                frameNumber_,
                animate_,
                greyed_};
    bytes_.clear();
    corner_ = QImage();
    loaded_ = false;
    return state;
}

void GifAnimator::setState(State state) {
    if (!loaded_) placedSize_ = size();
    timer_.stop();
    dropFrames();
    bytes_ = std::move(state.picture.bytes);
    corner_ = std::move(state.picture.corner);
    format_ = std::move(state.picture.format);
    frameCount_ = state.picture.frameCount;
    pictureSize_ = state.picture.size;
    frameNumber_ = state.frameNumber;
    animate_ = state.animate;
    greyed_ = state.greyed;
    loaded_ = true;
    updateOpaque();
    restoreFrame();
    applyAnimate();
    update();
}

bool GifAnimator::shouldRun() const {
    // A picture of one frame has nothing to play.
    return loaded_ && animate_ && !greyed_ && onScreen_ && frameCount_ != 1;
}

void GifAnimator::setOnScreen(bool onScreen) {
    if (onScreen_ == onScreen) return;
    onScreen_ = onScreen;
    if (onScreen_) {
        restoreFrame();
    } else {
        timer_.stop();
        dropFrames();
    }
    applyAnimate();
}

void GifAnimator::setAnimate(bool on) {
    animate_ = on;
    applyAnimate();
}

void GifAnimator::applyAnimate() {
    if (shouldRun()) {
        if (timer_.isActive()) return;
        // The shown frame keeps its whole delay, as if it had just been shown.
        if (!player_ || player_->next != frameNumber_ + 1) restoreFrame();
        if (player_) timer_.start(delay_, this);
    } else {
        // A picture nobody can see, or that stands still, waits where it is: the cell still
        // counts as animated.
        timer_.stop();
        dropPlayer();
    }
}

void GifAnimator::restoreFrame() {
    if (!loaded_ || !onScreen_) return;
    // A large picture standing still at its first frame shows the corner kept from the check.
    if (frameNumber_ == 0 && !corner_.isNull() && !shouldRun() &&
        corner_.width() >= std::min(width(), pictureSize_.width()) &&
        corner_.height() >= std::min(height(), pictureSize_.height())) {
        frame_ = ShownPart(corner_);
        if (greyed_) makeGreyFrame();
        update();
        return;
    }
    auto player = std::make_unique<Player>(bytes_, format_);
    QImage image;
    int delay = 0;
    for (int i = 0; i <= frameNumber_; ++i) {
        QImage next = player->read(delay);
        if (next.isNull()) break;
        image = std::move(next);
    }
    if (image.isNull()) return;  // the checked first frame always decodes again
    frameNumber_ = player->next - 1;
    delay_ = delay;
    frame_ = ShownPart(std::move(image));
    if (greyed_) makeGreyFrame();
    if (shouldRun()) keepPlayer(std::move(player));
    update();
}

QPixmap GifAnimator::ShownPart(QImage image) const {
    // The cell shows its picture from the top-left corner, cut at its edges: only that part is
    // kept, so a very large picture in sight costs the cell's pixels, not the whole frame's.
    if (image.width() > width() || image.height() > height()) {
        image =
            image.copy(0, 0, std::min(image.width(), width()), std::min(image.height(), height()));
    }
    return QPixmap::fromImage(std::move(image));
}

namespace {
// Decoded bytes held by the players of every cell (main thread only).
qint64 g_playingBytes = 0;
}  // namespace

void GifAnimator::keepPlayer(std::unique_ptr<Player> player) {
    dropPlayer();
    // The decoder holds one frame of the whole picture: beyond the budget a cell stands at its
    // frame instead of playing, until it next comes into sight or is set to play.
    const qint64 cost = qint64{pictureSize_.width()} * pictureSize_.height() * 4;
    if (g_playingBytes + cost > kPlayingBudgetBytes) return;
    g_playingBytes += cost;
    playerBytes_ = cost;
    player_ = std::move(player);
}

void GifAnimator::dropPlayer() {
    g_playingBytes -= playerBytes_;
    playerBytes_ = 0;
    player_.reset();
}

void GifAnimator::dropFrames() {
    dropPlayer();
    frame_ = QPixmap();
    greyFrame_ = QImage();
}

void GifAnimator::showNextFrame() {
    if (!player_) return;
    QElapsedTimer decoding;
    decoding.start();
    int delay = 0;
    QImage image = player_->read(delay);
    if (image.isNull()) {
        // After the last frame (or one that cannot be decoded) the picture starts again: a
        // smiley plays in a loop for as long as it is animated, whatever loop count the file
        // carries (many carry none, which would stop it after one round).
        player_->rewind();
        image = player_->read(delay);
        if (image.isNull()) {
            timer_.stop();
            dropPlayer();
            return;
        }
    }
    frameNumber_ = player_->next - 1;
    frame_ = ShownPart(std::move(image));
    // The time spent decoding counts towards the frame's delay.
    delay_ = delay;
    timer_.start(std::max<qint64>(0, delay - decoding.elapsed()), this);
    update();
}

void GifAnimator::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    showNextFrame();
}

void GifAnimator::makeGreyFrame() {
    greyFrame_ = frame_.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < greyFrame_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(greyFrame_.scanLine(y));
        for (int x = 0; x < greyFrame_.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
}

void GifAnimator::turnToGreys() {
    if (!loaded_) return;
    greyed_ = true;
    applyAnimate();
    // Out of sight the frame is greyed when it comes back.
    if (!frame_.isNull()) makeGreyFrame();
    update();
}

QImage GifAnimator::shownImage() const {
    if (greyed_) return greyFrame_;
    return frame_.toImage();
}

void GifAnimator::updateOpaque() {
    // A cell in its place paints its parent's background under the picture itself: the same
    // pixels, but the cell can then be repainted alone as it plays, whatever the number of
    // cells beside it. Enlarged over its neighbours (a preview), it lets them show through.
    const QWidget* parent = parentWidget();
    setAttribute(Qt::WA_OpaquePaintEvent,
                 loaded_ && size() == placedSize_ && parent && parent->autoFillBackground());
}

void GifAnimator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateOpaque();
    // Grown (a preview): the part kept so far is decoded again to the new size.
    const QSize kept = frame_.size();
    if (!frame_.isNull() && (kept.width() < std::min(width(), pictureSize_.width()) ||
                             kept.height() < std::min(height(), pictureSize_.height()))) {
        restoreFrame();
    }
}

void GifAnimator::paintEvent(QPaintEvent*) {
    if (!loaded_) return;
    QPainter painter(this);
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        const QWidget* parent = parentWidget();
        painter.setBrushOrigin(-pos());
        painter.fillRect(rect(), parent->palette().brush(parent->backgroundRole()));
    }
    if (greyed_) {
        painter.drawImage(0, 0, greyFrame_);
    } else {
        painter.drawPixmap(0, 0, frame_);
    }
}

void GifAnimator::mousePressEvent(QMouseEvent* event) {
    buttonsDown_ |= event->button();
    emit mousePressed(event);
    event->accept();
}

void GifAnimator::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release over the cell; it is handled before the release.
    const bool click = buttonsDown_.testFlag(Qt::LeftButton) && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    QPointer<GifAnimator> self(this);
    if (click) emit clicked();
    if (self) emit mouseReleased(event);
    // Only now may the cell's owner let it go: nothing of it is used after this.
    if (self) buttonsDown_ = event->buttons();
    event->accept();
}

}  // namespace zelvor::widgets
