// The main window's life: start-up sequence, transparency, tray, moving and closing.
#include "Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

#include "core/Error.h"
#include "core/Settings.h"
#include "core/SystemText.h"
#include "core/Version.h"
#include "platform/Autostart.h"
#include "platform/ColorDialog.h"
#include "platform/EndProgram.h"
#include "platform/Environment.h"
#include "platform/FileAttributes.h"
#include "platform/HandlerGuard.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/PrivateFolder.h"
#include "platform/SerialWorker.h"
#include "platform/TrayIcon.h"
#include "platform/TrayPresence.h"
#include "platform/WindowServices.h"
#include "ui_Unit1.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

// The icons live in this static library's resources, which need an explicit start.
static void InitResources() { Q_INIT_RESOURCE(zelvor); }

namespace {

// The date is that of the version's release.
const QString kVersionText =
    QStringLiteral("Версия: %1 (12.04.08)").arg(QString::fromLatin1(zelvor::core::kProgramVersion));
const QString kAuthor = QStringLiteral("команда Zelvor");
const QString kContacts = QStringLiteral("Контакты: zelvor@example.org");
const QString kSiteCaption = QStringLiteral("Сайт программы:");
const QString kMaskHint = QStringLiteral("Символ \"*\" будет являться адресом до смайла");

}  // namespace

TForm1::TForm1(const QString& programDir, QWidget* parent)
    : QWidget(parent),
      settingsWriter_(std::make_unique<platform::SerialWorker>()),
      ui(std::make_unique<Ui::TForm1>()),
      programDir_(programDir),
      services_(platform::SystemServices()) {
    // Ending at once still finishes the writes handed over.
    settingsWriterFinaliser_ =
        platform::AddEndFinaliser([writer = settingsWriter_.get()] { writer->waitIdle(); });
    InitResources();
    platform::InstallFontSubstitutes();
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(446, 274);
    platform::KeepFixedSize(this);
    setFocusPolicy(Qt::ClickFocus);

    Timer_obnovlenie = new QTimer(this);
    Timer_obnovlenie->setObjectName(QStringLiteral("Timer_obnovlenie"));
    Timer_obnovlenie->setSingleShot(true);
    Timer_ChekUpdate = new QTimer(this);
    Timer_ChekUpdate->setObjectName(QStringLiteral("Timer_ChekUpdate"));
    Timer_ChekUpdate->setInterval(3000);
    ConnectUpdateCheck();

    // The empty box stands until the first category is shown.
    SetUpPanel();
    CreateTray();

    connect(ui->TB, &QSlider::valueChanged, this,
            [this] { platform::RunGuarded([this] { TBChange(); }); });
    connect(ui->a_z, &QCheckBox::toggled, this,
            [this] { platform::RunGuarded([this] { a_zClick(); }); });
    connect(ui->svora4_close, &QCheckBox::toggled, this,
            [this] { platform::RunGuarded([this] { svora4_closeClick(); }); });
    connect(ui->Button_PutDoServera, &QPushButton::clicked, this,
            [this] { platform::RunGuarded([this] { Button_PutDoServeraClick(); }); });
    connect(ui->CB, &QComboBox::currentIndexChanged, this,
            [this] { platform::RunGuarded([this] { CBChange(); }); });
    ui->CB->installEventFilter(this);
    ConnectSettingsAndAbout();
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this] { platform::RunGuarded([this] { SessionEnding(); }); });

    SetUpSearch();
    NameControlsForScreenReaders();
    // An error inside the start-up sequence ends the sequence only; the program goes on.
    platform::RunGuarded([this] { FormCreate(); });
}

TForm1::~TForm1() { platform::RemoveEndFinaliser(settingsWriterFinaliser_); }

core::ProfileFile TForm1::SettingsFile() const {
    settingsWriter_->waitIdle();
    return core::ProfileFile(
        platform::ToFsPath(programDir_ + QString::fromLatin1(core::kSettingsFileName)));
}

void TForm1::CreateTray() {
    PM = new QMenu(this);
    PM->setObjectName(QStringLiteral("PM"));
    N1 = PM->addAction(QStringLiteral("Закрыть"));
    N1->setObjectName(QStringLiteral("N1"));
    connect(N1, &QAction::triggered, this, [this] { platform::RunGuarded([this] { N1Click(); }); });
    AddTrayMenuExtras();

    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/zelvor_%1.png").arg(size), QSize(size, size));
    }
    setWindowIcon(icon);
    ct_ = new platform::TrayIcon(this, icon, PM, platform::CurrentTrayPresence());
    ct_->setObjectName(QStringLiteral("ct"));
    connect(ct_, &platform::TrayIcon::leftClicked, this,
            [this] { platform::RunGuarded([this] { ctClick(); }); });
    // The icon is in the notification area from the moment the window exists.
    ct_->show();
}

void TForm1::ApplyAboutTexts() {
    const QString site = platform::SiteBase();
    setWindowTitle(QStringLiteral("Zelvor"));
    ui->Label9->setText(kContacts);
    ui->Label4->setText(QStringLiteral("Zelvor"));
    ui->Label7->setText(kVersionText);
    ui->Label8->setText(kSiteCaption);
    ui->Label16->setText(site);
    ui->Label5->setText(QStringLiteral("Автор программы:"));
    ui->Label6->setText(kAuthor);
    // The smileys are the project's own drawings, published on the program's site.
    ui->Label14->setText(SmileySourceAddress());
    ui->Label10->setText(QStringLiteral("Помощь в создании программы оказывали: ") +
                         QStringLiteral("пользователи и тестировщики"));
    // Labels take the size of their text, and a press on one stays with it rather than
    // dragging the window.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->adjustSize();
        label->setAttribute(Qt::WA_NoMousePropagation);
    }
}

void TForm1::FormCreate() {
    ApplyAboutTexts();                                               // 1
    ui->EditMaska->setToolTip(kMaskHint);                            // 2
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {  // 3
        move(screen->availableGeometry().center() - rect().center());
    }
    Timer_obnovlenie->stop();  // 4
    categoryAdded_ = false;
    updateTempName_ = QStringLiteral("fghDg6nbx9gSA.tmp");  // 5
    // A folder of the user's own: in a temporary folder every user shares, another user could
    // otherwise put anything at the copy's fixed name first.
    tempDir_ = platform::PrivateTempFolder();
    ReadStartupSettings();                      // 6
    ui->animaciya->setChecked(animateSmiles_);  // 7
    ui->obnovlen->setChecked(checkUpdates_);
    LoadCategories();     // 8
    ApplyTransparency();  // 9
    ct_->show();          // 10
    ct_->setHint(QStringLiteral("Zelvor"));
    ui->a_z->setChecked(platform::IsAutostartOn());  // 11
    ui->svora4_close->setChecked(minimizeOnClose_);  // 12
    for (QWidget* area :
         {static_cast<QWidget*>(ui->GroupBox2), static_cast<QWidget*>(ui->GroupBox1), ui->TabSheet1,
          static_cast<QWidget*>(ui->StatusBar)}) {  // 13
        area->installEventFilter(this);
    }
    if (checkUpdates_) {  // 14
        Timer_obnovlenie->setInterval(4000);
        Timer_obnovlenie->start();
    }
    platform::HideSettingsFile(programDir_ + QString::fromLatin1(core::kSettingsFileName));  // 15
}

void TForm1::ReadStartupSettings() {
    const core::Settings settings = core::ReadSettings(SettingsFile());
    // The slider keeps the value within 50..255; a change from its designed position applies
    // the opacity at once.
    ui->TB->setValue(settings.opacity);
    ui->EditMaska->setText(QString::fromStdString(settings.mask));
    minimizeOnClose_ = settings.minimizeOnClose;
    animateSmiles_ = settings.animate;
    checkUpdates_ = settings.checkUpdates;
    backColorHex_ = QString::fromStdString(settings.backColorHex);
}

void TForm1::ApplyTransparency() { platform::SetWindowAlpha(this, ui->TB->value() & 0xFF); }

void TForm1::TBChange() { ApplyTransparency(); }

void TForm1::a_zClick() {
    platform::SetAutostart(ui->a_z->isChecked(), platform::ExecutablePath());
}

void TForm1::svora4_closeClick() {
    const bool on = ui->svora4_close->isChecked();
    SettingsFile().WriteBool(core::kSettingsSection, core::kKeyMinimizeOnClose, on);
    minimizeOnClose_ = on;
}

void TForm1::FormMouseDown(QWidget* area) { mover_.pressed(area); }

void TForm1::mousePressEvent(QMouseEvent* event) {
    platform::RunGuarded([this] { FormMouseDown(this); });
    event->accept();
}

void TForm1::mouseMoveEvent(QMouseEvent* event) { mover_.moved(event->buttons()); }

void TForm1::mouseReleaseEvent(QMouseEvent*) { mover_.released(); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->CB) {
        if (event->type() == QEvent::Enter) platform::RunGuarded([this] { CBMouseEnter(); });
        return QWidget::eventFilter(watched, event);
    }
    // The group boxes, the smiley page and the status bar drag the window too.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            platform::RunGuarded([&] { FormMouseDown(static_cast<QWidget*>(watched)); });
            return true;
        case QEvent::MouseMove:
            mover_.moved(static_cast<QMouseEvent*>(event)->buttons());
            return true;
        case QEvent::MouseButtonRelease:
            mover_.released();
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

bool TForm1::WriteCloseSettings() {
    core::ProfileFile settings = SettingsFile();
    try {
        // Both keys in one replacement of the file: both are kept, or neither.
        settings.WriteTogether([&] {
            // An emptied mask keeps the stored one.
            if (!ui->EditMaska->text().isEmpty()) {
                settings.WriteString(core::kSettingsSection, core::kKeyMask,
                                     ui->EditMaska->text().toStdString());
            }
            settings.WriteInteger(core::kSettingsSection, core::kKeyOpacity, ui->TB->value());
        });
    } catch (const core::WriteError& error) {
        // The system's text for the reason is in its own code page.
        platform::ShowStandardError(QString::fromStdString(error.what()) + QStringLiteral(".\n") +
                                    QString::fromStdString(core::ErrorText(error.reason())));
        return false;
    } catch (const std::exception& error) {
        platform::ShowStandardError(QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

void TForm1::FormCloseQuery() {
    if (minimizeOnClose_) {
        ct_->hideApplication();
        return;
    }
    // A file that cannot be written is reported once; the program ends all the same, or every
    // further close would only repeat the message.
    WriteCloseSettings();
    platform::EndProgramNow();
}

void TForm1::SessionEnding() {
    // The session ends whatever the program answers; the mask and the opacity are kept, also
    // when the program sits hidden in the tray.
    WriteCloseSettings();
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    platform::RunGuarded([this] { FormCloseQuery(); });
}

void TForm1::ctClick() {
    if (ct_->isApplicationVisible()) {
        ct_->hideApplication();
    } else {
        ct_->showApplication();
    }
}

void TForm1::N1Click() {
    // Ending from the tray keeps the mask and the opacity, as a normal close does.
    WriteCloseSettings();
    platform::EndProgramNow();
}

void TForm1::EndRequested() {
    platform::RunGuarded([this] { N1Click(); });
}
