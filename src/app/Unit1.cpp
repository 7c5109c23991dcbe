// The main window's life: the start-up sequence, closing and ending, and the wiring of every
// control to the feature object that does its work.
#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalBlocker>

#include "AboutPage.h"
#include "CategoryCatalog.h"
#include "CodeCopier.h"
#include "PopupShortcut.h"
#include "SearchIndex.h"
#include "SettingsPage.h"
#include "SettingsStore.h"
#include "SmilePanel.h"
#include "TrayMenu.h"
#include "UpdateChecks.h"
#include "forms/ImportWindow.h"
#include "forms/PutDoServera.h"
#include "platform/FileAttributes.h"
#include "platform/FileChooser.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/ModalWindow.h"
#include "platform/PrivateFolder.h"
#include "platform/Services.h"
#include "platform/SystemMenu.h"
#include "platform/TrayIcon.h"
#include "platform/WindowServices.h"
#include "ui/FixedWindow.h"
#include "ui/GuardedConnect.h"
#include "ui/MouseRelease.h"
#include "ui_Unit1.h"
#include "widgets/Accessibility.h"
#include "widgets/ScrollBox.h"

namespace app = zelvor::app;
namespace core = zelvor::core;
namespace platform = zelvor::platform;

// The icons live in this static library's resources, which need an explicit start.
static void InitResources() { Q_INIT_RESOURCE(zelvor); }

namespace {

const QString kMaskHint = QStringLiteral("Символ \"*\" будет являться адресом до смайла");

// The controls each page works with, out of the whole form.
app::SettingsControls SettingsControlsOf(const Ui::TForm1& ui) {
    return {
        .EditMaska = ui.EditMaska,
        .TB = ui.TB,
        .Button_cvet = ui.Button_cvet,
        .a_z = ui.a_z,
        .svora4_close = ui.svora4_close,
        .animaciya = ui.animaciya,
        .obnovlen = ui.obnovlen,
        .Label2 = ui.Label2,
        .Label3 = ui.Label3,
        .Label19 = ui.Label19,
    };
}

app::AboutControls AboutControlsOf(const Ui::TForm1& ui) {
    return {
        .PageControl1 = ui.PageControl1,
        .TabSheet3 = ui.TabSheet3,
        .Label4 = ui.Label4,
        .Label5 = ui.Label5,
        .Label6 = ui.Label6,
        .Label7 = ui.Label7,
        .Label8 = ui.Label8,
        .Label9 = ui.Label9,
        .Label10 = ui.Label10,
        .Label14 = ui.Label14,
        .Label16 = ui.Label16,
    };
}

}  // namespace

TForm1::TForm1(const QString& programDir, const platform::Services& services, QWidget* parent)
    : QWidget(parent),
      services_(services),
      programDir_(programDir),
      store_(std::make_unique<app::SettingsStore>(programDir, services_.files)),
      ui(std::make_unique<Ui::TForm1>()) {
    InitResources();
    platform::InstallFontSubstitutes();
    ui->setupUi(this);
    zelvor::ui::MakeFixedWindow(this, QSize(446, 274));
    // Screen readers hear the label a control stands beside and links as links.
    zelvor::widgets::InstallAccessibility();

    updateChecks_ = new app::UpdateChecks(
        this, ui->Button_obnov,
        {services_.http, services_.messages, services_.opener, services_.environment});
    connect(this, &TForm1::programEndRequested, updateChecks_, &app::UpdateChecks::ProgramEnding);

    catalog_ = new app::CategoryCatalog(programDir_, services_.messages, this);
    // The category windows change the list at run time: a fatal problem then ends the program.
    connect(catalog_, &app::CategoryCatalog::listChanged, this, [this](StartResult& result) {
        result = LoadCategories();
        if (result == StartResult::MustEnd) emit programEndRequested();
    });
    settings_ = new app::SettingsPage(this, SettingsControlsOf(*ui),
                                      {services_.messages, services_.colours, services_.autostart,
                                       services_.opacity, services_.environment},
                                      *store_);
    shortcut_ = new app::PopupShortcut(this, services_.messages, services_.shortcut, *store_);
    about_ = new app::AboutPage(this, AboutControlsOf(*ui), services_.messages, services_.opener,
                                services_.environment, programDir_);
    drag_ = new zelvor::ui::DragByBody(this, services_.messages,
                                       [this](QWidget* area) { FormMouseDown(area); });
    // The empty box stands until the first category is shown.
    SetUpPanel();
    tray_ = new app::TrayMenu(this, services_.messages, services_.opener, services_.tray,
                              programDir_, *store_);
    ConnectControls();
    // The system menu ends the program too, where the system lets a program add to it.
    platform::AddSystemMenuCommand(this, QStringLiteral("Закрыть"),
                                   zelvor::ui::Guarded(services_.messages, this, &TForm1::N1Click));

    SetUpSearch();
}

TForm1::~TForm1() = default;

void TForm1::ConnectControls() {
    auto& messages = services_.messages;
    zelvor::ui::ConnectGuarded(messages, &tray_->Icon(), &platform::TrayIcon::leftClicked, this,
                               &TForm1::ctClick);
    zelvor::ui::ConnectGuarded(messages, tray_, &app::TrayMenu::closeChosen, this,
                               &TForm1::N1Click);
    zelvor::ui::ConnectGuarded(messages, tray_, &app::TrayMenu::shortcutSettingsChosen, this,
                               &TForm1::ShortcutSettingsClick);
    // The global shortcut opens the panel at the pointer (which guards its own work).
    connect(shortcut_, &app::PopupShortcut::activated, this, &TForm1::OpenSmilePopup);
    connect(tray_, &app::TrayMenu::importChosen, this, [this] { ImportPackClick(); });
    connect(tray_, &app::TrayMenu::recentChosen, copier_,
            [this](const QString& code) { copier_->PutCode(code); });
    connect(copier_, &app::CodeCopier::codeToRemember, tray_, &app::TrayMenu::Remember);
    connect(settings_, &app::SettingsPage::boxColourChosen, this,
            [this](const QColor& colour) { panel_->Box()->setBoxColour(colour); });

    zelvor::ui::ConnectGuarded(messages, ui->TB, &QSlider::valueChanged, this, &TForm1::TBChange);
    zelvor::ui::ConnectGuarded(messages, ui->a_z, &QCheckBox::toggled, this, &TForm1::a_zClick);
    zelvor::ui::ConnectGuarded(messages, ui->svora4_close, &QCheckBox::toggled, this,
                               &TForm1::svora4_closeClick);
    zelvor::ui::ConnectGuarded(messages, ui->Button_PutDoServera, &QPushButton::clicked, this,
                               &TForm1::Button_PutDoServeraClick);
    zelvor::ui::ConnectGuarded(messages, ui->CB, &QComboBox::currentIndexChanged, this,
                               &TForm1::CBChange);
    ui->CB->installEventFilter(this);
    zelvor::ui::ConnectGuarded(messages, ui->Button_cvet, &QPushButton::clicked, this,
                               &TForm1::Button_cvetClick);
    // These two boxes answer the mouse only; the keyboard toggles them without writing.
    zelvor::ui::OnMouseRelease(ui->animaciya,
                               zelvor::ui::Guarded(messages, this, &TForm1::animaciyaMouseUp));
    zelvor::ui::OnMouseRelease(ui->obnovlen,
                               zelvor::ui::Guarded(messages, this, &TForm1::obnovlenMouseUp));
    zelvor::ui::OnLeftClick(ui->Label16,
                            zelvor::ui::Guarded(messages, this, &TForm1::Label16Click));
    zelvor::ui::OnLeftClick(ui->Label14,
                            zelvor::ui::Guarded(messages, this, &TForm1::Label14Click));
    zelvor::ui::ConnectGuarded(messages, ui->JvXPButton2, &QPushButton::clicked, this,
                               &TForm1::JvXPButton2Click);
    zelvor::ui::ConnectGuarded(messages, qApp, &QGuiApplication::commitDataRequest, this,
                               &TForm1::SessionEnding);
}

TForm1::StartResult TForm1::Start() {
    // An error inside the start-up sequence ends the sequence only; the program goes on.
    StartResult result = StartResult::Running;
    platform::RunGuarded(services_.messages, [&] { result = FormCreate(); });
    // The global shortcut comes after the sequence, whatever became of it: the program runs
    // on with its tray icon, and the combination is its other way in.
    if (result == StartResult::Running) {
        platform::RunGuarded(services_.messages, [this] { shortcut_->Start(); });
    }
    return result;
}

TForm1::StartResult TForm1::FormCreate() {
    ShowTextsAndPlace();
    ForgetLastRun();
    settings_->ReadStartupSettings();
    settings_->ShowStartupSwitches();
    if (LoadCategories() == StartResult::MustEnd) return StartResult::MustEnd;
    ApplyTransparency();
    tray_->Show();
    settings_->ShowAutostartAndHideOnClose();
    // The window moves when dragged by its free area.
    drag_->watch({ui->GroupBox2, ui->GroupBox1, ui->TabSheet1, ui->StatusBar});
    if (settings_->CheckUpdates()) updateChecks_->ArmStartupCheck();
    services_.attributes.hideSettingsFile(store_->Path());
    return StartResult::Running;
}

void TForm1::ShowTextsAndPlace() {
    about_->ApplyTexts();
    ui->EditMaska->setToolTip(kMaskHint);
    zelvor::ui::CentreOnScreen(this);
}

void TForm1::ForgetLastRun() {
    updateChecks_->StopStartupCheck();
    catalog_->SetCategoryAdded(false);
    // The update answer's copy, in a folder of the user's own: in a temporary folder every
    // user shares, another user could otherwise put anything at the copy's fixed name first.
    updateChecks_->SetCopyLocation(services_.privateFolder.temporary(),
                                   QStringLiteral("fghDg6nbx9gSA.tmp"));
}

TForm1::StartResult TForm1::LoadCategories() {
    panel_->Forget();
    switch (catalog_->Load(this)) {
        case app::CategoryCatalog::Loaded::MustEnd:
            return StartResult::MustEnd;
        case app::CategoryCatalog::Loaded::None:
            // The selector and the panel keep what they showed; the lists behind them are empty.
            return StartResult::Running;
        case app::CategoryCatalog::Loaded::Some:
            break;
    }
    {
        const QSignalBlocker quiet(ui->CB);
        ui->CB->clear();
        for (const core::CategoryRecord& record : catalog_->Categories()) {
            ui->CB->addItem(QString::fromStdString(record.Name));
        }
        ui->CB->setCurrentIndex(0);
    }
    // The search looks through the categories as listed now.
    searchIndex_->Refresh();
    return BuildSmilePanel();
}

void TForm1::ApplyTransparency() { settings_->ApplyTransparency(); }

void TForm1::TBChange() { settings_->ApplyTransparency(); }

void TForm1::a_zClick() { settings_->AutostartClicked(); }

void TForm1::svora4_closeClick() { settings_->HideOnCloseClicked(); }

void TForm1::Button_cvetClick() { settings_->ChooseColour(); }

void TForm1::animaciyaMouseUp() { settings_->AnimateReleased(); }

void TForm1::obnovlenMouseUp() { settings_->CheckUpdatesReleased(); }

void TForm1::Label16Click() { about_->OpenSite(); }

void TForm1::Label14Click() { about_->OpenSmileySource(); }

void TForm1::JvXPButton2Click() { about_->OpenHelp(); }

void TForm1::Button_PutDoServeraClick() {
    if (catalog_->CategoryAdded()) {
        platform::ShowError(services_.messages, this,
                            QStringLiteral("Вы не перезапустили программу после того как "
                                           "добавили новую категорию.\rРекомендуется "
                                           "сделать это сейчас."));
        return;
    }
    // A new editor each time, as a fresh window; the one before it has been closed by now and
    // goes, so that opening the editor again and again holds one window, not one per opening.
    delete categoryEditor_;
    auto* editor = new TForm_PutDoServera(
        *catalog_, {services_.messages, services_.files, services_.modal, services_.environment},
        this);
    categoryEditor_ = editor;
    services_.modal.run(editor);
}

void TForm1::FormMouseDown(QWidget* area) { drag_->startMove(area); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->CB && event->type() == QEvent::Enter) {
        platform::RunGuarded(services_.messages, [this] { CBMouseEnter(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::FormCloseQuery() {
    if (settings_->MinimizeOnClose()) {
        tray_->HideApplication();
        return;
    }
    // A file that cannot be written is reported once; the program ends all the same, or every
    // further close would only repeat the message.
    settings_->WriteCloseSettings();
    emit programEndRequested();
}

void TForm1::SessionEnding() {
    // The session ends whatever the program answers; the mask and the opacity are kept, also
    // when the program sits hidden in the tray.
    settings_->WriteCloseSettings();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    platform::RunGuarded(services_.messages, [this] { FormCloseQuery(); });
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    // Only the free area: the pages, their group boxes and the status bar. The smiley box,
    // whose cells have a menu of their own, and the controls are not free.
    QWidget* under = childAt(event->pos());
    const bool free = !under || QList<QWidget*>{ui->TabSheet1, ui->TabSheet2, ui->TabSheet3,
                                                ui->GroupBox1, ui->GroupBox2, ui->StatusBar}
                                    .contains(under);
    if (!free) {
        event->ignore();
        return;
    }
    if (!windowMenu_) {
        windowMenu_ = new QMenu(this);
        windowMenu_->setObjectName(QStringLiteral("WindowMenu"));
        QAction* close = windowMenu_->addAction(QStringLiteral("Закрыть"));
        close->setObjectName(QStringLiteral("WindowCloseAction"));
        zelvor::ui::ConnectGuarded(services_.messages, close, &QAction::triggered, this,
                                   &TForm1::N1Click);
    }
    windowMenu_->popup(event->globalPos());
    event->accept();
}

void TForm1::ctClick() { tray_->Click(); }

void TForm1::N1Click() {
    // Ending from the tray keeps the mask and the opacity, as a normal close does.
    settings_->WriteCloseSettings();
    emit programEndRequested();
}

void TForm1::EndRequested() {
    platform::RunGuarded(services_.messages, [this] { N1Click(); });
}

void TForm1::ToggleFromCommand() {
    platform::RunGuarded(services_.messages, [this] { tray_->Toggle(); });
}

void TForm1::ShowFromSecondStart() {
    platform::RunGuarded(services_.messages, [this] { tray_->ShowFromSecondStart(); });
}

void TForm1::ShortcutSettingsClick() { shortcut_->OpenSettings(); }

void TForm1::ShowFromCommand() {
    platform::RunGuarded(services_.messages, [this] { tray_->ShowWindow(); });
}

void TForm1::StartHidden() {
    platform::RunGuarded(services_.messages, [this] { tray_->StartHidden(); });
}

void TForm1::ImportPackClick(const QString& path) {
    platform::RunGuarded(services_.messages, [&] {
        QString pack = path;
        if (pack.isEmpty()) {
            platform::FileChoice choice;
            choice.caption = QStringLiteral("Импорт набора смайлов");
            choice.filters = {QStringLiteral("Наборы смайлов (*.zip *.pak theme emoticons.xml "
                                             "emoticons icondef.xml Emoticons.plist *.gif *.png "
                                             "*.jpg *.jpeg *.webp)"),
                              QStringLiteral("Все файлы (*)")};
            const QStringList chosen = services_.chooser.choose(this, choice);
            if (chosen.isEmpty()) return;
            pack = chosen.front();
        }
        // One import window at a time: one still importing keeps its pack.
        if (importWindow_ && importWindow_->Importing()) {
            importWindow_->show();
            importWindow_->raise();
            importWindow_->activateWindow();
            return;
        }
        delete importWindow_;
        auto* window = new zelvor::forms::ImportWindow(*catalog_, services_.messages,
                                                       services_.files, pack, this);
        if (!window->HasPack()) {
            const QString why = window->ReadError();
            delete window;
            platform::ShowError(services_.messages, this, why);
            return;
        }
        importWindow_ = window;
        connect(window, &zelvor::forms::ImportWindow::finished, this,
                [this](bool ok, const QString& folder) {
                    if (ok) ChooseCategoryOfFolder(folder);
                });
        window->show();
        window->raise();
        window->activateWindow();
    });
}

void TForm1::ImportFromCommand(const QString& path, const QString& address,
                               std::function<void(bool ok, const QString& report)> reply) {
    auto* window =
        new zelvor::forms::ImportWindow(*catalog_, services_.messages, services_.files, path, this);
    window->hide();
    connect(window, &zelvor::forms::ImportWindow::finished, this,
            [this, window, reply](bool ok, const QString& folder, const QString& report) {
                if (ok) ChooseCategoryOfFolder(folder);
                reply(ok, report);
                window->deleteLater();
            });
    window->ImportWithoutAsking(address);
}

void TForm1::ChooseCategoryOfFolder(const QString& folder) {
    const auto& records = catalog_->Categories();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (QString::fromStdString(records[i].Folder) == folder) {
            // The selector's change builds the panel for it.
            if (ui->CB->currentIndex() != static_cast<int>(i)) {
                ui->CB->setCurrentIndex(static_cast<int>(i));
            }
            return;
        }
    }
}
