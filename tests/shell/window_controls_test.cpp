// The window's controls as the frames get them: each parameter's field by its parameter, and a
// window that lacks a control refused when its controls are gathered.
#include "shell/window_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <stdexcept>

#include "editor/parameter_map.h"
#include "window_fixture.h"

namespace vantor::shell::testing {
namespace {

QString nameOf(const QObject* control) {
    return control ? control->objectName() : QStringLiteral("<none>");
}

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

class WindowControlsTest : public StartedWindow {
  protected:
    void SetUp() override { start(false); }
};

TEST_F(WindowControlsTest, EachParameterReachesTheFieldsItsMapEntryNames) {
    const ui::ParameterFields& fields = window->controls().fields;
    for (const editor::Parameter& p : editor::parameterMap()) {
        SCOPED_TRACE(std::string(p.field) + " at " + std::to_string(p.address));
        if (p.isConstantZero()) {
            EXPECT_EQ(fields.field(p), nullptr);
            EXPECT_EQ(fields.textBox(p), nullptr);
            EXPECT_EQ(fields.list(p), nullptr);
            continue;
        }
        EXPECT_EQ(nameOf(fields.field(p)), qs(p.field));
        EXPECT_EQ(nameOf(fields.list(p)), p.list.empty() ? nameOf(nullptr) : qs(p.list));
        // The text box is the field itself, the twin of a list with twin; a list without twin
        // has none.
        const bool listWithoutTwin = !p.list.empty() && !p.isTwin();
        EXPECT_EQ(nameOf(fields.textBox(p)), listWithoutTwin ? nameOf(nullptr) : qs(p.field));
    }
    for (const editor::ListField& l : editor::listFields()) {
        SCOPED_TRACE(std::string(l.name));
        EXPECT_EQ(nameOf(fields.list(l)), qs(l.name));
        EXPECT_EQ(nameOf(fields.twin(l)), l.twin.empty() ? nameOf(nullptr) : qs(l.twin));
    }
}

TEST_F(WindowControlsTest, AWindowWithoutOneOfTheControlsIsRefusedByName) {
    // A control gone, and one of another kind in its place: both are faults of the window.
    delete window->control<QLineEdit>(QStringLiteral("Text_ds(2)"));
    EXPECT_THROW(
        {
            try {
                findWindowControls(*window);
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "no control named Text_ds(2)");
                throw;
            }
        },
        std::logic_error);
    auto* stranger = new QWidget(window.get());
    stranger->setObjectName(QStringLiteral("Text_ds(2)"));
    EXPECT_THROW(findWindowControls(*window), std::logic_error);
}

}  // namespace
}  // namespace vantor::shell::testing
