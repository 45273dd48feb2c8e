// The port frame end to end: real serial ports from the port catalogue, a simulated debugger
// on a pseudo-terminal pinned to a port number, real time.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/catalogue_port_provider.h"
#include "link/link.h"
#include "link/ui/port_frame.h"
#include "registers/register_access.h"
#include "service/console_frame.h"
#include "service/meters_frame.h"
#include "shell/main_window.h"
#include "sim/pty_host.h"
#include "support/qt_application.h"
#include "uikit/window_context.h"

namespace vantor::testing {
namespace {

constexpr int kBenchPort = 4;

class PortFramePtyTest : public ::testing::Test {
  protected:
    PortFramePtyTest() {
        application();
        std::string error;
        host.start({portsDir.path().toStdString(), kBenchPort}, error);
        window = std::make_unique<shell::FrmTest>();
        shell::startUp(*window);
        regs = std::make_unique<registers::RegisterAccess>(link, window->image());
        context = std::make_unique<ui::WindowContext>(
            *window, ui::Services{clock, status, prompter, link, *regs, ports});
        auto* meters = ui::installMetersFrame(*context);
        ui::installPortFrame(*context, {[meters] { meters->Command_A_READ_Click(); },
                                        [meters] { meters->Command_V_READ_Click(); }});
        ui::installConsoleFrame(*context);
    }
    ~PortFramePtyTest() override {
        context.reset();
        window.reset();
    }

    QString text(const char* name) const {
        return context->find<QLineEdit>(QString::fromLatin1(name))->text();
    }
    void click(const char* name) { context->find<QPushButton>(QString::fromLatin1(name))->click(); }

    QTemporaryDir portsDir;
    QTemporaryDir emptyDevRoot;  // keeps the machine's own serial devices out of the catalogue
    sim::PtyHost host;
    SteadyClock clock;
    StdRandomSource random{7};
    RecordingStatusSink status;
    RecordingPrompter prompter;
    link::Link link{clock, random, status};
    link::CataloguePortProvider ports{
        link::CatalogueOptions{portsDir.path().toStdString(), emptyDevRoot.path().toStdString()}};
    std::unique_ptr<shell::FrmTest> window;
    std::unique_ptr<registers::RegisterAccess> regs;
    std::unique_ptr<ui::WindowContext> context;
};

TEST_F(PortFramePtyTest, ScanFindsTheBenchAndTheConsoleTalksToIt) {
    ASSERT_TRUE(host.running());

    click("Command1_find_com");

    EXPECT_EQ(status.status(), "当前端口4与调试器连接成功！请继续点击 全部读取更新 ");
    EXPECT_EQ(context->find<QComboBox>(QStringLiteral("Com"))->currentText(), "4");
    ASSERT_NE(link.port(), nullptr);
    EXPECT_TRUE(link.port()->isOpen());
    EXPECT_NE(text("Text_A_ADP"), "Err");
    EXPECT_NEAR(text("Text_A_ADP").toDouble(), host.status().loopMa, 0.01);

    click("Command_D_SEND");
    EXPECT_EQ(text("Text_d_recv"), "PX27V1.04");
}

TEST_F(PortFramePtyTest, UnpluggedBenchFailsAndIsFoundAgainAfterReplugging) {
    click("Command1_find_com");
    ASSERT_TRUE(ui::isGreen(context->find<QPushButton>(QStringLiteral("Command_LJ_EVM"))));

    host.unplug();
    const std::size_t shown = status.history().size();
    click("Command_D_SEND");
    EXPECT_EQ(text("Text_d_recv"), "Err");
    EXPECT_EQ(status.history().size(), shown) << "a lost port gives no time-out message";
    click("Command_LJ_EVM");
    EXPECT_EQ(status.status(), "连接失败，请检查端口是否正确，调试器是否正常！");

    std::string error;
    ASSERT_TRUE(host.replug(error)) << error;
    click("Command_LJ_EVM");
    EXPECT_EQ(status.status(), "当前端口4与调试器连接成功！");
    EXPECT_EQ(window->windowTitle(), "Vantor校准软件//已建立连接!");
    click("Command_D_SEND");
    EXPECT_EQ(text("Text_d_recv"), "PX27V1.04");
}

}  // namespace
}  // namespace vantor::testing
