// vantor-cli's config commands run as a program against the simulated board on a
// pseudo-terminal: what a write leaves on the board and in its saved registers, what a diff
// names, the classes taken from a file, and the files refused before the port is opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QStringList>
#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli_bench.h"
#include "config/config_file.h"
#include "config_json.h"
#include "editor/parameter_map.h"

namespace vantor::cli {
namespace {

using Keys = std::set<std::string>;

// A saved register change: the bytes from an address on.
struct Store {
    int address;
    std::vector<std::uint8_t> bytes;
};

// Gives the IEEE bit pattern most significant byte first, e.g. 2.5f (0x40200000) gives 40 20 00
// 00.
std::vector<std::uint8_t> floatBytes(float v) {
    const auto u = std::bit_cast<std::uint32_t>(v);
    return {std::uint8_t(u >> 24), std::uint8_t(u >> 16), std::uint8_t(u >> 8), std::uint8_t(u)};
}

class ConfigOnBench : public CliOnBenchTest {
  protected:
    // Every path a test uses lies under the fixture's root directory.
    std::string file(const char* name) const { return (root / name).string(); }

    // config read into `path`; the read must succeed.
    void readInto(const std::string& path) {
        // A successful read prints nothing on stdout; its output goes only to the --out file.
        const CliRun run = onBench({"config", "read", "--out", path});
        ASSERT_EQ(run.exitCode, 0) << describe(run);
        ASSERT_EQ(run.out, "");
    }
    void store(const std::vector<Store>& changes) {
        // Changes are stored in the order given, so a later change to the same address wins.
        for (const auto& c : changes) storeOnBoard(c.address, c.bytes);
    }
    // The saved bytes the changes would overwrite.
    std::vector<Store> savedUnder(const std::vector<Store>& changes) {
        std::vector<Store> out;
        // Each change is matched by saved bytes of the same length at its address, so passing the
        // result back to store undoes the changes.
        for (const auto& c : changes)
            out.push_back({c.address, savedBytes(c.address, static_cast<int>(c.bytes.size()))});
        return out;
    }
};

TEST_F(ConfigOnBench, AWrittenFileDiffsEqualAndLaterChangesOfTheBoardAreNamedExactly) {
    ASSERT_TRUE(started);
    readInto(file("board.json"));
    QJsonObject edited = readJsonFile(file("board.json"));
    // Three values are edited in the file only; the board keeps the values it had when the file
    // was read.
    edited = withValue(edited, "filter_coefficient", 12);
    edited = withValue(edited, "offset", -0.75);
    edited = withValue(edited, "output_limit_high", 21.25);
    writeJsonFile(file("edited.json"), edited);

    const CliRun unwritten = onBench({"config", "diff", file("edited.json")});
    EXPECT_EQ(unwritten.exitCode, 1) << describe(unwritten);
    EXPECT_EQ(tableKeys(unwritten.out), (Keys{"filter_coefficient", "offset", "output_limit_high"}))
        << unwritten.out;

    const CliRun write = onBench({"config", "write", file("edited.json")});
    ASSERT_EQ(write.exitCode, 0) << describe(write);
    EXPECT_EQ(write.out, "");
    const CliRun same = onBench({"config", "diff", file("edited.json")});
    EXPECT_EQ(same.exitCode, 0) << describe(same);
    EXPECT_EQ(same.out, "");

    struct Case {
        const char* name;
        std::vector<Store> changes;
        Keys keys;
    };
    // Every case stores raw bytes straight into the saved registers, and its keys are exactly the
    // ones the diff must name, no more and no fewer. The last two cases check that two changes at
    // once both show.
    const std::vector<Case> cases = {
        {"a configuration byte", {{0x18, {20}}}, {"filter_coefficient"}},
        {"a calibration word", {{0x0D, {0x10, 0x04}}}, {"dac_code_low"}},
        {"a register write all never writes", {{0x0C, {1}}}, {"reference_voltage_code"}},
        {"the ID and a milli-word",
         {{0x01, {0, 0, 0, 42}}, {0x7B, {0x50, 0x00}}},
         {"board_id", "output_limit_high"}},
        {"a linearisation point and the zero-clear value",
         {{0x29, floatBytes(75.5f)}, {0x73, floatBytes(0.25f)}},
         {"linearisation_standard_2", "zero_clear"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The saved bytes are taken before storing so that restoring them returns the board to the
        // written state before the next case.
        const auto original = savedUnder(c.changes);
        store(c.changes);
        const CliRun run = onBench({"config", "diff", file("edited.json")});
        EXPECT_EQ(run.exitCode, 1) << describe(run);
        EXPECT_TRUE(run.out.starts_with("class\tkey")) << run.out;
        EXPECT_EQ(tableKeys(run.out), c.keys) << run.out;
        store(original);
    }
}

TEST_F(ConfigOnBench, AWriteSurvivesAPowerCycleAndTheSavedRegistersHoldTheFilesBlock) {
    ASSERT_TRUE(started);
    readInto(file("board.json"));
    // The board changed in every class after the file was read.
    store({{0x18, {9}},
           {0x6F, floatBytes(2.5f)},
           {0x0A, {1}},
           {0x0D, {0x0F, 0x00}},
           {0x51, floatBytes(3.0f)},
           {0x01, {0, 1, 2, 3}}});
    // A failing diff confirms the stores took effect, so a clean diff after the write shows the
    // write undid them.
    ASSERT_EQ(onBench({"config", "diff", file("board.json")}).exitCode, 1);

    const CliRun write =
        onBench({"config", "write", file("board.json"), "--with-calibration", "--with-id"});
    ASSERT_EQ(write.exitCode, 0) << describe(write);

    // Unplugging and replugging the board is the power cycle; the diff after it sees only what
    // survived.
    host.unplug();
    std::string error;
    ASSERT_TRUE(host.replug(error)) << error;
    const CliRun diff = onBench({"config", "diff", file("board.json")});
    EXPECT_EQ(diff.exitCode, 0) << describe(diff);
    EXPECT_EQ(diff.out, "");

    QFile json(QString::fromStdString(file("board.json")));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const auto parsed = config::parseConfiguration(json.readAll());
    ASSERT_TRUE(parsed.configuration) << parsed.error.toStdString();
    const auto& block = parsed.configuration->block;
    int compared = 0;
    // Every kept parameter with a write operation is compared byte for byte between the saved
    // registers and the file's block at its address, over the size its encoding takes.
    for (const editor::Parameter* p : editor::keptParameters()) {
        if (!p->has(editor::kOpWrite)) continue;
        SCOPED_TRACE(std::string(p->key));
        const int size = editor::encodedSize(p->encoding);
        const std::vector<std::uint8_t> fromFile(block.begin() + p->address,
                                                 block.begin() + p->address + size);
        EXPECT_EQ(savedBytes(p->address, size), fromFile);
        ++compared;
    }
    EXPECT_EQ(compared, 37);  // write all's 39 writes less the two words only ever written 0
}

TEST_F(ConfigOnBench, OnlyTheClassesAskedForAreTakenFromTheFile) {
    ASSERT_TRUE(started);
    readInto(file("board.json"));
    // A configuration value, a calibration value and the ID changed on the board.
    const std::vector<Store> changes = {{0x18, {9}}, {0x0F, {0x4F, 0x00}}, {0x01, {0, 0, 0, 7}}};
    struct Case {
        std::vector<std::string> options;
        Keys stillDiffering;
    };
    // With no option only the configuration value is taken, so the calibration key dac_code_high
    // and board_id still differ; each option removes its own key, and both together remove both.
    const std::vector<Case> cases = {
        {{}, {"dac_code_high", "board_id"}},
        {{"--with-calibration"}, {"board_id"}},
        {{"--with-id"}, {"dac_code_high"}},
        {{"--with-id", "--with-calibration"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        // The changes are stored again before every case because the previous case's write may
        // have undone some of them.
        store(changes);
        std::vector<std::string> args = {"config", "write", file("board.json")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun write = onBench(args);
        EXPECT_EQ(write.exitCode, 0) << describe(write);
        const CliRun diff = onBench({"config", "diff", file("board.json")});
        EXPECT_EQ(diff.exitCode, c.stillDiffering.empty() ? 0 : 1) << describe(diff);
        EXPECT_EQ(tableKeys(diff.out), c.stillDiffering) << diff.out;
    }
}

TEST_F(ConfigOnBench, AWriteLeavesTheZeroClearValueAsWriteAllDoesAndTakesTheReferenceVoltage) {
    ASSERT_TRUE(started);
    readInto(file("board.json"));
    const int boardVref = savedBytes(0x0C, 1).front();
    // The file's code always differs from the board's: a board keeping 1 gets 2, and any other
    // board gets 1.
    const int fileVref = boardVref == 1 ? 2 : 1;
    QJsonObject edited = readJsonFile(file("board.json"));
    edited = withValue(edited, "reference_voltage_code", fileVref);
    edited = withValue(edited, "zero_clear", 2.5);
    writeJsonFile(file("edited.json"), edited);

    const CliRun write = onBench({"config", "write", file("edited.json")});
    EXPECT_EQ(write.exitCode, 0) << describe(write);
    EXPECT_EQ(write.out, "");
    EXPECT_EQ(write.err.find("note:"), std::string::npos) << write.err;
    // The saved registers must hold the file's reference voltage code, and 0.0 as the zero-clear
    // value rather than the file's 2.5.
    EXPECT_EQ(savedBytes(0x0C, 1).front(), fileVref);
    EXPECT_EQ(savedBytes(0x73, 4), floatBytes(0.0f));

    const CliRun diff = onBench({"config", "diff", file("edited.json")});
    EXPECT_EQ(diff.exitCode, 1) << describe(diff);
    // Because zero_clear stays at 0.0 on the board, it is the only key the diff still names.
    EXPECT_EQ(tableKeys(diff.out), (Keys{"zero_clear"})) << diff.out;
}

// An output range whose zero equals its full scale (as the board stores them) has no span, and
// the board's output divides by it: config write refuses the file before the port is opened,
// naming both keys. config diff only reads.
TEST_F(ConfigOnBench, AnOutputRangeWithoutSpanIsRefusedAndNothingIsSent) {
    ASSERT_TRUE(started);
    readInto(file("board.json"));
    const QJsonObject good = readJsonFile(file("board.json"));
    // The eight saved bytes at 0x49 are kept to show that the refused write changed nothing there.
    const auto savedRange = savedBytes(0x49, 8);
    struct Case {
        double zero;
        double fullScale;
    };
    // Ends that differ only past what the board keeps are refused by the file's own check (a
    // value its field cannot keep), before this one.
    const std::vector<Case> cases = {{50, 50}, {-12.5, -12.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.zero) + " to " + std::to_string(c.fullScale));
        writeJsonFile(file("flat.json"), withValue(withValue(good, "output_range_zero", c.zero),
                                                   "output_range_full_scale", c.fullScale));
        // The log is cleared for each case so received() shows only this write's commands.
        clearLog();
        const CliRun write = onBench({"config", "write", file("flat.json")});
        EXPECT_EQ(write.exitCode, 4) << describe(write);
        EXPECT_EQ(write.out, "");
        EXPECT_NE(write.err.find("output_range_zero, output_range_full_scale: "
                                 "“变送零位”与“变送满度”的值相同"),
                  std::string::npos)
            << write.err;
        EXPECT_EQ(received(), std::vector<std::string>{});
        EXPECT_EQ(savedBytes(0x49, 8), savedRange);
        // The same file still diffs, with exit 1 for the differing range.
        EXPECT_EQ(onBench({"config", "diff", file("flat.json")}).exitCode, 1);
    }
}

TEST_F(ConfigOnBench, ARefusedFileExitsFourNamingTheKeyAndNothingIsSent) {
    ASSERT_TRUE(started);
    readInto(file("board.json"));
    const QJsonObject good = readJsonFile(file("board.json"));
    QJsonObject otherFormat = good;
    otherFormat[QStringLiteral("format")] = QStringLiteral("vantor-board-notes");
    QJsonObject newer = good;
    newer[QStringLiteral("format_version")] = 2;
    QJsonObject unknown = good;
    QJsonObject parameters = unknown[QStringLiteral("parameters")].toObject();
    // The unknown key copies offset's entry under a new name, so only the name is wrong.
    parameters[QStringLiteral("colour")] = parameters[QStringLiteral("offset")];
    unknown[QStringLiteral("parameters")] = parameters;

    struct Case {
        const char* name;
        QByteArray content;  // empty: no file at all
        std::string message;
    };
    const std::vector<Case> cases = {
        {"not JSON", "filter_coefficient = 12\n", "文件不是有效的JSON"},
        {"a CSV file", "类别,键,参数\r\nconfiguration,offset,0\r\n", "文件不是有效的JSON"},
        {"another format", QJsonDocument(otherFormat).toJson(), "“format”"},
        {"a newer version", QJsonDocument(newer).toJson(), "版本2比本程序能读的版本1新"},
        {"a missing key", QJsonDocument(withoutParameter(good, "offset")).toJson(),
         "缺少参数“offset”"},
        {"an unknown key", QJsonDocument(unknown).toJson(), "未知的参数“colour”"},
        {"a value out of range", QJsonDocument(withValue(good, "filter_coefficient", 60)).toJson(),
         "“filter_coefficient”（滤波系数）的值60无效：数据在0-50之间"},
        {"a list code beyond its list",
         QJsonDocument(withValue(good, "amplifier_gain_code", 9)).toJson(),
         "“amplifier_gain_code”（放大倍数）的值9无效：不是列表中的选项"},
        {"no such file", {}, "cannot read"},
    };
    // The log is cleared once, so the empty check after each command covers every earlier case and
    // command too.
    clearLog();
    for (const auto& c : cases) {
        const std::string path = file("refused.json");
        // Removing the file first lets the no-file case, whose content is empty, find nothing at
        // the path.
        QFile::remove(QString::fromStdString(path));
        if (!c.content.isEmpty()) writeBytes(path, c.content);
        // Both write and diff must refuse with exit 4 and no stdout.
        for (const char* command : {"write", "diff"}) {
            SCOPED_TRACE(std::string(c.name) + ", config " + command);
            const CliRun run = onBench({"config", command, path});
            EXPECT_EQ(run.exitCode, 4) << describe(run);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            EXPECT_EQ(received(), std::vector<std::string>{});
        }
    }
}

TEST_F(ConfigOnBench, AListCodeOnlyTheFilesBoardKeptIsRefusedBeforeAnythingIsWritten) {
    ASSERT_TRUE(started);
    readInto(file("board.json"));
    // Another board kept gain code 12, beyond the list's nine items; this one keeps its own.
    QJsonObject kept = withValue(readJsonFile(file("board.json")), "amplifier_gain_code", 12);
    // 12 is not one the parameter can take, so withValue leaves the block byte alone; byte 9 of
    // row 0 is set to 0C here so that the block also holds the code.
    QJsonArray block = kept[QStringLiteral("block")].toArray();
    QStringList row = block[0].toString().split(QLatin1Char(' '));
    row[0x09] = QStringLiteral("0C");
    block[0] = row.join(QLatin1Char(' '));
    kept[QStringLiteral("block")] = block;
    writeJsonFile(file("kept.json"), kept);
    // The whole saved block is taken as a snapshot to compare after the refused write.
    const auto savedBefore = savedBytes(0, config::kBlockSize);
    clearLog();

    const CliRun write = onBench({"config", "write", file("kept.json")});
    EXPECT_EQ(write.exitCode, 4) << describe(write);
    EXPECT_NE(write.err.find("amplifier_gain_code: “放大倍数”的值“12”不是列表中的选项"),
              std::string::npos)
        << write.err;
    // Any command starting OWIWA= must also start OWIWA=255N=3, and the saved block must still
    // equal the snapshot.
    for (const auto& command : received()) {
        if (command.starts_with("OWIWA=")) {
            EXPECT_TRUE(command.starts_with("OWIWA=255N=3")) << command;
        }
    }
    EXPECT_EQ(savedBytes(0, config::kBlockSize), savedBefore);

    const CliRun diff = onBench({"config", "diff", file("kept.json")});
    EXPECT_EQ(diff.exitCode, 1) << describe(diff);
    // Diff reports the file's code against the board's own as the single difference.
    EXPECT_EQ(tableKeys(diff.out), Keys{"amplifier_gain_code"}) << diff.out;
}

TEST_F(ConfigOnBench, AWriteTheBoardDoesNotCompleteExitsFourWithTheWindowsMessage) {
    ASSERT_TRUE(started);
    readInto(file("board.json"));
    writeJsonFile(file("edited.json"),
                  withValue(readJsonFile(file("board.json")), "filter_coefficient", 9));
    const auto filterBefore = savedBytes(0x18, 1);
    struct Case {
        const char* name;
        std::string silentOn;  // the board does not answer the command that starts so
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a write not answered", "OWIWA=24N=", "vantor-cli: 写入数据出错了\n"},
        {"the save not confirmed", "OWIWA=255N=3D=5E=8F=170G=9",
         "vantor-cli: 板卡没有确认保存命令，参数可能没有保存到板卡，请重新写入。\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.withDebugger([&](sim::Debugger& d) {
            // The plan is replaced for each case: a command starting with the case's prefix gets
            // BoardSilent, and every other command gets no fault.
            d.planFaults([prefix = c.silentOn](std::string_view command, int) {
                return command.starts_with(prefix)
                           ? std::vector<sim::Fault>{sim::Fault::BoardSilent}
                           : std::vector<sim::Fault>{};
            });
        });
        const CliRun run = onBench({"config", "write", file("edited.json")});
        EXPECT_EQ(run.exitCode, 4) << describe(run);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("the board could not be written"), std::string::npos) << run.err;
        // In both cases the filter coefficient's saved byte at 0x18 stays as it was before the
        // write.
        EXPECT_EQ(savedBytes(0x18, 1), filterBefore);
    }
}

TEST_F(ConfigOnBench, ABoardThatDoesNotHoldTheWriteExitsOneWithTheDifferences) {
    ASSERT_TRUE(started);
    readInto(file("board.json"));
    writeJsonFile(file("edited.json"),
                  withValue(readJsonFile(file("board.json")), "filter_coefficient", 9));
    // Between the save and the read back, something else stores another filter coefficient.
    host.withDebugger([](sim::Debugger& d) {
        // The mutable captures keep state across commands. saved turns true once the exact command
        // compared next has been sent, and changed makes the board edit happen only at the first
        // POWER_OFF! after it. That edit stores 20 at 0x18 and puts the save into the command
        // register.
        d.planFaults([&d, saved = false, changed = false](std::string_view command, int) mutable {
            if (command == "OWIWA=255N=3D=5E=8F=170G=9") saved = true;
            if (saved && !changed && command == "POWER_OFF!") {
                changed = true;
                d.board().write(0x18, {20});
                d.board().write(sim::reg::Command, {sim::kSave.begin(), sim::kSave.end()});
            }
            return std::vector<sim::Fault>{};
        });
    });
    const CliRun write = onBench({"config", "write", file("edited.json")});
    EXPECT_EQ(write.exitCode, 1) << describe(write);
    // The header line must match exactly, padding of the key column included.
    EXPECT_EQ(write.out.substr(0, write.out.find('\n')),
              "class\tkey               \texpected\tboard");
    EXPECT_EQ(tableKeys(write.out), Keys{"filter_coefficient"}) << write.out;
    // The row carries the file's 9 as the expected value and 20 as the board's.
    EXPECT_NE(write.out.find("filter_coefficient\t9\t20\n"), std::string::npos) << write.out;
    EXPECT_NE(write.err.find("the board does not hold the values written"), std::string::npos)
        << write.err;
}

TEST_F(ConfigOnBench, AReadThatFailsLeavesTheOutputFileAsItWas) {
    ASSERT_TRUE(started);
    const std::string out = file("board.json");
    // A known earlier file is placed at the output so a failed read can be shown to leave it
    // unchanged byte for byte.
    writeBytes(out, "an earlier file\n");
    struct Case {
        const char* name;
        bool boardConnected;
        std::vector<std::string> port;
        int exitCode;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"the board unplugged", false, {}, 4, "the board could not be read"},
        {"no such port", true, {"--ports", portsDir, "--port", "200"}, 3, "no port 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.setBoardConnected(c.boardConnected);
        std::vector<std::string> args = {"config", "read", "--out", out};
        // The no-port case puts --ports and --port in front of the arguments and calls runCli
        // instead of onBench.
        const CliRun run = c.port.empty() ? onBench(args) : [&] {
            args.insert(args.begin(), c.port.begin(), c.port.end());
            return runCli(args);
        }();
        EXPECT_EQ(run.exitCode, c.exitCode) << describe(run);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        QFile kept(QString::fromStdString(out));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("an earlier file\n"));
        std::vector<std::string> files;
        // Only board.json may remain as a regular file in root after a failed read.
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{"board.json"}) << "no temporary file is left";
    }

    // The same board cannot be written either.
    host.setBoardConnected(true);
    // A good file is read while the board is connected, then the board is disconnected before the
    // write.
    readInto(file("good.json"));
    host.setBoardConnected(false);
    const CliRun write = onBench({"config", "write", file("good.json")});
    EXPECT_EQ(write.exitCode, 4) << describe(write);
    // A write that cannot read the board fails with the same message as a failed read and exits 4.
    EXPECT_NE(write.err.find("the board could not be read"), std::string::npos) << write.err;
}

TEST_F(ConfigOnBench, FilesAreReadOnlyWhenRegularAndWrittenOverALinkNeverThroughIt) {
    ASSERT_TRUE(started);
    const auto pipe = [&](const char* name) {
        // Creates a FIFO with mode 0600 under root; the mkfifo result is checked, but the path is
        // returned either way.
        EXPECT_EQ(::mkfifo(file(name).c_str(), 0600), 0);
        return file(name);
    };
    // Reading: a FIFO is not waited on, a device not read, a large file not loaded.
    writeBytes(file("large.json"), QByteArray(config::kMostFileBytes + 1, ' '));
    const struct {
        std::string path;
        std::string message;
    } refusedReads[] = {
        {pipe("pipe.json"), "cannot read " + file("pipe.json") + ": it is a FIFO"},
        {"/dev/zero", "cannot read /dev/zero: it is a device"},
        {file("large.json"), " is not a configuration file (larger than 1048576 bytes)"},
    };
    clearLog();
    for (const auto& c : refusedReads) {
        SCOPED_TRACE(c.path);
        const CliRun run = onBench({"config", "diff", c.path});
        EXPECT_EQ(run.exitCode, 4) << describe(run);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // No refused read sends anything to the board.
    EXPECT_EQ(received(), std::vector<std::string>{});

    // Writing: the link is replaced by the file, its target stays; a FIFO is refused before the
    // board is read.
    writeBytes(file("target.json"), "the link's target\n");
    fs::create_symlink(file("target.json"), file("link.json"));
    // Reading into a symlink leaves a regular file at link.json that holds a parseable
    // configuration, while the target keeps its own text.
    readInto(file("link.json"));
    EXPECT_FALSE(fs::is_symlink(file("link.json")));
    EXPECT_TRUE(config::parseConfiguration(readBytes(file("link.json"))).configuration);
    EXPECT_EQ(readBytes(file("target.json")), QByteArray("the link's target\n"));

    const std::string fifo = pipe("out.json");
    clearLog();
    const CliRun intoPipe = onBench({"config", "read", "--out", fifo});
    EXPECT_EQ(intoPipe.exitCode, 4) << describe(intoPipe);
    EXPECT_NE(intoPipe.err.find("cannot write " + fifo + ": it is a FIFO, not a regular file"),
              std::string::npos)
        << intoPipe.err;
    // The FIFO is still there after the refusal, and no command was sent.
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(received(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vantor::cli
