/*
 * Runs the link against a real serial port whose device is a pseudo-terminal, with a peer that
 * answers through px27 as the debugger would. Each test gets a fresh temporary folder holding a
 * symlink named com1 that points at the peer's slave device. The port is opened by that link path,
 * so a new peer only needs the symlink re-pointed. Events the link reports are collected in order
 * and checked after the exchanges. Teardown detaches the port from the link before destroying the
 * port and the peer.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <filesystem>
#include <memory>

#include "core/clock.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "link/link.h"
#include "link/qt_serial_port.h"
#include "pty_peer.h"

namespace vantor::link {
namespace {

namespace fs = std::filesystem;
using testing::PtyPeer;

// The peer's replies: a fixed version string, one canned read reply, OK for anything starting with
// OWIW, and silence (nullopt) for every other command, which the time-out test relies on with
// A_ADP.
std::optional<std::string> px27(const std::string& command) {
    if (command == "VER") return "PX27V1.04";
    if (command == "OWIRA=12N=3") return "0 12 255 7";
    if (command.rfind("OWIW", 0) == 0) return "OK";
    return std::nullopt;
}

// The exchange on the real serial adapter, with a debugger played on a pseudo-terminal. The
// port is opened through a link in a temporary folder, so a new peer can take the same path.
class LinkOverPtyTest : public ::testing::Test {
  protected:
    // Qt serial ports need an application object, so one is made once per process in static
    // storage where it outlives every test; it is skipped if another suite already created one.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "link_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    LinkOverPtyTest() {
        std::string pattern = (fs::temp_directory_path() / "vantor-pty-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable buffer.
        root = mkdtemp(pattern.data());
        path = root / "com1";
        // The peer and its symlink must exist before the port is built on the link path.
        newPeer();
        port = std::make_unique<QtSerialPort>(QString::fromStdString(path.string()));
        link.setPort(port.get());
        link.setEventHandler([this](LinkEvent event) { events.push_back(event); });
    }
    ~LinkOverPtyTest() override {
        // Detaching first keeps the link from holding a pointer to the port destroyed on the next
        // line.
        link.setPort(nullptr);
        port.reset();
        peer.reset();
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        fs::remove_all(root, ec);
    }
    void newPeer() {
        peer = std::make_unique<PtyPeer>();
        // create_symlink fails on an existing name, so any old link is removed first.
        fs::remove(path);
        fs::create_symlink(peer->slavePath(), path);
        peer->start(px27);
    }

    fs::path root;
    fs::path path;
    std::unique_ptr<PtyPeer> peer;
    std::unique_ptr<QtSerialPort> port;
    SteadyClock clock;
    StdRandomSource random;
    // Members are initialised in declaration order, so clock and random are built before the link
    // that is constructed from them.
    Link link{clock, random};
    // What the link told, in order.
    std::vector<LinkEvent> events;
    std::string send(Link& through, std::string_view command, int timeoutMs) {
        return through.send(command, timeoutMs).shown();
    }
    std::string send(std::string_view command, int timeoutMs) {
        return send(link, command, timeoutMs);
    }
};

TEST_F(LinkOverPtyTest, ExchangesReachThePeerAndReturnItsAnswers) {
    EXPECT_EQ(send("VER", 400), "PX27V1.04");
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(send(composeCommand("OWIR-0C-03"), 500), "0 12 255 7");
    EXPECT_EQ(send(composeCommand("OWIW-FF-3-2-2-3-7"), 400), "OK");
    EXPECT_EQ(peer->commands(),
              (std::vector<std::string>{"VER", "OWIRA=12N=3", "OWIWA=255N=3D=2E=2F=3G=7"}));
    EXPECT_TRUE(events.empty());
}

TEST_F(LinkOverPtyTest, RepliesSplitAcrossWritesAreJoined) {
    // Each split point lands inside the version reply, and the link must still return it whole.
    for (std::size_t at : {1u, 4u, 12u}) {
        peer->splitReplies(at, 15);
        EXPECT_EQ(send("VER", 400), "PX27V1.04") << "split at " << at;
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(LinkOverPtyTest, SilentPeerTimesOut) {
    // px27 never answers A_ADP, so this waits out 100 ms and reports exactly one TimedOut; the
    // next VER shows the link still works.
    EXPECT_EQ(send("A_ADP", 100), "Err");
    EXPECT_EQ(events, std::vector<LinkEvent>{LinkEvent::TimedOut});
    EXPECT_EQ(send("VER", 400), "PX27V1.04");
}

TEST_F(LinkOverPtyTest, LostPeerGivesErrAtOnceAndTheSamePathWorksAgainWithANewPeer) {
    ASSERT_EQ(send("VER", 400), "PX27V1.04");
    peer->closeMaster();
    // On a clock that moves only while the exchange waits for input, the time it waited.
    FakeClock waited;
    Link timedLink{waited, random, port.get()};
    timedLink.setEventHandler([this](LinkEvent event) { events.push_back(event); });
    EXPECT_EQ(send(timedLink, "VER", 2000), "Err");
    // Under 100 of the allowed 2000 ms shows the loss ended the wait at once.
    EXPECT_LT(waited.nowMs(), 100);
    EXPECT_EQ(events, std::vector<LinkEvent>{LinkEvent::PortLost});
    EXPECT_FALSE(port->isOpen());
    // Re-pointing the symlink lets the same port object reopen the same path on a fresh pty.
    newPeer();
    EXPECT_EQ(send("VER", 400), "PX27V1.04");
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(peer->commands(), std::vector<std::string>{"VER"});
}

TEST_F(LinkOverPtyTest, MissingDeviceGivesErrAtOnceAndAppearsLater) {
    // With nothing at the path the port cannot open, which gives Err with no event, unlike a port
    // lost mid-exchange.
    peer.reset();
    fs::remove(path);
    EXPECT_EQ(send("VER", 400), "Err");
    EXPECT_TRUE(events.empty());
    newPeer();
    EXPECT_EQ(send("VER", 400), "PX27V1.04");
}

}  // namespace
}  // namespace vantor::link
