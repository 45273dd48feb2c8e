// A batch of boards from a template: read all, the template's configuration, write all, the
// board read back and checked, one click a board.
#include <QLabel>
#include <algorithm>

#include "config_bench.h"
#include "sim/faults.h"
#include "support/wire_log.h"

namespace vantor::testing {
namespace {

const std::string kSave = "OWIWA=255N=3D=5E=8F=170G=9";

class Batch : public ConfigBench {
  protected:
    // A template made from the fields: other values than the board's, among them a zero-clear
    // value (write all writes 0) and a reference voltage (which write all does not write).
    void makeTemplate() {
        readAll();
        type("Text_lvbo", "7");
        type("Text_gain", "1.5");
        type("Text_clear", "0.25");
        pick("ComboBox_pga", "8");
        pick("ComboBox_vref",
             find<QComboBox>("ComboBox_vref")->currentText() == "2.4" ? "2.0" : "2.4");
        templateVref = {
            static_cast<std::uint8_t>(find<QComboBox>("ComboBox_vref")->currentIndex())};
        const QString file = path("template.json");
        saveTo(file);
        useFile(file);
        click("Command_batch_template");
        ASSERT_EQ(prompter.messages(), std::vector<std::string>{});
        vrefOnBoard = savedOnBoard(0x0C, 1);
    }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
    // The parameter writes the debugger received after write all's save, by address.
    std::vector<int> appliedHardwareWrites() {
        std::vector<int> out;
        host.withDebugger([&](sim::Debugger& d) {
            bool saved = false;
            for (const auto& record : d.log()) {
                if (record.command == kSave) {
                    if (saved) break;
                    saved = true;
                    continue;
                }
                const auto write = parseWrite(record.command);
                if (saved && write && write->address != kCommandRegister)
                    out.push_back(write->address);
            }
        });
        return out;
    }

    std::vector<std::uint8_t> vrefOnBoard;
    std::vector<std::uint8_t> templateVref;
};

TEST_F(Batch, TwoBoardsInARowTakeTheTemplate) {
    makeTemplate();
    for (int board = 1; board <= 2; ++board) {
        // Another board on the bench.
        storeOnBoard(0x18, {static_cast<std::uint8_t>(board)});
        storeOnBoard(0x09, {0});
        storeOnBoard(0x6D, {0x03, 0xE8});
        storeOnBoard(0x0C, vrefOnBoard);
        host.withDebugger([](sim::Debugger& d) { d.clearLog(); });
        click("Command_batch_next");
        EXPECT_EQ(prompter.messages(), std::vector<std::string>{}) << "board " << board;
        EXPECT_EQ(label("Label_batch_done"), QStringLiteral("完成：%1").arg(board));
        EXPECT_EQ(label("Label_batch_failed"), "失败：0");
        EXPECT_EQ(savedOnBoard(0x18, 1), std::vector<std::uint8_t>{7}) << "board " << board;
        EXPECT_EQ(savedOnBoard(0x09, 1), std::vector<std::uint8_t>{3}) << "board " << board;
        EXPECT_EQ(savedOnBoard(0x6D, 2), (std::vector<std::uint8_t>{0x05, 0xDC}));
        // The reference voltage as "应用参数" writes it: after write all, one more opening of
        // the board, the four hardware parameters, the save.
        EXPECT_EQ(savedOnBoard(0x0C, 1), templateVref) << "board " << board;
        EXPECT_EQ(appliedHardwareWrites(), (std::vector<int>{0x09, 0x0A, 0x0B, 0x0C}));
    }
}

TEST_F(Batch, ABoardThatHasTheTemplatesReferenceVoltageGetsWriteAllAlone) {
    makeTemplate();
    storeOnBoard(0x0C, templateVref);
    host.withDebugger([](sim::Debugger& d) { d.clearLog(); });
    click("Command_batch_next");
    EXPECT_EQ(label("Label_batch_done"), "完成：1");
    EXPECT_EQ(savedOnBoard(0x0C, 1), templateVref);
    EXPECT_EQ(appliedHardwareWrites(), std::vector<int>{});
}

// The template's output range has no span: the board's write is refused before anything is
// written, naming both fields, and the board counts as failed.
TEST_F(Batch, ATemplateWithoutOutputSpanWritesNothing) {
    readAll();
    type("Text_iul", find<QLineEdit>("Text_iuh")->text());
    const QString file = path("flat.json");
    saveTo(file);
    useFile(file);
    click("Command_batch_template");
    ASSERT_EQ(prompter.messages(), std::vector<std::string>{});
    const auto saved = savedOnBoard(0x00, 0x90);

    click("Command_batch_next");

    EXPECT_EQ(label("Label_batch_done"), "完成：0");
    EXPECT_EQ(label("Label_batch_failed"), "失败：1");
    const auto messages = prompter.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("“变送零位”与“变送满度”的值相同"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("写入板卡没有开始"), std::string::npos) << messages[1];
    EXPECT_EQ(savedOnBoard(0x00, 0x90), saved);
    // The working registers too, but for the live values (0x61..0x6C) the board computes.
    const auto parameters = [](std::vector<std::uint8_t> block) {
        std::fill(block.begin() + 0x61, block.begin() + 0x6D, 0);
        return block;
    };
    EXPECT_EQ(parameters(onBoard(0x00, 0x90)), parameters(saved));
}

TEST_F(Batch, ABoardThatRefusesAWriteCountsAsFailed) {
    makeTemplate();
    sim::FaultSettings faults;
    faults.planned = [](std::string_view command, int) {
        return command.starts_with("OWIWA=24N") ? std::vector<sim::Fault>{sim::Fault::BoardSilent}
                                                : std::vector<sim::Fault>{};
    };
    host.setFaultSettings(faults);
    prompter.clear();
    click("Command_batch_next");
    EXPECT_EQ(label("Label_batch_done"), "完成：0");
    EXPECT_EQ(label("Label_batch_failed"), "失败：1");
    const auto messages = prompter.messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("写入板卡没有完成"), std::string::npos) << messages.back();
}

TEST_F(Batch, NextBoardWithoutATemplateAsksForOne) {
    click("Command_batch_next");
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"请先载入模板。"});
    EXPECT_EQ(label("Label_batch_done"), "完成：0");
    EXPECT_EQ(label("Label_batch_failed"), "失败：0");
}

}  // namespace
}  // namespace vantor::testing
