/*
 * Runs one pass over the panel's pictures. Start copies their names and addresses into
 * `pictures_`, AskMore opens probes up to the limit, and Answered frees a slot and calls AskMore
 * again, until Finish reports the totals. `next_` is the first picture not yet looked at and
 * `open_` the number of probes in flight. Finish and Stop both leave through End, which takes the
 * filter off the application and drops open probes. The probe callbacks hold indices into
 * `pictures_`, so the vector may be filled only in Start, before the first probe.
 */
#include "AddressCheck.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStatusBar>
#include <QWidget>

#include "SmilePanel.h"
#include "core/UpdateCheck.h"
#include "platform/AddressProbe.h"
#include "platform/Messages.h"

namespace zelvor::app {
namespace {

// Only Missing puts the status into the text: a status of 404 gives "ответ 404". Answered does not
// call this for Found.
QString WhyMissing(const platform::ProbeAnswer& answer) {
    switch (answer.outcome) {
        case platform::ProbeAnswer::Outcome::Missing:
            return QStringLiteral("ответ %1").arg(answer.status);
        case platform::ProbeAnswer::Outcome::TimedOut:
            return QStringLiteral("нет ответа");
        case platform::ProbeAnswer::Outcome::Failed:
        case platform::ProbeAnswer::Outcome::Found:
            break;
    }
    return QStringLiteral("не удалось соединиться");
}

}  // namespace

AddressCheck::AddressCheck(SmilePanel& panel, QStatusBar& status,
                           platform::MessagePresenter& messages, platform::AddressProber& prober,
                           QWidget* window)
    : QObject(window),
      panel_(panel),
      status_(&status),
      messages_(messages),
      prober_(prober),
      window_(window) {
    setObjectName(QStringLiteral("AddressCheck"));
}

// The questions under way go with it: their connections close.
AddressCheck::~AddressCheck() {
    // The filter sits on the application only while a check runs; End has already removed it
    // otherwise.
    if (running_) QCoreApplication::instance()->removeEventFilter(this);
}

void AddressCheck::Start() {
    if (running_) return;
    pictures_.clear();
    notWeb_.clear();
    next_ = answered_ = found_ = 0;
    open_ = 0;
    const int count = static_cast<int>(panel_.Sources().size());
    for (int k = 0; k < count; ++k) {
        Picture picture;
        // The dereference counts on Source(k) being non-null for each k below the size of
        // Sources().
        picture.name = panel_.Source(k)->file;
        picture.address = panel_.CellAddress(k);
        // Only a web address is asked: a server is never asked about anything else.
        if (!core::IsWebAddress(picture.address.toStdString())) {
            // Marked done so that AskMore steps over it without using up a slot.
            picture.done = true;
            // The picture is pushed just below, so the present size is the index it will get.
            notWeb_.push_back(pictures_.size());
        }
        pictures_.push_back(std::move(picture));
    }
    // Must be set before AskMore, whose loop and end test both look at it. With no web address at
    // all AskMore goes straight to Finish, so the box still appears.
    running_ = true;
    // Esc anywhere in the program stops the check, before any shortcut of the window takes it.
    QCoreApplication::instance()->installEventFilter(this);
    AskMore();
}

// Fills the free slots, then either finishes or shows the progress. With ten web addresses the
// first call opens probes 0 to 3 and leaves `next_` at 4; each answer after that opens one more.
void AddressCheck::AskMore() {
    while (running_ && open_ < kMaxAtOnce && next_ < pictures_.size()) {
        const std::size_t i = next_++;
        Picture& picture = pictures_[i];
        if (picture.done) continue;
        picture.request = prober_.probe(picture.address);
        ++open_;
        // The connection is made once probe() has returned, so the answer has to come later than
        // that; one given inside probe() would reach nobody.
        connect(picture.request.get(), &platform::ProbeRequest::finished, this,
                [this, i](const platform::ProbeAnswer& answer) { Answered(i, answer); });
    }
    // Both tests are needed: `next_` reaches the end while the last probes are still open. The
    // return keeps ShowProgress from putting the text back after Finish has cleared it.
    if (running_ && open_ == 0 && next_ >= pictures_.size()) {
        Finish();
        return;
    }
    ShowProgress();
}

void AddressCheck::Answered(std::size_t i, const platform::ProbeAnswer& answer) {
    if (!running_ || i >= pictures_.size()) return;
    Picture& picture = pictures_[i];
    // Let go from the event loop, not inside its own signal.
    picture.request.release()->deleteLater();
    picture.done = true;
    // The slot is given back before AskMore runs, so that it can open the next probe in it.
    --open_;
    ++answered_;
    if (answer.outcome == platform::ProbeAnswer::Outcome::Found) {
        ++found_;
    } else {
        // A non-empty reason is what makes Finish list the picture as not found.
        picture.missing = WhyMissing(answer);
    }
    AskMore();
}

void AddressCheck::ShowProgress() {
    if (!status_) return;
    // Addresses that are not asked are left out of the total: 12 pictures, 2 of them without a web
    // address, count up to 10.
    const std::size_t asked = pictures_.size() - notWeb_.size();
    shown_ =
        QStringLiteral("Проверка адресов: %1 из %2 (Esc — остановить)").arg(answered_).arg(asked);
    status_->showMessage(shown_);
}

void AddressCheck::Finish() {
    const std::size_t asked = pictures_.size() - notWeb_.size();
    QStringList lines;
    lines << QStringLiteral("Найдено на сервере: %1 из %2.").arg(found_).arg(asked);
    QStringList missing;
    std::size_t missingCount = 0;
    for (const Picture& picture : pictures_) {
        if (picture.missing.isEmpty()) continue;
        // The count goes on past the limit while the names stop at it: 13 missing pictures give 10
        // names and "…и ещё 3".
        if (++missingCount <= static_cast<std::size_t>(kMaxNamed)) {
            missing << QStringLiteral("%1 — %2 (%3)")
                           .arg(picture.name, picture.address, picture.missing);
        }
    }
    if (missingCount > 0) {
        lines << QStringLiteral("Не найдены:") << missing;
        if (missingCount > static_cast<std::size_t>(kMaxNamed)) {
            lines << QStringLiteral("…и ещё %1.").arg(missingCount - kMaxNamed);
        }
    }
    if (!notWeb_.empty()) {
        lines << QStringLiteral("Не проверены, это не веб-адреса:");
        for (std::size_t n = 0; n < notWeb_.size() && n < static_cast<std::size_t>(kMaxNamed);
             ++n) {
            const Picture& picture = pictures_[notWeb_[n]];
            lines << QStringLiteral("%1 — %2").arg(picture.name, picture.address);
        }
        if (notWeb_.size() > static_cast<std::size_t>(kMaxNamed)) {
            lines << QStringLiteral("…и ещё %1.").arg(notWeb_.size() - kMaxNamed);
        }
    }
    // The check ends before the box opens; a filter still in place would take an Esc meant for the
    // box.
    End();
    // Cleared only if the bar still shows this check's own text; a message put up by something
    // else since then stays.
    if (status_ && status_->currentMessage() == shown_) status_->clearMessage();
    platform::ShowInformation(messages_, window_, lines.join(QLatin1Char('\r')));
}

void AddressCheck::Stop() {
    if (!running_) return;
    const std::size_t asked = pictures_.size() - notWeb_.size();
    const std::size_t answered = answered_;
    End();
    if (status_) {
        status_->showMessage(QStringLiteral("Проверка адресов остановлена: проверено %1 из %2.")
                                 .arg(answered)
                                 .arg(asked));
    }
}

// The common end of Finish and Stop. `pictures_` and the counters keep their values until the next
// Start, and resetting a request that was already released does nothing.
void AddressCheck::End() {
    running_ = false;
    QCoreApplication::instance()->removeEventFilter(this);
    // The questions still open are given up: their connections close now.
    for (Picture& picture : pictures_) picture.request.reset();
    open_ = 0;
}

bool AddressCheck::eventFilter(QObject* watched, QEvent* event) {
    // Keys go to widgets. What other threads post to the main thread's objects (the network's
    // and the proxy lookup's queued calls) is passed by unread.
    if (!running_ || !watched->isWidgetType()) return QObject::eventFilter(watched, event);
    // Qt offers a key as ShortcutOverride before it looks for shortcuts, and sends it as KeyPress
    // once the override is accepted. Esc with a modifier is not taken.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Taken as the check's: no shortcut of the window (search's Esc) acts on it.
            event->accept();
            // Stopping on the override already would remove the filter, and the key press that
            // follows would get through to the window.
            if (event->type() == QEvent::KeyPress) Stop();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zelvor::app
