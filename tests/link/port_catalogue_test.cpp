/*
 * Checks how the port catalogue numbers serial devices, in a temporary folder holding a fake
 * device folder and a ports folder of comN entries. Entries in the ports folder pin their number,
 * and the devices found fill the remaining numbers, each family in turn up to its first missing
 * index. The ports folder comes from the options, else from the VANTOR_PORTS_DIR variable;
 * teardown unsets it so later tests start from the default. Lookup by number and the text
 * description are checked on a scanned catalogue.
 */
#include "link/port_catalogue.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vantor::link {
namespace {

namespace fs = std::filesystem;

// A fake /dev and a ports folder in a fresh temporary folder.
class PortCatalogueTest : public ::testing::Test {
  protected:
    PortCatalogueTest() {
        std::string pattern = (fs::temp_directory_path() / "vantor-catalogue-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::create_directories(dev());
        fs::create_directories(ports());
    }
    ~PortCatalogueTest() override {
        std::error_code ec;
        fs::remove_all(root, ec);
        unsetenv("VANTOR_PORTS_DIR");
    }
    fs::path dev() const { return root / "dev"; }
    fs::path ports() const { return root / "ports"; }
    void devices(const std::vector<std::string>& names) const {
        // Creates each named device as a one-byte regular file.
        for (const auto& name : names) std::ofstream(dev() / name).put('x');
    }
    std::string d(const std::string& name) const { return (dev() / name).string(); }
    std::string p(const std::string& name) const { return (ports() / name).string(); }
    CatalogueOptions options() const { return {ports(), dev()}; }

    fs::path root;
};

// ttyS0 and ttyS1 take 1 and 2, then ttyACM0 and ttyACM1 take 3 and 4. ttyS3 is dropped after the
// gap at ttyS2, ttyUSB1 is dropped because ttyUSB0 is absent, and ttyUSBx and tty0 match no
// family.
TEST_F(PortCatalogueTest, FamiliesInOrderEachUpToItsFirstGap) {
    devices({"ttyS0", "ttyS1", "ttyS3", "ttyUSB1", "ttyACM0", "ttyACM1", "ttyUSBx", "tty0"});
    const std::vector<CatalogueEntry> expected = {
        {1, d("ttyS0")}, {2, d("ttyS1")}, {3, d("ttyACM0")}, {4, d("ttyACM1")}};
    EXPECT_EQ(scanPortCatalogue(options()), expected);
}

// com2 and com5 keep their numbers even though com5's target is gone, and com9 counts though it is
// a plain file. Uppercase names, 0, 256, leading zeros, non-digits, a bare com and a suffix are
// all ignored. The remaining devices fill 1, 3, 4 and 6; ttyUSB1 appears only as com2.
TEST_F(PortCatalogueTest, LinksPinTheirNumbersAndTheRestFillTheGaps) {
    devices({"ttyS0", "ttyS1", "ttyUSB0", "ttyUSB1", "ttyACM0"});
    fs::create_symlink(dev() / "ttyUSB1", ports() / "com2");
    fs::create_symlink(dev() / "ttyUSB7", ports() / "com5");  // unplugged: number kept
    // Only the name counts: a file holding a path is not followed.
    std::ofstream(ports() / "com9") << d("ttyS0");
    for (const char* ignored : {"COM7", "com0", "com256", "com07", "comx", "com", "com3.bak"})
        fs::create_symlink(dev() / "ttyS1", ports() / ignored);

    const std::vector<CatalogueEntry> expected = {
        {1, d("ttyS0")}, {2, p("com2")},    {3, d("ttyS1")}, {4, d("ttyUSB0")},
        {5, p("com5")},  {6, d("ttyACM0")}, {9, p("com9")},
    };
    EXPECT_EQ(scanPortCatalogue(options()), expected);
}

// Without a folder in the options, the environment is used. An explicit empty path, a missing
// folder, or an empty variable all give no pinned numbers.
TEST_F(PortCatalogueTest, PortsFolderComesFromTheCallerElseTheEnvironment) {
    devices({"ttyUSB0"});
    fs::create_symlink(dev() / "ttyUSB0", ports() / "com4");
    const std::vector<CatalogueEntry> pinned = {{4, p("com4")}};
    const std::vector<CatalogueEntry> unpinned = {{1, d("ttyUSB0")}};

    EXPECT_EQ(scanPortCatalogue({std::nullopt, dev()}), unpinned);
    setenv("VANTOR_PORTS_DIR", ports().c_str(), 1);
    EXPECT_EQ(scanPortCatalogue({std::nullopt, dev()}), pinned);
    EXPECT_EQ(scanPortCatalogue({fs::path(), dev()}), unpinned);
    EXPECT_EQ(scanPortCatalogue({root / "elsewhere", dev()}), unpinned);
    setenv("VANTOR_PORTS_DIR", "", 1);
    EXPECT_EQ(scanPortCatalogue({std::nullopt, dev()}), unpinned);
}

TEST_F(PortCatalogueTest, ARelativeFolderGivesAbsoluteLinks) {
    // The serial port would read a bare relative name as a device under /dev.
    devices({"ttyUSB0"});
    fs::create_symlink(dev() / "ttyUSB0", ports() / "com4");
    const fs::path before = fs::current_path();
    fs::current_path(root);
    const std::vector<CatalogueEntry> pinned = {{4, p("com4")}};
    // A relative folder, from the options or from the environment, must still produce the absolute
    // com4 path.
    EXPECT_EQ(scanPortCatalogue({fs::path("ports"), dev()}), pinned);
    setenv("VANTOR_PORTS_DIR", "ports", 1);
    EXPECT_EQ(scanPortCatalogue({std::nullopt, dev()}), pinned);
    fs::current_path(before);
}

// The dangling com1 still takes 1, ttyUSB0 to ttyUSB253 fill 2 to 255, and the other 46 devices
// get no number.
TEST_F(PortCatalogueTest, NumbersStopAt255) {
    for (int i = 0; i < 300; ++i) devices({"ttyUSB" + std::to_string(i)});
    fs::create_symlink(dev() / "nothing", ports() / "com1");
    const auto catalogue = scanPortCatalogue(options());
    ASSERT_EQ(catalogue.size(), 255u);
    EXPECT_EQ(catalogue.front(), (CatalogueEntry{1, p("com1")}));
    EXPECT_EQ(catalogue[1], (CatalogueEntry{2, d("ttyUSB0")}));
    EXPECT_EQ(catalogue.back(), (CatalogueEntry{255, d("ttyUSB253")}));
}

TEST_F(PortCatalogueTest, LookUpAndDescription) {
    devices({"ttyS0", "ttyACM0"});
    const auto catalogue = scanPortCatalogue(options());
    struct Case {
        int number;
        std::optional<std::string> device;
    };
    const std::vector<Case> cases = {{1, d("ttyS0")},   {2, d("ttyACM0")},  {3, std::nullopt},
                                     {0, std::nullopt}, {-1, std::nullopt}, {256, std::nullopt}};
    // Only catalogued numbers resolve; 3, 0, -1 and 256 give nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(catalogueDevice(catalogue, c.number), c.device) << c.number;
    // Lines read "COMn = device", joined by newlines with none trailing, and an empty catalogue
    // gives an empty string.
    EXPECT_EQ(describeCatalogue(catalogue), "COM1 = " + d("ttyS0") + "\nCOM2 = " + d("ttyACM0"));
    EXPECT_EQ(describeCatalogue({}), "");
}

TEST_F(PortCatalogueTest, MissingFoldersGiveAnEmptyCatalogue) {
    // Folders that do not exist give an empty catalogue.
    EXPECT_TRUE(scanPortCatalogue({root / "no-ports", root / "no-dev"}).empty());
}

}  // namespace
}  // namespace vantor::link
