#pragma once
// The panel at the pointer: a compact window opened by the global shortcut or "--popup" next
// to the pointer, with its search field ready. It shows the favourites and the smileys used
// most, then every category's; typing searches them as the window's search does, the arrow keys
// move the frame, Enter or a click picks. A pick closes the panel, pastes the code into the
// window the user was in and then gives the clipboard back what it held; Esc or a click
// elsewhere closes it and gives the focus back. It is made of the window's own parts: the
// smiley box and its cells, the code under the window's mask, the tooltip and the smiley menu.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "SmileSource.h"

class QLabel;
class QLineEdit;
class QMimeData;
class QStatusBar;

namespace zelvor::platform {
class ClipboardAccess;
class Clock;
class DesktopOpener;
class MessagePresenter;
class PasteTarget;
enum class PasteResult;
}  // namespace zelvor::platform

namespace zelvor::app {

class CodeCopier;
class PanelInput;
class SearchIndex;
class SettingsStore;
class SmileFavourites;
class SmilePanel;
struct PanelLook;

// What the panel at the pointer asks of the desktop; each outlives the panel.
struct SmilePopupServices {
    platform::MessagePresenter& messages;
    platform::ClipboardAccess& clipboard;  // the code, and what the clipboard held before
    platform::DesktopOpener& opener;       // the smiley menu's "open" entries
    platform::Clock& clock;                // the type-ahead's timing
    platform::PasteTarget& paste;          // the window the user was in
};

class SmilePopup : public QWidget {
    Q_OBJECT
public:
    // `mask` is the window's mask field, read at each pick; it and the rest outlive the panel.
    // `look` gives the box's colour and animation at each opening. `index` is the window's
    // search index, listed away from the window's thread; its categories are the panel's.
    SmilePopup(const SmilePopupServices& services, SettingsStore& store,
               SmileFavourites& favourites, SearchIndex& index, const class QLineEdit& mask,
               std::function<PanelLook()> look, QWidget* parent = nullptr);
    ~SmilePopup() override;

    // Remembers the window that has the focus, then opens at the pointer with an empty search.
    void OpenAtPointer();
    // Picks smiley k of those shown: see the class's comment. A cell with nothing behind it
    // picks nothing.
    void Pick(int k);

    SmilePanel& Panel() const { return *panel_; }
    // Whether the categories' smileys are in (they come once the panel has been drawn and the
    // search index has its listing).
    bool CategoriesIn() const { return indexed_; }

signals:
    // A code has been put on the clipboard for the tray's recent codes.
    void codeToRemember(const QString& code);
    // The paste is over (the clipboard has its content back where it was to).
    void pasteFinished(platform::PasteResult result);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowStart();
    void FillCategories();
    void Search(const QString& text);
    void PasteDone(platform::PasteResult result);
    void ToggleFavourite();
    int ChosenCell() const;
    void SaveSize();
    void Notice(const QString& text);

    SmilePopupServices services_;
    SettingsStore& store_;
    SmileFavourites& favourites_;
    QLineEdit* PopupSearch = nullptr;
    QWidget* PopupBody = nullptr;
    QStatusBar* PopupStatus = nullptr;
    QPointer<QLabel> PopupNotice;
    SmilePanel* panel_ = nullptr;
    CodeCopier* copier_ = nullptr;
    PanelInput* input_ = nullptr;
    SearchIndex& index_;
    bool indexed_ = false;
    bool fillPending_ = false;
    // Between a pick and the end of its paste: the clipboard as it was, the code put there.
    bool picking_ = false;
    std::unique_ptr<QMimeData> before_;
    QString pickedCode_;
    QStringList terminals_;
    bool restoreClipboard_ = true;
    bool unavailableSaid_ = false;
    QSize savedSize_;
};

}  // namespace zelvor::app
