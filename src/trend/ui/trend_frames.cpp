#include "trend/ui/trend_frames.h"

#include <QLineEdit>
#include <QPushButton>

#include "trend/ui/settled_indicator.h"
#include "trend/ui/trend_window.h"

namespace vantor::ui {

TrendFrames installTrendFrames(WindowContext& context) {
    QWidget& owner = context.window();
    auto* window = new TrendWindow(context, owner);
    auto* settled = new SettledIndicator(context, kSteadyInputRule, &owner);
    QObject::connect(context.controls().buttons.trend, &QPushButton::clicked, window,
                     [window] { window->open(); });
    // Calibration mode starting shows the trend, and leaves the keyboard with the main window.
    QObject::connect(&context.session(), &session::BenchSession::calibrationModeChanged, window,
                     [window](bool on) {
                         if (on) window->open(false);
                     });
    QObject::connect(context.controls().calibration.loopCurrent, &QLineEdit::textChanged, window,
                     &TrendWindow::addLoopCurrent);
    return {window, settled};
}

}  // namespace vantor::ui
