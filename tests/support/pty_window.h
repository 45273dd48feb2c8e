#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "core/clock.h"
#include "core/random_source.h"
#include "link/catalogue_port_provider.h"
#include "shell/frames.h"
#include "sim/pty_host.h"
#include "support/session_window.h"

namespace vantor::testing {

// What the window on a pseudo-terminal runs on: a simulated debugger and board on a
// pseudo-terminal in a ports folder of its own, the real serial ports of the port catalogue,
// real time.
struct PtyPeers {
    QTemporaryDir portsDir;
    QTemporaryDir emptyDevRoot;  // keeps the machine's own serial devices out of the catalogue
    sim::PtyHost host;
    SteadyClock clock;
    StdRandomSource random{7};
    link::CataloguePortProvider ports{
        link::CatalogueOptions{portsDir.path().toStdString(), emptyDevRoot.path().toStdString()}};
};

// The whole window with every frame, against a simulated debugger on a pseudo-terminal pinned
// to port number `benchPort`, in real time, with recording status text and message boxes; not
// connected yet.
class PtyWindow : protected PtyPeers, public SessionWindow {
  protected:
    explicit PtyWindow(int benchPort) : SessionWindow(clock, random, ports) {
        std::string error;
        EXPECT_TRUE(host.start({portsDir.path().toStdString(), benchPort}, error)) << error;
        shell::installFrames(*context);
    }
};

}  // namespace vantor::testing
