#include "platform/GifAnimator.h"

#include <QBuffer>
#include <QFile>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPointer>

#include "core/Error.h"

namespace zelvor::platform {
namespace {

// The whole file, or the reason it cannot be shown, in the words the user is used to.
QByteArray ReadGif(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw core::Error(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(path, file.errorString())
                              .toStdString());
    }
    QByteArray bytes = file.readAll();
    if (!bytes.startsWith("GIF87a") && !bytes.startsWith("GIF89a")) {
        throw core::Error("Unknown GIF version");
    }
    return bytes;
}

}  // namespace

GifAnimator::GifAnimator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

GifAnimator::~GifAnimator() = default;

void GifAnimator::loadFile(const QString& path) {
    // The picture is read once and decoded from memory: a large category then keeps no file
    // open per cell, and the file is not opened twice.
    auto* buffer = new QBuffer(this);
    buffer->setData(ReadGif(path));
    buffer->open(QIODevice::ReadOnly);
    auto* movie = new QMovie(buffer, QByteArrayLiteral("gif"), this);
    // Frames are decoded once and kept: a looping picture then costs no decoding on later
    // rounds, which keeps a panel of animated smileys light on the processor.
    movie->setCacheMode(QMovie::CacheAll);
    // Starting decodes the first frame, as showing it still does; either gives its size.
    const bool loaded =
        movie->isValid() && (shouldRun() ? (movie->start(), true) : movie->jumpToFrame(0));
    if (!loaded || movie->currentImage().isNull()) {
        delete movie;
        delete buffer;
        throw core::Error("GIF encoded data is corrupt");
    }
    delete movie_;
    delete buffer_;
    movie_ = movie;
    buffer_ = buffer;
    pictureSize_ = movie_->currentImage().size();
    greyed_ = false;
    greyFrame_ = QImage();
    connect(movie_, &QMovie::frameChanged, this, [this] { update(); });
    // A smiley plays in a loop for as long as it is animated, whatever loop count the file
    // carries (many carry none, which would stop it after one round).
    connect(movie_, &QMovie::finished, this, [this] {
        if (shouldRun()) movie_->start();
    });
    applyAnimate();
    update();
}

void GifAnimator::setOnScreen(bool onScreen) {
    if (onScreen_ == onScreen) return;
    onScreen_ = onScreen;
    applyAnimate();
}

bool GifAnimator::shouldRun() const { return animate_ && !greyed_ && onScreen_; }

void GifAnimator::setAnimate(bool on) {
    animate_ = on;
    applyAnimate();
}

void GifAnimator::applyAnimate() {
    if (!movie_) return;
    // A picture nobody can see waits where it is: the cell still counts as animated.
    if (shouldRun()) {
        if (movie_->state() == QMovie::Paused) {
            movie_->setPaused(false);
        } else if (movie_->state() == QMovie::NotRunning && movie_->frameCount() != 1) {
            movie_->start();
        }
    } else if (movie_->state() == QMovie::Running) {
        movie_->setPaused(true);
    }
}

void GifAnimator::turnToGreys() {
    if (!movie_) return;
    if (movie_->state() == QMovie::Running) movie_->setPaused(true);
    greyFrame_ = movie_->currentImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < greyFrame_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(greyFrame_.scanLine(y));
        for (int x = 0; x < greyFrame_.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    greyed_ = true;
    update();
}

bool GifAnimator::isRunning() const { return movie_ && movie_->state() == QMovie::Running; }

int GifAnimator::currentFrame() const { return movie_ ? movie_->currentFrameNumber() : -1; }

void GifAnimator::paintEvent(QPaintEvent*) {
    if (!movie_) return;
    QPainter painter(this);
    if (greyed_) {
        painter.drawImage(0, 0, greyFrame_);
    } else {
        painter.drawPixmap(0, 0, movie_->currentPixmap());
    }
}

void GifAnimator::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    emit mousePressed(event);
    event->accept();
}

void GifAnimator::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a left press and release over the cell; it is handled before the release.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    QPointer<GifAnimator> self(this);
    if (click) emit clicked();
    if (self) emit mouseReleased(event);
    event->accept();
}

}  // namespace zelvor::platform
