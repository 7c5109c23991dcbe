// The program's entry: one copy per login session, started hidden in the tray when given
// any argument (autostart passes "/startup").
#include <QApplication>

#include "Unit1.h"
#include "platform/ClipboardExit.h"
#include "platform/Environment.h"
#include "platform/FileReplace.h"
#include "platform/SingleInstance.h"

int main(int argc, char* argv[]) {
    // A copy started only to keep the clipboard's text after the program ended.
    if (const auto served = zelvor::platform::ServeClipboardIfAsked(argc, argv)) return *served;
    QApplication application(argc, argv);

    zelvor::platform::SingleInstanceGuard instance;
    if (!instance.acquire()) return 0;  // another copy runs: end silently, no window
    zelvor::platform::PrepareFileWrites(zelvor::platform::ExecutableFolder());

    QApplication::setApplicationName(QStringLiteral("Zelvor"));
    // Hidden to the tray, the program has no window but keeps running.
    QApplication::setQuitOnLastWindowClosed(false);

    TForm1 form(zelvor::platform::ExecutableFolder());
    const bool startHidden = argc > 1 && argv[1][0] != '\0';
    if (!startHidden) form.show();
    return QApplication::exec();
}
