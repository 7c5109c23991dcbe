// Drop targets on the test desktop, side by side in one window: a plain text field, a rich text
// editor and a box that takes only files, each as the toolkit's own widgets take a drop. Every
// drop is written to the standard output as one line:
//   plain <text as the field holds it now>
//   rich <the src of each picture in the editor, or its plain text>
//   file <the local paths dropped>
// and "ready <x> <y> <width> <height>" once the window is shown (each target a third of it).
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <cstdio>

namespace {

void Say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class FileBox : public QLabel {
public:
    FileBox() : QLabel(QStringLiteral("files")) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (event->mimeData()->hasUrls()) event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (event->mimeData()->hasUrls()) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override {
        QStringList paths;
        for (const QUrl& url : event->mimeData()->urls()) paths << url.toLocalFile();
        event->acceptProposedAction();
        Say(QStringLiteral("file ") + paths.join(QLatin1Char(' ')));
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("drop-target"));
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* plain = new QPlainTextEdit;
    auto* rich = new QTextEdit;
    rich->setAcceptRichText(true);
    auto* files = new FileBox;
    for (QWidget* target : {static_cast<QWidget*>(plain), static_cast<QWidget*>(rich),
                            static_cast<QWidget*>(files)}) {
        target->setFixedSize(200, 160);
        layout->addWidget(target);
    }
    QObject::connect(plain, &QPlainTextEdit::textChanged,
                     [plain] { Say(QStringLiteral("plain ") + plain->toPlainText()); });
    QObject::connect(rich, &QTextEdit::textChanged, [rich] {
        QStringList sources;
        const QRegularExpression img(QStringLiteral("<img[^>]* src=\"([^\"]*)\""));
        for (auto match = img.globalMatch(rich->toHtml()); match.hasNext();) {
            sources << match.next().captured(1);
        }
        Say(QStringLiteral("rich ") +
            (sources.isEmpty() ? rich->toPlainText() : sources.join(' ')));
    });
    window.move(600, 500);
    window.show();
    QTimer::singleShot(500, &window, [&window] {
        const QPoint at = window.mapToGlobal(QPoint(0, 0));
        Say(QStringLiteral("ready %1 %2 %3 %4")
                .arg(at.x())
                .arg(at.y())
                .arg(window.width())
                .arg(window.height()));
    });
    return QApplication::exec();
}
