#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/link.h"
#include "link/port_provider.h"
#include "link/ui/port_frame.h"
#include "registers/register_access.h"
#include "registers/ui/raw_register_page.h"
#include "service/access_code.h"
#include "service/console_frame.h"
#include "service/meters_frame.h"
#include "shell/main_window.h"
#include "sim/debugger.h"
#include "sim/sim_serial_port.h"
#include "support/qt_application.h"
#include "support/scripted_port.h"
#include "support/test_port_provider.h"
#include "uikit/window_context.h"

namespace vantor::testing {

// The real window after start-up with this team's frames installed, on a fake clock, with
// recording status text and message boxes, a simulated debugger and scripted peers.
class ServiceBench : public ::testing::Test {
  protected:
    ServiceBench() {
        application();
        window = std::make_unique<shell::FrmTest>();
        shell::startUp(*window);
        regs = std::make_unique<registers::RegisterAccess>(link, window->image());
        context = std::make_unique<ui::WindowContext>(
            *window, ui::Services{clock, status, prompter, link, *regs, ports});
        meters = ui::installMetersFrame(*context);
        portFrame = ui::installPortFrame(*context, {[this] { meters->Command_A_READ_Click(); },
                                                    [this] { meters->Command_V_READ_Click(); }});
        console = ui::installConsoleFrame(*context);
        rawPage = ui::installRawRegisterPage(*context);
        accessCode = new ui::AccessCode(
            *context,
            std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("vantor.ini")),
                                        QSettings::IniFormat),
            window.get());
    }

    ~ServiceBench() override {
        // The window's frames and ports go before the link and the peers they point to.
        context.reset();
        window.reset();
    }

    template <class T>
    T* find(const char* name) const {
        return context->find<T>(QString::fromUtf8(name));
    }
    QString text(const char* name) const { return find<QLineEdit>(name)->text(); }
    void setText(const char* name, const QString& value) { find<QLineEdit>(name)->setText(value); }
    void click(const char* name) { find<QPushButton>(name)->click(); }
    // One tick of a window timer, as its interval would give it.
    void tick(const char* name) {
        QMetaObject::invokeMethod(find<QTimer>(name), "timeout", Qt::DirectConnection);
    }
    void showTab(int tab) { find<QTabWidget>("SSTab1")->setCurrentIndex(tab); }
    // Types the access code into the skin box, which unlocks the meter frames.
    void unlockMeters() { find<QComboBox>("ComboBox_pifu")->setEditText(QStringLiteral("TARVO")); }
    QStringList comEntries() const {
        QStringList out;
        const auto* com = find<QComboBox>("Com");
        for (int i = 0; i < com->count(); ++i) out << com->itemText(i);
        return out;
    }

    // Devices behind port numbers.
    void putDebugger(int number) {
        ports.set(number, [this, number] {
            return std::make_unique<sim::SimSerialPort>(debugger, clock,
                                                        "com" + std::to_string(number));
        });
    }
    void putScripted(int number, ScriptedPort::Answer answer) {
        ports.set(number,
                  [this, answer] { return std::make_unique<ScriptedPort>(clock, answer, &sent); });
    }
    void putSilent(int number) {
        putScripted(number, [](const std::string&) { return std::nullopt; });
    }
    // A device that exists but cannot be opened (in use by another program).
    void putBusy(int number) {
        ports.set(number, [this] {
            return std::make_unique<ScriptedPort>(
                clock, [](const std::string&) { return std::nullopt; }, &sent, false);
        });
    }

    // Hands the link a port directly, as a connect would have left it.
    void attach(std::unique_ptr<link::SerialPort> port) {
        attached = std::move(port);
        link.setPort(attached.get());
    }
    void attachDebugger() { attach(std::make_unique<sim::SimSerialPort>(debugger, clock)); }
    ScriptedPort& attachScripted(ScriptedPort::Answer answer) {
        auto port = std::make_unique<ScriptedPort>(clock, std::move(answer), &sent);
        ScriptedPort& ref = *port;
        attach(std::move(port));
        return ref;
    }
    ScriptedPort& attachSilent() {
        return attachScripted([](const std::string&) { return std::nullopt; });
    }

    // Commands as the simulated debugger and the scripted peers received them.
    std::vector<std::string> debuggerCommands() const {
        std::vector<std::string> out;
        for (const auto& r : debugger.log()) out.push_back(r.command);
        return out;
    }
    std::vector<std::string> scriptedCommands() const {
        std::vector<std::string> out;
        for (const auto& c : sent) out.push_back(c.command);
        return out;
    }

    FakeClock clock;
    SequenceRandomSource random{{0, 1, 2, 3}};
    RecordingStatusSink status;
    RecordingPrompter prompter;
    link::Link link{clock, random, status};
    sim::Debugger debugger;
    std::vector<SentCommand> sent;
    TestPortProvider ports;
    QTemporaryDir settingsDir;
    std::unique_ptr<link::SerialPort> attached;
    std::unique_ptr<shell::FrmTest> window;
    std::unique_ptr<registers::RegisterAccess> regs;
    std::unique_ptr<ui::WindowContext> context;
    ui::MetersFrame* meters = nullptr;
    ui::PortFrame* portFrame = nullptr;
    ui::ConsoleFrame* console = nullptr;
    ui::RawRegisterPage* rawPage = nullptr;
    ui::AccessCode* accessCode = nullptr;
};

}  // namespace vantor::testing
