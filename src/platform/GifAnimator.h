#pragma once
// A cell that shows an animated GIF at its own size from the top-left corner, neither scaled
// nor centred: a larger picture is cut off at the cell's edges, and around a smaller one (and
// through its transparent pixels) the parent's colour shows.
#include <QImage>
#include <QSize>
#include <QWidget>

class QBuffer;
class QMovie;

namespace zelvor::platform {

class GifAnimator : public QWidget {
    Q_OBJECT
public:
    explicit GifAnimator(QWidget* parent = nullptr);
    ~GifAnimator() override;

    // Loads the picture (a path relative to the current directory is resolved against it).
    // Throws core::Error with the reason when the file is no readable GIF: "Unknown GIF
    // version", "GIF encoded data is corrupt" or "Cannot open file "<path>"".
    void loadFile(const QString& path);
    bool isLoaded() const { return movie_ != nullptr; }

    // Whether the picture plays; it only moves while it can be seen (see setOnScreen).
    void setAnimate(bool on);
    bool animate() const { return animate_; }

    // Whether any of the cell can be seen now; a cell scrolled out of view or in a hidden
    // window holds its frame until it comes back. A new cell counts as unseen until its box
    // has placed it.
    void setOnScreen(bool onScreen);
    bool isRunning() const;

    // The size of the first frame.
    int pictureWidth() const { return pictureSize_.width(); }
    int pictureHeight() const { return pictureSize_.height(); }

    // Shows the current frame in greys until the picture is loaded again.
    void turnToGreys();
    bool isGreyed() const { return greyed_; }

    int currentFrame() const;

signals:
    void clicked();
    void mousePressed(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyAnimate();
    bool shouldRun() const;

    QBuffer* buffer_ = nullptr;
    QMovie* movie_ = nullptr;
    QSize pictureSize_;
    QImage greyFrame_;
    bool animate_ = false;
    bool greyed_ = false;
    bool onScreen_ = false;
    bool pressed_ = false;
};

}  // namespace zelvor::platform
