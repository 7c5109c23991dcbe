// The category editor and the add-category dialog share the main window's set-up (which its
// own tests check): a caption without a maximise button, a size that is fixed, and a body that
// moves the window, while what a child keeps for itself moves nothing.
#include <functional>
#include <memory>

#include <QWidget>

#include "FakeCategoryHost.h"
#include "UiTestSupport.h"
#include "forms/PutDoServera.h"
#include "forms/dabavl_kategorii.h"
#include "ui/FixedWindow.h"

using namespace zelvor::testing;
namespace platform = zelvor::platform;

namespace {

// A point of `widget` that no child covers, or (-1, -1).
QPoint FreePoint(QWidget* widget) {
    // Searches from the bottom right corner in steps of 4, starting 3 pixels inside the edge. For
    // a body of 273 × 123, y runs 120, 116 and so on down to 4, and x from 270 down to 2. A free
    // strip narrower than a step can be missed.
    for (int y = widget->height() - 3; y > 0; y -= 4) {
        for (int x = widget->width() - 3; x > 0; x -= 4) {
            if (!widget->childAt(x, y)) return {x, y};
        }
    }
    // No real point has a negative coordinate, so the caller tests x before it presses.
    return {-1, -1};
}

}  // namespace

class FixedWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { FailOnUnexpectedWarnings(); }

    void eachWindowIsFixedAndMovedByItsBody_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("target");  // empty: the window's own body
        QTest::addColumn<bool>("moves");
        // The first two columns choose the window and its exact size. An empty target presses the
        // window itself and has to start a move; a named child must not.
        QTest::newRow("editor") << "editor" << QSize(535, 240) << "" << true;
        QTest::newRow("editor's group box") << "editor" << QSize(535, 240) << "GroupBox1" << false;
        QTest::newRow("add dialog") << "dialog" << QSize(273, 123) << "" << true;
        QTest::newRow("add dialog's panel") << "dialog" << QSize(273, 123) << "Panel" << false;
        QTest::newRow("add dialog's label") << "dialog" << QSize(273, 123) << "Label1" << false;
    }
    void eachWindowIsFixedAndMovedByItsBody() {
        QFETCH(QString, window);
        QFETCH(QSize, size);
        QFETCH(QString, target);
        QFETCH(bool, moves);
        TestEnvironment env;
        ProgramFolder folder;
        folder.writeCategories({ProgramFolder::CategoryLine("Первая", "first", "http://h/f/")});
        folder.makeFolder("first");
        FakeHost host(folder);
        // Declared after the environment, the folder and the host, so the window, which is built
        // on them, is destroyed first. The base type lets both windows go through the same checks.
        std::unique_ptr<QWidget> shown;
        if (window == QLatin1String("editor")) {
            shown = std::make_unique<TForm_PutDoServera>(
                host, TForm_PutDoServeraServices{env.services.messages, env.services.files,
                                                 env.services.modal, env.services.environment});
        } else {
            shown = std::make_unique<TForm_AddCategorySmiles>(
                host, env.services.messages, env.services.files, env.services.environment);
        }
        // Shown before anything is measured, because childAt() skips hidden children: a point
        // under one would pass for free body.
        shown->show();

        const Qt::WindowFlags flags = shown->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // With the minimum and the maximum both equal to the size, the user has no edge left to
        // pull.
        QCOMPARE(shown->size(), size);
        QCOMPARE(shown->minimumSize(), size);
        QCOMPARE(shown->maximumSize(), size);

        // The helper that moves the window is one of its child objects, so it is found by type
        // without a name.
        auto* drag = shown->findChild<zelvor::ui::DragByBody*>();
        QVERIFY(drag);
        QWidget* widget = target.isEmpty() ? shown.get() : shown->findChild<QWidget*>(target);
        QVERIFY2(widget, qPrintable(target));
        const QPoint at = FreePoint(widget);
        QVERIFY2(at.x() >= 0, "no free point to press on");
        // Press and release land on the same point, with no movement between, so the test sees the
        // helper being armed while the window stays put.
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(drag->isArmed(), moves);
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
        // Holds for the child rows as well: after the release nothing may be left that would make
        // the next mouse movement drag the window.
        QVERIFY(!drag->isArmed());
    }
};

QTEST_MAIN(FixedWindowTest)
#include "tst_fixed_window.moc"
