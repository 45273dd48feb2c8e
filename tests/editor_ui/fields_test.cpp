// The filter coefficient's check and the linearisation's range and point-count procedures.
#include "editor_bench.h"

namespace vantor::testing {
namespace {

// Adds a reader for the five standard-value fields as displayed text, so spread results are
// compared exactly as they are formatted.
class Fields : public EditorBench {
  protected:
    std::vector<std::string> standardValues() const {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(text("Text_ds(" + std::to_string(i) + ")").toStdString());
        return out;
    }
};

// A refused value brings the range message and leaves the field showing 3. Every value from 0 to
// 50 inclusive, 50 itself and 21 among them, is kept as typed.
TEST_F(Fields, FilterCoefficientMustLieBetweenZeroAndFifty) {
    struct Case {
        const char* typed;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"60", true}, {"-1", true},  {"50.5", true}, {"50", false},
        {"0", false}, {"20", false}, {"21", false},  // the tooltip "0-20" is no limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared per case, so each case sees only its own prompts.
        prompter.clear();
        setText("Text_lvbo", c.typed);
        if (c.refused) {
            EXPECT_EQ(prompter.messages(), std::vector<std::string>{"数据在0-50之间"});
            EXPECT_EQ(text("Text_lvbo"), "3");
        } else {
            EXPECT_TRUE(prompter.events().empty());
            EXPECT_EQ(text("Text_lvbo"), c.typed);
        }
    }
}

// Picking a count of one selects two instead, and only points 0 and 1 get their standard value,
// acquired value and acquire button enabled.
TEST_F(Fields, PointCountOfOneChoosesTwo) {
    pick("ComboBox_num", "1");

    EXPECT_EQ(list("ComboBox_num")->currentText(), "2");
    for (int i = 0; i < 5; ++i) {
        const std::string n = "(" + std::to_string(i) + ")";
        const bool used = i <= 1;
        EXPECT_EQ(enabled("Text_ds" + n), used) << i;
        EXPECT_EQ(enabled("Text_cj" + n), used) << i;
        EXPECT_EQ(enabled("Command_cj" + n), used) << i;
    }
}

// Pressure type spreads evenly: 0 to 10 over 5 points steps by 2.5. Over 3 points the step is 5,
// and unused points 3 and 4 continue it to 15 and 20. Temperature type gives uneven values, except
// the two-point 20 to 25 case, which steps by 5 throughout.
TEST_F(Fields, PointCountSpreadsTheRange) {
    struct Case {
        const char* type;
        const char* low;
        const char* high;
        const char* points;
        std::vector<std::string> values;
    };
    const std::vector<Case> cases = {
        {"压力类型", "0", "10", "5", {"0.000", "2.500", "5.000", "7.500", "10.000"}},
        {"压力类型", "0", "10", "3", {"0.000", "5.000", "10.000", "15.000", "20.000"}},
        {"温度类型", "0", "100", "3", {"0.0256", "51.592", "103.9691", "157.1963", "211.3164"}},
        {"温度类型", "-40", "85", "3", {"-50.746", "25.7098", "103.9691", "184.142", "266.376"}},
        {"温度类型", "20", "25", "2", {"20.000", "25.000", "30.000", "35.000", "40.000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.low + ".." + c.high + " " + c.points);
        pick("ComboBox_type", c.type);
        setText("Text_dsl", c.low);
        setText("Text_dsh", c.high);
        pick("ComboBox_num", "5");  // a change of selection for every case
        pick("ComboBox_num", c.points);
        EXPECT_EQ(standardValues(), c.values);
    }
}

TEST_F(Fields, SpreadAgainOnRequest) {
    setText("Text_dsl", "0");
    setText("Text_dsh", "10");
    // No point count chosen yet: the button chooses two points first.
    click("Command_jfd");
    EXPECT_EQ(list("ComboBox_num")->currentText(), "2");
    EXPECT_EQ(standardValues(),
              (std::vector<std::string>{"0.000", "10.000", "20.000", "30.000", "40.000"}));

    // With five points, the button overwrites a hand-edited value: point 1 of 0..10 goes back to
    // 2.500.
    pick("ComboBox_num", "5");
    setText("Text_ds(1)", "3.3");
    click("Command_jfd");
    EXPECT_EQ(text("Text_ds(1)"), "2.500");
}

// Changing the high end respreads the five points and copies both range ends into Text_iul and
// Text_iuh.
TEST_F(Fields, RangeChangeSpreadsAndCarriesOverIntoTheOutputRange) {
    pick("ComboBox_num", "5");
    setText("Text_dsl", "0");

    setText("Text_dsh", "20");

    EXPECT_EQ(text("Text_iul"), "0");
    EXPECT_EQ(text("Text_iuh"), "20");
    EXPECT_EQ(standardValues(),
              (std::vector<std::string>{"0.000", "5.000", "10.000", "15.000", "20.000"}));
    // Spreading and the carry-over stay in the window; no command goes to the board.
    EXPECT_TRUE(sent.empty());
}

// With no count chosen (index -1), a range change still copies into the output range but leaves
// the standard values as they were.
TEST_F(Fields, RangeChangeBeforeAPointCountLeavesTheStandardValues) {
    const auto before = standardValues();

    setText("Text_dsl", "-10");
    setText("Text_dsh", "10");

    EXPECT_EQ(standardValues(), before);
    EXPECT_EQ(text("Text_iul"), "-10");
    EXPECT_EQ(text("Text_iuh"), "10");
    EXPECT_EQ(list("ComboBox_num")->currentIndex(), -1);
}

}  // namespace
}  // namespace vantor::testing
