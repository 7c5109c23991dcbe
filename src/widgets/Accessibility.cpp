#include "widgets/Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "widgets/GifAnimator.h"

namespace zelvor::widgets {
namespace {

constexpr const char* kLinkProperty = "zelvorLink";

// A left press and release in the middle of `widget`, as a click would give, so that the
// action runs through the same handlers as the mouse.
void ClickInside(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

class PressableAccessible : public QAccessibleWidget {
public:
    PressableAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action == pressAction()) ClickInside(widget());
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("zelvor::widgets::GifAnimator")) {
        return new PressableAccessible(widget, QAccessible::Button);
    }
    if (className == QLatin1String("QLabel") && object->property(kLinkProperty).toBool()) {
        return new PressableAccessible(widget, QAccessible::Link);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void MarkAsLink(QLabel* label) {
    label->setProperty(kLinkProperty, true);
    label->setStyleSheet(QString());
    label->setForegroundRole(QPalette::Link);
}

}  // namespace zelvor::widgets
