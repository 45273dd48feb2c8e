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

#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/port_provider.h"
#include "session/bench_session.h"
#include "shell/main_window.h"
#include "shell/status_panels.h"
#include "shell/window_controls.h"
#include "support/qt_application.h"
#include "uikit/window_context.h"

namespace vantor::testing {

// The real window after start-up with its bench session, recording status text and message
// boxes; no frames yet. The session's clock, random source and port provider are the deriving
// fixture's, in a base listed before this one, so that they are there before the session and
// go after it:
//
//     class Bench : protected BenchPeers, public SessionWindow {
//         Bench() : SessionWindow(clock, random, ports) {}
//     };
//
// A fixture with members of its own that the frames or the session use (a port's peer) calls
// closeWindow() first in its destructor, so the window's frames go before them.
//
// Operations run as jobs on the session's worker thread: the helpers that act as a user
// (click, pick, tick) wait until the window is idle again, as a user would before looking.
class SessionWindow : public ::testing::Test {
  protected:
    SessionWindow(Clock& clock, RandomSource& random, link::PortProvider& ports) {
        application();
        window = std::make_unique<shell::FrmTest>();
        shell::startUp(*window);
        progress = std::make_unique<shell::ProgressBarSink>(*window->progress());
        session = std::make_unique<session::BenchSession>(clock, random, ports, status, *progress,
                                                          prompter);
        context = std::make_unique<ui::WindowContext>(*window, window->controls(),
                                                      ui::Services{status, prompter, *session});
    }
    ~SessionWindow() override { closeWindow(); }

    // As the program does: the session stops, the window and its frames go, then the context
    // and the session they use.
    void closeWindow() {
        if (session) session->close();
        window.reset();
        context.reset();
        session.reset();
    }

    template <class T>
    T* find(const std::string& name) const {
        return shell::namedControl<T>(*window, QString::fromStdString(name));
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

    RecordingStatusSink status;
    RecordingPrompter prompter;
    std::unique_ptr<shell::FrmTest> window;
    std::unique_ptr<shell::ProgressBarSink> progress;
    std::unique_ptr<session::BenchSession> session;
    std::unique_ptr<ui::WindowContext> context;
};

}  // namespace vantor::testing
