#include "UpdateAnswer.h"

#include <QUrl>

#include "Potok_UpdateSmile.h"
#include "core/UpdateCheck.h"
#include "core/Version.h"
#include "platform/DesktopOpener.h"
#include "platform/Messages.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

namespace {

QString QuestionCaption() {
    return QStringLiteral("Новая версия \"%1\"").arg(platform::ApplicationTitle());
}

const QString kNoAddress = QStringLiteral(
    "Сведения о новой версии не содержат адреса для скачивания, поэтому открыть нечего.");
const QString kNotWebAddress = QStringLiteral(
    "Адрес для скачивания не открыт: открываются только веб-адреса, начинающиеся с "
    "\"http://\" или \"https://\".");

// Hands the address to the desktop's opener when it is a web address, else tells the user why
// nothing is opened.
void OpenDownloadAddress(const std::optional<QString>& address, QWidget* owner,
                         platform::MessagePresenter& messages, platform::DesktopOpener& opener) {
    if (!address || address->isEmpty()) {
        platform::ShowSystemBox(messages, owner, QuestionCaption(), kNoAddress,
                                platform::MessageIcon::Warning, platform::MessageButtons::Ok);
        return;
    }
    // The address comes from the network: only a web address goes to the desktop's opener,
    // never a local file, a local program or another scheme's handler.
    if (!core::IsWebAddress(address->toStdString()) ||
        !QUrl(*address, QUrl::StrictMode).isValid()) {
        platform::ShowSystemBox(messages, owner, QuestionCaption(), kNotWebAddress,
                                platform::MessageIcon::Warning, platform::MessageButtons::Ok);
        return;
    }
    platform::OpenAddress(opener, messages, *address);
}

}  // namespace

void TellUpdateOutcome(const UpdateOutcome& outcome, QWidget* owner,
                       platform::MessagePresenter& messages, platform::DesktopOpener& opener) {
    switch (outcome.verdict) {
        case UpdateOutcome::Verdict::Nothing:
            return;
        case UpdateOutcome::Verdict::Newer:
            if (platform::ShowSystemBox(messages, owner, QuestionCaption(), outcome.descriptorLine,
                                        platform::MessageIcon::Question,
                                        platform::MessageButtons::YesNo)) {
                OpenDownloadAddress(outcome.address, owner, messages, opener);
            }
            return;
        case UpdateOutcome::Verdict::NotNewer:
            // Only the user's own check says so; the start-up check stays silent.
            if (outcome.manual) {
                platform::ShowConfirmation(
                    messages, owner,
                    QStringLiteral(
                        "На данный момент установленная версия (%1) является самой новой.")
                        .arg(QString::fromLatin1(core::kProgramVersion)));
            }
            return;
    }
}
