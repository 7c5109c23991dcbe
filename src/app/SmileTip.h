#pragma once
// A smiley's tooltip: resting the pointer on a smiley, or framing it with the keyboard, shows
// the whole picture at its own size, playing, with its file name and the code a click copies.
// It is how a picture larger than its cell is read without the preview.
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace zelvor::widgets {
class PictureTip;
class SmileCells;
}  // namespace zelvor::widgets

namespace zelvor::app {

class CodeCopier;
class SmilePanel;

class SmileTip : public QObject {
    Q_OBJECT
public:
    // The tip is a window of `owner`'s, made when first shown; it shows only while the owner
    // does.
    SmileTip(const SmilePanel& panel, const CodeCopier& codes, QWidget* owner);

    // The tip of cell k shows after a short rest, unless something else comes first.
    void Arm(int k);
    void Hide();

private:
    void Show();

    const SmilePanel& panel_;
    const CodeCopier& codes_;
    QWidget* owner_;
    QTimer* SmileTipTimer = nullptr;
    QPointer<widgets::PictureTip> tip_;
    int cell_ = -1;
    QPointer<widgets::SmileCells> cells_;
};

}  // namespace zelvor::app
