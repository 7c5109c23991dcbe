/*
 * Reads the category file into `records_` and builds folder paths from single records. Load checks
 * the structure and reports what is wrong, while ReadCategoriesAgain refills the same vector
 * without check or message. LoadCategories reads nothing itself: it emits `listChanged` and turns
 * the answer into a bool.
 */
#include "CategoryCatalog.h"

#include <string>

#include "platform/DirectoryScan.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

namespace zelvor::app {
namespace {

std::vector<core::CategoryRecord> Parse(const std::vector<std::string>& lines) {
    std::vector<core::CategoryRecord> records;
    records.reserve(lines.size());
    for (const std::string& line : lines) records.push_back(core::ParseCategoryLine(line));
    return records;
}

}  // namespace

CategoryFolder FolderOf(const QString& programDir, const core::CategoryRecord& record) {
    CategoryFolder folder;
    // With "/opt/app/" and the field "cats" this gives "/opt/app/im/cats/". The path is filled in
    // even when `found` ends up false.
    folder.path = programDir + QStringLiteral("im/") + QString::fromStdString(record.Folder) +
                  QLatin1Char('/');
    // The field is tested first, so a path that leads out of "im" is not even looked up on disk.
    folder.found =
        core::FolderFieldStaysInside(record.Folder) && platform::FolderExists(folder.path);
    return folder;
}

CategoryCatalog::CategoryCatalog(const QString& programDir, platform::MessagePresenter& messages,
                                 QObject* parent)
    : QObject(parent), programDir_(programDir), messages_(messages) {
    setObjectName(QStringLiteral("CategoryCatalog"));
}

CategoryCatalog::Loaded CategoryCatalog::Load(QWidget* window) {
    // Emptied before anything can fail, so that each early return leaves no old categories behind.
    records_.clear();
    const auto lines = core::ReadCategoryLines(
        platform::ToFsPath(programDir_ + QString::fromLatin1(core::kCategoryFileName)));
    if (!lines) {
        platform::ShowError(messages_, window,
                            QStringLiteral("Ошибка! Отсутствует файл \"spisok.txt\" "
                                           "содержащий категории смайлов."));
        return Loaded::MustEnd;
    }
    if (const auto bad = core::FindMalformedLine(*lines)) {
        platform::ShowError(messages_, window,
                            QStringLiteral("Не правильная структура файла \"spisok.txt\"\r"
                                           "Проверьте %1 строку.")
                                .arg(*bad));
        return Loaded::MustEnd;
    }
    records_ = Parse(*lines);
    if (records_.empty()) {
        platform::ShowError(messages_, window, QStringLiteral("Ошибка! Список смайлов пуст."));
        return Loaded::None;
    }
    return Loaded::Some;
}

void CategoryCatalog::ReadCategoriesAgain() {
    // A list that cannot be read becomes an empty one here.
    records_ =
        Parse(core::ReadCategoryLines(
                  platform::ToFsPath(programDir_ + QString::fromLatin1(core::kCategoryFileName)))
                  .value_or(std::vector<std::string>{}));
}

bool CategoryCatalog::LoadCategories() {
    // Running is the answer if no listener changes it. `result` is a local passed by reference, so
    // a listener must be connected directly and set it before the emit returns.
    StartResult result = StartResult::Running;
    emit listChanged(result);
    return result == StartResult::Running;
}

}  // namespace zelvor::app
