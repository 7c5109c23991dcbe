#pragma once
// What the window tests read of the smiley page: the box and its cells by their names, and
// what the panel's feature objects (children of the window) hold. Each function takes the
// window as a pointer or as the test's unique_ptr.
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "CodeCopier.h"
#include "PanelInput.h"
#include "SmilePanel.h"
#include "UiTestSupport.h"
#include "probes/SmilePanelProbe.h"
#include "widgets/PictureTip.h"
#include "widgets/ScrollBox.h"
#include "widgets/SmileCells.h"

namespace zelvor::testing {

struct WindowRef {
    WindowRef(QWidget* window) : widget(window) {}  // NOLINT: either form reads the same
    template <typename T>
    WindowRef(const std::unique_ptr<T>& window) : widget(window.get()) {}  // NOLINT
    QWidget* widget;
};

inline app::SmilePanel* Panel(WindowRef window) {
    return Child<app::SmilePanel>(window.widget, "SmilePanel");
}
inline widgets::ScrollBox* SmileBox(WindowRef window) {
    return Child<widgets::ScrollBox>(window.widget, "JvScrollBox1");
}
// The cells as built (null before the first build); only those near sight have widgets.
inline widgets::SmileCells* SmileCells(WindowRef window) { return Panel(window)->Cells(); }
// The files the box stands for, in their order; there may be fewer cells (a picture that
// cannot be shown stops the building).
inline QStringList SmileFiles(WindowRef window) {
    QStringList files;
    for (const app::SmileSource& source : Panel(window)->Sources()) files << source.file;
    return files;
}
inline int SmileCount(WindowRef window) {
    return static_cast<int>(Panel(window)->Sources().size());
}
inline QString CurrentFolder(WindowRef window) {
    return app::SmilePanelProbe::ShownFolder(*Panel(window));
}
// Whether every cell is in: a large category's come from the reading thread.
inline bool PanelBuilt(WindowRef window) { return app::SmilePanelProbe::Built(*Panel(window)); }
inline int CurrentCategory(WindowRef window) { return Panel(window)->ShownCategory(); }
inline int KeyFocusedCell(WindowRef window) {
    return Child<app::PanelInput>(window.widget, "PanelInput")->KeyFocusedCell();
}
// The code copier of the smiley box, with its status watch.
inline app::CodeCopier* Copier(WindowRef window) {
    return Child<app::CodeCopier>(window.widget, "CodeCopier");
}
// One notch of the mouse wheel over the smiley box, delivered as the system delivers it; true
// when the box took it.
inline bool TurnWheel(WindowRef window, int delta) {
    QWidget* viewport = SmileBox(window)->viewport();
    const QPointF at = QRectF(viewport->rect()).center();
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
    return event.isAccepted();
}
// The smiley's tooltip, null until the first one shows.
inline widgets::PictureTip* SmileTip(WindowRef window) {
    return window.widget->findChild<widgets::PictureTip*>();
}

// While it lives, every smiley menu that opens is answered with the action `choose` gives,
// or closed unchosen when it gives none; the menu itself runs as the user sees it.
class SmileMenuAnswerer {
public:
    explicit SmileMenuAnswerer(std::function<QAction*(QMenu*)> choose)
        : choose_(std::move(choose)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
        poll_.start(5);
    }

private:
    void Answer() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->objectName() != QLatin1String("SmileMenu") || menu == answered_) {
            return;
        }
        answered_ = menu;
        // What cannot be chosen (none, a separator) closes the menu as Esc does.
        QAction* action = choose_(menu);
        if (action && !action->isSeparator() && action->isEnabled()) {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    }

    std::function<QAction*(QMenu*)> choose_;
    QTimer poll_;
    QPointer<QMenu> answered_;
};

}  // namespace zelvor::testing
