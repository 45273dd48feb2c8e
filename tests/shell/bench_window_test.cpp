#include "bench_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include "shell/main_window.h"
#include "shell/window_model.h"
#include "sim/pty_host.h"

// The demo's companion window beside the real window.
namespace {

using namespace vantor;

// Where a widget is on the screen.
QRect onScreen(const QWidget& w) {
    return {w.mapToGlobal(QPoint(0, 0)), w.size()};
}

TEST(BenchWindow, StaysAboveTheWindowWithoutCoveringAValueBoxOfTheMainPage) {
    sim::PtyHost host;
    std::string error;
    ASSERT_TRUE(host.start({}, error)) << error;
    shell::FrmTest window;
    shell::startUp(window);
    window.show();
    app::BenchWindow bench(host, 1, window, *window.control<QWidget>(QStringLiteral("Picture1")));
    bench.show();

    // A tool window of the main window: the window system keeps it above its owner.
    EXPECT_TRUE(bench.isWindow());
    EXPECT_EQ(bench.parentWidget(), &window);
    EXPECT_EQ(bench.windowType(), Qt::Tool);

    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        window.resize(size);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        const QRect placed = bench.frameGeometry();
        EXPECT_TRUE(onScreen(window).contains(placed)) << size.width();
        for (QWidget* w : window.findChildren<QWidget*>()) {
            const bool valueBox = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
            if (!valueBox || !w->isVisibleTo(&window) ||
                !shell::findControl(w->objectName().toStdString()))
                continue;
            EXPECT_FALSE(placed.intersects(onScreen(*w)))
                << w->objectName().toStdString() << " at " << size.width();
        }
    }
}

TEST(BenchWindow, ShowsTheInputSetOnTheBenchFromElsewhere) {
    sim::PtyHost host;
    std::string error;
    ASSERT_TRUE(host.start({}, error)) << error;
    shell::FrmTest window;
    shell::startUp(window);
    app::BenchWindow bench(host, 1, window, *window.control<QWidget>(QStringLiteral("Picture1")));
    bench.show();
    auto* input = bench.findChild<QDoubleSpinBox*>(QStringLiteral("Text_bench_input"));
    ASSERT_TRUE(input);
    // As a verification run sets each point's input on the demo bench.
    for (const double percent : {25.0, 100.0, 0.0}) {
        host.setInput(percent);
        QDeadlineTimer shown(3000);
        while (input->value() != percent && !shown.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(input->value(), percent);
        EXPECT_EQ(host.status().input, percent) << "showing it set the bench again";
    }
    // A step of the box goes on from what the bench has.
    input->stepUp();
    EXPECT_EQ(host.status().input, 1.0);
}

}  // namespace
