/*
 * Checks the verification planning helpers against worked cases. planPoints turns percents of an
 * output range into inputs, adding a PT100 resistance on temperature boards, and inputText words a
 * point as a prompt. expectedCurrentMa maps an applied input onto the 4–20 mA span, and pointError
 * scores a measured current against a tolerance given in percent of the 16 mA span. parsePercents
 * and percentsText are tried as a round trip. loadSettings and saveSettings are run on a temporary
 * INI file, where each unreadable key falls back to its own default.
 */
#include "verification/plan.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "verification/verification_settings.h"

namespace vantor::verification {
namespace {

// The listed inputs take the default percents to be 0, 25, 50, 75 and 100, so input = first bound
// + percent/100 × (second − first). For example, 20..80 at 25 % gives 20 + 0.25 × 60 = 35, and a
// reversed range starts from its first bound.
TEST(Plan, PointsOverTheRangeAsRead) {
    const struct {
        const char* name;
        OutputRange range;
        Product product;
        std::vector<double> inputs;
        std::vector<double> ohms;  // empty: none for any point
    } cases[] = {
        {"pressure 0..100", {0, 100}, Product::Pressure, {0, 25, 50, 75, 100}, {}},
        {"pressure 20..80", {20, 80}, Product::Pressure, {20, 35, 50, 65, 80}, {}},
        {"reversed 100..0", {100, 0}, Product::Pressure, {100, 75, 50, 25, 0}, {}},
        {"PT100 0..100 °C",
         {0, 100},
         Product::Temperature,
         {0, 25, 50, 75, 100},
         {100.0, 109.7347, 119.3971, 128.9874, 138.5055}},
        {"PT100 -50..150 °C",
         {-50, 150},
         Product::Temperature,
         {-50, 0, 50, 100, 150},
         {80.3063, 100.0, 119.3971, 138.5055, 157.3251}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto points = planPoints(c.range, kDefaultPercents, c.product);
        ASSERT_EQ(points.size(), c.inputs.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[i].percentOfRange, kDefaultPercents[i]);
            EXPECT_NEAR(points[i].input, c.inputs[i], 1e-9);
            if (c.ohms.empty()) {
                EXPECT_FALSE(points[i].ohms);
            } else {
                ASSERT_TRUE(points[i].ohms);
                // The listed resistances are rounded to four decimals, hence the 5e-5 Ω margin.
                EXPECT_NEAR(*points[i].ohms, c.ohms[i], 5e-5);
            }
            // The point's own input gives the current its place in the range asks for.
            EXPECT_NEAR(*expectedCurrentMa(c.range, points[i].input),
                        4.0 + 16.0 * kDefaultPercents[i] / 100.0, 1e-9);
        }
    }
}

TEST(Plan, PromptNamesTheInputInTheBoardsUnit) {
    const auto pt = planPoints({0, 100}, {25}, Product::Temperature).front();
    // The temperature prompt carries the PT100 resistance to dial. The pressure prompt shows the
    // input itself in %, so 25 % of 0..200 asks for 50, not 25.
    EXPECT_EQ(inputText(pt, Product::Temperature), QStringLiteral("25 °C（PT100 109.7347 Ω）"));
    const auto pressure = planPoints({0, 200}, {25}, Product::Pressure).front();
    EXPECT_EQ(inputText(pressure, Product::Pressure), QStringLiteral("50 %"));
    // Beyond the PT100's table there is no resistance to dial.
    EXPECT_FALSE(planPoints({0, 900}, {100}, Product::Temperature).front().ohms);
}

// The current is 4 + 16 × (input − first)/(second − first), with no clamping. For example, 25 on
// 100..0 gives (−75)/(−100) = 0.75, so 16 mA, and −60 on −50..150 gives 4 − 16 × 0.05 = 3.2. A
// zero-width range has no answer.
TEST(Plan, ExpectedCurrentFromTheAppliedValue) {
    const struct {
        OutputRange range;
        double input;
        std::optional<double> ma;
    } cases[] = {
        {{0, 100}, 50.5, 12.08},  // a reference that shows a little more than asked
        {{100, 0}, 25, 16.0},     // reversed: a quarter of the input is three quarters up
        {{-50, 150}, -60, 3.2},   // below the range
        {{0, 100}, 110, 21.6},    // above it
        {{40, 40}, 40, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto ma = expectedCurrentMa(c.range, c.input);
        ASSERT_EQ(ma.has_value(), c.ma.has_value()) << c.input;
        if (ma) EXPECT_NEAR(*ma, *c.ma, 1e-12) << c.input;
    }
}

// The mA error is measured minus expected, and the percent is that error over the 16 mA span, so
// 0.0161 mA is 0.100625 %. A point passes while the size of that percent is at most the tolerance,
// with the edge itself passing on either side.
TEST(Plan, ErrorsAndPassAtTheToleranceEdges) {
    const struct {
        double expected, measured, tolerance;
        double errorMa, errorPercent;
        bool pass;
    } cases[] = {
        {12.0, 12.0, 0.1, 0.0, 0.0, true},
        {12.0, 12.016, 0.1, 0.016, 0.1, true},    // on the edge, above
        {12.0, 11.984, 0.1, -0.016, -0.1, true},  // on the edge, below
        {12.0, 12.0161, 0.1, 0.0161, 0.100625, false},
        {12.0, 11.9839, 0.1, -0.0161, -0.100625, false},
        {4.0, 4.0079, 0.05, 0.0079, 0.049375, true},
        {4.0, 4.0081, 0.05, 0.0081, 0.050625, false},
        {20.0, 20.16, 1.0, 0.16, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.measured) + " against " + std::to_string(c.expected));
        const PointError e = pointError(c.expected, c.measured, c.tolerance);
        EXPECT_NEAR(e.ma, c.errorMa, 1e-12);
        EXPECT_NEAR(e.percentSpan, c.errorPercent, 1e-9);
        EXPECT_EQ(e.pass, c.pass);
    }
}

// Commas, spaces, fullwidth and ideographic commas all separate values, and the typed order is
// kept. Empty text, a value outside 0..100 or a non-number rejects the whole list. Each accepted
// list must also parse back unchanged after percentsText writes it.
TEST(Plan, PercentsTyped) {
    const struct {
        const char* text;
        std::optional<std::vector<double>> percents;
    } cases[] = {
        {"0, 25, 50, 75, 100", std::vector<double>{0, 25, 50, 75, 100}},
        {"100 50 0", std::vector<double>{100, 50, 0}},
        {"10，90、50", std::vector<double>{10, 90, 50}},
        {"12.5", std::vector<double>{12.5}},
        {"", std::nullopt},
        {"0, 50, 101", std::nullopt},
        {"-5, 50", std::nullopt},
        {"0, half", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsePercents(QString::fromUtf8(c.text)), c.percents) << c.text;
        if (c.percents) EXPECT_EQ(parsePercents(percentsText(*c.percents)), c.percents) << c.text;
    }
}

TEST(Plan, SettingsAreRememberedAndInsaneOnesIgnored) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("vantor.conf"));
    {
        // Each QSettings lives in its own scope, so the saved values reach the file before the
        // second one reads it. A fresh file yields the defaults.
        QSettings settings(file, QSettings::IniFormat);
        EXPECT_EQ(loadSettings(&settings).tolerancePercent, kDefaultTolerancePercent);
        EXPECT_EQ(loadSettings(&settings).rule, uncertainty::DecisionRule::Simple);
        saveSettings(&settings, {0.25, 0.005, 3000, uncertainty::DecisionRule::Guarded});
    }
    {
        QSettings settings(file, QSettings::IniFormat);
        const RememberedSettings r = loadSettings(&settings);
        EXPECT_EQ(r.tolerancePercent, 0.25);
        EXPECT_EQ(r.bandMa, 0.005);
        EXPECT_EQ(r.settleMs, 3000);
        EXPECT_EQ(r.rule, uncertainty::DecisionRule::Guarded);
        EXPECT_EQ(settings.value(QStringLiteral("verification/decisionRule")).toString(),
                  QStringLiteral("guarded"));
        // Bad values overwrite the stored ones. Each bad key then falls back to its own default,
        // while settleMs, left as saved, stays 3000. An unknown rule name gives the simple rule.
        settings.setValue(QStringLiteral("verification/tolerancePercent"), QStringLiteral("-1"));
        settings.setValue(QStringLiteral("verification/decisionRule"), QStringLiteral("strict"));
        settings.setValue(QStringLiteral("verification/settleBandMa"), QStringLiteral("wide"));
        const RememberedSettings fallback = loadSettings(&settings);
        EXPECT_EQ(fallback.tolerancePercent, kDefaultTolerancePercent);
        EXPECT_EQ(fallback.bandMa, SettleSettings{}.bandMa);
        EXPECT_EQ(fallback.settleMs, 3000);
        EXPECT_EQ(fallback.rule, uncertainty::DecisionRule::Simple);
    }
    // With no settings object, the defaults come back, and the settle time is the default hold of
    // SettleSettings.
    EXPECT_EQ(loadSettings(nullptr).settleMs, SettleSettings{}.holdMs);
}

}  // namespace
}  // namespace vantor::verification
