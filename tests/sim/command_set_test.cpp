/*
 * Checks the debugger's command parser. It covers which commands answer without a board, when
 * one-wire reads and writes are accepted, how replies are formatted, and which malformed forms get
 * "?". expectReplies sends each command to the same Debugger in order, so each expectation depends
 * on the state the previous ones left. A write of four data bytes to register 255 is a command
 * group such as activate, release or save; other addresses are plain registers.
 */
#include <gtest/gtest.h>

#include "sim_test_support.h"

namespace vantor::sim {
namespace {

using namespace testing;

struct Exchange {
    std::string command;
    std::string reply;
};

void expectReplies(Debugger& d, const std::vector<Exchange>& steps) {
    // The command is streamed so that a failing step names itself.
    for (const Exchange& s : steps) EXPECT_EQ(d.execute(s.command), s.reply) << s.command;
}

TEST(CommandSet, DebuggerCommandsAnswerWithoutTheBoard) {
    Debugger d;
    // Debugger-level commands still answer with the board disconnected. Matching is exact, so
    // lower case, a trailing space, an empty line or a near miss gives "?".
    d.setBoardConnected(false);
    expectReplies(d, {
                         {"VER", "PX27V1.04"},
                         {"AVS_MA0", "OK"},
                         {"POWER_OFF!", "OK"},
                         {"A_V_SAVE!", "OK"},
                         {"ver", "?"},
                         {"VER ", "?"},
                         {"", "?"},
                         {"A_XYZ", "?"},
                         {"A_ADCX", "?"},
                         {"W_A_ADC=5", "?"},
                         {"W_A_ADL", "?"},
                         {"B_ADL", "?"},
                     });
}

TEST(CommandSet, OneWireOnlyWhileActivated) {
    Debugger d;
    // A running board ignores one-wire traffic except the activation.
    expectReplies(d, {
                         {"OWIRA=0N=3", "Err"},
                         {"OWIWA=24N=0D=7", "Err"},
                         {"OWIWA=255N=3D=1E=2F=3G=5", "Err"},      // release
                         {"OWIWA=255N=3D=5E=8F=170G=170", "Err"},  // compute enable
                         {"OWIWA=255N=3D=2E=2F=3G=7", "OK"},       // activate
                         {"OWIRA=24N=0", "3"},
                         {"OWIWA=24N=0D=7", "OK"},
                         {"OWIRA=24N=0", "7"},
                         {"OWIWA=255N=3D=1E=2F=3G=5", "OK"},  // release
                         {"OWIRA=24N=0", "Err"},
                         {"OWIWA=255N=3D=2E=2F=3G=4", "OK"},  // manual activate
                         {"OWIRA=24N=0", "7"},
                         {"POWER_OFF!", "OK"},  // unsaved write is gone, board running
                         {"OWIRA=24N=0", "Err"},
                     });
}

TEST(CommandSet, ReadsGiveDecimalBytesSeparatedBySingleSpaces) {
    Debugger d;
    activate(d);
    // A write puts D, E, F and G into consecutive registers from the address. N is one less than
    // the byte count, so N=3 covers 12..15 and N=0 a single byte.
    expectReplies(d, {
                         {"OWIWA=12N=3D=0E=12F=255G=7", "OK"},
                         {"OWIRA=12N=3", "0 12 255 7"},
                         {"OWIRA=13N=0", "12"},
                         {"OWIRA=13N=1", "12 255"},
                         {"OWIRA=9N=2", "5 2 0"},  // the factory front-end codes
                         {"OWIWA=254N=0D=9", "OK"},
                         {"OWIWA=0N=0D=1", "OK"},
                         {"OWIRA=254N=2", "9 0 1"},  // wraps after 0xFF (which reads 0)
                     });
    // N=255 reads all 256 registers, so the reply has 255 separating spaces.
    const std::string all = d.execute("OWIRA=0N=255");
    EXPECT_EQ(std::count(all.begin(), all.end(), ' '), 255);
}

TEST(CommandSet, MalformedOneWireCommandsAreNotUnderstood) {
    Debugger d;
    activate(d);
    // Rejected forms: a missing count, keys out of order, an address or count above 255, a
    // negative address, trailing text, data on a read, data not matching N+1 bytes, a byte above
    // 255, and skipped keys. Register 255 must be written whole and alone: 253 with N=3 spans
    // 253..256, while 251 with N=3 ends at 254 and is accepted.
    expectReplies(d, {
                         {"OWIRA=12", "?"},
                         {"OWIRN=3A=12", "?"},
                         {"OWIRA=256N=3", "?"},
                         {"OWIRA=1N=256", "?"},
                         {"OWIRA=-1N=3", "?"},
                         {"OWIRA=12N=3X", "?"},
                         {"OWIRA=12N=3D=1", "?"},
                         {"OWIWA=12N=1D=1", "?"},     // one byte for a count of two
                         {"OWIWA=12N=0D=1E=2", "?"},  // two bytes for a count of one
                         {"OWIWA=12N=0D=256", "?"},
                         {"OWIWA=12N=0E=1", "?"},            // data keys out of order
                         {"OWIWA=253N=3D=1E=2F=3G=4", "?"},  // runs into the command register
                         {"OWIWA=255N=0D=1", "?"},           // half a command
                         {"OWIWA=254N=0D=1", "OK"},
                         {"OWIWA=251N=3D=1E=2F=3G=4", "OK"},
                     });
}

TEST(CommandSet, UnknownCommandGroupIsAcknowledgedAndIgnored) {
    Debugger d;
    activate(d);
    // 9 9 9 9 matches no group. It is still acknowledged, and the mode stays Configuration.
    EXPECT_EQ(d.execute("OWIWA=255N=3D=9E=9F=9G=9"), "OK");
    EXPECT_EQ(d.board().mode(), BoardMode::Configuration);
}

TEST(CommandSet, ComposedCommandsOfTheProgramAllAnswerOk) {
    // The exact wire texts the program sends for its board commands.
    Debugger d;
    activate(d);
    expectReplies(d, {
                         {"OWIWA=255N=3D=1E=2F=3G=6", "OK"},        // direct DAC output
                         {"OWIWA=255N=3D=15E=160F=172G=18", "OK"},  // DAC code 4000
                         {"OWIWA=255N=3D=5E=8F=170G=170", "OK"},    // compute enable
                         {"OWIWA=255N=3D=5E=8F=170G=9", "OK"},      // save
                         {"OWIWA=17N=1D=0E=0", "OK"},
                         {"OWIWA=1N=3D=255E=255F=255G=255", "OK"},
                         {"OWIRA=1N=3", "255 255 255 255"},
                     });
}

}  // namespace
}  // namespace vantor::sim
