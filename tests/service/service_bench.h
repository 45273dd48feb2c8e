#pragma once
#include <QComboBox>
#include <QSettings>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/ui/port_frame.h"
#include "registers/ui/raw_register_page.h"
#include "service/access_code.h"
#include "service/console_frame.h"
#include "service/meters_frame.h"
#include "sim/sim_serial_port.h"
#include "support/started_window.h"

namespace vantor::testing {

// The started window with the port, meter, console, raw register and access code frames
// installed; a test puts the simulated debugger or scripted peers behind port numbers, or hands
// the link a port directly.
class ServiceBench : public StartedWindow {
  protected:
    ServiceBench() {
        meters = ui::installMetersFrame(*context);
        portFrame = ui::installPortFrame(
            *context,
            {[this](session::Job& job) { meters->readAllWork(job, ui::MetersFrame::Ammeter); },
             [this](session::Job& job) { meters->readAllWork(job, ui::MetersFrame::Voltmeter); }});
        console = ui::installConsoleFrame(*context);
        rawPage = ui::installRawRegisterPage(*context);
        accessCode = new ui::AccessCode(
            *context,
            std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("vantor.ini")),
                                        QSettings::IniFormat),
            window.get());
    }

    // The window's frames and ports go before the peers they point to.
    ~ServiceBench() override { closeWindow(); }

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

    // Hands the bench a port directly, as a connect would have left it.
    void attach(std::unique_ptr<link::SerialPort> port) { usePort(std::move(port)); }
    void attachDebugger() { attach(std::make_unique<sim::SimSerialPort>(debugger, clock)); }
    ScriptedPort& attachScripted(ScriptedPort::Answer answer) {
        auto port = std::make_unique<ScriptedPort>(clock, std::move(answer), &sent);
        ScriptedPort& ref = *port;
        attach(std::move(port));
        return ref;
    }
    // What the port in use is called and whether it is open; nothing without a port.
    struct PortInUse {
        std::string name;
        bool open;
    };
    std::optional<PortInUse> portInUse() {
        std::optional<PortInUse> out;
        onWorker([&out](session::Job& job) {
            if (job.port()) out = PortInUse{job.port()->name(), job.port()->isOpen()};
        });
        return out;
    }
    // An exchange of the test's own on the port in use; the reply as a box shows it.
    std::string exchange(const std::string& command, int timeoutMs) {
        std::string reply;
        onWorker([&](session::Job& job) { reply = job.link().send(command, timeoutMs).shown(); });
        return reply;
    }
    ScriptedPort& attachSilent() {
        return attachScripted([](const std::string&) { return std::nullopt; });
    }

    // Commands as the simulated debugger received them (the scripted peers' are commands()).
    std::vector<std::string> debuggerCommands() const {
        std::vector<std::string> out;
        for (const auto& r : debugger.log()) out.push_back(r.command);
        return out;
    }

    QTemporaryDir settingsDir;
    ui::MetersFrame* meters = nullptr;
    ui::PortFrame* portFrame = nullptr;
    ui::ConsoleFrame* console = nullptr;
    ui::RawRegisterPage* rawPage = nullptr;
    ui::AccessCode* accessCode = nullptr;
};

}  // namespace vantor::testing
