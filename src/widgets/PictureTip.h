#pragma once
// A tooltip for a smiley: the whole picture at its own size, playing, with its file name and
// code under it. One per window; it follows the smiley it is shown for.
#include <QMovie>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace zelvor::widgets {

class PictureTip : public QWidget {
    Q_OBJECT
public:
    explicit PictureTip(QWidget* owner);

    // Shows `path` (playing from its first frame) with `name` and `code`, next to `cell`
    // (global coordinates): below it where the screen has room, else above it.
    void showFor(const QString& path, const QString& name, const QString& code, const QRect& cell);
    // The picture shown now (empty while hidden).
    QString path() const { return isVisible() ? path_ : QString(); }
    QLabel* pictureLabel() const { return picture_; }
    QLabel* textLabel() const { return text_; }
    // The playing picture while shown; none once hidden.
    QMovie* movie() const { return movie_; }

protected:
    void hideEvent(QHideEvent* event) override;
    // A tip goes with its window: hidden to the tray or left for another, nothing of it stays.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* picture_ = nullptr;
    QLabel* text_ = nullptr;
    QPointer<QMovie> movie_;
    QString path_;
    QWidget* owner_ = nullptr;
};

}  // namespace zelvor::widgets
