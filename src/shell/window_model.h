#pragma once
#include <QString>
#include <string_view>
#include <vector>

class QFont;
class QWidget;

namespace vantor::shell {

// What a control is on screen.
enum class Kind {
    Tabs,         // TabControl (a QTabWidget)
    Picture,      // QFrame holding a page's frames
    Frame,        // QGroupBox
    Label,        // QLabel
    TextBox,      // QLineEdit
    ComboBox,     // editable QComboBox
    Button,       // QPushButton
    ProgressBar,  // QProgressBar
    Grid,         // QTableWidget
    StatusBar,    // QStatusBar
    Timer,        // QTimer (no widget)
};

// Colour and font presets shared by groups of controls.
enum class Look {
    Plain,       // the window's font and colours
    FieldLabel,  // 宋体 10.5
    BigLabel,    // 宋体 12
    MainInput,   // black, light green text, 宋体 12
    ServiceBox,  // black, green text, 宋体 12
    OutputBox,   // light red background, 宋体 12
    Amp,         // black, green text, 黑体 42 bold, no border
    Combo,       // black, green text, 宋体 12
    Button105,   // 宋体 10.5
    Button12,    // 宋体 12
};

// One control of the window: its name (also its Qt objectName), kind, container, caption or
// initial text, place and size in twips relative to the container, look and initial state.
struct ControlDef {
    std::string_view name;
    Kind kind;
    std::string_view parent;  // "frmTest" for the window itself
    std::string_view text = {};
    int left = 0, top = 0, width = 0, height = 0;
    Look look = Look::Plain;
    bool hidden = false;
    bool disabled = false;
    bool graphical = false;  // back colour may be changed by the operations
    std::string_view tooltip = {};
    int intervalMs = 0;  // timers only; 0 = no interval yet
    // The widest text the control must show whole, where it is not its own caption (value
    // boxes): its font is fitted to it.
    std::string_view widest = {};
};

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kDesignClientWidth = 14925;  // twips
inline constexpr int kDesignClientHeight = 9180;

// Every control of the window, containers before their contents, in the window's own order.
const std::vector<ControlDef>& windowModel();
// The control of that name, or nullptr.
const ControlDef* findControl(std::string_view name);

// Kind names used by the automation mode ("button", "textbox", ...).
QString kindName(Kind kind);

// Maps 宋体 and 黑体 to installed CJK fonts so that every Chinese text renders.
void installFontSubstitutions();

// Gives a control its font, and the same to its inner parts (a list's text field, the status
// panels): a style sheet stops them from taking their container's font by themselves.
void setControlFont(QWidget& control, const QFont& font);

// Creates every control of the model as children of `window` (objectName "frmTest"), at its
// design place and size, with captions, tooltips, looks and initial enabled/visible states.
// List items, grid texts and the start-up state come from the start-up sequence.
void buildControls(QWidget& window);

// Tab indices of SSTab1.
inline constexpr int kServiceTab = 0;
inline constexpr int kMainTab = 1;
inline constexpr int kRawTab = 2;

}  // namespace vantor::shell
