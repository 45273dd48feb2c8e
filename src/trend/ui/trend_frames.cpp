#include "trend/ui/trend_frames.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "trend/ui/settled_indicator.h"
#include "trend/ui/trend_window.h"

namespace vantor::ui {
namespace {

// Gives "趋势图" its text in the language chosen, after the window has set its own texts.
class TrendButtonText : public QObject {
  public:
    explicit TrendButtonText(QPushButton* button) : QObject(button), button_(button) {
        button->installEventFilter(this);
        show();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::LanguageChange)
            QMetaObject::invokeMethod(
                this, [this] { show(); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

  private:
    void show() { button_->setText(TrendWindow::tr("趋势图")); }
    QPushButton* button_;
};

}  // namespace

TrendFrames installTrendFrames(WindowContext& context) {
    QWidget& owner = context.window();
    auto* window = new TrendWindow(context, owner);
    auto* settled = new SettledIndicator(context, trend::SteadyRule{}, &owner);
    auto* button = context.find<QPushButton>(QStringLiteral("Command_trend"));
    new TrendButtonText(button);
    QObject::connect(button, &QPushButton::clicked, window, [window] { window->open(); });
    // Calibration mode starting shows the trend, and leaves the keyboard with the main window.
    QObject::connect(&context.session(), &session::BenchSession::calibrationModeChanged, window,
                     [window](bool on) {
                         if (on) window->open(false);
                     });
    QObject::connect(context.find<QLineEdit>(QStringLiteral("Text_AMP")), &QLineEdit::textChanged,
                     window, &TrendWindow::addLoopCurrent);
    return {window, settled};
}

}  // namespace vantor::ui
