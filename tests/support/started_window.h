#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/link.h"
#include "registers/register_access.h"
#include "shell/main_window.h"
#include "sim/debugger.h"
#include "support/qt_application.h"
#include "support/scripted_port.h"
#include "support/test_port_provider.h"
#include "uikit/window_context.h"

namespace vantor::testing {

// The real window after start-up on a fake clock, with recording status text and message boxes,
// a link, a simulated debugger and a port provider; no frames and no port yet. Fixtures derive
// from it, install what they test and call closeWindow() first in their destructor, so the
// window's frames go before the ports and peers the fixture owns.
class StartedWindow : public ::testing::Test {
  protected:
    StartedWindow() {
        application();
        window = std::make_unique<shell::FrmTest>();
        shell::startUp(*window);
        regs = std::make_unique<registers::RegisterAccess>(link, window->image());
        context = std::make_unique<ui::WindowContext>(
            *window, ui::Services{clock, status, prompter, link, *regs, ports});
    }

    void closeWindow() {
        context.reset();
        window.reset();
    }

    template <class T>
    T* find(const std::string& name) const {
        return context->find<T>(QString::fromStdString(name));
    }
    QString text(const std::string& name) const { return find<QLineEdit>(name)->text(); }
    void setText(const std::string& name, const QString& value) {
        find<QLineEdit>(name)->setText(value);
    }
    void click(const std::string& name) { find<QPushButton>(name)->click(); }
    // Chooses a list item as a user would.
    void pick(const std::string& list, const QString& item) {
        auto* box = find<QComboBox>(list);
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << list << " has no item " << item.toStdString();
        box->setCurrentIndex(index);
    }
    // One tick of a window timer, as its interval would give it.
    void tick(const std::string& timer) {
        QMetaObject::invokeMethod(find<QTimer>(timer), "timeout", Qt::DirectConnection);
    }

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
    link::Link link{clock, random, status};
    sim::Debugger debugger;
    std::vector<SentCommand> sent;
    TestPortProvider ports;
    std::unique_ptr<shell::FrmTest> window;
    std::unique_ptr<registers::RegisterAccess> regs;
    std::unique_ptr<ui::WindowContext> context;
};

}  // namespace vantor::testing
