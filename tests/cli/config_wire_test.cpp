// The write of config write on the wire against the window's write all: the window runs
// in-process on real serial ports with the simulated debugger on a pseudo-terminal, vantor-cli
// as a program on the same bench, and the debugger's log shows what each sent.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli_bench.h"
#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/catalogue_port_provider.h"
#include "session/bench_session.h"
#include "shell/frames.h"
#include "shell/main_window.h"
#include "shell/status_panels.h"
#include "shell/window_controls.h"
#include "support/qt_application.h"
#include "support/wire_log.h"
#include "uikit/window_context.h"

namespace vantor::cli {
namespace {

const std::string kRelease = "OWIWA=255N=3D=1E=2F=3G=5";
const std::string kSave = "OWIWA=255N=3D=5E=8F=170G=9";

// The whole window on the catalogue's real ports, as the program starts it.
class WindowOnPorts {
  public:
    explicit WindowOnPorts(const std::string& portsDir)
        : ports_(link::CatalogueOptions{portsDir, emptyDevRoot_.path().toStdString()}) {
        window_ = std::make_unique<shell::FrmTest>();
        shell::startUp(*window_);
        progress_ = std::make_unique<shell::ProgressBarSink>(*window_->progress());
        session_ = std::make_unique<session::BenchSession>(clock_, random_, ports_, status,
                                                           *progress_, prompter);
        context_ = std::make_unique<ui::WindowContext>(*window_, window_->controls(),
                                                       ui::Services{status, prompter, *session_});
        shell::installFrames(*context_);
    }
    // The running job ends before the window's frames go, the frames before the session.
    ~WindowOnPorts() {
        session_->close();
        context_.reset();
        window_.reset();
        session_.reset();
    }

    void click(const char* name) {
        shell::namedControl<QPushButton>(*window_, QString::fromLatin1(name))->click();
        ASSERT_TRUE(session_->waitUntilIdle(60000));
    }
    void type(const char* field, const char* text) {
        shell::namedControl<QLineEdit>(*window_, QString::fromLatin1(field))
            ->setText(QString::fromUtf8(text));
    }
    // Chooses another item of the list than the one it shows.
    void pickAnother(const char* list) {
        auto* box = shell::namedControl<QComboBox>(*window_, QString::fromLatin1(list));
        box->setCurrentIndex(box->currentIndex() == 1 ? 2 : 1);
    }

    RecordingStatusSink status;
    RecordingPrompter prompter;

  private:
    QTemporaryDir emptyDevRoot_;  // keeps the machine's own serial devices out of the catalogue
    SteadyClock clock_;
    StdRandomSource random_{7};
    link::CataloguePortProvider ports_;
    std::unique_ptr<shell::FrmTest> window_;
    std::unique_ptr<shell::ProgressBarSink> progress_;
    std::unique_ptr<session::BenchSession> session_;
    std::unique_ptr<ui::WindowContext> context_;
};

// The commands from `first` on, up to and including the save group (nothing when no save).
std::vector<std::string> throughSave(const std::vector<std::string>& commands,
                                     std::vector<std::string>::const_iterator first) {
    const auto save = std::find(first, commands.end(), kSave);
    if (save == commands.end()) return {};
    return {first, save + 1};
}

class ConfigWire : public CliOnBenchTest {
  protected:
    ConfigWire() { testing::application(); }
};

TEST_F(ConfigWire, ConfigWriteSendsWhatTheWindowsWriteAllSendsCommandForCommand) {
    ASSERT_TRUE(started);
    // The window edits values of every class and writes them all.
    std::vector<std::string> windowWrite;
    {
        WindowOnPorts window(portsDir);
        window.click("Command1_find_com");
        window.click("Command_read_all");
        ASSERT_EQ(window.status.status(), "数据读取更新完毕。");
        window.type("Text_lvbo", "12");
        window.type("Text_pianyi", "-0.75");
        window.type("Text_xfh", "21.25");
        window.type("Text_gain", "1.25");
        window.type("Text_ADACL", "4100");
        window.type("Text_gyhdsh", "2.5");
        window.type("Text_id", "20240917");
        clearLog();
        window.click("Command_write_all");
        EXPECT_TRUE(window.prompter.events().empty());
        const auto commands = received();
        windowWrite = throughSave(commands, commands.begin());
    }
    ASSERT_FALSE(windowWrite.empty()) << "the window's write all sent no save";
    EXPECT_EQ(windowWrite.front(), "POWER_OFF!");
    // The power-off, the activation, the presence read, 39 writes and the save.
    EXPECT_EQ(windowWrite.size(), 43u);

    // The same values through a file, onto the factory board the window started from.
    const std::string file = (root / "written.json").string();
    const CliRun read = onBench({"config", "read", "--out", file});
    ASSERT_EQ(read.exitCode, 0) << describe(read);
    host.restoreFactoryBoard(sim::SensorKind::Pressure);
    clearLog();
    const CliRun write = onBench({"config", "write", file, "--with-calibration", "--with-id"});
    ASSERT_EQ(write.exitCode, 0) << describe(write);

    // Read all before, ending in the release; the write; read all after, from a power-off.
    const auto commands = received();
    const auto release = std::find(commands.begin(), commands.end(), kRelease);
    ASSERT_NE(release, commands.end());
    const auto cliWrite = throughSave(commands, release + 1);
    EXPECT_EQ(cliWrite, windowWrite);
    ASSERT_LT(cliWrite.size() + 1, commands.size());
    const auto afterSave = release + 1 + static_cast<std::ptrdiff_t>(cliWrite.size());
    EXPECT_EQ(*afterSave, "POWER_OFF!") << "the read back starts afresh";
    EXPECT_EQ(commands.back(), kRelease);
}

// A file whose reference voltage is not the board's: config write brings it the way the window's
// "应用参数" does, after write all, and the board then diffs equal with the file.
TEST_F(ConfigWire, ConfigWriteSendsTheReferenceVoltageAsTheWindowsApplyDoes) {
    ASSERT_TRUE(started);
    std::vector<std::string> windowApply;
    {
        WindowOnPorts window(portsDir);
        window.click("Command1_find_com");
        window.click("Command_read_all");
        ASSERT_EQ(window.status.status(), "数据读取更新完毕。");
        window.pickAnother("ComboBox_vref");
        clearLog();
        window.click("Command_yjcs_en");
        EXPECT_TRUE(window.prompter.events().empty());
        const auto commands = received();
        windowApply = throughSave(commands, commands.begin());
    }
    // The power-off, the activation, the presence read, four writes and the save.
    ASSERT_EQ(windowApply.size(), 8u);

    // The board with the window's reference voltage into a file, then the factory board.
    const std::string file = (root / "applied.json").string();
    const CliRun read = onBench({"config", "read", "--out", file});
    ASSERT_EQ(read.exitCode, 0) << describe(read);
    const auto fileVref = boardBytes(0x0C, 1);
    host.restoreFactoryBoard(sim::SensorKind::Pressure);
    ASSERT_NE(savedBytes(0x0C, 1), fileVref);
    clearLog();
    const CliRun write = onBench({"config", "write", file});
    ASSERT_EQ(write.exitCode, 0) << describe(write);
    EXPECT_EQ(write.err.find("note:"), std::string::npos) << write.err;

    // Read all, write all through its save, then the window's apply, then the read back.
    const auto commands = received();
    const auto release = std::find(commands.begin(), commands.end(), kRelease);
    ASSERT_NE(release, commands.end());
    const auto writeAll = throughSave(commands, release + 1);
    ASSERT_EQ(writeAll.size(), 43u);
    const auto applied = throughSave(commands, release + 1 + 43);
    EXPECT_EQ(applied, windowApply);
    EXPECT_EQ(savedBytes(0x0C, 1), fileVref);

    const CliRun diff = onBench({"config", "diff", file});
    EXPECT_EQ(diff.exitCode, 0) << describe(diff);
    EXPECT_EQ(diff.out, "");
}

}  // namespace
}  // namespace vantor::cli
