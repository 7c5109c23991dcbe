#include "UiTestSupport.h"

#include <algorithm>

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "GifWriter.h"
#include "PanelProbe.h"
#include "core/CategoryList.h"
#include "core/Cp1251.h"
#include "core/Error.h"
#include "core/FileWriter.h"
#include "platform/Clock.h"
#include "platform/ColorDialog.h"
#include "platform/DesktopOpener.h"
#include "platform/DurableFile.h"
#include "platform/HttpDownload.h"
#include "platform/ModalWindow.h"
#include "platform/Services.h"
#include "ui/MessageBoxes.h"

namespace zelvor::testing {
namespace {

// Replaces whatever the file held. A path that cannot be opened ends the whole test program, since
// a test without its input files would prove nothing.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// Null until the filter is installed, so it also tells FailOnUnexpectedWarnings whether that has
// been done.
QtMessageHandler g_testLogHandler = nullptr;

void DropOffscreenLimits(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Text dropped here never reaches QtTest's handler, so it cannot count as a warning that fails
    // the test.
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
    // QtTest forgets this pattern when a test function ends, so the call is needed again for each
    // one, unlike the handler above.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

ProgramFolder::ProgramFolder() { QDir(dir_.path()).mkpath(QStringLiteral("im")); }

// Ends in a slash, so callers append a relative name directly.
QString ProgramFolder::path() const { return dir_.path() + QLatin1Char('/'); }

void ProgramFolder::writeCategories(const std::vector<std::string>& lines) {
    std::string bytes;
    // Lines are given in UTF-8 and stored in Windows-1251 with CRLF: "Первая" takes 12 bytes in
    // the argument and 6 in the file.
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

void ProgramFolder::writeOneCategory() {
    writeCategories({CategoryLine("Первая", "first", "http://127.0.0.1/im/first/")});
    makeFolder("first");
}

void ProgramFolder::addGif(const std::string& folder, const QString& name, int width, int height,
                           int frames) {
    // The last argument, 0 to 4, comes from the name: one name gives the same value throughout a
    // run, while different names may share one.
    addFile(folder, name,
            QByteArray::fromStdString(
                MakeTestGif(width, height, frames, static_cast<int>(qHash(name) % 5))));
}

void ProgramFolder::addFile(const std::string& folder, const QString& name,
                            const QByteArray& bytes) {
    // QFile does not create missing folders, so the category's folder has to be there before the
    // write.
    makeFolder(folder);
    WriteBytes(
        path() + QStringLiteral("im/") + QString::fromStdString(folder) + QLatin1Char('/') + name,
        bytes);
}

void ProgramFolder::writeSettings(const QByteArray& bytes) {
    WriteBytes(file(QStringLiteral("Zelvor.ini")), bytes);
}

// A missing file and an empty one both give an empty array; hasSettings tells them apart.
QByteArray ProgramFolder::settingsBytes() const {
    QFile file(this->file(QStringLiteral("Zelvor.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ProgramFolder::hasSettings() const {
    return QFile::exists(file(QStringLiteral("Zelvor.ini")));
}

bool RecordingPresenter::present(QWidget* parent, const platform::MessageRequest& request) {
    // A box shown for real is not added to `shown` and uses up none of the prepared answers.
    if (showReal) return ui::MessageBoxes().present(parent, request);
    shown.push_back(request);
    if (request.buttons != platform::MessageButtons::YesNo) return true;
    // The answer is fixed before `whileAsked` runs, so a change made there to `answers` or
    // `answerYes` counts from the next question on. Requests without Yes and No have returned true
    // already and take nothing from the queue.
    const bool yes = answers.isEmpty() ? answerYes : answers.takeFirst();
    if (whileAsked) whileAsked();
    return yes;
}

QStringList RecordingPresenter::texts() const {
    QStringList all;
    for (const auto& m : shown) all << m.text;
    return all;
}

// Returns as soon as `act` is done instead of waiting for the window to close, so whatever the
// test wants done in the window belongs in `act`.
void ModalRecorder::run(QWidget* window) {
    opened << window;
    window->show();
    if (act) act(window);
}

bool RecordingOpener::open(const QUrl& target) {
    // Noted even when `accepts` is false, so a refused address can be checked too.
    opened.push_back(target);
    return accepts;
}

QStringList RecordingOpener::openedAddresses() const {
    QStringList all;
    for (const QUrl& target : opened) all << target.toString(QUrl::FullyEncoded);
    return all;
}

std::unique_ptr<platform::HttpRequest> ScriptedSite::get(const QString& address,
                                                         const QString& agent) {
    auto request = std::make_unique<Request>();
    requests.push_back({address, agent});
    // The caller owns the request; only a guarded pointer stays here, which turns null when the
    // caller drops it. Both lists grow together, so index i means the same request in each.
    pending.push_back(request.get());
    if (!held_) answerLater(request.get());
    return request;
}

void ScriptedSite::hold() { held_ = true; }

void ScriptedSite::release() {
    held_ = false;
    for (const QPointer<Request>& request : pending)
        if (request) answerLater(request);
}

void ScriptedSite::answer(std::size_t i, const platform::HttpAnswer& a) {
    // On failure QVERIFY returns from this function only; the calling test goes on with the
    // failure recorded.
    QVERIFY(i < pending.size() && pending[i]);
    pending[i]->answer(a);
}

void ScriptedSite::answerLater(Request* request) {
    // Going through the event loop lets the caller connect to `finished` before the answer comes.
    // With the request as context, a dropped request cancels its timer and uses up no answer.
    QTimer::singleShot(0, request, [this, request] {
        // With two answers, successive requests get indexes 0, 1, 1, 1. `answers` must never be
        // empty, as size() - 1 would then wrap round.
        request->answer(answers[std::min(served_++, answers.size() - 1)]);
    });
}

platform::ColorDialogAnswer ColourAnswers::answer(QColorDialog& dialog) {
    openedWith.push_back(dialog.currentColor());
    return next ? *next : platform::SystemColorDialogAnswerer().answer(dialog);
}

bool TestFileWriter::Replace(const std::filesystem::path& path, std::string_view bytes,
                             std::error_code& error) {
    // Called before the lock is taken, so the hook may itself call written() or forgetWritten().
    if (beforeWrite) beforeWrite();
    {
        const std::lock_guard lock(mutex_);
        // Recorded ahead of the failure check: written() lists attempts, including those that
        // `failure` turns down.
        written_ << QByteArray(bytes.data(), qsizetype(bytes.size()));
    }
    if (failure) {
        error = *failure;
        return false;
    }
    return platform::SystemFileWriter().Replace(path, bytes, error);
}

QList<QByteArray> TestFileWriter::written() const {
    const std::lock_guard lock(mutex_);
    return written_;
}

void TestFileWriter::forgetWritten() {
    const std::lock_guard lock(mutex_);
    written_.clear();
}

bool FakeClipboard::setText(const QString& text) {
    if (refuse) return false;
    content = text;
    // Drops the richer formats of an earlier setMimeData; snapshot() then offers the plain text
    // alone.
    data.reset();
    return true;
}

bool FakeClipboard::setMimeData(QMimeData* offered) {
    // Ownership is taken before the refusal is looked at, so a refused object is deleted and the
    // caller must not use it again either way.
    std::unique_ptr<QMimeData> owned(offered);
    if (refuse) return false;
    content = owned->text();
    data = std::move(owned);
    return true;
}

std::unique_ptr<QMimeData> FakeClipboard::snapshot() {
    if (refuse) return nullptr;
    auto copy = std::make_unique<QMimeData>();
    if (data) {
        // Copied format by format, so the snapshot stays whole when the clipboard's content is
        // replaced later.
        for (const QString& format : data->formats()) copy->setData(format, data->data(format));
    } else {
        copy->setText(content);
    }
    return copy;
}

std::optional<QString> FakeClipboard::text() {
    if (refuse) return std::nullopt;
    return content;
}

void RecordingPasteTarget::paste(const QStringList& terminalClasses) {
    // The clipboard is read at this moment, so the record shows what a paste would have inserted
    // even if the text is put back afterwards.
    pastes.push_back({clipboard ? clipboard->text().value_or(QString()) : QString(),
                      platform::IsTerminalClass(windowClass, terminalClasses)});
    if (duringPaste) duringPaste();
    // Queued, so `pasted` comes only after this call has returned. `result` is copied after
    // `duringPaste`, which may therefore still change it.
    QMetaObject::invokeMethod(
        this, [this, answer = result] { emit pasted(answer); }, Qt::QueuedConnection);
}

TestServices::TestServices()
    : bundle_{messages, clipboard, opener,        http,       colours,  modal,
              files,    clock,     tray,          *addresses, shortcut, paste,
              chooser,  autostart, privateFolder, attributes, opacity,  environment} {
    paste.clipboard = &clipboard;
}

TestServices::~TestServices() = default;

bool FakeAutostart::isOn() { return sessionEntry ? platform::SystemAutostartEntry().isOn() : on; }

std::optional<QString> FakeAutostart::set(bool turnOn, const QString& executablePath) {
    // Noted first, so attempts that end in the refusal's exception are recorded as well.
    sets.push_back({turnOn, executablePath});
    if (sessionEntry) return platform::SystemAutostartEntry().set(turnOn, executablePath);
    if (refusal) throw core::Error(refusal->toStdString());
    // A `kept` value stands for an entry that turning off cannot remove: set(false) then leaves
    // `on` true and returns that value. Without one, `on` becomes false and nothing is returned.
    on = turnOn || kept.has_value();
    return turnOn ? std::nullopt : kept;
}

namespace {
// The test's environment while it lives: its services are what the main window is handed.
TestEnvironment* g_environment = nullptr;
}  // namespace

TestEnvironment::TestEnvironment() {
    const QString home = home_.path();
    QDir(home).mkpath(QStringLiteral("runtime"));
    // Qt warns about a runtime folder that others can enter, and such a warning could fail the
    // test.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toUtf8());
    QDir(home).mkpath(QStringLiteral("temp"));
    qputenv("TEMP", (home + QStringLiteral("/temp")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
    // Held as long as the environment lives: on Windows its release puts the real registry back,
    // on POSIX systems it is null.
    systemSettings_ = IsolateSystemSettings();
    g_environment = this;
}

TestEnvironment::~TestEnvironment() { g_environment = nullptr; }

QString TestEnvironment::configFolder() const { return home_.path() + QStringLiteral("/config"); }

const platform::Services& ServicesInPlace() {
    if (!g_environment) {
        QTest::qFail("a window opened without a TestEnvironment", __FILE__, __LINE__);
        // qFail only records the failure and returns, so a reference is still owed; the static
        // object outlives the call.
        static const TestServices none;
        return none;
    }
    return g_environment->services;
}

bool AsksToEnd(TForm1* window, const std::function<void()>& action) {
    bool asked = false;
    const QMetaObject::Connection counting =
        QObject::connect(window, &TForm1::programEndRequested, [&asked] { asked = true; });
    action();
    // The lambda writes to a local variable, so the connection must be gone before returning. Only
    // a request made during `action` itself counts, not one that comes later from the event loop.
    QObject::disconnect(counting);
    return asked;
}

bool WaitForSmilePanel(TForm1* window) {
    // Runs the event loop while waiting, up to 20 seconds, because a large category's cells arrive
    // from the reading thread; false means the time ran out.
    return QTest::qWaitFor([window] { return PanelBuilt(window); }, 20000);
}

std::unique_ptr<TForm1> OpenMainWindow(const ProgramFolder& folder, TForm1::StartResult* started) {
    auto window = std::make_unique<TForm1>(folder.path(), ServicesInPlace());
    const TForm1::StartResult result = window->Start();
    // With `started` given, the caller gets the window whatever the result and must look at it.
    // Without it, MustEnd fails the test and gives a null pointer.
    if (started) {
        *started = result;
    } else if (result == TForm1::StartResult::MustEnd) {
        // A caller that does not look at the result expects the program to go on running.
        QTest::qFail("the main window's start-up asked to end the program", __FILE__, __LINE__);
        return nullptr;
    }
    WaitForSmilePanel(window.get());
    return window;
}

}  // namespace zelvor::testing
