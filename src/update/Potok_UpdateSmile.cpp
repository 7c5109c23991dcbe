#include "Potok_UpdateSmile.h"

#include <string>
#include <string_view>
#include <system_error>

#include <QCoreApplication>
#include <QFileInfo>

#include "core/UpdateCheck.h"
#include "core/Version.h"
#include "platform/DurableFile.h"
#include "platform/HttpDownload.h"
#include "platform/Paths.h"

namespace core = zelvor::core;
namespace platform = zelvor::platform;

TUpdateSmile::TUpdateSmile(platform::HttpClient& http, QString descriptorAddress, QString tempDir,
                           QString updateTempName, bool manual, QObject* parent)
    : QObject(parent),
      http_(http),
      descriptorAddress_(std::move(descriptorAddress)),
      tempDir_(std::move(tempDir)),
      updateTempName_(std::move(updateTempName)),
      // The agent name is the executable's file name, without its folder.
      agent_(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) {
    setObjectName(QStringLiteral("TUpdateSmile"));
    outcome_.manual = manual;
}

// The request goes first: an abandoned download reports nothing.
TUpdateSmile::~TUpdateSmile() = default;

void TUpdateSmile::Start() {
    if (started_) return;
    started_ = true;
    if (tempDir_.isEmpty()) {
        // Nowhere safe to keep the copy: nothing to download, nothing to say.
        QMetaObject::invokeMethod(this, &TUpdateSmile::Finish, Qt::QueuedConnection);
        return;
    }
    request_ = http_.get(descriptorAddress_, agent_);
    connect(request_.get(), &platform::HttpRequest::finished, this, &TUpdateSmile::AnswerIn);
}

void TUpdateSmile::AnswerIn(const platform::HttpAnswer& answer) {
    const QByteArray bytes =
        answer.outcome == platform::HttpAnswer::Outcome::Complete ? answer.body : QByteArray();
    std::error_code error;
    outcome_.stored = platform::ReplaceFileWhole(platform::ToFsPath(tempDir_ + updateTempName_),
                                                 std::string_view(bytes.constData(), bytes.size()),
                                                 platform::kPrivateCopy, error);
    outcome_.empty = bytes.isEmpty();
    outcome_.oneLine = core::IsOneLineDescriptor(std::string_view(bytes.constData(), bytes.size()));
    // Whatever goes wrong in judging ends the check without a message.
    try {
        if (outcome_.stored) Judge(bytes);
    } catch (...) {
        outcome_.verdict = UpdateOutcome::Verdict::Nothing;
    }
    Finish();
}

void TUpdateSmile::Judge(const QByteArray& stored) {
    const std::string line = core::FirstDescriptorLine(stored.toStdString());
    outcome_.descriptorLine = QString::fromStdString(line);
    const std::optional<core::UpdateDescriptor> descriptor = core::ParseDescriptorLine(line);
    if (!descriptor) return;
    const std::optional<core::VersionComponents> own = core::ParseVersion(core::kProgramVersion);
    const std::optional<core::VersionComponents> published =
        core::ParseVersion(descriptor->version);
    if (!own || !published) return;

    if (!core::IsNewerVersion(*published, *own)) {
        outcome_.verdict = UpdateOutcome::Verdict::NotNewer;
        return;
    }
    outcome_.verdict = UpdateOutcome::Verdict::Newer;
    outcome_.descriptorLine = QStringLiteral("Вышла новая версия: ") +
                              QString::fromStdString(descriptor->version) + QStringLiteral("\r") +
                              QStringLiteral("Скачать?");
    if (descriptor->address) outcome_.address = QString::fromStdString(*descriptor->address);
}

void TUpdateSmile::Finish() { emit finished(outcome_); }
