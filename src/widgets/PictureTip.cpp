#include "widgets/PictureTip.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QScreen>
#include <QVBoxLayout>

namespace zelvor::widgets {
namespace {

// Between the smiley and its tip, so that the pointer does not rest on the tip.
constexpr int kGap = 4;

}  // namespace

PictureTip::PictureTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), owner_(owner) {
    owner->installEventFilter(this);
    setObjectName(QStringLiteral("SmileTip"));
    setWindowTitle(QStringLiteral("Zelvor: смайл"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("SmileTipPicture"));
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("SmileTipText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setForegroundRole(QPalette::ToolTipText);
    layout->addWidget(picture_);
    layout->addWidget(text_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void PictureTip::showFor(const QString& path, const QString& name, const QString& code,
                         const QRect& cell) {
    picture_->setMovie(nullptr);
    delete movie_;
    // The reader is chosen by the file's content, as the cells choose it.
    movie_ = new QMovie(path, QByteArray(), this);
    path_ = path;
    // The picture at its own size: the first frame's, as the panel measures it; one larger
    // than the screen is scaled down to fit it, so that the tip can be seen whole.
    movie_->jumpToFrame(0);
    QSize size = movie_->currentImage().size();
    if (const QScreen* screen = QGuiApplication::screenAt(cell.center())) {
        const QSize room = screen->availableGeometry().size() - QSize(4 * kGap, 12 * kGap);
        if (!room.isEmpty() && (size.width() > room.width() || size.height() > room.height())) {
            size.scale(room, Qt::KeepAspectRatio);
            movie_->setScaledSize(size);
        }
    }
    picture_->setFixedSize(size);
    picture_->setMovie(movie_);
    movie_->start();
    text_->setText(name + QLatin1Char('\n') + code);
    adjustSize();

    QPoint at(cell.left(), cell.bottom() + 1 + kGap);
    const QScreen* screen = QGuiApplication::screenAt(cell.center());
    if (screen) {
        const QRect room = screen->availableGeometry();
        if (at.y() + height() > room.bottom() + 1) at.setY(cell.top() - kGap - height());
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() + 1 - width())));
        at.setY(qMax(room.top(), at.y()));
    }
    move(at);
    show();
    raise();
}

bool PictureTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ &&
        (event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate ||
         event->type() == QEvent::WindowStateChange)) {
        hide();
    }
    return QWidget::eventFilter(watched, event);
}

void PictureTip::hideEvent(QHideEvent* event) {
    // A hidden tip plays nothing and keeps nothing: its decoder holds a frame of the whole
    // picture, which for a large one is far more than the cells keep.
    picture_->setMovie(nullptr);
    delete movie_;
    QWidget::hideEvent(event);
}

}  // namespace zelvor::widgets
