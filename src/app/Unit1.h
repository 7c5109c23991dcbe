#pragma once
// The main window: three pages (smileys, settings, about), the tray icon and the program's
// run-time state. It wires the controls to the core and the platform layer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>

#include "CategorySource.h"
#include "SmilePanel.h"
#include "core/ProfileFile.h"
#include "platform/Services.h"
#include "platform/WindowServices.h"

class QMenu;
class QAction;
class QMouseEvent;
class QTimer;

namespace Ui {
class TForm1;
}

namespace zelvor::platform {
class ColorDialog;
class SerialWorker;
class TrayIcon;
}  // namespace zelvor::platform

namespace zelvor::widgets {
class GifAnimator;
}  // namespace zelvor::widgets

namespace zelvor::app {
class CodeCopier;
class PanelInput;
class SmileSearch;
class SmileTip;
}  // namespace zelvor::app

namespace zelvor::forms {
class CategoryHost;
}  // namespace zelvor::forms

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // `programDir` is the folder of the program's files, ending with "/". Creating the window
    // runs the start-up sequence.
    explicit TForm1(const QString& programDir, QWidget* parent = nullptr);
    ~TForm1() override;

    // Operations.
    void LoadCategories();
    // The chosen category in the box; MustEnd when its folder is missing (its message shown).
    [[nodiscard]] zelvor::app::PanelResult BuildSmilePanel();
    void ApplyTransparency();
    void CopySmileCode(int k);
    // Puts the code on the clipboard as a click on a smiley does: status text, clipboard watch
    // and the recent codes.
    void PutCodeOnClipboard(const QString& code, bool remember = true);
    // Starts an update worker that frees itself when done.
    void StartUpdateCheck();
    // The newest-version message; main thread only (a worker hands it over and waits).
    void ShowUpToDate();

    // Run-time state.
    const QString& ProgramDir() const { return programDir_; }
    const QString& TempDir() const { return tempDir_; }
    const QString& UpdateTempName() const { return updateTempName_; }
    bool CategoryAdded() const { return categoryAdded_; }
    bool MinimizeOnClose() const { return minimizeOnClose_; }
    bool AnimateSmiles() const { return animateSmiles_; }
    bool CheckUpdates() const { return checkUpdates_; }
    const QString& BackColorHex() const { return backColorHex_; }
    const std::vector<std::string>& CategoryLines() const { return categoryLines_; }
    // The latest update check was started by the user. Main thread only.
    bool ManualCheck() const { return manualCheck_; }
    // The last update worker while it exists; nothing waits for it or stops it.
    QThread* LastUpdateWorker() const { return lastUpdateWorker_; }
    zelvor::platform::TrayIcon* Tray() const { return ct_; }
    // A press on the window's body is waiting for the mouse to move the window.
    bool WindowMoveArmed() const { return mover_.isArmed(); }

    // Event handlers.
    void FormCreate();
    // The close request (title-bar button, Alt+F4, the system menu's "Close").
    void FormCloseQuery();
    // The user's session is ending (logout, shutdown).
    void SessionEnding();
    void FormMouseDown(QWidget* area);
    void ctClick();
    void N1Click();
    // The system asks the program to end (a logout, a closed terminal): as N1Click.
    void EndRequested();
    void Timer_obnovlenieTimer();
    void Button_obnovClick();
    void Timer_ChekUpdateTimer();
    void TBChange();
    void a_zClick();
    void svora4_closeClick();
    // "Настроить" on the settings page: the category editor (Unit1_Categories.cpp).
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
    // The codes copied last, newest first (read from the settings file when first needed).
    const std::vector<std::string>& RecentCodes();
    void CopyRecentCode(const QString& code);
    void OpenSmileyFolder();

protected:
    // FormCloseQuery: the title-bar close button, Alt+F4 and the system menu's "Close".
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TForm1CategoryHost;

    // The settings file, once every write handed to the settings writer has been done.
    zelvor::core::ProfileFile SettingsFile() const;
    void ReadStartupSettings();
    void ConnectUpdateCheck();
    // A worker has judged the answer it put in place as the local copy.
    void UpdateAnswerJudged();
    void ApplyAboutTexts();
    void CreateTray();
    // The smiley box with its cells, the keyboard, the menu, the tooltip and the copying
    // (Unit1_Panel.cpp), made where the empty box first stands.
    void SetUpPanel();
    // Search across categories (Ctrl+F): a field over the status bar.
    void SetUpSearch();
    // The chosen category in the box again; a folder that is missing ends the program.
    void ShowChosenCategory();
    // Writes "Maska" and "prozra4" together, as a normal close keeps them. A failure is shown
    // (once, with its reason) and gives false; whether the program then ends is the caller's.
    bool WriteCloseSettings();
    void ConnectSettingsAndAbout();
    // The site the smileys come from, shown and opened by the about page.
    static QString SmileySourceAddress();

    void AddTrayMenuExtras();
    void FillRecentMenu();
    void RememberCopiedCode(const QString& code);
    // Screen readers hear the label a control stands beside, links as links, the tray menu by
    // the program's name.
    void NameControlsForScreenReaders();

    // Writes of the settings file that need not hold up the window (the recent codes), in order.
    std::unique_ptr<zelvor::platform::SerialWorker> settingsWriter_;
    int settingsWriterFinaliser_ = 0;
    std::unique_ptr<Ui::TForm1> ui;
    zelvor::platform::TrayIcon* ct_ = nullptr;
    QMenu* PM = nullptr;
    QAction* N1 = nullptr;
    QTimer* Timer_obnovlenie = nullptr;
    QTimer* Timer_ChekUpdate = nullptr;
    zelvor::platform::WindowMover mover_;
    std::unique_ptr<zelvor::platform::ColorDialog> colorDialog_;

    QString programDir_;
    QString tempDir_;
    QString updateTempName_;
    bool categoryAdded_ = false;
    bool minimizeOnClose_ = false;
    bool animateSmiles_ = false;
    bool checkUpdates_ = false;
    QString backColorHex_;

    std::vector<std::string> categoryLines_;
    // The smiley features, made by SetUpPanel() and SetUpSearch(); the window owns them (as
    // their parent) and they outlive its controls.
    zelvor::platform::Services services_;
    std::unique_ptr<zelvor::app::CategorySource> categorySource_;
    zelvor::app::SmilePanel* panel_ = nullptr;
    zelvor::app::CodeCopier* copier_ = nullptr;
    zelvor::app::SmileTip* tip_ = nullptr;
    zelvor::app::PanelInput* input_ = nullptr;
    zelvor::app::SmileSearch* search_ = nullptr;
    std::vector<std::string> recentCodes_;
    bool recentCodesRead_ = false;
    QMenu* RecentMenu = nullptr;
    bool manualCheck_ = false;
    QPointer<QThread> lastUpdateWorker_;
    // What the category windows reach of this window; made when the editor first opens.
    std::shared_ptr<zelvor::forms::CategoryHost> categoryHost_;
    // The category editor opened last; closed, it is let go when the next one opens.
    QPointer<QWidget> categoryEditor_;
};
