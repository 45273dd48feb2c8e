#include "trend/ui/trend_frames.h"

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
    // Each loop-current reading shown; a display without one adds nothing.
    const board::BoardModel& board = context.session().board();
    QObject::connect(&board, &board::BoardModel::signalChanged, window,
                     [window, &board](board::Signal signal) {
                         if (signal != board::Signal::LoopCurrent) return;
                         if (const auto reading = board.signal(signal))
                             window->addLoopCurrent(*reading);
                     });
    return {window, settled};
}

}  // namespace vantor::ui
