#pragma once
// The smiley box beyond the mouse click: the keyboard (a focus frame moved by the arrow keys,
// Enter or Space to copy, typing to jump by name), a smiley's own menu on the right button or
// the menu keys (copying, the folder, favourites, the shortcut, the address check, adding and
// removing pictures, importing a pack), and dragging a smiley out as its code (with Ctrl: as its
// picture's file).
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QAction;
class QKeyEvent;
class QMenu;

namespace zelvor::platform {
class Clock;
class DesktopOpener;
class MessagePresenter;
}  // namespace zelvor::platform

namespace zelvor::widgets {
class FocusFrame;
class GifAnimator;
class ScrollBox;
}  // namespace zelvor::widgets

namespace zelvor::app {

class CodeCopier;
class SmileFavourites;
class SmilePanel;
class SmileTip;

// Runs a smiley's menu at `at` (global coordinates) and gives the action chosen, or null.
using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& at)>;

// What the input works with; all of it outlives the input.
struct PanelInputParts {
    SmilePanel& panel;
    CodeCopier& codes;
    SmileTip& tip;
    platform::MessagePresenter& messages;
    platform::DesktopOpener& opener;
    platform::Clock& clock;
};

class PanelInput : public QObject {
    Q_OBJECT
public:
    // Without `runMenu` the menu is the desktop's own popup.
    explicit PanelInput(const PanelInputParts& parts, QObject* parent = nullptr,
                        MenuRunner runMenu = {});

    // The smiley's menu also makes it a favourite or not; `favourites` outlive the input.
    void SetFavourites(SmileFavourites* favourites) { favourites_ = favourites; }

    // Frames smiley k, as the arrow keys would.
    void FrameCell(int k) { SetKeyFocus(k); }

    // The smiley the keyboard frame is on, or -1 while no frame shows.
    int KeyFocusedCell() const;

signals:
    // "Проверить адреса" in a smiley's menu.
    void addressCheckChosen();
    // "Сочетание клавиш…" in a smiley's menu: the global shortcut's settings window.
    void shortcutSettingsChosen();
    // The smiley's menu: "Добавить картинки…", "Убрать из категории" (for cell k) and
    // "Импорт набора…", for the window to hand on.
    void addPicturesChosen();
    void removeChosen(int k);
    void importChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Decorate(widgets::ScrollBox* box);
    bool BoxEvent(QEvent* event);
    bool CellEvent(widgets::GifAnimator* cell, QEvent* event);
    bool KeyPress(QKeyEvent* event);
    void JumpToTypedName(const QString& typed);
    void SetKeyFocus(int k);
    void HideKeyFocus();
    void ShowMenu(int k, const QPoint& at);
    void StartDrag(widgets::GifAnimator* cell, bool asFile);

    SmilePanel& panel_;
    CodeCopier& codes_;
    SmileTip& tip_;
    platform::MessagePresenter& messages_;
    platform::DesktopOpener& opener_;
    platform::Clock& clock_;
    MenuRunner runMenu_;
    SmileFavourites* favourites_ = nullptr;

    int keyFocus_ = -1;
    QPointer<widgets::FocusFrame> frame_;
    QString typeAhead_;
    std::optional<std::chrono::steady_clock::time_point> lastTyped_;
    QPointer<widgets::GifAnimator> menuPressCell_;
    QPointer<widgets::GifAnimator> dragCell_;
    QPoint dragStart_;
};

}  // namespace zelvor::app
