#include "ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Messages.h"

namespace zelvor::ui {
namespace {

QMessageBox::Icon ToQtIcon(platform::MessageIcon icon) {
    switch (icon) {
        case platform::MessageIcon::Error:
            return QMessageBox::Critical;
        case platform::MessageIcon::Information:
            return QMessageBox::Information;
        case platform::MessageIcon::Question:
            return QMessageBox::Question;
        case platform::MessageIcon::Warning:
            return QMessageBox::Warning;
        case platform::MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Ctrl+C copies the box's caption, text and buttons, in the layout the system's own message
// boxes use on Windows (where Qt's box does the same), on every platform.
class CopyableBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event != QKeySequence::Copy) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString line = QStringLiteral("---------------------------\n");
        QString copied =
            line + windowTitle() + QLatin1Char('\n') + line + text() + QLatin1Char('\n') + line;
        for (const QAbstractButton* button : buttons()) {
            copied += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
        }
        copied += QLatin1Char('\n') + line;
        QApplication::clipboard()->setText(copied);
    }
};

class DialogPresenter : public platform::MessagePresenter {
public:
    bool present(QWidget* parent, const platform::MessageRequest& request) override {
        CopyableBox box(ToQtIcon(request.icon), request.caption, request.text,
                        QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("MessageBox"));
        if (request.buttons == platform::MessageButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            return box.exec() == QMessageBox::Yes;
        }
        box.setStandardButtons(QMessageBox::Ok);
        // "OK" as the program has always said it, whatever the toolkit's translation says.
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.exec();
        return true;
    }
};

}  // namespace

platform::MessagePresenter& MessageBoxes() {
    static DialogPresenter boxes;
    return boxes;
}

}  // namespace zelvor::ui
