/*
 * Checks that scanning a ports folder of "comN" links and a device folder, then describing the
 * result, gives each port number its device path and whether that device exists. The test expects
 * number 1 for the plain file ttyUSB0 in the device folder, which no link names. Pty supplies a
 * live pseudo-terminal so that one link points at a real device. The second test checks that
 * detailsText joins device, maker and serial number with two spaces and leaves empty fields out.
 */
#include "link/port_details.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

namespace vantor::link {
namespace {

namespace fs = std::filesystem;

// A real pseudo-terminal, as a USB adapter's device would be.
class Pty {
  public:
    // If posix_openpt, grantpt or unlockpt fails, the slave path stays empty, and the test stops
    // at its non-empty assertion.
    Pty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slave_ = ::ptsname(master_);
    }
    ~Pty() {
        if (master_ >= 0) ::close(master_);
    }
    const std::string& path() const { return slave_; }

  private:
    // -1 marks that no master was opened, so the destructor does not close it.
    int master_ = -1;
    std::string slave_;
};

TEST(PortDetails, EachNumberShowsTheDeviceBehindItAndWhetherItIsThere) {
    QTemporaryDir dev, ports;
    ASSERT_TRUE(dev.isValid() && ports.isValid());
    const fs::path devRoot = dev.path().toStdString(), portsDir = ports.path().toStdString();
    Pty adapter;
    ASSERT_FALSE(adapter.path().empty());
    std::ofstream(devRoot / "ttyUSB0").put('x');
    fs::create_symlink(adapter.path(), portsDir / "com2");
    // ttyUSB9 is never created, so this link's device is expected to be absent.
    fs::create_symlink(devRoot / "ttyUSB9", portsDir / "com5");     // unplugged adapter
    // A relative target is resolved from the link's own folder: "../" climbs to the ports folder's
    // parent, which gives the lexically normalised path in the expected table.
    fs::create_symlink("../elsewhere/ttyACM3", portsDir / "com6");  // relative, unplugged

    // The expected rows are in ascending number order, so describePorts is expected to return
    // ports sorted by number.
    const auto details = describePorts(scanPortCatalogue({portsDir, devRoot}));
    const struct {
        int number;
        fs::path device;
        bool present;
    } expected[] = {
        {1, devRoot / "ttyUSB0", true},
        {2, fs::canonical(adapter.path()), true},
        {5, devRoot / "ttyUSB9", false},
        {6, (portsDir.parent_path() / "elsewhere" / "ttyACM3").lexically_normal(), false},
    };
    ASSERT_EQ(details.size(), std::size(expected));
    for (std::size_t i = 0; i < details.size(); ++i) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(details[i].number, expected[i].number);
        EXPECT_EQ(details[i].device.toStdString(), expected[i].device.string());
        EXPECT_EQ(details[i].present, expected[i].present);
        // The system knows no maker of a pseudo-terminal or a plain file.
        EXPECT_EQ(details[i].manufacturer, QString());
        // With no maker or serial number, the text is just the device path.
        EXPECT_EQ(detailsText(details[i]), details[i].device);
    }
}

TEST(PortDetails, TheAdaptersMakerAndSerialNumberFollowTheDevice) {
    const PortDetails cases[] = {
        {3, QStringLiteral("/dev/ttyUSB0"), true, QStringLiteral("FTDI"), QStringLiteral("A10K")},
        {4, QStringLiteral("/dev/ttyACM0"), true, {}, QStringLiteral("0001")},
        {5, QStringLiteral("/dev/ttyS0"), true, QStringLiteral("Vantor"), {}},
    };
    // Device, maker and serial number are joined with two spaces, and a missing field adds no
    // extra gap.
    const char* const texts[] = {"/dev/ttyUSB0  FTDI  A10K", "/dev/ttyACM0  0001",
                                 "/dev/ttyS0  Vantor"};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(detailsText(cases[i]).toStdString(), texts[i]);
}

}  // namespace
}  // namespace vantor::link
