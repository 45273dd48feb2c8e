// The engineer's dialog for each point's input, on a run against the simulated board.
#include "verification/ui/input_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>

#include "verification_bench.h"

namespace vantor::testing {
namespace {

using verification::RunEnd;
using verification::RunKind;

class InputDialog : public VerificationBench {
  protected:
    void SetUp() override {
        readAll();
        verification->setInputApplier(std::make_unique<ui::DialogInputApplier>(*verification));
        setText("Text_verify_points", QStringLiteral("0, 50, 100"));
        forget();
    }
    // The open dialog once it shows, its prompt as asked.
    QDialog* dialog() {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            QApplication::processEvents();
            if (auto* d = verification->findChild<QDialog*>(QStringLiteral("Dialog_verify_input"));
                d && d->isVisible())
                return d;
            QThread::msleep(5);
        }
        ADD_FAILURE() << "no dialog";
        return nullptr;
    }
    template <class T>
    static T* in(QDialog* d, const char* name) {
        return d->findChild<T*>(QString::fromLatin1(name));
    }
    // Dials the input on the simulated board and confirms, with a typed reading or none.
    void confirm(QDialog* d, double input, const QString& typed = {}) {
        debugger.board().setInput(input);
        in<QLineEdit>(d, "Text_verify_reading")->setText(typed);
        in<QPushButton>(d, "Command_verify_apply_ok")->click();
    }
};

TEST_F(InputDialog, NamesThePointTakesTheReadingAndStops) {
    verification->start(RunKind::AsFound);
    QDialog* first = dialog();
    ASSERT_TRUE(first);
    EXPECT_EQ(in<QLabel>(first, "Label_verify_apply")->text(),
              QStringLiteral("来料校验 第1/3点：请施加 0 %。"));
    // While asked, the run is busy and the stop button of the window is live; the dialog's
    // buttons are not locked with the others.
    EXPECT_TRUE(session->busy());
    EXPECT_TRUE(in<QPushButton>(first, "Command_verify_apply_ok")->isEnabled());
    EXPECT_FALSE(enabled("Command_verify_as_left"));

    // A reading that is no number is refused in the dialog; it stays open.
    in<QLineEdit>(first, "Text_verify_reading")->setText(QStringLiteral("zero"));
    in<QPushButton>(first, "Command_verify_apply_ok")->click();
    EXPECT_TRUE(first->isVisible());
    confirm(first, 0.5, QStringLiteral("0.5"));

    QDialog* second = dialog();
    ASSERT_TRUE(second);
    EXPECT_EQ(in<QLabel>(second, "Label_verify_apply")->text(),
              QStringLiteral("来料校验 第2/3点：请施加 50 %。"));
    in<QPushButton>(second, "Command_verify_apply_stop")->click();
    idle();

    const auto& run = verification->runs().back();
    EXPECT_EQ(run.end, RunEnd::Stopped);
    ASSERT_EQ(run.points.size(), 1u);
    EXPECT_EQ(run.points[0].applied, 0.5);
    EXPECT_NEAR(run.points[0].expectedMa, 4.08, 1e-9);
    EXPECT_EQ(commandsOtherThan("A_ADP"), 0);
}

TEST_F(InputDialog, WindowsStopButtonWithdrawsTheQuestion) {
    verification->start(RunKind::AsLeft);
    QDialog* d = dialog();
    ASSERT_TRUE(d);
    const QPointer<QDialog> open(d);
    find<QPushButton>("Command_cancel")->click();
    idle();
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
    EXPECT_EQ(verification->runs().back().end, RunEnd::Stopped);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace vantor::testing
