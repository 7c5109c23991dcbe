// A stand-in for a web browser on the test desktop: shows the local HTML page it is given, so a
// test can see what the program handed to the desktop's opener.
#include <QApplication>
#include <QTextBrowser>
#include <QUrl>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) return 2;
    QTextBrowser browser;
    browser.setWindowTitle(QStringLiteral("Браузер (тестовый)"));
    browser.setSource(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
    browser.resize(640, 520);
    browser.show();
    return QApplication::exec();
}
