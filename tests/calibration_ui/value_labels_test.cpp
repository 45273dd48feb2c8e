// Units beside the value boxes and, on a temperature board, the PT100 resistance of each
// standard value.
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "calibration/ui/resistance_labels.h"
#include "calibration_bench.h"
#include "editor/ui/unit_labels.h"

namespace vantor::testing {
namespace {

// The board type names as ComboBox_type lists them; the units and resistances depend on which one
// is picked.
const QString kPressure = QStringLiteral("压力类型");
const QString kTemperature = QStringLiteral("温度类型");

class ValueLabelsTest : public CalibrationBench {
  protected:
    // The window is shown because QWidget::isVisible stays false for a widget whose window was
    // never shown, and the visibility checks below rely on it.
    ValueLabelsTest() {
        ui::installUnitLabels(*context);
        ui::installResistanceLabels(*context);
        window->show();
    }
    // The text currently shown by the label of that object name.
    QString shown(const std::string& label) const { return find<QLabel>(label)->text(); }
    static std::string indexed(const char* name, int i) {
        return std::string(name) + "(" + std::to_string(i) + ")";
    }
};

TEST_F(ValueLabelsTest, EachValueBoxShowsItsUnitBesideItOnTheBoardsWhereItIsKnown) {
    const struct {
        const char* box;
        const char* label;
        const char* onPressure;
        const char* onTemperature;
    } cases[] = {
        {"Text_dbsl", "Label_unit_dbsl", "mA", "mA"},
        {"Text_dbsh", "Label_unit_dbsh", "mA", "mA"},
        {"Text_xfl", "Label_unit_xfl", "mA", "mA"},
        {"Text_xfh", "Label_unit_xfh", "mA", "mA"},
        {"Text_A_DSL", "Label_unit_A_DSL", "mA", "mA"},
        {"Text_A_DSH", "Label_unit_A_DSH", "mA", "mA"},
        {"Text_A_ADP", "Label_unit_A_ADP", "mA", "mA"},
        {"Text_V_DSL", "Label_unit_V_DSL", "V", "V"},
        {"Text_V_DSH", "Label_unit_V_DSH", "V", "V"},
        {"Text_V_ADP", "Label_unit_V_ADP", "V", "V"},
        // The calibration range's unit is known only on a temperature board.
        {"Text_iul", "Label_unit_iul", "", "°C"},
        {"Text_iuh", "Label_unit_iuh", "", "°C"},
        {"Text_dsp", "Label_unit_dsp", "", "°C"},
        {"Text_ds(0)", "Label_unit_ds(0)", "", "°C"},
        {"Text_ds(1)", "Label_unit_ds(1)", "", "°C"},
        {"Text_ds(2)", "Label_unit_ds(2)", "", "°C"},
        {"Text_ds(3)", "Label_unit_ds(3)", "", "°C"},
        {"Text_ds(4)", "Label_unit_ds(4)", "", "°C"},
    };
    // Pressure is picked again after temperature, so units known only on a temperature board must
    // also disappear when switching back.
    for (const QString& type : {kPressure, kTemperature, kPressure}) {
        pick("ComboBox_type", type);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.label) + " on " + type.toStdString());
            const char* unit = type == kTemperature ? c.onTemperature : c.onPressure;
            EXPECT_EQ(shown(c.label), QString::fromUtf8(unit));
        }
    }
    // Every label stands right after its box, on its line, and covers no other control.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QWidget* box = find<QWidget>(c.box);
        const QWidget* label = find<QWidget>(c.label);
        ASSERT_EQ(label->parentWidget(), box->parentWidget());
        const QRect b = box->geometry();
        const QRect l = label->geometry();
        // The label starts at or after the box's right edge, at most 3 pixels from it.
        EXPECT_GE(l.left(), b.right());
        EXPECT_LE(l.left() - b.right(), 3);
        // The label's vertical centre lies within the box's height, so it sits on the box's line.
        EXPECT_TRUE(l.center().y() >= b.top() && l.center().y() <= b.bottom());
        for (const QWidget* other :
             label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden siblings are ignored, since an overlap with them is never seen.
            if (other == label || other->isHidden()) continue;
            EXPECT_FALSE(other->geometry().intersects(l)) << other->objectName().toStdString();
        }
    }
    // No unit label stands beside a box other than the one above.
    for (const ui::UnitLabel& u : ui::unitLabels(context->controls())) {
        const std::string label = u.label->objectName().toStdString();
        const std::string box = u.box->objectName().toStdString();
        const bool listed = std::any_of(std::begin(cases), std::end(cases), [&](const auto& c) {
            return c.label == label && c.box == box;
        });
        EXPECT_TRUE(listed) << label;
    }
}

// The resistance is shown with two decimals and "Ω". An out-of-range, non-numeric or empty
// standard value shows an empty label, but the label stays visible.
TEST_F(ValueLabelsTest, TemperatureStandardValuesShowTheResistanceToDial) {
    pick("ComboBox_type", kTemperature);
    const struct {
        const char* standard;
        const char* resistance;
    } cases[] = {
        {"0", "100.00 Ω"},   {"100", "138.51 Ω"}, {"-40", "84.27 Ω"}, {"850", "390.48 Ω"},
        {"-200", "18.52 Ω"}, {"900", ""},         {"超范围", ""},     {"", ""},
        {"12abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        // Every one of the five boxes is checked, not only those in use.
        for (int i = 0; i < 5; ++i) {
            setText(indexed("Text_ds", i), QString::fromUtf8(c.standard));
            EXPECT_EQ(shown(indexed("Label_ohm_ds", i)), QString::fromUtf8(c.resistance));
            EXPECT_TRUE(find<QLabel>(indexed("Label_ohm_ds", i))->isVisible());
        }
    }
}

TEST_F(ValueLabelsTest, ResistancesFollowTheSpreadValuesAndLeaveWithTheTemperatureBoard) {
    // Spread over round resistances: the temperatures of 100, 120, ... 180 Ω (plus 0.01).
    pick("ComboBox_type", kTemperature);
    // With three points and the range 0…100, the labels follow the spread standard values, and all
    // five labels are still checked.
    pick("ComboBox_num", QStringLiteral("3"));
    setText("Text_dsl", QStringLiteral("0"));
    setText("Text_dsh", QStringLiteral("100"));
    const char* const spread[] = {"100.01 Ω", "120.01 Ω", "140.01 Ω", "160.01 Ω", "180.01 Ω"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(shown(indexed("Label_ohm_ds", i)), QString::fromUtf8(spread[i])) << i;

    // Switching to a pressure board empties and hides every resistance label.
    pick("ComboBox_type", kPressure);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shown(indexed("Label_ohm_ds", i)), QString()) << i;
        EXPECT_FALSE(find<QLabel>(indexed("Label_ohm_ds", i))->isVisible()) << i;
    }
    // Back on a temperature board the values' resistances show again.
    pick("ComboBox_type", kTemperature);
    setText("Text_ds(1)", QStringLiteral("100"));
    // Editing one box updates its own label, and box 0, not edited, shows its spread resistance
    // again.
    EXPECT_EQ(shown("Label_ohm_ds(1)"), QStringLiteral("138.51 Ω"));
    EXPECT_EQ(shown("Label_ohm_ds(0)"), QString::fromUtf8(spread[0]));
}

}  // namespace
}  // namespace vantor::testing
