/*
 * Tests how two sets of parameter texts are compared against a register image, and how the
 * differences are exported as CSV. It also tests how csvCell guards cells a spreadsheet would read
 * as formulas. Each test starts from Sides, whose two sides hold the texts of a
 * default-constructed image, and then edits one side. differences reports the parameters whose
 * stored values differ, ordered by parameter class, and a ClassSelection can narrow the classes.
 * merged takes the right side's text only for selected classes. differencesCsv writes a byte-order
 * mark, a header row and one guarded row per difference.
 */
#include "config/comparison.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <set>
#include <string>

#include "config/csv_cell.h"

namespace vantor::config {
namespace {

using editor::Parameter;

// Every field name passed here is expected to name a parameter; the callers use the pointer as a
// map key without checking it.
const Parameter* parameterOf(const char* field) {
    return editor::findByField(field);
}

// Gathers the differing keys into a set so these assertions ignore row order; order is checked
// separately, by index.
std::set<std::string> keys(const std::vector<Difference>& rows) {
    std::set<std::string> out;
    for (const auto& d : rows) out.insert(std::string(d.parameter->key));
    return out;
}

// Members initialise in declaration order, so image must come first: left is derived from it, and
// right starts as a copy of left.
struct Sides {
    registers::RegisterImage image;
    ParameterTexts left = textsFromImage(image);
    ParameterTexts right = left;
};

TEST(Comparison, NamesExactlyTheParametersWhoseStoredValuesDiffer) {
    Sides s;
    EXPECT_TRUE(differences(s.left, s.right, s.image).empty());

    s.right[parameterOf("Text_lvbo")] = "7";
    s.right[parameterOf("Text_ADACH")] = "21000";
    s.right[parameterOf("Text_id")] = "5";
    // The same stored value written another way is no difference.
    s.right[parameterOf("Text_gain")] = "0.0000";
    s.right[parameterOf("Text_dsh")] = "0.00000001";  // a float that is not zero
    const auto rows = differences(s.left, s.right, s.image);
    // Of the five edits, four change a stored value; the gain edit only rewrites the same value.
    EXPECT_EQ(keys(rows), (std::set<std::string>{"filter_coefficient", "dac_code_high", "board_id",
                                                 "calibration_full_scale"}));
    // Configuration first, then calibration, then identity.
    ASSERT_EQ(rows.size(), 4u);
    // The index checks fix the class order: configuration rows first, then calibration at index 2,
    // then the single identity row last.
    EXPECT_EQ(rows[0].parameter->kind, editor::ParameterClass::Configuration);
    EXPECT_EQ(rows[2].parameter->kind, editor::ParameterClass::Calibration);
    EXPECT_EQ(rows[3].parameter->kind, editor::ParameterClass::Identity);
    // The row shows each side's text as given: the left side's "0" comes from the default image,
    // and the right side's "5" was typed above.
    EXPECT_EQ(rows[3].left, "0");
    EXPECT_EQ(rows[3].right, "5");
}

TEST(Comparison, ATextWithoutAValidValueDiffersAndTheSelectionFilters) {
    Sides s;
    // "abc" has no valid encoding, so it counts as a difference even though the right side holds a
    // valid value.
    s.left[parameterOf("Text_xfl")] = "abc";
    s.right[parameterOf("Text_cj(1)")] = "12";
    const auto all = differences(s.left, s.right, s.image);
    EXPECT_EQ(keys(all), (std::set<std::string>{"output_limit_low", "linearisation_acquired_1"}));
    // output_limit_low sorts first because it is a configuration parameter, and
    // linearisation_acquired_1 follows as calibration.
    EXPECT_EQ(all[0].left, "abc");
    // A default ClassSelection keeps only the configuration class, as the merge test below also
    // shows, so the calibration row drops out.
    EXPECT_EQ(keys(differences(s.left, s.right, s.image, ClassSelection{})),
              std::set<std::string>{"output_limit_low"});
}

TEST(Comparison, MergeTakesOnlyTheSelectedClasses) {
    Sides s;
    s.right[parameterOf("Text_lvbo")] = "9";
    s.right[parameterOf("Text_ADACL")] = "4100";
    s.right[parameterOf("Text_id")] = "77";
    // With the default selection, only the configuration parameter takes the right side's "9". The
    // calibration parameter (ADACL) and the identity parameter (id) keep the left side's "0".
    const auto configurationOnly = merged(s.left, s.right, ClassSelection{});
    EXPECT_EQ(configurationOnly.at(parameterOf("Text_lvbo")), "9");
    EXPECT_EQ(configurationOnly.at(parameterOf("Text_ADACL")), "0");
    EXPECT_EQ(configurationOnly.at(parameterOf("Text_id")), "0");
    const auto everything = merged(s.left, s.right, ClassSelection::all());
    // Selecting all classes makes the merge equal to the whole right side.
    EXPECT_EQ(everything, s.right);
}

TEST(Comparison, CsvQuotesCellsAndStartsWithAByteOrderMark) {
    Sides s;
    s.left[parameterOf("Text_pianyi")] = "1,5";
    s.right[parameterOf("Text_pianyi")] = "2";
    const QByteArray csv = differencesCsv(differences(s.left, s.right, s.image),
                                          QStringLiteral("字段"), QStringLiteral("文件 \"a\""));
    // These three bytes are the UTF-8 byte-order mark; mid(3) below strips them before the text is
    // split on CRLF line ends.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    // The column header with quotes is wrapped in quotes and has its inner quotes doubled. The
    // other header cells need neither.
    EXPECT_EQ(lines[0], QStringLiteral("类别,键,参数,字段,\"文件 \"\"a\"\"\",单位"));
    // "1,5" is quoted because it holds a comma. The trailing empty cell is the unit column, since
    // offset has no unit.
    EXPECT_EQ(lines[1], QStringLiteral("配置,offset,偏移值,\"1,5\",2,"));
}

// A leading =, +, - or @ gets a quote prefix, even after spaces, a tab or a line break, unless the
// whole text reads as a number. A cell holding a comma, quote or line break is also wrapped in
// double quotes with its quotes doubled. Text such as "B-7=2" only looks like a formula after its
// first character and is left alone.
TEST(CsvCell, TextASpreadsheetWouldTakeForAFormulaGetsAQuoteAndNumbersStayNumbers) {
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {
        {"=1+2", "'=1+2"},
        {"+41 61 555", "'+41 61 555"},
        {"-1+cmd", "'-1+cmd"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"  =1+2", "'  =1+2"},
        {"\t=cmd", "'\t=cmd"},
        {"\r\n@x", "\"'\r\n@x\""},
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"=1,2", "\"'=1,2\""},
        {"B-7=2", "B-7=2"},
        {"-0.0120", "-0.0120"},
        {"-18000", "-18000"},
        {"1.234568E+07", "1.234568E+07"},
        {"12", "12"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvCell(QString::fromUtf8(c.text)).toStdString(), c.cell) << c.text;
}

// Cells hold each side's canonical text: the right side's gain of 0.1 appears as "0.100" and the
// left side's zero as "0.000". The right side's offset text is not a number, so it gets the quote
// prefix, while "-0.75" stays a plain number.
TEST(Comparison, CsvValuesAreTheTextsShownAndANonNumberIsNeverAFormula) {
    Sides s;
    s.left[parameterOf("Text_pianyi")] = "-0.75";
    s.right[parameterOf("Text_pianyi")] = "=cmd|' /C calc'!A0";
    s.right[parameterOf("Text_gain")] = "0.1";
    const QByteArray csv = differencesCsv(differences(s.left, s.right, s.image),
                                          QStringLiteral("字段"), QStringLiteral("文件"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("配置,gain_coefficient,增益系数,0.000,0.100,"));
    EXPECT_EQ(lines[2], QStringLiteral("配置,offset,偏移值,-0.75,'=cmd|' /C calc'!A0,"));
}

}  // namespace
}  // namespace vantor::config
