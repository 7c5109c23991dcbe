#pragma once
// A cell that shows an animated picture (GIF, or PNG, JPEG or WebP through Qt's readers)
// at its own size from the top-left corner, neither scaled
// nor centred: a larger picture is cut off at the cell's edges, and around a smaller one (and
// through its transparent pixels) the parent's colour shows.
//
// A cell keeps only its file's bytes. Frames are decoded while the cell can be seen, one at a
// time as they are shown, and dropped when it goes out of sight: a picture out of sight costs
// its compressed bytes, and one in sight a frame or two, whatever its frame count. Of a frame
// only the part the cell shows is kept, so a very large picture costs a cell's worth of pixels
// (while it plays, the decoder holds one frame of its own besides).
#include <QBasicTimer>
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <memory>

#include "core/Error.h"

namespace zelvor::widgets {

// A picture refused for its size: its file, or its frames decoded, would exceed the caps.
class PictureTooLarge : public core::Error {
public:
    using core::Error::Error;
};

class GifAnimator : public QWidget {
    Q_OBJECT
public:
    // A smiley file larger than this is refused before it is read whole.
    static constexpr qint64 kMaxFileBytes = qint64{4} << 20;
    // A picture whose frames would decode to more than this, all frames together at 4 bytes
    // a pixel of the picture's area, is refused before any frame is decoded.
    static constexpr qint64 kMaxDecodedBytes = qint64{32} << 20;
    // The cells that play hold, all together, at most this much of their decoders' frames (a
    // frame of the whole picture each); a cell beyond it stands still at its frame.
    static constexpr qint64 kPlayingBudgetBytes = qint64{64} << 20;

    // A picture read and checked, ready for a cell.
    struct Picture {
        QByteArray bytes;
        QSize size;  // of the first frame
        int frameCount = 0;
        // Of a large picture only: the top-left corner of its first frame, kept from the check
        // so that a cell showing that frame still needs no second decoding of the whole frame.
        QImage corner;
        // The reader the bytes are decoded with: "gif", or "png", "jpeg", "webp".
        QByteArray format = QByteArrayLiteral("gif");
    };

    explicit GifAnimator(QWidget* parent = nullptr);
    ~GifAnimator() override;

    // Reads the picture (a path relative to the current directory is resolved against it) and
    // checks its first frame. Throws core::Error naming the file and the reason when it cannot
    // be shown: "Cannot show picture "<path>". Unknown GIF version" (or "GIF encoded data is
    // corrupt"), "Cannot open file "<path>"..." or that it is too large for a smiley. A file
    // that is no GIF is taken when its content is PNG, JPEG or WebP, under the same caps;
    // a file named ".gif" must be a GIF. Touches no widget: any thread may call it.
    static Picture readPicture(const QString& path);
    // The same for a file's bytes read already; `path` names it in the messages.
    static Picture readPicture(const QString& path, QByteArray bytes);
    void setPicture(Picture picture);
    // Both of the above.
    void loadFile(const QString& path);

    // What a cell shows, kept while no widget stands for it.
    struct State {
        Picture picture;
        int frameNumber = 0;
        bool animate = false;
        bool greyed = false;
    };
    // Hands over the picture and where it stands; the cell holds nothing afterwards.
    State takeState();
    // Shows `state` as it stood: the held frame, in greys if it was greyed.
    void setState(State state);
    bool isLoaded() const { return loaded_; }

    // Whether the picture plays; it only moves while it can be seen (see setOnScreen).
    void setAnimate(bool on);
    bool animate() const { return animate_; }

    // Whether any of the cell can be seen now; a cell scrolled out of view or in a hidden
    // window holds its frame number until it comes back, when that frame is shown at once. A
    // new cell counts as unseen until its box has placed it.
    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return onScreen_; }
    // Whether the cell has been resized since its first picture came (a preview over its
    // neighbours).
    bool isEnlarged() const { return loaded_ && size() != placedSize_; }
    bool isRunning() const { return timer_.isActive(); }
    // Whether a mouse button pressed on the cell is still down.
    bool isPressed() const { return buttonsDown_ != Qt::NoButton; }
    // The press ended elsewhere: a drag started from the cell took the release.
    void endPress() { buttonsDown_ = Qt::NoButton; }
    // Whether decoded pixels are held (only while the cell can be seen).
    bool holdsFrame() const { return !frame_.isNull() || !greyFrame_.isNull() || player_; }

    // The size of the first frame.
    int pictureWidth() const { return pictureSize_.width(); }
    int pictureHeight() const { return pictureSize_.height(); }
    int frameCount() const { return frameCount_; }

    // Shows the current frame in greys until the picture is loaded again or restarted.
    void turnToGreys();
    // The held picture from its first frame again and in colour, as loading it again would
    // show it, without reading anything.
    void restart();
    bool isGreyed() const { return greyed_; }

    int currentFrame() const { return loaded_ ? frameNumber_ : -1; }
    // The picture as the cell paints it now (null while nothing is held).
    QImage shownImage() const;

signals:
    void clicked();
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Player;
    static Picture readGif(const QString& path, QByteArray bytes);
    static Picture readOther(const QString& path, QByteArray bytes);
    bool shouldRun() const;
    void applyAnimate();
    // Decodes the held frame again (the frames before it included) when the cell comes into
    // sight; drops every decoded pixel when it leaves.
    void restoreFrame();
    void dropFrames();
    // The decoder of a playing cell, counted against kPlayingBudgetBytes.
    void keepPlayer(std::unique_ptr<Player> player);
    void dropPlayer();
    void makeGreyFrame();
    void showNextFrame();
    // The part of a decoded frame the cell can show at its present size.
    QPixmap ShownPart(QImage image) const;
    void updateOpaque();

    QByteArray bytes_;
    QByteArray format_ = QByteArrayLiteral("gif");
    QImage corner_;  // see Picture::corner
    QSize pictureSize_;
    QSize placedSize_;  // the size the cell had when its first picture came
    int frameCount_ = 0;
    int frameNumber_ = 0;
    std::unique_ptr<Player> player_;  // the decoder, while the picture plays in sight
    qint64 playerBytes_ = 0;          // what player_ counts against the budget
    QPixmap frame_;                   // the shown frame, while in sight
    QImage greyFrame_;                // the greyed frame, while greyed and in sight
    QBasicTimer timer_;
    int delay_ = 0;  // of the shown frame, in milliseconds
    bool loaded_ = false;
    bool animate_ = false;
    bool greyed_ = false;
    bool onScreen_ = false;
    Qt::MouseButtons buttonsDown_;  // pressed on the cell and not yet released
};

}  // namespace zelvor::widgets
