#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "session/bench_session.h"
#include "shell/bench_indicators.h"
#include "shell/main_window.h"
#include "shell/status_panels.h"
#include "sim/debugger.h"
#include "support/looks.h"
#include "support/qt_application.h"
#include "support/scripted_port.h"
#include "support/test_port_provider.h"
#include "uikit/window_context.h"

namespace vantor::testing {

// The real window after start-up with its bench session on a fake clock, with recording status
// text and message boxes, a simulated debugger and a port provider; no frames and no port yet.
// Fixtures derive from it, install what they test and call closeWindow() first in their
// destructor, so the window's frames go before the ports and peers the fixture owns.
//
// Operations run as jobs on the session's worker thread: the helpers that act as a user
// (click, pick, tick) wait until the window is idle again, as a user would before looking.
class StartedWindow : public ::testing::Test {
  protected:
    StartedWindow() {
        application();
        window = std::make_unique<shell::FrmTest>();
        shell::startUp(*window);
        progress = std::make_unique<shell::ProgressBarSink>(*window->progress());
        session = std::make_unique<session::BenchSession>(clock, random, ports, status, *progress,
                                                          prompter);
        context =
            std::make_unique<ui::WindowContext>(*window, ui::Services{status, prompter, *session});
        new shell::BenchIndicators(*context, window.get());
    }
    ~StartedWindow() override { closeWindow(); }

    void closeWindow() {
        if (session) session->close();
        context.reset();
        window.reset();
        session.reset();
    }

    template <class T>
    T* find(const std::string& name) const {
        return context->find<T>(QString::fromStdString(name));
    }
    QString text(const std::string& name) const { return find<QLineEdit>(name)->text(); }
    void setText(const std::string& name, const QString& value) {
        find<QLineEdit>(name)->setText(value);
    }
    void idle() { ASSERT_TRUE(session->waitUntilIdle(60000)) << "a job never ended"; }
    void click(const std::string& name) {
        find<QPushButton>(name)->click();
        idle();
    }
    // Clicks and returns at once, while the job it started may still run.
    void press(const std::string& name) { find<QPushButton>(name)->click(); }
    // Chooses a list item as a user would.
    void pick(const std::string& list, const QString& item) {
        auto* box = find<QComboBox>(list);
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << list << " has no item " << item.toStdString();
        box->setCurrentIndex(index);
        idle();
    }
    // One tick of a window timer, as its interval would give it.
    void tick(const std::string& timer) {
        QMetaObject::invokeMethod(find<QTimer>(timer), "timeout", Qt::DirectConnection);
        idle();
    }
    // Runs `f` on the bench's worker thread, where the link and the port live, and waits.
    void onWorker(std::function<void(session::Job&)> f) {
        ASSERT_TRUE(session->start(std::move(f))) << "the bench was busy";
        idle();
    }
    // For code on the worker (a scripted port's onCommand): runs `f` on the window's thread once
    // everything the job told the window before has been shown, and waits for it.
    void seenByWindow(const std::function<void()>& f) {
        QMetaObject::invokeMethod(window.get(), f, Qt::BlockingQueuedConnection);
    }
    // Puts a port of the test's own in use (the session owns it from then on).
    void usePort(std::unique_ptr<link::SerialPort> port) {
        auto* raw = port.release();
        onWorker([raw](session::Job& job) { job.usePort(std::unique_ptr<link::SerialPort>(raw)); });
    }
    // Puts the bench into calibration mode, or out of it, as "校准使能" would (the live monitor
    // running or not), without talking to the board.
    void inCalibrationMode(bool on = true, bool monitorRunning = true) {
        session->setCalibrationMode(on);
        session->setMonitorRunning(on && monitorRunning);
    }
    // The register image, while no job runs.
    registers::RegisterImage& image() { return session->image(); }

    // Commands the scripted ports received, in order.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& c : sent) out.push_back(c.command);
        return out;
    }

    FakeClock clock;
    SequenceRandomSource random{{0, 1, 2, 3}};
    RecordingStatusSink status;
    RecordingPrompter prompter;
    sim::Debugger debugger;
    std::vector<SentCommand> sent;
    TestPortProvider ports;
    std::unique_ptr<shell::FrmTest> window;
    std::unique_ptr<shell::ProgressBarSink> progress;
    std::unique_ptr<session::BenchSession> session;
    std::unique_ptr<ui::WindowContext> context;
};

}  // namespace vantor::testing
