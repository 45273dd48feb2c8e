/*
 * Tests BoardModel: filling values from a register image, edits checked by each parameter's write
 * rules, list items and their leading numbers, product type and output range, and change notices
 * and timed signals. A last test checks that parameter ids, keys and the editor's parameter map
 * lead back to one another. The helpers put values into a register image most significant byte
 * first.
 */
#include "board/board_model.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace vantor::board {
namespace {

using State = ParameterValue::State;

// Puts the float's IEEE bits most significant byte first at the parameter's address: k = 0 takes
// bits 31 to 24, so 1.0f (0x3F800000) becomes 3F 80 00 00.
void putFloat(registers::RegisterImage& image, ParameterId id, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const int address = static_cast<int>(id);
    for (int k = 0; k < 4; ++k) image[address + k] = (bits >> (24 - 8 * k)) & 0xFF;
}

// High byte first: 20000 is 0x4E20, stored as 0x4E then 0x20.
void putWord(registers::RegisterImage& image, ParameterId id, std::uint16_t value) {
    const int address = static_cast<int>(id);
    image[address] = static_cast<std::uint8_t>(value >> 8);
    image[address + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

class BoardModelTest : public ::testing::Test {
  protected:
    // Declared before board, so the clock exists when the model is built from it; signal times are
    // read from this clock.
    FakeClock clock;
    BoardModel board{clock};
};

// A fill takes the value as the field shows it: a float rounded to 7 significant digits,
// a milli-word as its value, a list code also beyond the end of its list.
TEST_F(BoardModelTest, AFillHoldsTheValueItsFieldShows) {
    registers::RegisterImage image;
    putFloat(image, ParameterId::OutputRangeFullScale, 12.3f);
    // A milli-word: 20000 shows as "20.000" and holds 20.0.
    putWord(image, ParameterId::DacTargetHigh, 20000);
    image[static_cast<int>(ParameterId::ReferenceVoltageCode)] = 7;  // beyond the five items
    for (auto id : {ParameterId::OutputRangeFullScale, ParameterId::DacTargetHigh,
                    ParameterId::ReferenceVoltageCode})
        board.fill(id, image);

    EXPECT_EQ(board.value(ParameterId::OutputRangeFullScale).text, "12.3");
    // 12.3f is not exactly 12.3 as a double, so this equality holds only because the number is
    // taken from the shown 7-digit text rather than widened from the float.
    EXPECT_EQ(board.number(ParameterId::OutputRangeFullScale), 12.3);
    EXPECT_EQ(board.value(ParameterId::DacTargetHigh).text, "20.000");
    EXPECT_EQ(board.number(ParameterId::DacTargetHigh), 20.0);
    EXPECT_EQ(board.listCode(ParameterId::ReferenceVoltageCode), 7);
    // Code 7 has no list item, yet the code and the value read both keep 7.
    EXPECT_EQ(board.listItem(ParameterId::ReferenceVoltageCode), "");
    EXPECT_EQ(board.codeRead(ParameterId::ReferenceVoltageCode), 7);
}

struct EditCase {
    ParameterId id;
    const char* text;
    State state;
    double number;  // when valid
};

// An edit goes through the parameter's write rules: what write all would refuse is invalid.
TEST_F(BoardModelTest, AnEditIsCheckedByTheWriteRules) {
    // Leniency depends on the parameter: " 4.5 " is accepted for the range zero while "4mA" is
    // not, yet "2.5x" is read as 2.5 for the gain. For "65.536", × 1000 gives 65536, one more than
    // a 16-bit word holds.
    const EditCase cases[] = {
        {ParameterId::OutputRangeZero, "4", State::Valid, 4},
        {ParameterId::OutputRangeZero, " 4.5 ", State::Valid, 4.5},
        {ParameterId::OutputRangeZero, "4mA", State::Invalid, 0},
        {ParameterId::OutputRangeZero, "", State::Invalid, 0},
        {ParameterId::GainCoefficient, "2.5x", State::Valid, 2.5},  // read leniently
        {ParameterId::GainCoefficient, "abc", State::Invalid, 0},
        {ParameterId::GainCoefficient, "65.536", State::Invalid, 0},  // × 1000 beyond a word
        {ParameterId::FilterCoefficient, "256", State::Invalid, 0},
        {ParameterId::BoardId, "-2147483648", State::Valid, -2147483648.0},
        {ParameterId::AmplifierGainCode, "8", State::Valid, 8},
        {ParameterId::AmplifierGainCode, "9", State::Invalid, 0},  // nine items: 0..8
        {ParameterId::ProductType, "-1", State::Invalid, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(keyOf(c.id)) + " \"" + c.text + "\"");
        board.edit(c.id, c.text);
        const auto& v = board.value(c.id);
        EXPECT_EQ(v.state, c.state);
        // The text is kept as typed, spaces included, whether or not it is valid.
        EXPECT_EQ(v.text, c.text);
        if (c.state == State::Valid) {
            EXPECT_EQ(v.number, c.number);
        }
    }
}

// An edit of 12 is refused for the gain code, but once a fill has read 12 from the board, editing
// back to 12 is accepted.
TEST_F(BoardModelTest, AListCodeBeyondItsEndReadByReadAllStaysValid) {
    registers::RegisterImage image;
    image[static_cast<int>(ParameterId::AmplifierGainCode)] = 12;
    board.edit(ParameterId::AmplifierGainCode, "12");
    EXPECT_FALSE(board.value(ParameterId::AmplifierGainCode).valid());
    board.fill(ParameterId::AmplifierGainCode, image);
    board.edit(ParameterId::AmplifierGainCode, "3");
    // Leaving the value at 3 and returning to 12 shows that the code read by the fill stays
    // accepted, not only the unchanged value.
    board.edit(ParameterId::AmplifierGainCode, "12");
    EXPECT_EQ(board.listCode(ParameterId::AmplifierGainCode), 12);
}

struct ListCase {
    ParameterId id;
    const char* text;  // the twin's text, or a list's position
    const char* item;
    std::optional<double> number;
};

// The chosen item and its leading number, as the monitor's conversion takes the reference and
// the gain; nothing while no item is chosen.
TEST_F(BoardModelTest, AChosenListItemAndItsNumber) {
    // The text is the list position. The number is the item's leading number: "2.5Hz" gives 2.5,
    // "0.3mA" 0.3, "0.000" 0.
    const ListCase cases[] = {
        {ParameterId::ReferenceVoltageCode, "3", "2.4", 2.4},
        {ParameterId::ReferenceVoltageCode, "0", "3", 3},
        {ParameterId::AmplifierGainCode, "7", "128", 128},
        {ParameterId::SampleRateCode, "0", "2.5Hz", 2.5},
        {ParameterId::ExcitationCurrentCode, "1", "0.3mA", 0.3},
        {ParameterId::DecimalPlacesCode, "3", "0.000", 0},
        {ParameterId::AmplifierGainCode, "-1", "", std::nullopt},  // no item chosen
        {ParameterId::AmplifierGainCode, "9", "", std::nullopt},   // beyond the list
        {ParameterId::ReferenceVoltageCode, "x", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(keyOf(c.id)) + " \"" + c.text + "\"");
        board.edit(c.id, c.text);
        EXPECT_EQ(board.listItem(c.id), c.item);
        EXPECT_EQ(board.listNumber(c.id), c.number);
    }
}

TEST_F(BoardModelTest, ProductTypeAndOutputRange) {
    // With nothing chosen the model reports a pressure board.
    EXPECT_EQ(board.productType(), ProductType::Pressure);  // nothing chosen
    board.edit(ParameterId::ProductType, "1");
    EXPECT_EQ(board.productType(), ProductType::Temperature);
    board.edit(ParameterId::ProductType, "0");
    EXPECT_EQ(board.productType(), ProductType::Pressure);

    board.edit(ParameterId::OutputRangeZero, "0");
    // outputRange() gives nothing while either end is not valid.
    board.edit(ParameterId::OutputRangeFullScale, "x");
    EXPECT_FALSE(board.outputRange());
    board.edit(ParameterId::OutputRangeFullScale, "100");
    ASSERT_TRUE(board.outputRange());
    EXPECT_EQ(board.outputRange()->zero, 0);
    EXPECT_EQ(board.outputRange()->fullScale, 100);
}

TEST_F(BoardModelTest, ChangesAreToldOnceAndSignalsCarryTheirTime) {
    int told = 0;
    QObject::connect(&board, &BoardModel::valueChanged, [&](ParameterId) { ++told; });
    board.edit(ParameterId::Offset, "1.5");
    // Editing in the same text a second time sends no further valueChanged.
    board.edit(ParameterId::Offset, "1.5");
    EXPECT_EQ(told, 1);

    EXPECT_FALSE(board.signal(Signal::Millivolts));
    // The signal takes its time from the clock: 250 ms after the start, atMs is 250.
    clock.advance(250);
    board.setSignal(Signal::Millivolts, 4.335);
    ASSERT_TRUE(board.signal(Signal::Millivolts));
    EXPECT_EQ(board.signal(Signal::Millivolts)->value, 4.335);
    EXPECT_EQ(board.signal(Signal::Millivolts)->atMs, 250);
    int signalsTold = 0;
    // Connected after the value was set, so only the forget below can be counted.
    QObject::connect(&board, &BoardModel::signalChanged, [&](Signal) { ++signalsTold; });
    board.setSignal(Signal::Millivolts, std::nullopt);
    EXPECT_FALSE(board.signal(Signal::Millivolts));
    // Forgetting a signal that is not held tells no one.
    board.setSignal(Signal::Millivolts, std::nullopt);
    EXPECT_EQ(signalsTold, 1);
}

TEST(ParameterIdTest, EveryFieldOfTheMapHasAnIdWhoseKeyLeadsBack) {
    for (const auto& p : editor::parameterMap()) {
        // Constant-zero fields of the map have no parameter id and are skipped.
        if (p.isConstantZero()) continue;
        SCOPED_TRACE(std::string(p.field));
        const ParameterId id = idOf(p);
        // Compared by address: the id must lead back to this very map entry, not to a copy.
        EXPECT_EQ(&parameterOf(id), &p);
        ASSERT_FALSE(keyOf(id).empty());
        EXPECT_EQ(parameterIdFromKey(keyOf(id)), id);
    }
    // A key not in the map gives no id.
    EXPECT_FALSE(parameterIdFromKey("no_such_parameter"));
}

}  // namespace
}  // namespace vantor::board
