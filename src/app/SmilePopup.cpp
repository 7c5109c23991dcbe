#include "SmilePopup.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "CellName.h"
#include "CodeCopier.h"
#include "PanelInput.h"
#include "SearchIndex.h"
#include "SettingsStore.h"
#include "SmileFavourites.h"
#include "SmileIndex.h"
#include "SmilePanel.h"
#include "SmileTip.h"
#include "core/PopupPlace.h"
#include "core/PopupSettings.h"
#include "platform/Clipboard.h"
#include "platform/HandlerGuard.h"
#include "platform/PasteTarget.h"
#include "ui/GuardedConnect.h"
#include "widgets/GifAnimator.h"
#include "widgets/ScrollBox.h"

namespace zelvor::app {

namespace core = zelvor::core;
using platform::PasteResult;

namespace {

// How many of the smileys used most follow the favourites.
constexpr std::size_t kMostUsedShown = 14;
// How long a notice about the paste stays.
constexpr int kNoticeMs = 5000;

const QString kUnavailableNotice = QStringLiteral(
    "Вставить смайл в окно не удалось: рабочий стол не даёт программам вводить текст в "
    "чужие окна. Код в буфере обмена — вставьте его сами (Ctrl+V).");
const QString kRefusedNotice = QStringLiteral(
    "Это окно запущено с правами администратора, и программа не может вводить в него текст. "
    "Код в буфере обмена — вставьте его сами (Ctrl+V).");
const QString kNoTargetNotice =
    QStringLiteral("Вставить смайл некуда: окна, в котором вы были, уже нет. Код в буфере обмена.");

QStringList ToQStrings(const std::vector<std::string>& words) {
    QStringList list;
    for (const std::string& word : words) list.append(QString::fromStdString(word));
    return list;
}

}  // namespace

SmilePopup::SmilePopup(const SmilePopupServices& services, SettingsStore& store,
                       SmileFavourites& favourites, SearchIndex& index, const QLineEdit& mask,
                       std::function<PanelLook()> look, QWidget* parent)
    : QWidget(parent, Qt::Popup),
      services_(services),
      store_(store),
      favourites_(favourites),
      index_(index) {
    setObjectName(QStringLiteral("SmilePopup"));
    setWindowTitle(QStringLiteral("Zelvor"));
    setMinimumSize(core::kPopupMinWidth, core::kPopupMinHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);

    PopupSearch = new QLineEdit(this);
    PopupSearch->setObjectName(QStringLiteral("PopupSearch"));
    PopupSearch->setPlaceholderText(
        QStringLiteral("Поиск смайла (Enter — вставить, Esc — закрыть)"));
    PopupSearch->setAccessibleName(QStringLiteral("Поиск смайла"));
    PopupSearch->setClearButtonEnabled(true);
    PopupSearch->installEventFilter(this);
    layout->addWidget(PopupSearch);

    PopupBody = new QWidget(this);
    PopupBody->setObjectName(QStringLiteral("PopupBody"));
    // The box fills the body, whatever size the panel is given.
    PopupBody->installEventFilter(this);
    layout->addWidget(PopupBody, 1);

    // The status line says what a copy put on the clipboard; its grip resizes the panel.
    PopupStatus = new QStatusBar(this);
    PopupStatus->setObjectName(QStringLiteral("PopupStatus"));
    PopupStatus->setSizeGripEnabled(true);
    layout->addWidget(PopupStatus);

    platform::MessagePresenter& messages = services_.messages;
    panel_ = new SmilePanel(PopupBody, messages, index_.Categories(), index_.ProgramDir(),
                            std::move(look), this);
    panel_->setObjectName(QStringLiteral("PopupPanel"));
    // The typing stays in the search field; the box takes the keys the field passes on.
    connect(panel_, &SmilePanel::boxReplaced, this,
            [](widgets::ScrollBox* box) { box->setFocusPolicy(Qt::NoFocus); });
    panel_->Box()->setFocusPolicy(Qt::NoFocus);
    copier_ = new CodeCopier(*panel_, mask, *PopupStatus, services_.clipboard, messages, this);
    copier_->setObjectName(QStringLiteral("PopupCodes"));
    connect(copier_, &CodeCopier::codeToRemember, this, &SmilePopup::codeToRemember);
    auto* tip = new SmileTip(*panel_, *copier_, this);
    input_ = new PanelInput({.panel = *panel_,
                             .codes = *copier_,
                             .tip = *tip,
                             .messages = messages,
                             .opener = services_.opener,
                             .clock = services_.clock},
                            this);
    input_->SetFavourites(&favourites_);
    ui::ConnectGuarded(messages, panel_, &SmilePanel::cellClicked, this,
                       [this](widgets::GifAnimator* cell) {
                           if (const auto k = CellIndexOf(*cell)) Pick(*k);
                       });
    ui::ConnectGuarded(messages, PopupSearch, &QLineEdit::textEdited, this, &SmilePopup::Search);
    connect(&services_.paste, &platform::PasteTarget::pasted, this, &SmilePopup::PasteDone);
    connect(&favourites_, &SmileFavourites::changed, this, [this] {
        // The first rows follow a change made here, while nothing is being searched.
        if (isVisible() && PopupSearch->text().isEmpty() && !picking_) ShowStart();
    });
    // The index's first listing, when the panel was drawn before it came in.
    ui::ConnectGuarded(messages, &index_, &SearchIndex::changed, this, &SmilePopup::FillCategories);

    const core::PopupSettings settings = core::ReadPopupSettings(store_.File());
    savedSize_ = QSize(settings.width, settings.height);
    resize(savedSize_);
}

SmilePopup::~SmilePopup() = default;

void SmilePopup::OpenAtPointer() {
    if (picking_) return;  // the paste before is still under way
    // Open already: the window to paste into is the one remembered then, not the panel.
    if (isVisible()) {
        raise();
        PopupSearch->setFocus(Qt::PopupFocusReason);
        return;
    }
    services_.paste.remember();
    const core::PopupSettings settings = core::ReadPopupSettings(store_.File());
    terminals_ = ToQStrings(settings.terminals);
    restoreClipboard_ = settings.restoreClipboard;

    const QPoint pointer = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const core::Box placed =
        core::PlacePopup(pointer.x(), pointer.y(), savedSize_.width(), savedSize_.height(),
                         {room.left(), room.top(), room.width(), room.height()});
    setGeometry(placed.left, placed.top, placed.width, placed.height);

    PopupSearch->clear();
    PopupStatus->clearMessage();
    indexed_ = false;
    ShowStart();
    // The categories' smileys come once the panel has been drawn (event()): listing every
    // folder may take longer than a frame.
    fillPending_ = true;
    show();
    raise();
    activateWindow();
    PopupSearch->setFocus(Qt::PopupFocusReason);
}

bool SmilePopup::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Painted (its parts are painted in the same pass, just after it), once the window shows.
    if (event->type() == QEvent::Paint && fillPending_ && isVisible()) {
        fillPending_ = false;
        QTimer::singleShot(0, this, [this] {
            platform::RunGuarded(services_.messages, [this] { FillCategories(); });
        });
    }
    return handled;
}

void SmilePopup::ShowStart() {
    std::vector<SmileSource> sources = favourites_.FavouritesAndMostUsed(kMostUsedShown);
    if (indexed_) sources.insert(sources.end(), index_.Sources().begin(), index_.Sources().end());
    panel_->ShowSources(std::move(sources));
}

void SmilePopup::FillCategories() {
    if (!isVisible() || indexed_) return;
    // The index lists on the panels' reading thread; until its first listing is in, the panel
    // shows the favourites and the most used, and the listing's arrival fills it (changed()).
    if (!index_.Ready()) {
        index_.Start();
        return;
    }
    indexed_ = true;
    if (PopupSearch->text().isEmpty()) {
        ShowStart();
    } else {
        Search(PopupSearch->text());
    }
}

void SmilePopup::Search(const QString& text) {
    if (text.isEmpty()) {
        ShowStart();
        return;
    }
    if (!indexed_) {
        // Typed before the first listing came in: a search waits for it, as the window's does.
        index_.WaitForFirstListing();
        indexed_ = true;
    }
    std::vector<SmileSource> matches = MatchSmiles(index_.Sources(), text);
    const bool found = !matches.empty();
    panel_->ShowSources(std::move(matches));
    // The frame shows what Enter would pick.
    if (found) input_->FrameCell(0);
}

int SmilePopup::ChosenCell() const {
    const int framed = input_->KeyFocusedCell();
    return framed >= 0 ? framed : 0;
}

void SmilePopup::Pick(int k) {
    const SmileSource* source = panel_->Source(k);
    if (!source || picking_) return;
    const QString code = copier_->CodeFor(k);
    if (code.isEmpty()) return;
    const SmileSource picked = *source;
    // What the clipboard held, before the code takes its place.
    before_ = restoreClipboard_ ? services_.clipboard.snapshot() : nullptr;
    copier_->PutCode(code);  // a clipboard that cannot be opened stops here, with its message
    pickedCode_ = code;
    favourites_.Used(picked);
    picking_ = true;
    hide();
    services_.paste.paste(terminals_);
}

void SmilePopup::PasteDone(PasteResult result) {
    if (!picking_) return;
    picking_ = false;
    switch (result) {
        case PasteResult::Pasted:
            // Put back only while the clipboard still holds the code: another program that
            // took it meanwhile keeps it.
            if (before_ && services_.clipboard.text() == pickedCode_) {
                services_.clipboard.setMimeData(before_.release());
            }
            break;
        case PasteResult::Unavailable:
            if (!unavailableSaid_) Notice(kUnavailableNotice);
            unavailableSaid_ = true;
            break;
        case PasteResult::Refused:
            Notice(kRefusedNotice);
            break;
        case PasteResult::NoTarget:
            Notice(kNoTargetNotice);
            break;
    }
    before_.reset();
    emit pasteFinished(result);
}

void SmilePopup::Notice(const QString& text) {
    // A window that takes no focus, so that the user goes on where they were.
    if (!PopupNotice) {
        PopupNotice = new QLabel(nullptr, Qt::ToolTip);
        PopupNotice->setObjectName(QStringLiteral("PopupNotice"));
        PopupNotice->setWindowTitle(QStringLiteral("Zelvor: вставка"));
        PopupNotice->setWordWrap(true);
        PopupNotice->setMargin(6);
        PopupNotice->setFixedWidth(360);
        PopupNotice->setAttribute(Qt::WA_DeleteOnClose);
        QTimer* close = new QTimer(PopupNotice);
        close->setObjectName(QStringLiteral("PopupNoticeTimer"));
        close->setSingleShot(true);
        connect(close, &QTimer::timeout, PopupNotice, &QWidget::close);
        connect(this, &QObject::destroyed, PopupNotice, &QObject::deleteLater);
    }
    PopupNotice->setText(text);
    PopupNotice->adjustSize();
    PopupNotice->move(geometry().topLeft());
    PopupNotice->show();
    PopupNotice->findChild<QTimer*>(QStringLiteral("PopupNoticeTimer"))->start(kNoticeMs);
}

void SmilePopup::ToggleFavourite() {
    const int k = ChosenCell();
    const SmileSource* source = panel_->Source(k);
    if (!source) return;
    const SmileSource chosen = *source;
    const bool favourite = !favourites_.IsFavourite(chosen);
    favourites_.SetFavourite(chosen, favourite);
    PopupStatus->showMessage(favourite ? QStringLiteral("В избранном: ") + chosen.file
                                       : QStringLiteral("Убрано из избранного: ") + chosen.file);
}

bool SmilePopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PopupBody && event->type() == QEvent::Resize) {
        panel_->SetBoxPlace(PopupBody->rect());
    }
    if (watched != PopupSearch || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Menu:
            // The frame in the box moves; the field keeps the focus for more typing.
            QCoreApplication::sendEvent(panel_->Box(), event);
            return true;
        case Qt::Key_F10:
            if (key->modifiers() != Qt::ShiftModifier) break;
            QCoreApplication::sendEvent(panel_->Box(), event);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            platform::RunGuarded(services_.messages, [this] { Pick(ChosenCell()); });
            return true;
        case Qt::Key_Escape:
            hide();
            return true;
        case Qt::Key_D:
            if (key->modifiers() != Qt::ControlModifier) break;
            platform::RunGuarded(services_.messages, [this] { ToggleFavourite(); });
            return true;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void SmilePopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    SaveSize();
    // Closed without a pick (Esc, a click elsewhere): the focus goes back where it was.
    if (!picking_) services_.paste.giveFocusBack();
}

void SmilePopup::SaveSize() {
    if (size() == savedSize_) return;
    savedSize_ = size();
    store_.WriteLater([size = savedSize_](core::ProfileFile& file) {
        file.WriteInteger(core::kPopupSection, core::kKeyPopupWidth, size.width());
        file.WriteInteger(core::kPopupSection, core::kKeyPopupHeight, size.height());
    });
}

}  // namespace zelvor::app
