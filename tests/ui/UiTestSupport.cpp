#include "UiTestSupport.h"

#include <QDir>
#include <QFile>

#include "GifWriter.h"
#include "PanelProbe.h"
#include "core/CategoryList.h"
#include "core/Cp1251.h"
#include "platform/EndProgram.h"
#include "platform/ModalWindow.h"

namespace zelvor::testing {
namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

QtMessageHandler g_testLogHandler = nullptr;

void DropOffscreenLimits(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QStringLiteral("This plugin does not support")) ||
        text.contains(QStringLiteral("systemTrayWindowChanged"))) {
        return;
    }
    g_testLogHandler(type, context, text);
}

}  // namespace

void FailOnUnexpectedWarnings() {
    // QtTest puts its own handler in place when the test run starts; ours goes in front once.
    if (!g_testLogHandler) g_testLogHandler = qInstallMessageHandler(DropOffscreenLimits);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

ProgramFolder::ProgramFolder() { QDir(dir_.path()).mkpath(QStringLiteral("im")); }

QString ProgramFolder::path() const { return dir_.path() + QLatin1Char('/'); }

void ProgramFolder::writeCategories(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += core::Utf8ToCp1251(line) + "\r\n";
    WriteBytes(file(QStringLiteral("spisok.txt")), QByteArray::fromStdString(bytes));
}

std::string ProgramFolder::CategoryLine(const std::string& name, const std::string& folder,
                                        const std::string& address) {
    return core::FormatCategoryLine({name, folder, address});
}

void ProgramFolder::makeFolder(const std::string& folder) {
    QDir(path()).mkpath(QStringLiteral("im/") + QString::fromStdString(folder));
}

void ProgramFolder::addGif(const std::string& folder, const QString& name, int width, int height,
                           int frames) {
    addFile(folder, name,
            QByteArray::fromStdString(
                MakeTestGif(width, height, frames, static_cast<int>(qHash(name) % 5))));
}

void ProgramFolder::addFile(const std::string& folder, const QString& name,
                            const QByteArray& bytes) {
    makeFolder(folder);
    WriteBytes(
        path() + QStringLiteral("im/") + QString::fromStdString(folder) + QLatin1Char('/') + name,
        bytes);
}

void ProgramFolder::writeSettings(const QByteArray& bytes) {
    WriteBytes(file(QStringLiteral("Zelvor.ini")), bytes);
}

QByteArray ProgramFolder::settingsBytes() const {
    QFile file(this->file(QStringLiteral("Zelvor.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ProgramFolder::hasSettings() const {
    return QFile::exists(file(QStringLiteral("Zelvor.ini")));
}

RecordingPresenter::RecordingPresenter() { platform::SetMessagePresenter(this); }
RecordingPresenter::~RecordingPresenter() { platform::SetMessagePresenter(nullptr); }

bool RecordingPresenter::present(QWidget*, const platform::MessageRequest& request) {
    shown.push_back(request);
    if (request.yesNo && !answers.isEmpty()) return answers.takeFirst();
    return true;
}

ModalRecorder::ModalRecorder() {
    platform::SetModalHook([this](QWidget* window) {
        opened << window;
        window->show();
        if (act) act(window);
    });
}

ModalRecorder::~ModalRecorder() { platform::SetModalHook(nullptr); }

QStringList RecordingPresenter::texts() const {
    QStringList all;
    for (const auto& m : shown) all << m.text;
    return all;
}

FakeClipboard::FakeClipboard() { platform::SetClipboardAccess(this); }
FakeClipboard::~FakeClipboard() { platform::SetClipboardAccess(nullptr); }

bool FakeClipboard::setText(const QString& text) {
    if (refuse) return false;
    content = text;
    data.reset();
    return true;
}

bool FakeClipboard::setMimeData(QMimeData* offered) {
    std::unique_ptr<QMimeData> owned(offered);
    if (refuse) return false;
    content = owned->text();
    data = std::move(owned);
    return true;
}

std::optional<QString> FakeClipboard::text() {
    if (refuse) return std::nullopt;
    return content;
}

TestEnvironment::TestEnvironment() {
    const QString home = home_.path();
    QDir(home).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toUtf8());
    QDir(home).mkpath(QStringLiteral("temp"));
    qputenv("TEMP", (home + QStringLiteral("/temp")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
    platform::SetEndProgramHook([] { throw platform::ProgramEnded{}; });
    platform::SetTrayPresence(&tray);
}

TestEnvironment::~TestEnvironment() {
    platform::SetTrayPresence(nullptr);
    platform::SetEndProgramHook(nullptr);
}

QString TestEnvironment::configFolder() const { return home_.path() + QStringLiteral("/config"); }

bool EndsProgram(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::ProgramEnded&) {
        return true;
    }
    return false;
}

bool WaitForSmilePanel(TForm1* window) {
    return QTest::qWaitFor([window] { return Panel(window)->Built(); }, 20000);
}

std::unique_ptr<TForm1> OpenMainWindow(const ProgramFolder& folder, bool* ended) {
    std::unique_ptr<TForm1> window;
    const bool endedNow = EndsProgram([&] { window = std::make_unique<TForm1>(folder.path()); });
    if (ended) *ended = endedNow;
    if (window) WaitForSmilePanel(window.get());
    return window;
}

}  // namespace zelvor::testing
