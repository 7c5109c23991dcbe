#pragma once
// The main window: three pages (smileys, settings, about) and the tray icon. It wires the
// controls to the feature objects that do the work: the category list, the tray, the settings
// and about pages, moving the window by its body, the smiley panel and the update check.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "StartResult.h"
#include "platform/Services.h"

class QMenu;
class QAction;
class QMouseEvent;
class QKeyEvent;
class QLineEdit;
class QLabel;
class QShortcut;
class QTimer;

namespace Ui {
class TForm1;
}

namespace zelvor::platform {
class DragByBody;
class SerialWorker;
}  // namespace zelvor::platform

namespace zelvor::app {
class AboutPage;
class CategoryCatalog;
class SettingsPage;
class SettingsStore;
class TrayMenu;
class UpdateChecks;
}  // namespace zelvor::app

namespace zelvor::widgets {
class GifAnimator;
class SmileCells;
class ScrollBox;
class FocusFrame;
class PictureTip;
struct PictureBatch;
}  // namespace zelvor::widgets

class TForm1 : public QWidget {
    Q_OBJECT
public:
    using StartResult = zelvor::app::StartResult;

    // `programDir` is the folder of the program's files, ending with "/"; `services` outlive
    // the window. The controls are made here; the start-up sequence runs in Start().
    TForm1(const QString& programDir, const zelvor::platform::Services& services,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up sequence (FormCreate) inside the handler guard: an error in one of its steps
    // is shown and skips the rest. MustEnd when the category list or the first category's
    // folder is missing or malformed: its message has been shown, and the caller ends the
    // program at once.
    StartResult Start();

    // Operations. MustEnd: as above; nothing after the message has run.
    StartResult LoadCategories();
    StartResult BuildSmilePanel();
    void ScanSmileFiles();
    void ApplyTransparency();
    void CopySmileCode(int k);
    // Puts the code on the clipboard as a click on a smiley does: status text, clipboard watch
    // and the recent codes.
    void PutCodeOnClipboard(const QString& code, bool remember = true);

    // Run-time state.
    int CurrentCategory() const { return currentCategory_; }
    const QString& CurrentFolder() const { return currentFolder_; }
    const QStringList& SmileFiles() const { return smileFiles_; }
    int SmileCount() const { return static_cast<int>(smileFiles_.size()); }
    // Whether every cell of the chosen category is in. A large category is listed and read on
    // a thread of its own, and its cells appear as their pictures are checked.
    bool SmilePanelBuilt() const { return !panelReading_; }
    // Returns once the reading thread has handed over all it was asked to read; what it handed
    // over is taken as the window's events are next processed.
    void WaitForPanelReader();
    // The cells of the box as built (null before the first build); only those near sight
    // have widgets.
    zelvor::widgets::SmileCells* SmileCells() const;
    const QString& LastCopiedText() const { return lastCopiedText_; }
    zelvor::widgets::ScrollBox* SmileBox() const { return JvScrollBox1_; }

    // Event handlers.
    // The close request (title-bar button, Alt+F4, the system menu's "Close").
    void FormCloseQuery();
    // The user's session is ending (logout, shutdown).
    void SessionEnding();
    void FormMouseDown(QWidget* area);
    void ctClick();
    void N1Click();
    // The system asks the program to end (a logout, a closed terminal): as N1Click.
    void EndRequested();
    // The update check (UpdateChecks).
    void Timer_obnovlenieTimer();
    void Button_obnovClick();
    void Timer_ChekUpdateTimer();
    void TBChange();
    void a_zClick();
    void svora4_closeClick();
    // "Настроить" on the settings page: the category editor.
    void Button_PutDoServeraClick();
    void CBChange();
    void CBMouseEnter();
    void JvScrollBox1MouseEnter();
    void JvScrollBox1MouseLeave();
    void SmileBoxMouseWheel(int wheelDelta, bool& handled);
    void JvGIFAnimator1Click(zelvor::widgets::GifAnimator* cell);
    void JvGIFAnimator1MouseDown(zelvor::widgets::GifAnimator* cell, QMouseEvent* event);
    void JvGIFAnimator1MouseUp(zelvor::widgets::GifAnimator* cell, QMouseEvent* event);
    void TimerTimer();
    void Button_cvetClick();
    void animaciyaMouseUp();
    void obnovlenMouseUp();
    void Label16Click();
    void Label14Click();
    void JvXPButton2Click();
    // "--toggle" from a second start: show the window when it is hidden, else hide it.
    void ToggleFromCommand();
    // A plain second start: shows the window when no tray could bring it back.
    void ShowFromSecondStart();
    // A start with an argument: hidden in the tray, or minimised while there is none.
    void StartHidden();
    // The smiley the keyboard frame is on, or -1 while no frame shows.
    int KeyFocusedCell() const;
    // The tooltip of the smiley the pointer rests on or the keyboard frames (null until the
    // first one shows).
    zelvor::widgets::PictureTip* SmileTip() const;
    // Tests answer a smiley's menu with the action to choose (nullptr: closed unchosen).
    void SetSmileMenuHook(std::function<QAction*(QMenu*)> hook) {
        smileMenuHook_ = std::move(hook);
    }

signals:
    // The program is to end at once: after a normal close, "Закрыть", a request of the system,
    // or a fatal problem of the category list or folder met after start-up (its message has
    // been shown). The handler that asks has done all it does; whoever runs the event loop
    // ends the program once control is back with it.
    void programEndRequested();

protected:
    // FormCloseQuery: the title-bar close button, Alt+F4 and the system menu's "Close".
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StartResult FormCreate();
    void ConnectControls();
    void RecreateSmileBox();
    // Builds the cells; a picture that cannot be shown stops it with `failure` set. MustEnd
    // when the category's folder is missing (reported).
    StartResult FillSmileBox(QString& failure);
    // Shows the box once the caller has filled it, however the filling ends.
    struct ShowWhenDone {
        zelvor::widgets::ScrollBox* box;
        ~ShowWhenDone();
    };
    // A new, empty box in the stored colour.
    [[nodiscard]] ShowWhenDone ResetSmileBox();
    // Lists and reads the category's pictures on the panel's reading thread; the cells come as
    // runs of pictures are checked, up to the first one that cannot be shown.
    void ReadSmileBoxAway();
    // What the reading thread has read of build `build`; `last` ends it.
    void TakeReadPictures(int build, zelvor::widgets::PictureBatch& batch, bool last);
    // Whatever the reading thread still does for the panel is of no use any more.
    void StopPanelReading();
    // The widget of cell `i`, named, placed, wired and decorated, not yet holding a picture.
    zelvor::widgets::GifAnimator* NewSmileCell(int i);
    // Search across categories (Ctrl+F): a field over the status bar; the box shows the
    // smileys of every category whose file names hold the typed text.
    void SetUpSearch();
    void OpenSearch();
    void SearchTextChanged(const QString& text);
    void CopyFirstMatch();
    void CloseSearch();
    void FillChosenCategory();
    bool SearchHasFocus() const;
    // Leaves the search's matches behind without rebuilding anything.
    void EndSearch();

    // The smiley's tooltip (Unit1_SmileTip.cpp): armed when the pointer enters a smiley or
    // the frame moves to one, shown after a short rest.
    void SetUpSmileTip();
    void ArmSmileTip(int k);
    void HideSmileTip();
    void ShowSmileTip();

    // The keyboard, the smiley's menu and dragging, set up on every new box and its cells.
    void DecorateSmileBox();
    void DecorateSmileCell(zelvor::widgets::GifAnimator* cell, int k);
    bool IsSmileCell(QObject* object) const;
    bool SmileBoxExtrasFilter(QObject* watched, QEvent* event);
    bool SmileBoxKeyPress(QKeyEvent* event);
    void JumpToTypedName(const QString& typed);
    void SetKeyFocus(int k);
    void HideKeyFocus();
    QString CellPath(int k) const;
    QString CellAddress(int k) const;
    QString CellFolder(int k) const;
    void ShowSmileMenu(int k, const QPoint& at);
    QAction* RunSmileMenu(QMenu* menu, const QPoint& at);
    void CopySmilePicture(int k);
    void StartSmileDrag(zelvor::widgets::GifAnimator* cell);
    // The status text after a copy ("Буфер обмена: " + `shown`) and the clipboard watch for
    // `clipboardText`.
    void ShowCopied(const QString& shown, const QString& clipboardText);
    // Tells screen readers what the status bar now says.
    void AnnounceStatus(const QString& text);

    zelvor::platform::Services services_;
    QString programDir_;
    // First made, last gone: ending at once still finishes the writes handed to it.
    std::unique_ptr<zelvor::app::SettingsStore> store_;
    std::unique_ptr<Ui::TForm1> ui;
    zelvor::app::CategoryCatalog* catalog_ = nullptr;
    zelvor::app::SettingsPage* settings_ = nullptr;
    zelvor::app::AboutPage* about_ = nullptr;
    zelvor::app::TrayMenu* tray_ = nullptr;
    QTimer* Timer = nullptr;
    // The start-up check, "Обновить" and the watchdog, with their timers.
    zelvor::app::UpdateChecks* updateChecks_ = nullptr;
    zelvor::widgets::ScrollBox* JvScrollBox1_ = nullptr;
    zelvor::platform::DragByBody* drag_ = nullptr;

    int currentCategory_ = -1;
    QString currentFolder_;
    QStringList smileFiles_;
    QPointer<zelvor::widgets::SmileCells> smileCells_;
    // The panel's reading thread, made when a large category is first built, and the number of
    // the build it reads for: a build that has been replaced reads and delivers nothing more.
    std::unique_ptr<zelvor::platform::SerialWorker> panelReader_;
    std::shared_ptr<std::atomic<int>> panelBuild_ = std::make_shared<std::atomic<int>>(0);
    bool panelReading_ = false;
    QString lastCopiedText_;
    int keyFocus_ = -1;
    QPointer<zelvor::widgets::FocusFrame> focusFrame_;
    QString typeAhead_;
    QElapsedTimer typeAheadTimer_;
    QTimer* SmileTipTimer = nullptr;
    QPointer<zelvor::widgets::PictureTip> smileTip_;
    int tipCell_ = -1;
    QPointer<zelvor::widgets::SmileCells> tipCells_;
    QPointer<zelvor::widgets::GifAnimator> menuPressCell_;
    QPointer<zelvor::widgets::GifAnimator> dragCell_;
    QPoint dragStart_;
    std::function<QAction*(QMenu*)> smileMenuHook_;
    // Search: every smiley of every category, taken when the field opens, and where each
    // shown match comes from (its category and folder).
    struct SmileSource {
        int category = -1;
        QString folder;  // ends with "/"
        QString file;
        QString words;  // its category's name and its keywords
    };
    QLineEdit* SearchEdit = nullptr;
    QShortcut* SearchEscape = nullptr;
    QLabel* SearchStatus = nullptr;
    std::vector<SmileSource> searchIndex_;
    std::vector<SmileSource> searchMatches_;
    bool searchActive_ = false;
    // The category editor opened last; closed, it is let go when the next one opens.
    QPointer<QWidget> categoryEditor_;
};
