// The floor of the start-up benchmark: the least a Qt Widgets program of the same window can
// do before its first frame. A fixed 446 × 274 window titled "Zelvor" with one label, and a
// tray icon, built with the program's own compiler flags; nothing else.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Zelvor"));
    window.setFixedSize(446, 274);
    QLabel label(QStringLiteral("Смайлики"), &window);
    label.move(8, 8);
    QPixmap picture(22, 22);
    picture.fill(QColor(0x2e, 0x8b, 0x57));
    QSystemTrayIcon tray{QIcon(picture)};
    tray.show();
    window.show();
    return QApplication::exec();
}
