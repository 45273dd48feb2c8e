/*
 * Tests the simulated transmitter board through the debugger's one-wire text commands and through
 * the board file it loads and saves. Most tests open the board with BenchDriver or activate, then
 * read registers as decimal byte lists or floats and check the mode, the outputs and what survives
 * POWER_OFF!. BoardFileTest gives each test its own temporary directory, so one test's saves and
 * loads never see another test's files. A read with N=k answers k+1 bytes, and multi-byte values
 * come high byte first, so "15 160" is 15*256+160 = 4000.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench_driver.h"
#include "sim/board_file.h"
#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;
namespace fs = std::filesystem;

TEST(Board, FactoryBoardReadsAsABelievablePressureBoard) {
    Debugger d;
    activate(d);
    struct Case {
        std::string read, reply;
    };
    // Each read starts at a decimal address. Besides the DAC codes, 3 232 is 3*256+232 = 1000, and
    // 66 200 0 0 is the big-endian IEEE single-precision float 0x42C80000.
    const std::vector<Case> cases = {
        {"OWIRA=0N=0", "0"},               // pressure type
        {"OWIRA=9N=3", "5 2 0 3"},         // gain 32, 10 Hz, 0.5 mA, 2.4 V
        {"OWIRA=13N=3", "15 160 78 32"},   // DAC codes 4000 and 20000
        {"OWIRA=17N=3", "0 0 0 0"},        // never used, zero
        {"OWIRA=21N=3", "2 2 1 3"},        // 3 points, 2 decimals, limiting on, filter 3
        {"OWIRA=25N=3", "0 0 0 0"},        // range zero 0.0
        {"OWIRA=29N=3", "66 200 0 0"},     // range full scale 100.0
        {"OWIRA=77N=3", "66 200 0 0"},     // output full scale 100.0
        {"OWIRA=109N=1", "3 232"},         // gain coefficient 1.000
        {"OWIRA=121N=3", "14 216 80 20"},  // limits 3.800 and 20.500 mA
        {"OWIRA=125N=3", "15 160 78 32"},  // targets 4.000 and 20.000 mA
    };
    // Streaming c.read names the failing address when a reply differs.
    for (const Case& c : cases) EXPECT_EQ(d.execute(c.read), c.reply) << c.read;
}

TEST(Board, TemperatureFactoryBoardUsesRoundResistancePoints) {
    Debugger d(SensorKind::Temperature);
    BenchDriver bench(d);
    bench.openBoard();
    EXPECT_EQ(d.execute("OWIRA=0N=0"), "1");
    EXPECT_EQ(d.execute("OWIRA=9N=0"), "2");  // gain 4 for a 50..100 mV probe signal
    // These are three floats four registers apart, starting at 0x21 (33), so at 0x21, 0x25 and
    // 0x29.
    const std::vector<float> standard = {0.0256f, 51.592f, 103.9691f};
    for (std::size_t i = 0; i < standard.size(); ++i)
        EXPECT_FLOAT_EQ(bench.readFloat(0x21 + 4 * int(i)), standard[i]);
    // At 0 degrees C the factory table reads close to 0 (the real probe has lead resistance
    // and a slightly low current, so not exactly).
    d.board().setInput(0.0);
    EXPECT_NEAR(bench.readFloat(0x69), 0.0, 1.5);
}

TEST(Board, ModesFollowTheCommandGroups) {
    struct Step {
        CommandGroup group;
        bool acknowledged;
        BoardMode after;
    };
    // Each step acts on the mode the previous step left, so their order matters. Release and
    // direct DAC are refused while Running. Direct DAC is accepted only from Configuration.
    // Compute enable leaves DirectDac in place, and save keeps Configuration.
    const std::vector<Step> steps = {
        {kRelease, false, BoardMode::Running},  // a running board ignores it
        {kDirectDac, false, BoardMode::Running},
        {kActivate, true, BoardMode::Configuration},
        {kDirectDac, true, BoardMode::DirectDac},
        {kComputeEnable, true, BoardMode::DirectDac},
        {kActivate, true, BoardMode::Configuration},
        {kRelease, true, BoardMode::Running},
        {kManualActivate, true, BoardMode::Configuration},
        {kSave, true, BoardMode::Configuration},
    };
    Debugger d;
    BenchDriver bench(d);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(bench.group(steps[i].group), steps[i].acknowledged ? "OK" : "Err")
            << "step " << i;
        EXPECT_EQ(d.board().mode(), steps[i].after) << "step " << i;
    }
    // POWER_OFF! brings the board back to Running, here from Configuration after the last save.
    d.execute("POWER_OFF!");
    EXPECT_EQ(d.board().mode(), BoardMode::Running);
}

TEST(Board, PowerOffRevertsUnsavedRegistersAndKeepsSavedOnes) {
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    // 0x18 is register 24 (the filter), 0x16 is register 22 (the decimals) and 0x7D is register
    // 125 (the low target).
    bench.writeBytes(0x18, {9});  // filter, saved below
    bench.group(kSave);
    bench.writeBytes(0x16, {0});  // decimals, not saved
    bench.writeWord(0x7D, 4100);  // low target, not saved
    bench.group(kComputeEnable);  // in effect, but still not saved
    // The second openBoard starts from the saved registers. The filter keeps the saved 9, the
    // decimals fall back to the factory 2 and the low target to 15 160 = 4000. The active 4.0 mA
    // shows that compute enable's effect did not outlast the power-off.
    bench.openBoard();
    EXPECT_EQ(d.execute("OWIRA=24N=0"), "9");
    EXPECT_EQ(d.execute("OWIRA=22N=0"), "2");
    EXPECT_EQ(d.execute("OWIRA=125N=1"), "15 160");
    EXPECT_DOUBLE_EQ(d.board().active().targetLowMa, 4.0);
}

TEST(Board, WrittenValuesTakeEffectOnComputeEnableSaveOrActivation) {
    struct Case {
        const char* name;
        CommandGroup apply;
    };
    const std::vector<Case> cases = {
        {"compute enable", kComputeEnable}, {"save", kSave}, {"activate", kActivate}};
    // Each case builds a fresh Debugger, so a code applied in an earlier case cannot raise
    // `before`.
    for (const Case& c : cases) {
        Debugger d;
        BenchDriver bench(d);
        bench.openBoard();
        d.board().setInput(50.0);
        const int before = d.board().outputCode();
        // 0x0F is register 15, where the high DAC code starts (13..16 hold the low and the high
        // code). With the input at 50, the output depends on the high code.
        bench.writeWord(0x0F, 30000);  // a new high DAC code
        EXPECT_EQ(d.board().outputCode(), before) << c.name << ": not yet in effect";
        bench.group(c.apply);
        // Only after the group is applied must the output code rise by more than 1000.
        EXPECT_GT(d.board().outputCode(), before + 1000) << c.name;
    }
}

TEST(Board, LiveValuesAreRefreshedOnEveryRead) {
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    d.board().setInput(10.0);
    const float low = bench.readFloat(0x65);
    d.board().setInput(90.0);
    const float high = bench.readFloat(0x65);
    // The wide gap between the reads at 10 and at 90 shows that the value is recomputed on each
    // read and not held from the first one.
    EXPECT_GT(high, low + 100000.0f);
    EXPECT_FLOAT_EQ(bench.readFloat(0x61), high);  // identity normalisation at the factory
}

TEST(Board, DisconnectedBoardAnswersNothingAndDrawsNothing) {
    Debugger d;
    BenchDriver bench(d);
    bench.openBoard();
    // An opened, connected board draws more than 3 mA of loop current, and a disconnected one
    // draws none.
    EXPECT_GT(d.loopCurrentMa(), 3.0);
    d.setBoardConnected(false);
    EXPECT_EQ(d.execute("OWIRA=0N=3"), "Err");
    EXPECT_EQ(bench.group(kActivate), "Err");
    EXPECT_EQ(d.loopCurrentMa(), 0.0);
    d.setBoardConnected(true);  // powers up running
    // After reconnecting, the board is Running, so one-wire reads fail until openBoard activates
    // it again.
    EXPECT_EQ(d.execute("OWIRA=0N=3"), "Err");
    bench.openBoard();
    EXPECT_EQ(d.execute("OWIRA=0N=0"), "0");
}

class BoardFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The seed and the test name make the directory unique per test. remove_all clears what an
        // earlier run left before the directory is created.
        dir_ = fs::temp_directory_path() /
               ("px27-board-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void writeText(const std::string& name, const std::string& text) const {
        // The temporary stream is flushed and closed at the end of the statement, so the text is
        // on disk before anything reads it.
        std::ofstream(path(name)) << text;
    }
    fs::path dir_;
};

TEST_F(BoardFileTest, SavedBoardComesBackInTheNextRun) {
    const std::string file = path("board.hex");
    {
        Debugger d;
        std::string error;
        ASSERT_TRUE(d.board().attachFile(file, error)) << error;
        EXPECT_FALSE(fs::exists(file)) << "nothing is written before the first save";
        BenchDriver bench(d);
        bench.openBoard();
        // 0x0D is register 13, the low DAC code; 3990 is 15*256+150.
        bench.writeWord(0x0D, 3990);
        bench.group(kSave);
        bench.writeWord(0x0F, 12345);  // not saved
        EXPECT_TRUE(d.board().fileError().empty());
    }
    Debugger next;
    std::string error;
    ASSERT_TRUE(next.board().attachFile(file, error)) << error;
    BenchDriver bench(next);
    bench.openBoard();
    EXPECT_EQ(next.execute("OWIRA=13N=3"), "15 150 78 32");  // 3990 saved, 20000 kept
    EXPECT_EQ(next.board().active().dacLow, 3990);
}

TEST_F(BoardFileTest, FileIsSixteenHexBytesALine) {
    const std::string file = path("board.hex");
    std::string error;
    ASSERT_TRUE(saveBoardFile(file, Board::factoryRegisters(SensorKind::Pressure), error)) << error;
    std::ifstream in(file);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        if (line[0] != '#') lines.push_back(line);
    // 256 registers at 16 per line make 16 lines. Each line holds two-digit bytes with single
    // spaces, 16*2+15 = 47 characters, so offset 27 = 9*3 is byte 9.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0].substr(27, 11), "05 02 00 03");  // registers 09..0C
    EXPECT_EQ(lines[0].size(), 47u);
    const auto back = loadBoardFile(file, error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, Board::factoryRegisters(SensorKind::Pressure));
}

TEST_F(BoardFileTest, UnusableFilesAreRefusedWithAReason) {
    std::string full;
    // Builds a well-formed file of 256 "00" bytes, 16 to a line, which each case then spoils.
    for (int i = 0; i < 256; ++i) full += (i % 16 == 15) ? "00\n" : "00 ";
    struct Case {
        std::string content, reasonPart;
    };
    // The cases are too few bytes, one byte too many, a non-hex digit in the first byte, a
    // three-digit first token, and an empty file.
    const std::vector<Case> cases = {
        {"00 01 02\n", "3 bytes instead of 256"},
        {full + "00\n", "more than 256"},
        {"0G" + full.substr(2), "not a hex byte: 0G"},
        {"123" + full.substr(2), "not a hex byte: 123"},
        {"", "0 bytes"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        writeText("bad.hex", cases[i].content);
        Debugger d;
        BenchDriver bench(d);
        bench.openBoard();
        // The filter is set to 7 before each refused attach, so the check below proves that a
        // failed attach leaves the registers untouched.
        bench.writeBytes(0x18, {7});
        std::string error;
        EXPECT_FALSE(d.board().attachFile(path("bad.hex"), error)) << "case " << i;
        EXPECT_NE(error.find(cases[i].reasonPart), std::string::npos) << error;
        EXPECT_EQ(d.execute("OWIRA=24N=0"), "7") << "the board is left as it was";
    }
    // Comments and any spacing are fine; single digits count as bytes.
    writeText("ok.hex", "# a comment\n5 " + full.substr(3));
    std::string error;
    EXPECT_TRUE(loadBoardFile(path("ok.hex"), error).has_value()) << error;
}

TEST_F(BoardFileTest, SaveThatCannotReachTheFileIsReported) {
    Debugger d;
    std::vector<std::string> notes;
    d.setNotifier([&](const std::string& text) { notes.push_back(text); });
    std::string error;
    // attachFile accepts a path whose directory does not exist; the failure shows only when a save
    // tries to write.
    ASSERT_TRUE(d.board().attachFile(path("missing-dir/board.hex"), error));
    BenchDriver bench(d);
    bench.openBoard();
    EXPECT_EQ(bench.group(kSave), "OK");  // the board itself saved
    EXPECT_FALSE(d.board().fileError().empty());
    // Exactly one notification is sent, and it names the unreachable path.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("missing-dir"), std::string::npos);
}

}  // namespace
}  // namespace vantor::sim
