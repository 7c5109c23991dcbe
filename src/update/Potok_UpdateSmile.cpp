#include "Potok_UpdateSmile.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "core/UpdateCheck.h"
#include "core/Version.h"
#include "platform/DesktopOpener.h"
#include "platform/DurableFile.h"
#include "platform/HttpDownload.h"
#include "platform/MainThread.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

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

}  // namespace

TUpdateSmile::TUpdateSmile(UpdateCheckHost host, QString descriptorAddress, QString tempDir,
                           QString updateTempName)
    : host_(std::move(host)),
      context_(host_.owner.data()),
      descriptorAddress_(std::move(descriptorAddress)),
      tempDir_(std::move(tempDir)),
      updateTempName_(std::move(updateTempName)),
      // The agent name is the executable's file name, without its folder.
      agent_(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) {
    setObjectName(QStringLiteral("TUpdateSmile"));
}

void TUpdateSmile::run() {
    // Whatever goes wrong on the worker ends it without a message.
    bool stored = false;
    try {
        stored = DownloadToTemp(descriptorAddress_, updateTempName_);
        if (stored) Execute();
    } catch (...) {
    }
    if (stored && host_.answerJudged) {
        platform::RunOnMainThreadAndWait(context_, [this] { host_.answerJudged(); });
    }
}

bool TUpdateSmile::DownloadToTemp(const QString& address, const QString& name) {
    if (tempDir_.isEmpty()) return false;
    const platform::HttpAnswer answer = platform::HttpGet(address, agent_);
    downloaded_ =
        answer.outcome == platform::HttpAnswer::Outcome::Complete ? answer.body : QByteArray();
    std::error_code error;
    return platform::ReplaceFileWhole(platform::ToFsPath(tempDir_ + name),
                                      std::string_view(downloaded_.constData(), downloaded_.size()),
                                      platform::kPrivateCopy, error);
}

void TUpdateSmile::Execute() {
    // The bytes this worker put in place: a check running beside it may already have replaced
    // the local copy with its own.
    const std::string line = core::FirstDescriptorLine(downloaded_.toStdString());
    descriptorLine_ = QString::fromStdString(line);
    const std::optional<core::UpdateDescriptor> descriptor = core::ParseDescriptorLine(line);
    if (!descriptor) return;
    const std::optional<core::VersionComponents> own = core::ParseVersion(core::kProgramVersion);
    const std::optional<core::VersionComponents> published =
        core::ParseVersion(descriptor->version);
    if (!own || !published) return;

    if (core::IsNewerVersion(*published, *own)) {
        descriptorLine_ = QStringLiteral("Вышла новая версия: ") +
                          QString::fromStdString(descriptor->version) + QStringLiteral("\r") +
                          QStringLiteral("Скачать?");
        const std::optional<QString> address =
            descriptor->address ? std::optional(QString::fromStdString(*descriptor->address))
                                : std::nullopt;
        platform::RunOnMainThreadAndWait(context_, [&] {
            if (platform::ShowSystemBox(host_.owner, QuestionCaption(), descriptorLine_,
                                        platform::MessageIcon::Question, true)) {
                OpenDownloadAddress(address ? &*address : nullptr);
            }
        });
        return;
    }
    // The flag is read only now, on the main thread, together with the message it decides.
    platform::RunOnMainThreadAndWait(context_, [&] {
        if (host_.manualCheck()) host_.showUpToDate();
    });
}

void TUpdateSmile::OpenDownloadAddress(const QString* address) {
    if (!address || address->isEmpty()) {
        platform::ShowSystemBox(host_.owner, QuestionCaption(), kNoAddress,
                                platform::MessageIcon::Warning, false);
        return;
    }
    // The address comes from the network: only a web address goes to the desktop's opener,
    // never a local file, a local program or another scheme's handler.
    if (!core::IsWebAddress(address->toStdString()) ||
        !QUrl(*address, QUrl::StrictMode).isValid()) {
        platform::ShowSystemBox(host_.owner, QuestionCaption(), kNotWebAddress,
                                platform::MessageIcon::Warning, false);
        return;
    }
    platform::OpenAddress(*address);
}
