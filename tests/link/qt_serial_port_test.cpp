/*
 * Tests QtSerialPort against a PtyPeer's pseudo-terminal. The tests cover opening, reading bytes
 * that may come in several pieces, dropping input that was waiting before open, a missing device,
 * and a hang-up from the far side. The last test has CataloguePortProvider find a "comN" link in a
 * temporary folder and open the device behind that number.
 */
#include "link/qt_serial_port.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <thread>

#include "link/catalogue_port_provider.h"
#include "pty_peer.h"

namespace vantor::link {
namespace {

using testing::PtyPeer;

// The port's notifiers want an application object, as in the program.
class QtSerialPortTest : public ::testing::Test {
  protected:
    // Qt requires argc and argv to stay valid for the application's lifetime, so they are static,
    // like the app, which is made once and shared by every test.
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "link_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
};

TEST_F(QtSerialPortTest, ExchangesBytesWithThePeerOverAPseudoTerminal) {
    PtyPeer peer;
    QtSerialPort port(QString::fromStdString(peer.slavePath()));
    ASSERT_TRUE(port.open());
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.name(), peer.slavePath());

    peer.send({1, 2, 3, 250});
    ASSERT_TRUE(port.waitForInput(1000));
    Bytes got = port.takeAll();
    // A pseudo-terminal may hand the four bytes over in more than one read, so reading goes on
    // until all four are in or a one-second wait finds nothing.
    while (got.size() < 4 && port.waitForInput(1000)) {
        const Bytes more = port.takeAll();
        got.insert(got.end(), more.begin(), more.end());
    }
    EXPECT_EQ(got, (Bytes{1, 2, 3, 250}));
    EXPECT_EQ(port.bytesWaiting(), 0u);
    // Once everything is taken, a short wait must report no input.
    EXPECT_FALSE(port.waitForInput(20));
}

TEST_F(QtSerialPortTest, DiscardsWhatWasWaitingBeforeItOpened) {
    PtyPeer peer;
    // These bytes reach the slave side before the port opens, and open() is expected to throw them
    // away.
    peer.send({'s', 't', 'a', 'l', 'e'});
    QtSerialPort port(QString::fromStdString(peer.slavePath()));
    ASSERT_TRUE(port.open());
    // The pause gives the stale bytes time to show up if they had not been discarded.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(port.bytesWaiting(), 0u);
    EXPECT_TRUE(port.takeAll().empty());
}

TEST_F(QtSerialPortTest, MissingDeviceDoesNotOpen) {
    QtSerialPort port("/nonexistent/ttyUSB9");
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.takeAll().empty());
    EXPECT_EQ(port.bytesWaiting(), 0u);
    EXPECT_FALSE(port.waitForInput(5));
}

TEST_F(QtSerialPortTest, HangUpClosesThePort) {
    PtyPeer peer;
    QtSerialPort port(QString::fromStdString(peer.slavePath()));
    ASSERT_TRUE(port.open());
    peer.closeMaster();
    // The wait and take are where the port meets the read error after the hang-up; only the port's
    // closed state is checked.
    port.waitForInput(50);
    port.takeAll();
    EXPECT_FALSE(port.isOpen());
}

TEST_F(QtSerialPortTest, CatalogueProviderOpensThePinnedDevice) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "vantor-provider-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of the buffer in place and returns it.
    const fs::path root = mkdtemp(pattern.data());
    fs::create_directories(root / "dev");
    PtyPeer peer;
    fs::create_symlink(peer.slavePath(), root / "com3");

    CataloguePortProvider provider({root, root / "dev"});
    // The catalogue names the port by its link path, not by the pseudo-terminal the link points
    // to.
    EXPECT_EQ(provider.catalogue(), (std::vector<CatalogueEntry>{{3, (root / "com3").string()}}));
    auto port = provider.create(3);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->name(), (root / "com3").string());
    EXPECT_FALSE(port->isOpen());
    EXPECT_TRUE(port->open());
    peer.send({42});
    ASSERT_TRUE(port->waitForInput(1000));
    EXPECT_EQ(port->takeAll(), Bytes{42});
    // Numbers with no link in the folder, including 255, give no port.
    for (int missing : {1, 2, 4, 255}) EXPECT_EQ(provider.create(missing), nullptr) << missing;
    // The port is closed before the folder holding its link is removed.
    port.reset();
    fs::remove_all(root);
}

}  // namespace
}  // namespace vantor::link
