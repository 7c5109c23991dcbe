/*
 * Turns the stored shortcut settings into a registered global shortcut and tells the user how that
 * went. Start reads the settings and registers them; later changes come from the settings window
 * through Apply, which writes them first and then registers again. Status changes from the
 * platform shortcut meet in StatusChanged, which updates the window, if there is one, and reports
 * problems on stderr. The wording and the problem flag are worked out afresh from settings_ and
 * the shortcut's current status each time.
 */
#include "PopupShortcut.h"

#include <cstdio>

#include <QKeySequence>
#include <QWidget>

#include "SettingsStore.h"
#include "forms/Klavisha.h"
#include "platform/GlobalShortcut.h"
#include "platform/HandlerGuard.h"
#include "ui/GuardedConnect.h"

namespace zelvor::app {
namespace {

using Status = platform::GlobalShortcut::Status;

const QString kHint = QStringLiteral(
    "Можно назначить сочетание клавиш в настройках рабочего стола: пусть оно запускает команду "
    "«zelvor --popup».");

// A stored text that names no combination (or names a key the toolkit does not know).
bool Unreadable(const QKeySequence& keys) {
    // The emptiness test must come first, since keys[0] needs at least one combination.
    return keys.isEmpty() || keys[0].key() == Qt::Key_unknown;
}

}  // namespace

PopupShortcut::PopupShortcut(QWidget* window, platform::MessagePresenter& messages,
                             platform::GlobalShortcut& shortcut, SettingsStore& store)
    : QObject(window), window_(window), messages_(messages), shortcut_(shortcut), store_(store) {
    setObjectName(QStringLiteral("PopupShortcut"));
    connect(&shortcut_, &platform::GlobalShortcut::activated, this, &PopupShortcut::activated);
    connect(&shortcut_, &platform::GlobalShortcut::statusChanged, this,
            &PopupShortcut::StatusChanged);
}

void PopupShortcut::Start() {
    settings_ = core::ReadShortcutSettings(store_.File());
    Register();
}

void PopupShortcut::Register() {
    const QKeySequence keys = forms::ShortcutKeys(settings_);
    if (!settings_.wanted() || Unreadable(keys)) {
        // The empty sequence takes the place of the combination passed earlier, so switching off
        // and an unreadable text go the same way.
        shortcut_.Register(QKeySequence());
        // An unreadable combination is a problem of its own, said once too.
        if (settings_.wanted()) StatusChanged();
        return;
    }
    // Only the first combination is passed on: of "Ctrl+K, Ctrl+S" that is Ctrl+K.
    shortcut_.Register(QKeySequence(keys[0]));
}

void PopupShortcut::Apply(const core::ShortcutSettings& settings) {
    if (settings == settings_) return;
    core::ProfileFile file = store_.File();
    try {
        core::WriteShortcutSettings(file, settings);
    } catch (...) {
        // Not kept, so not taken either: the window shows again what still holds.
        if (form_) form_->ShowSettings(settings_);
        throw;
    }
    // Reached only once the write has succeeded. told_ is cleared before Register, which may call
    // StatusChanged at once; a problem that persists under the new settings is then reported
    // again.
    settings_ = settings;
    told_.clear();
    Register();
}

bool PopupShortcut::HasProblem() const {
    if (!settings_.wanted()) return false;
    // Tested before the status, because Register passed an empty sequence for such a text and the
    // status says nothing about it.
    if (Unreadable(forms::ShortcutKeys(settings_))) return true;
    const Status status = shortcut_.status();
    return status == Status::Taken || status == Status::Refused || status == Status::Unsupported;
}

QString PopupShortcut::StatusText() const {
    if (!settings_.on) return QStringLiteral("Сочетание клавиш выключено.");
    const QKeySequence keys = forms::ShortcutKeys(settings_);
    if (settings_.keys.empty()) return QStringLiteral("Сочетание клавиш не задано.");
    if (Unreadable(keys)) {
        return QStringLiteral("Сочетание клавиш «%1» в файле «Zelvor.ini» не распознано. ")
                   .arg(QString::fromStdString(settings_.keys)) +
               kHint;
    }
    const platform::GlobalShortcut& shortcut = shortcut_;
    const QString shown = keys.toString(QKeySequence::NativeText);
    switch (shortcut.status()) {
        case Status::Off:
            return QStringLiteral("Сочетание клавиш %1 не назначено.").arg(shown);
        case Status::Waiting:
            return QStringLiteral("Сочетание клавиш %1 назначается: ждём ответа рабочего стола…")
                .arg(shown);
        case Status::Active:
            return QStringLiteral("Сочетание клавиш %1 открывает панель смайликов.")
                .arg(shortcut.shownAs().isEmpty() ? shown : shortcut.shownAs());
        case Status::Taken:
            return QStringLiteral("Сочетание клавиш %1 уже занято другой программой. ").arg(shown) +
                   kHint;
        case Status::Refused: {
            const QString because = shortcut.detail().isEmpty()
                                        ? QString()
                                        : QStringLiteral(" (%1)").arg(shortcut.detail());
            // Both values go in with one arg call, so a "%1" inside the detail stays as it is. The
            // detail brings its own leading space: "busy" gives " (busy)", and an empty one leaves
            // no gap before the full stop.
            return QStringLiteral("Сочетание клавиш %1 назначить не удалось%2. ")
                       .arg(shown, because) +
                   kHint;
        }
        case Status::Unsupported:
            return QStringLiteral(
                       "Этот рабочий стол не даёт программам назначать свои сочетания "
                       "клавиш. ") +
                   kHint;
    }
    return {};
}

void PopupShortcut::StatusChanged() {
    const QString text = StatusText();
    const bool problem = HasProblem();
    if (form_) form_->ShowStatus(text, problem);
    // Only a repeat of the last reported text is silenced: problems A, A, B, A print three lines.
    // A recovery in between does not clear told_, so A, working, A prints one.
    if (problem && text != told_) {
        told_ = text;
        std::fprintf(stderr, "Zelvor: %s\n", text.toUtf8().constData());
        std::fflush(stderr);
    }
}

void PopupShortcut::OpenSettings() {
    // The window is built once and then reused. It is filled before `changed` is connected, so the
    // first filling cannot reach Apply.
    if (!form_) {
        form_ = new TForm_Klavisha(window_);
        form_->ShowSettings(settings_);
        form_->ShowStatus(StatusText(), HasProblem());
        ui::ConnectGuarded(messages_, form_.data(), &TForm_Klavisha::changed, this,
                           &PopupShortcut::Apply);
    }
    form_->show();
    form_->raise();
    form_->activateWindow();
}

}  // namespace zelvor::app
