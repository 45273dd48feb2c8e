// The save's confirmation on the window's real status bar, against the meter timer's texts.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "editor/ui/editor_frames.h"
#include "records/records_service.h"
#include "records/ui/event_recorder.h"
#include "service/meters_frame.h"
#include "session/link_texts.h"
#include "shell/main_window.h"
#include "shell/status_panels.h"
#include "shell/window_controls.h"
#include "support/qt_application.h"
#include "support/scripted_port.h"
#include "support/started_window.h"

namespace vantor::testing {
namespace {

[[maybe_unused]] const bool kStatusBarOffscreen =
    qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qputenv("QT_QPA_PLATFORM", "offscreen");

// The window with its status bar as the program shows it, the editor's and the meters' frames,
// a recorder on an SQLite file of its own and the simulated board behind a scripted port that
// can fall silent.
class SavedOnTheStatusBar : public ::testing::Test, protected SimulatedPeers {
  protected:
    SavedOnTheStatusBar() {
        application();
        window = std::make_unique<shell::FrmTest>();
        shell::startUp(*window);
        bar = std::make_unique<shell::StatusBarSink>(*window->statusBar());
        progress = std::make_unique<shell::ProgressBarSink>(*window->progress());
        session = std::make_unique<session::BenchSession>(clock, random, ports, *bar, *progress,
                                                          prompter);
        context = std::make_unique<ui::WindowContext>(*window, window->controls(),
                                                      ui::Services{*bar, prompter, *session});
        ui::installEditorFrames(*context);
        ui::installMetersFrame(*context);
        records::StoreLocation location;
        location.path = dir.filePath(QStringLiteral("records.sqlite"));
        service = std::make_unique<records::RecordsService>(location);
        recorder = ui::installEventRecorder(*context, *service, nullptr,
                                            dir.filePath(QStringLiteral("unsaved.json")), nullptr);
        recorder->setOperatorQuestion([](const QString&) { return QStringLiteral("王工"); });

        auto* port = new ScriptedPort(
            clock,
            [this](const std::string& command) -> std::optional<std::string> {
                if (silent) return std::nullopt;
                return debugger.execute(command);
            },
            &sent);
        port->open();
        session->start(
            [port](session::Job& job) { job.usePort(std::unique_ptr<link::SerialPort>(port)); });
        idle();
    }
    ~SavedOnTheStatusBar() override {
        session->close();
        window.reset();
        context.reset();
        session.reset();
        service.reset();
    }

    void idle() { ASSERT_TRUE(session->waitUntilIdle(60000)); }
    void click(const char* name) {
        shell::namedControl<QPushButton>(*window, QString::fromLatin1(name))->click();
        idle();
    }
    // One tick of the loop-current display, as its timer gives it.
    void meterTick() {
        QMetaObject::invokeMethod(shell::namedControl<QTimer>(*window, QStringLiteral("Timer_amp")),
                                  "timeout", Qt::DirectConnection);
        idle();
    }
    std::string shown() const { return bar->status(); }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    std::unique_ptr<shell::FrmTest> window;
    std::unique_ptr<shell::StatusBarSink> bar;
    std::unique_ptr<shell::ProgressBarSink> progress;
    std::unique_ptr<session::BenchSession> session;
    std::unique_ptr<ui::WindowContext> context;
    std::unique_ptr<records::RecordsService> service;
    ui::EventRecorder* recorder = nullptr;  // owned by the window
    bool silent = false;                    // read on the bench's worker thread while idle
};

TEST_F(SavedOnTheStatusBar, TheMeterTimersTimeOutDoesNotReplaceTheSavesConfirmation) {
    const std::string timeout = session::kStatusTimeout.toStdString();
    click("Command_read_all");
    // A tick's time-out shows as long as nothing is to be confirmed.
    silent = true;
    meterTick();
    EXPECT_EQ(shown(), timeout);
    silent = false;

    click("Command_write_all");
    ASSERT_EQ(prompter.messages(), std::vector<std::string>{});
    ASSERT_TRUE(recorder->save());
    ASSERT_TRUE(service->waitUntilDone());
    const std::string saved = shown();
    ASSERT_EQ(saved.rfind("校准记录已保存：", 0), 0u) << saved;

    silent = true;
    meterTick();
    meterTick();
    EXPECT_EQ(shown(), saved);
    // What the engineer does next replaces it at once.
    click("Command_read_all");
    EXPECT_NE(shown(), saved);
}

}  // namespace
}  // namespace vantor::testing
