/*
 * Describes the whole main window as an ordered table of ControlDef entries, each giving a kind,
 * parent, caption, position and size in twips, look and flags, and turns that table into live Qt
 * widgets. makeModel builds the table through small helper functions, windowModel caches it, and
 * findControl searches it by name. buildControls walks the table in order, creating each widget
 * under the parent named before it, converting twips to pixels, and applying the look's font and
 * style sheet, the tooltip and the flags. Captions and tooltips go through showCaption and
 * showToolTip so they can be retranslated later. Timers become plain QObject children, registered
 * by name like widgets.
 */
#include "shell/window_model.h"

#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <memory>
#include <utility>

#include "shell/status_panels.h"
#include "shell/tab_control.h"
#include "shell/translated_texts.h"
#include "text/qt_string.h"

namespace vantor::shell {

namespace {

using K = Kind;
using L = Look;

// Shorthands for the table below.
ControlDef frame(std::string_view name, std::string_view parent, std::string_view caption, int l,
                 int t, int w, int h, bool disabled = false, bool hidden = false) {
    // The parameters take disabled before hidden, while ControlDef stores hidden before disabled,
    // so frame(..., false, true) hides a frame.
    return {name, K::Frame, parent, caption, l, t, w, h, L::Plain, hidden, disabled};
}
ControlDef label(std::string_view name, std::string_view parent, std::string_view text, int l,
                 int t, int w, int h, Look look = L::FieldLabel) {
    return {name, K::Label, parent, text, l, t, w, h, look};
}
ControlDef textBox(std::string_view name, std::string_view parent, int l, int t, int w, int h,
                   Look look, std::string_view text = {}, std::string_view tooltip = {},
                   bool hidden = false) {
    // Text boxes are never disabled or graphical; only their hidden flag and tooltip come from the
    // arguments.
    return {name, K::TextBox, parent, text, l, t, w, h, look, hidden, false, false, tooltip};
}
ControlDef twin(std::string_view name, std::string_view parent, int l, int t, int w, int h,
                std::string_view tooltip = {}) {
    // A twin is a hidden main input box with the same place and size as the list box it is added
    // next to, and it starts with no text.
    return textBox(name, parent, l, t, w, h, L::MainInput, {}, tooltip, true);
}
ControlDef combo(std::string_view name, std::string_view parent, int l, int t, int w, int h,
                 std::string_view tooltip = {}) {
    // A combo box has no caption, its items are not part of the model, and it always takes the
    // Combo look.
    return {name, K::ComboBox, parent, {}, l, t, w, h, L::Combo, false, false, false, tooltip};
}
ControlDef button(std::string_view name, std::string_view parent, std::string_view caption, int l,
                  int t, int w, int h, bool graphical = false, Look look = L::Plain,
                  std::string_view tooltip = {}, bool disabled = false) {
    return {name, K::Button, parent, caption,  l,         t,      w,
            h,    look,      false,  disabled, graphical, tooltip};
}
// The control `d`, its font fitted to show `widest` whole.
ControlDef showing(ControlDef d, std::string_view widest) {
    d.widest = widest;
    return d;
}
ControlDef timer(std::string_view name, std::string_view parent, int intervalMs) {
    // A timer has no geometry; its parent only decides which object owns it.
    ControlDef d{name, K::Timer, parent};
    d.intervalMs = intervalMs;
    return d;
}

// The widest values the value boxes show, by what they hold.
constexpr std::string_view kSingle = "-12345.68";  // a single precision value as shown
// A calibration point holds whatever the board's converter gave, in the general text of a
// single: its widest form is the exponent form with both signs.
constexpr std::string_view kCapture = "-8.888888E+38";
constexpr std::string_view kMilli = "65.535";  // a 16-bit value in thousandths
constexpr std::string_view kWord = "65535";
constexpr std::string_view kByte = "255";
constexpr std::string_view kId = "22092401";         // a board's serial number
constexpr std::string_view kMeterCounts = "198630";  // a meter converter's counts
constexpr std::string_view kMeterValue = "20.0000";
constexpr std::string_view kLoopCurrent = "20.000";

std::vector<ControlDef> makeModel() {
    // Order matters: each entry's parent must come before it, and later entries are stacked above
    // earlier ones where they overlap.
    std::vector<ControlDef> m;
    auto add = [&m](ControlDef d) { m.push_back(d); };

    // The window: tab control, shared progress bar, status bar.
    add({"SSTab1", K::Tabs, "frmTest", {}, 0, 120, 15615, 8520});
    // The progress bar's top, 8400, lies inside the tab control, which ends at 120 + 8520 = 8640;
    // buildControls raises the bar over it.
    add({"ProgressBar", K::ProgressBar, "frmTest", {}, 0, 8400, 15615, 375});
    add({"StatusBar1", K::StatusBar, "frmTest", {}, 0, 8805, 14925, 375});

    // Page boxes; the pages not shown at design time lie 75000 twips to the left.
    add({"Picture0", K::Picture, "SSTab1", {}, 480 - 75000, 480, 14175, 7815});
    add({"Picture1", K::Picture, "SSTab1", {}, 0, 480, 14895, 7815});
    add({"Picture2", K::Picture, "SSTab1", {}, 120 - 75000, 360, 14895, 7815});

    // ---- Main page ----
    const std::string_view p1 = "Picture1";
    // The runs of spaces inside frame captions are part of the source text, so translations are
    // looked up with them included.
    add(frame("Frame_0(0)", p1, QT_TRANSLATE_NOOP("Window", "串口选择       第1步"), 120, 120, 3375,
              975));
    add(label("Label42", "Frame_0(0)", "COM:", 120, 360, 600, 360));
    add(showing(combo("Com", "Frame_0(0)", 720, 360, 780, 360), "255"));
    add(button("Command1_find_com", "Frame_0(0)", QT_TRANSLATE_NOOP("Window", "找端口"), 1560, 330,
               735, 420, true));
    // The true makes the button graphical, and its tooltip is the last text argument.
    add(button("Command_LJ_EVM", "Frame_0(0)", QT_TRANSLATE_NOOP("Window", "连接PX27"), 2340, 330,
               915, 420, true, L::Plain,
               QT_TRANSLATE_NOOP("Window", "搜索端口，自动连接调试工具。")));

    add(frame("Frame_0(1)", p1, QT_TRANSLATE_NOOP("Window", "产品类型"), 120, 1080, 3375, 735));
    add(combo("ComboBox_type", "Frame_0(1)", 120, 285, 1575, 345));
    add(label("Label41", "Frame_0(1)", "ID:", 1800, 285, 375, 345));
    // The box starts with a row of dashes, and its font is fitted to kId's eight digits.
    add(showing(textBox("Text_id", "Frame_0(1)", 2160, 285, 1095, 345, L::MainInput, "---------"),
                kId));

    add(frame("Frame6", p1, QT_TRANSLATE_NOOP("Window", "板卡DAC校准    第2步"), 120, 1920, 3375,
              1935));
    add(label("Label44", "Frame6", QT_TRANSLATE_NOOP("Window", "电流L"), 120, 270, 660, 345,
              L::BigLabel));
    // Text_dbsl is later narrowed by 270 twips to make room for its unit label, so its font ends
    // up fitted to 570 twips rather than 840.
    add(showing(textBox("Text_dbsl", "Frame6", 780, 270, 840, 345, L::MainInput), kMilli));
    add(label("Label45", "Frame6", QT_TRANSLATE_NOOP("Window", "电流H"), 1680, 270, 660, 345,
              L::BigLabel));
    add(showing(textBox("Text_dbsh", "Frame6", 2400, 270, 855, 345, L::MainInput), kMilli));
    add(button(
        "Command_dac_jz", "Frame6", QT_TRANSLATE_NOOP("Window", "DAC自动校准"), 120, 660, 3135, 375,
        true, L::Plain,
        QT_TRANSLATE_NOOP(
            "Window", "每一个板卡只需要做一次校准即可，这是板卡的基础电流校准。校准完立即保存。")));
    add(label("Label5", "Frame6", "BSL:", 120, 1095, 660, 345, L::BigLabel));
    add(showing(textBox("Text_ADACL", "Frame6", 780, 1095, 1215, 345, L::MainInput), kWord));
    add(button("Command_adacl", "Frame6", QT_TRANSLATE_NOOP("Window", "输出查看"), 2100, 1095, 1155,
               345));
    add(label("Label6", "Frame6", "BSH:", 120, 1500, 660, 345, L::BigLabel));
    add(showing(textBox("Text_ADACH", "Frame6", 780, 1500, 1215, 345, L::MainInput), kWord));
    add(button("Command_adach", "Frame6", QT_TRANSLATE_NOOP("Window", "输出查看"), 2100, 1500, 1155,
               345));

    add(frame("Frame4", p1, QT_TRANSLATE_NOOP("Window", "板卡硬件参数   第3步"), 120, 3840, 3375,
              2295));
    // Each hardware row has a label, a list box and a hidden twin text box at the list box's
    // place.
    const struct {
        std::string_view label, labelText, combo, twin;
    } hardware[] = {
        {"Label8", QT_TRANSLATE_NOOP("Window", "放大倍数:"), "ComboBox_pga", "Text_pga"},
        {"Label9", QT_TRANSLATE_NOOP("Window", "采集速率:"), "ComboBox_odr", "Text_odr"},
        {"Label10", QT_TRANSLATE_NOOP("Window", "恒 流 源:"), "ComboBox_si", "Text_si"},
        {"Label11", QT_TRANSLATE_NOOP("Window", "基准电压:"), "ComboBox_vref", "Text_vref"}};
    for (int i = 0; i < 4; ++i) {
        // Rows are 390 twips apart, at 270, 660, 1050 and 1440; the apply button at 1845 sits
        // under the last row, which ends at 1785.
        const int top = 270 + 390 * i;
        add(label(hardware[i].label, "Frame4", hardware[i].labelText, 120, top, 1095, 345));
        add(combo(hardware[i].combo, "Frame4", 1260, top, 1995, 345));
        add(twin(hardware[i].twin, "Frame4", 1260, top, 1995, 345));
    }
    add(button("Command_yjcs_en", "Frame4", QT_TRANSLATE_NOOP("Window", "应用参数"), 1260, 1845,
               1995, 375, true, L::Button105));

    add(frame("Frame5", p1, QT_TRANSLATE_NOOP("Window", "变送范围设置   第4步"), 120, 6240, 3375,
              1335));
    add(label("Label12", "Frame5", QT_TRANSLATE_NOOP("Window", "变送零位:"), 120, 300, 1095, 345));
    add(showing(textBox("Text_iul", "Frame5", 1260, 300, 1095, 345, L::MainInput), kSingle));
    add(label("Label13", "Frame5", QT_TRANSLATE_NOOP("Window", "变送满度:"), 120, 780, 1095, 345));
    add(showing(textBox("Text_iuh", "Frame5", 1260, 780, 1095, 345, L::MainInput), kSingle));
    // Command_iulhb spans both rows, 825 twips tall from top 300.
    add(button("Command_iulhb", "Frame5", QT_TRANSLATE_NOOP("Window", "变送反向"), 2460, 300, 795,
               825));

    add(frame("Frame11", p1, QT_TRANSLATE_NOOP("Window", "校准量程设置     第5步"), 3600, 120, 2295,
              1815));
    add(label("Label14", "Frame11", QT_TRANSLATE_NOOP("Window", "校准零位:"), 120, 300, 1155, 345));
    add(showing(textBox("Text_dsl", "Frame11", 1320, 300, 855, 345, L::MainInput), kSingle));
    add(label("Label15", "Frame11", QT_TRANSLATE_NOOP("Window", "校准满度:"), 120, 750, 1155, 345));
    add(showing(textBox("Text_dsh", "Frame11", 1320, 750, 855, 345, L::MainInput), kSingle));
    add(label("Label17", "Frame11", QT_TRANSLATE_NOOP("Window", "工厂小数点:"), 120, 1200, 1155,
              345));
    add(combo("ComboBox_fdp", "Frame11", 1320, 1200, 855, 345));
    // ComboBox_fdp gets a twin as well, like the hardware lists.
    add(twin("Text_fdp", "Frame11", 1320, 1200, 855, 345));

    add(frame("Frame10", p1, QT_TRANSLATE_NOOP("Window", "高级用户功能    第6步"), 3600, 2040, 2295,
              4095));
    // One row per advanced setting; isCombo picks a list box plus the twin Text_xf_en, and
    // otherwise a text box fitted to widest.
    const struct {
        std::string_view label, labelText, field, tooltip;
        bool isCombo;
        std::string_view widest;
    } advanced[] = {
        {"Label27", QT_TRANSLATE_NOOP("Window", "增益系数:"), "Text_gain",
         QT_TRANSLATE_NOOP("Window", "测参数的意义=工厂校准值*增效益系数"), false, kMilli},
        {"Label30", QT_TRANSLATE_NOOP("Window", "偏移值:"), "Text_pianyi",
         QT_TRANSLATE_NOOP("Window", "测量值=工厂假期准直+偏移值"), false, kSingle},
        {"Label32", QT_TRANSLATE_NOOP("Window", "清零值:"), "Text_clear",
         QT_TRANSLATE_NOOP("Window", "测量值=工厂假期准直+清零值"), false, kSingle},
        {"Label31", QT_TRANSLATE_NOOP("Window", "小信号切除:"), "Text_pingbi",
         QT_TRANSLATE_NOOP("Window", "切除范围=小信号*测量值"), false, kMilli},
        {"Label33", QT_TRANSLATE_NOOP("Window", "限幅使能:"), "ComboBox_xfe", {}, true, {}},
        {"Label34", QT_TRANSLATE_NOOP("Window", "限幅零位:"), "Text_xfl",
         QT_TRANSLATE_NOOP("Window", "单位mA"), false, kMilli},
        {"Label36", QT_TRANSLATE_NOOP("Window", "限幅满度:"), "Text_xfh",
         QT_TRANSLATE_NOOP("Window", "单位mA"), false, kMilli},
        {"Label39", QT_TRANSLATE_NOOP("Window", "滤波系数:"), "Text_lvbo", "0-20", false, kByte},
    };
    for (int i = 0; i < 8; ++i) {
        // Rows are 450 twips apart: row 5, Text_xfl, is at 300 + 450 * 5 = 2550, the top its unit
        // label uses below.
        const int top = 300 + 450 * i;
        add(label(advanced[i].label, "Frame10", advanced[i].labelText, 120, top, 1155, 345));
        if (advanced[i].isCombo) {
            add(combo(advanced[i].field, "Frame10", 1320, top, 855, 345));
            // Only one row is a list, so its twin's name is fixed here rather than taken from the
            // table.
            add(twin("Text_xf_en", "Frame10", 1320, top, 855, 345,
                     QT_TRANSLATE_NOOP("Window", "0为关闭，1位开启")));
        } else {
            add(showing(textBox(advanced[i].field, "Frame10", 1320, top, 855, 345, L::MainInput, {},
                                advanced[i].tooltip),
                        advanced[i].widest));
        }
    }

    add(frame("Frame7", p1, QT_TRANSLATE_NOOP("Window", "校准设置   第7步"), 6000, 120, 8895,
              5415));
    // The trailing true is the disabled flag, so this frame and everything inside it start
    // disabled.
    add(frame("Frame9", "Frame7",
              QT_TRANSLATE_NOOP("Window", "归一化校准  按需使用，一般温度变送器建议使用"), 120, 240,
              6255, 1335, true));
    add(label("Label23", "Frame9", QT_TRANSLATE_NOOP("Window", "零位采集:"), 120, 330, 945, 345));
    add(showing(textBox("Text_gyhcjl", "Frame9", 1080, 330, 1215, 345, L::MainInput), kCapture));
    add(button("Command_gyh_cjl", "Frame9", QT_TRANSLATE_NOOP("Window", "采集L"), 2400, 330, 735,
               345));
    add(label("Label24", "Frame9", QT_TRANSLATE_NOOP("Window", "零位标准值:"), 3240, 330, 1155,
              345));
    add(showing(textBox("Text_gyhdsl", "Frame9", 4440, 330, 1695, 345, L::MainInput), kCapture));
    add(label("Label25", "Frame9", QT_TRANSLATE_NOOP("Window", "满度采集:"), 120, 810, 945, 345));
    add(showing(textBox("Text_gyhcjh", "Frame9", 1080, 810, 1215, 345, L::MainInput), kCapture));
    add(button("Command_gyh_cjh", "Frame9", QT_TRANSLATE_NOOP("Window", "采集H"), 2400, 810, 735,
               345));
    add(label("Label26", "Frame9", QT_TRANSLATE_NOOP("Window", "满度标准值:"), 3240, 810, 1155,
              345));
    add(showing(
        textBox("Text_gyhdsh", "Frame9", 4440, 810, 1695, 345, L::MainInput, {},
                QT_TRANSLATE_NOOP("Window", "一般就填个0-10万即可。不能太大。也不能太小。")),
        kCapture));

    add(frame("Frame13", "Frame7", QT_TRANSLATE_NOOP("Window", "校准点数"), 6480, 240, 2295, 1335));
    add(button("Command_jz_en", "Frame13", QT_TRANSLATE_NOOP("Window", "校准使能"), 120, 300, 1095,
               420, true, L::Button12));
    add(button("Command_jfd", "Frame13", QT_TRANSLATE_NOOP("Window", "均分点"), 1320, 300, 855, 420,
               true));
    add(label("Label20", "Frame13", QT_TRANSLATE_NOOP("Window", "采集点数:"), 120, 840, 1095, 345));
    add(combo("ComboBox_num", "Frame13", 1320, 840, 855, 345,
              QT_TRANSLATE_NOOP("Window", "压力类型至少2点，温度至少3点")));

    add(frame("Frame8", "Frame7", QT_TRANSLATE_NOOP("Window", "线性化校准采集数据  第7.1步"), 120,
              1680, 8655, 1935));
    add(label("Label18", "Frame8", QT_TRANSLATE_NOOP("Window", "标准值："), 120, 330, 825, 345));
    add(label("Label19", "Frame8", QT_TRANSLATE_NOOP("Window", "采集值："), 120, 810, 825, 345));
    // Five names each; the loop below and the unit and resistance tables further down use the same
    // five points.
    static const char* const standardNames[] = {"Text_ds(0)", "Text_ds(1)", "Text_ds(2)",
                                                "Text_ds(3)", "Text_ds(4)"};
    static const char* const capturedNames[] = {"Text_cj(0)", "Text_cj(1)", "Text_cj(2)",
                                                "Text_cj(3)", "Text_cj(4)"};
    static const char* const captureButtons[] = {"Command_cj(0)", "Command_cj(1)", "Command_cj(2)",
                                                 "Command_cj(3)", "Command_cj(4)"};
    static const char* const captureCaptions[] = {
        QT_TRANSLATE_NOOP("Window", "采集1"), QT_TRANSLATE_NOOP("Window", "采集2"),
        QT_TRANSLATE_NOOP("Window", "采集3"), QT_TRANSLATE_NOOP("Window", "采集4"),
        QT_TRANSLATE_NOOP("Window", "采集5")};
    // Columns are 1590 twips apart and each box and button is 1335 wide, leaving 255 twips between
    // columns.
    const int columns[] = {960, 2550, 4140, 5730, 7320};
    for (int i = 0; i < 5; ++i) {
        add(showing(textBox(standardNames[i], "Frame8", columns[i], 330, 1335, 345, L::MainInput),
                    kCapture));
        add(showing(textBox(capturedNames[i], "Frame8", columns[i], 810, 1335, 345, L::MainInput),
                    kCapture));
        add(button(captureButtons[i], "Frame8", captureCaptions[i], columns[i], 1290, 1335, 420));
    }
    // The timer gets a 500 ms interval but is not started here.
    add(timer("Timer_adc", "Frame8", 500));
    // Whether the input signal is steady, left of the acquisition buttons.
    add(label("Label_settled", "Frame8", "", 120, 1290, 825, 420));

    // The trailing true starts this frame disabled.
    add(frame("Frame12", "Frame7", QT_TRANSLATE_NOOP("Window", "输出信息"), 120, 3720, 8655, 1575,
              true));
    add(label("Label22", "Frame12", QT_TRANSLATE_NOOP("Window", "校准值:"), 120, 300, 1035, 345));
    add(showing(textBox("Text_dsp", "Frame12", 1170, 300, 1290, 345, L::OutputBox), kSingle));
    add(label("Label28", "Frame12", QT_TRANSLATE_NOOP("Window", "归一化:"), 2550, 300, 945, 345));
    add(showing(textBox("Text_gyh", "Frame12", 3510, 300, 1290, 345, L::OutputBox), kSingle));
    add(label("Label29", "Frame12", QT_TRANSLATE_NOOP("Window", "信号mV值:"), 120, 720, 1035, 345));
    add(showing(textBox("Text_mv", "Frame12", 1170, 720, 1290, 345, L::OutputBox), kSingle));
    add(label("Label21", "Frame12", QT_TRANSLATE_NOOP("Window", "压力ADC:"), 2550, 720, 945, 345));
    add(showing(textBox("Text_adc", "Frame12", 3510, 720, 1290, 345, L::OutputBox), kSingle));
    add({"ProgressBar_MV", K::ProgressBar, "Frame12", {}, 120, 1155, 3825, 300});
    // Lable_bfb starts at "0%", and its font is fitted to "100%".
    add(showing(label("Lable_bfb", "Frame12", "0%", 4050, 1140, 750, 345), "100%"));
    // The loop current box is tall, 1170 twips, uses the 42 point Amp look, and starts with
    // dashes.
    add(showing(textBox("Text_AMP", "Frame12", 4920, 270, 3615, 1170, L::Amp, "------"),
                kLoopCurrent));

    // The big buttons share top 6240 and height 1335 and sit at 6120, 7800, 9360, 11040 and 12600,
    // leaving a 225 twip gap between each pair.
    add(button("Command_read_all", p1, QT_TRANSLATE_NOOP("Window", "全部读取更新"), 6120, 6240,
               1455, 1335, true));
    // Opens the verification window; in the gap between read all and write all.
    add(button("Command_verify", p1, QT_TRANSLATE_NOOP("Window", "校验"), 7800, 6240, 1335, 1335));
    // The final true disables write all at start.
    add(button("Command_write_all", p1, QT_TRANSLATE_NOOP("Window", "校准全写并保存"), 9360, 6240,
               1455, 1335, true, L::Plain, {}, true));
    // Opens the configuration file window; in the gap between write all and the program's end.
    add(button("Command_config", p1, QT_TRANSLATE_NOOP("Window", "配置文件"), 11040, 6240, 1335,
               1335));
    add(button("Command_end", p1, QT_TRANSLATE_NOOP("Window", "关闭软件"), 12600, 6240, 1575,
               1335));
    // Stops the operation that runs; enabled only while one does. In the free place below the
    // advanced parameters, beside the big buttons.
    add(button("Command_cancel", p1, QT_TRANSLATE_NOOP("Window", "停止"), 3600, 6240, 2295, 1335,
               false, L::Plain, QT_TRANSLATE_NOOP("Window", "停止正在进行的操作"), true));
    // Opens the calibration records window; in the free strip between the calibration frame
    // and the big buttons, above the verification button (clear of the demo bench's window).
    add(button("Command_records", p1, QT_TRANSLATE_NOOP("Window", "校准记录"), 7800, 5640, 1335,
               495));
    // Opens the calibration trend; in the same strip, above read all.
    add(button("Command_trend", p1, QT_TRANSLATE_NOOP("Window", "趋势图"), 6120, 5640, 1455, 495));

    // ---- Service page ----
    const std::string_view p0 = "Picture0";
    // One row of a meter frame: a label and a value box, with either a capture and write button
    // pair, a single wide write button, or neither.
    struct MeterRow {
        std::string_view label, labelText, box, capture, write, writeWide;
    };
    const MeterRow ammeter[] = {
        {"Label4(0)", QT_TRANSLATE_NOOP("Window", "电流ADC:"), "Text_A_ADC", {}, {}, {}},
        {"Label4(1)",
         QT_TRANSLATE_NOOP("Window", "零位采集ADL:"),
         "Text_A_ADL",
         "Command_CJ_A_ADL",
         "Command_WR_A_ADL",
         {}},
        {"Label4(2)",
         QT_TRANSLATE_NOOP("Window", "满度采集ADH:"),
         "Text_A_ADH",
         "Command_CJ_A_ADH",
         "Command_WR_A_ADH",
         {}},
        {"Label4(3)",
         QT_TRANSLATE_NOOP("Window", "零位显示DSL:"),
         "Text_A_DSL",
         {},
         {},
         "Command_WR_A_DSL"},
        {"Label4(4)",
         QT_TRANSLATE_NOOP("Window", "满度显示DSH:"),
         "Text_A_DSH",
         {},
         {},
         "Command_WR_A_DSH"},
        {"Label4(10)", QT_TRANSLATE_NOOP("Window", "实时电流值:"), "Text_A_ADP", {}, {}, {}},
    };
    const MeterRow voltmeter[] = {
        {"Label4(5)", QT_TRANSLATE_NOOP("Window", "电流ADC:"), "Text_V_ADC", {}, {}, {}},
        {"Label4(6)",
         QT_TRANSLATE_NOOP("Window", "零位采集ADL:"),
         "Text_V_ADL",
         "Command_CJ_V_ADL",
         "Command_WR_V_ADL",
         {}},
        {"Label4(7)",
         QT_TRANSLATE_NOOP("Window", "满度采集ADH:"),
         "Text_V_ADH",
         "Command_CJ_V_ADH",
         "Command_WR_V_ADH",
         {}},
        {"Label4(8)",
         QT_TRANSLATE_NOOP("Window", "零位显示DSL:"),
         "Text_V_DSL",
         {},
         {},
         "Command_WR_V_DSL"},
        {"Label4(9)",
         QT_TRANSLATE_NOOP("Window", "满度显示DSH:"),
         "Text_V_DSH",
         {},
         {},
         "Command_WR_V_DSH"},
        {"Label4(11)", QT_TRANSLATE_NOOP("Window", "实时电压值:"), "Text_V_ADP", {}, {}, {}},
    };
    // Both arrays are indexed by row: rows 1 and 2 have capture captions, and writeCaption also
    // covers rows 3 and 4 for their wide buttons. The empty entries belong to rows without buttons
    // and are never read.
    const std::string_view captureCaption[] = {
        {}, QT_TRANSLATE_NOOP("Window", "采集L"), QT_TRANSLATE_NOOP("Window", "采集H")};
    const std::string_view writeCaption[] = {{},
                                             QT_TRANSLATE_NOOP("Window", "写入L"),
                                             QT_TRANSLATE_NOOP("Window", "写入H"),
                                             QT_TRANSLATE_NOOP("Window", "写入零位电流值"),
                                             QT_TRANSLATE_NOOP("Window", "写入满位电流值")};
    // Adds one meter frame: six rows 480 twips apart from top 480, then its timer and its read and
    // write buttons at 3600 twips.
    auto meterFrame = [&](std::string_view frameName, std::string_view caption, int l, int w, int h,
                          const MeterRow(&rows)[6], int labelLeft, int boxLeft, int buttonLeft,
                          std::string_view timerName, std::string_view readName, int readLeft,
                          std::string_view writeName, int writeLeft) {
        // The true disables both meter frames at start.
        add(frame(frameName, p0, caption, l, 240, w, h, true));
        for (int i = 0; i < 6; ++i) {
            // Row 3, DSL, is at 480 + 480 * 3 = 1920, and row 5, ADP, is at 2880; these are the
            // tops the meter unit labels use.
            const int top = 480 + 480 * i;
            add(label(rows[i].label, frameName, rows[i].labelText, labelLeft, top, 1545, 285,
                      L::BigLabel));
            // Rows 0 to 2 show converter counts, the others values.
            add(showing(textBox(rows[i].box, frameName, boxLeft, top, 1095, 285, L::ServiceBox),
                        i < 3 ? kMeterCounts : kMeterValue));
            if (!rows[i].capture.empty()) {
                add(button(rows[i].capture, frameName, captureCaption[i], buttonLeft, top, 615,
                           255));
                // The write button sits 840 twips right of the capture button, leaving a 225 twip
                // gap between the two 615 wide buttons.
                add(button(rows[i].write, frameName, writeCaption[i], buttonLeft + 840, top, 615,
                           255));
            }
            if (!rows[i].writeWide.empty())
                add(button(rows[i].writeWide, frameName, writeCaption[i], buttonLeft, top, 1455,
                           255));
        }
        // An interval of 0 makes buildControls leave the timer's interval as it is.
        add(timer(timerName, frameName, 0));
        add(button(readName, frameName, QT_TRANSLATE_NOOP("Window", "全读"), readLeft, 3600, 975,
                   495));
        add(button(writeName, frameName, QT_TRANSLATE_NOOP("Window", "全写/保存"), writeLeft, 3600,
                   975, 495));
    };
    meterFrame("Frame0(0)", QT_TRANSLATE_NOOP("Window", "调试器内部电流表校准"), 960, 6375, 4215,
               ammeter, 240, 1800, 3240, "Timer_amp", "Command_A_READ", 1200, "Command_A_WRITE",
               3600);
    meterFrame("Frame0(1)", QT_TRANSLATE_NOOP("Window", "调试器内部电压表校准"), 7440, 5895, 4275,
               voltmeter, 360, 1920, 3360, "Timer_VOT", "Command_V_READ", 960, "Command_V_WRITE",
               3240);

    add(frame("Frame0(2)", p0, QT_TRANSLATE_NOOP("Window", "注意"), 960, 4560, 12375, 1215));
    add(label("Label0(0)", "Frame0(2)",
              QT_TRANSLATE_NOOP("Window",
                                "    "
                                "调试器内部的电压表和电流表是锁定的，如果确实需要校准时，请联系Orva"
                                "ne。错误的数据修改会导致调试器无法工作。"),
              240, 300, 8655, 615));
    add(label("Label7", "Frame0(2)", QT_TRANSLATE_NOOP("Window", "界面换肤:"), 10800, 270, 1455,
              315));
    // The language box at 9120 ends at 10575, leaving 225 twips before this skin box.
    add(combo("ComboBox_pifu", "Frame0(2)", 10800, 600, 1455, 375));
    // The language of the window's texts, beside the skin box; the note leaves it room.
    add(label("Label_language", "Frame0(2)", QT_TRANSLATE_NOOP("Window", "语言:"), 9120, 270, 1455,
              315));
    add(combo("ComboBox_language", "Frame0(2)", 9120, 600, 1455, 375));

    // The arguments false, true mean not disabled but hidden, so the single command frame is not
    // shown at start.
    add(frame("Frame0(3)", p0, QT_TRANSLATE_NOOP("Window", "调试器单指令收发测试"), 960, 5880,
              12375, 1335, false, true));
    add(label("Label(0)", "Frame0(3)", QT_TRANSLATE_NOOP("Window", "发送缓冲区:"), 480, 480, 1095,
              255, L::Plain));
    add(textBox("Text_d_send", "Frame0(3)", 1680, 427, 8235, 360, L::ServiceBox, "VER"));
    add(button("Command_D_SEND", "Frame0(3)", QT_TRANSLATE_NOOP("Window", "发送指令"), 10020, 420,
               975, 375));
    add(label("Label(1)", "Frame0(3)", QT_TRANSLATE_NOOP("Window", "接受缓冲区:"), 480, 960, 1095,
              255, L::Plain));
    add(textBox("Text_d_recv", "Frame0(3)", 1680, 840, 8235, 360, L::ServiceBox));

    // ---- Raw register page ----
    const std::string_view p2 = "Picture2";
    add(frame("Frame2", p2, QT_TRANSLATE_NOOP("Window", "板卡读数据"), 120, 240, 3615, 1935));
    add(label("Label1", "Frame2", QT_TRANSLATE_NOOP("Window", "地址"), 240, 360, 735, 255,
              L::Plain));
    add(label("Label3", "Frame2", QT_TRANSLATE_NOOP("Window", "数量"), 1080, 360, 735, 255,
              L::Plain));
    add(label("Label2", "Frame2", QT_TRANSLATE_NOOP("Window", "数据"), 2040, 360, 1335, 255,
              L::Plain));
    // Text_ad starts at "0" and Text_num at "3".
    add(textBox("Text_ad", "Frame2", 240, 720, 735, 375, L::Plain, "0"));
    add(textBox("Text_num", "Frame2", 1080, 720, 735, 375, L::Plain, "3"));
    add(textBox("Text_data", "Frame2", 2040, 720, 1335, 375, L::Plain));
    add(button("Command_rd", "Frame2", QT_TRANSLATE_NOOP("Window", "读取"), 240, 1440, 975, 375));
    add(frame("Frame3", p2, QT_TRANSLATE_NOOP("Window", "激活"), 120, 2280, 3615, 975));
    add(button("Command_jh", "Frame3", QT_TRANSLATE_NOOP("Window", "激活"), 240, 360, 975, 375));
    add(button("Command_js", "Frame3", QT_TRANSLATE_NOOP("Window", "激死"), 1920, 360, 975, 375));
    add(button("Command_rd_ram_all", p2, QT_TRANSLATE_NOOP("Window", "读取全部数据"), 2400, 5040,
               1335, 615));
    // The register grid; createWidget gives it 17 by 17 cells.
    add({"MSFlexGrid2", K::Grid, p2, {}, 3840, 240, 10935, 5415});

    // ---- Units, PT100 resistances, port details and the debugger's version ----
    // A unit label takes its room from the end of its value box where the box has no free
    // place beside it; the box's font is fitted to the narrower box.
    auto narrow = [&m](std::string_view name, int by) {
        for (auto& d : m)
            if (d.name == name) d.width -= by;
    };
    // Each unit label sits just right of its box, which shrinks by narrowBy. Text_ds(4) ends at
    // 7320 + 1335 - 255 = 8400, and its label spans 8410 to 8650, inside Frame8's 8655 width. The
    // other ds boxes keep their width, because their labels fit in the 255 twip gap between
    // columns.
    const struct {
        std::string_view label, parent, box;
        int left, top, width, height, narrowBy;
        Look look;
    } units[] = {
        {"Label_unit_dbsl", "Frame6", "Text_dbsl", 1365, 270, 300, 345, 270, L::FieldLabel},
        {"Label_unit_dbsh", "Frame6", "Text_dbsh", 2970, 270, 300, 345, 300, L::FieldLabel},
        {"Label_unit_iul", "Frame5", "Text_iul", 2070, 300, 300, 345, 300, L::FieldLabel},
        {"Label_unit_iuh", "Frame5", "Text_iuh", 2070, 780, 300, 345, 300, L::FieldLabel},
        {"Label_unit_xfl", "Frame10", "Text_xfl", 1890, 2550, 300, 345, 300, L::FieldLabel},
        {"Label_unit_xfh", "Frame10", "Text_xfh", 1890, 3000, 300, 345, 300, L::FieldLabel},
        {"Label_unit_ds(0)", "Frame8", "Text_ds(0)", 2305, 330, 240, 345, 0, L::FieldLabel},
        {"Label_unit_ds(1)", "Frame8", "Text_ds(1)", 3895, 330, 240, 345, 0, L::FieldLabel},
        {"Label_unit_ds(2)", "Frame8", "Text_ds(2)", 5485, 330, 240, 345, 0, L::FieldLabel},
        {"Label_unit_ds(3)", "Frame8", "Text_ds(3)", 7075, 330, 240, 345, 0, L::FieldLabel},
        {"Label_unit_ds(4)", "Frame8", "Text_ds(4)", 8410, 330, 240, 345, 255, L::FieldLabel},
        {"Label_unit_dsp", "Frame12", "Text_dsp", 2175, 300, 300, 345, 300, L::FieldLabel},
        {"Label_unit_A_DSL", "Frame0(0)", {}, 2910, 1920, 315, 285, 0, L::BigLabel},
        {"Label_unit_A_DSH", "Frame0(0)", {}, 2910, 2400, 315, 285, 0, L::BigLabel},
        {"Label_unit_A_ADP", "Frame0(0)", {}, 2910, 2880, 315, 285, 0, L::BigLabel},
        {"Label_unit_V_DSL", "Frame0(1)", {}, 3030, 1920, 315, 285, 0, L::BigLabel},
        {"Label_unit_V_DSH", "Frame0(1)", {}, 3030, 2400, 315, 285, 0, L::BigLabel},
        {"Label_unit_V_ADP", "Frame0(1)", {}, 3030, 2880, 315, 285, 0, L::BigLabel},
    };
    for (const auto& u : units) {
        // Entries with an empty box name have narrowBy 0, so narrow is never called for them.
        if (u.narrowBy > 0) narrow(u.box, u.narrowBy);
        // Every unit label starts empty, with its font fitted to "mA".
        add(showing(label(u.label, u.parent, {}, u.left, u.top, u.width, u.height, u.look), "mA"));
    }
    // A temperature board's standard values as the resistance to dial on a decade box, below
    // each point's acquisition button.
    static const char* const resistanceNames[] = {"Label_ohm_ds(0)", "Label_ohm_ds(1)",
                                                  "Label_ohm_ds(2)", "Label_ohm_ds(3)",
                                                  "Label_ohm_ds(4)"};
    // These labels sit under the acquisition buttons in the same columns: the buttons end at 1290
    // + 420 = 1710, and the labels start at 1725.
    for (int i = 0; i < 5; ++i)
        add(showing(label(resistanceNames[i], "Frame8", {}, columns[i], 1725, 1335, 195, L::Plain),
                    "390.48 Ω"));
    // Below the port list and its buttons: the chosen port's device and adapter, and the
    // version of the debugger found there.
    // Its font fits a usual device's line; a longer one is shortened in the middle.
    add(showing(label("Label_port_details", "Frame_0(0)", {}, 120, 765, 2160, 195, L::Plain),
                "/dev/ttyUSB0  FTDI"));
    add(showing(label("Label_debugger_version", "Frame_0(0)", {}, 2340, 765, 915, 195, L::Plain),
                "PX27V1.04"));
    return m;
}

using text::toQString;

// Plain keeps the window's font; every other look uses one of two Chinese family names, which
// installFontSubstitutions maps to installed families.
QFont lookFont(Look look, const QFont& base) {
    auto font = [](const char* family, double pt, bool bold = false) {
        QFont f(QString::fromUtf8(family));
        f.setPointSizeF(pt);
        f.setBold(bold);
        return f;
    };
    switch (look) {
        case Look::Plain:
            return base;
        case Look::FieldLabel:
        case Look::Button105:
            return font("宋体", 10.5);
        case Look::BigLabel:
        case Look::MainInput:
        case Look::ServiceBox:
        case Look::OutputBox:
        case Look::Combo:
        case Look::Button12:
            return font("宋体", 12);
        case Look::Amp:
            return font("黑体", 42, true);
    }
    // Reached only for a Look value outside the cases above.
    return base;
}

// Fixed colours live in each widget's own style sheet so that a skin (an application style
// sheet) never hides them.
QString lookStyle(Look look, Kind kind) {
    switch (look) {
        case Look::MainInput:
            return QStringLiteral("QLineEdit { background-color: #000000; color: #80ff80; }");
        case Look::ServiceBox:
            return QStringLiteral("QLineEdit { background-color: #000000; color: #00ff00; }");
        case Look::OutputBox:
            return QStringLiteral("QLineEdit { background-color: #ff8080; color: #000000; }");
        case Look::Amp:
            return QStringLiteral(
                "QLineEdit { background-color: #000000; color: #00ff00; border: none; }");
        case Look::Combo:
            // Only combo boxes get the combo sheet, since its selectors target QComboBox.
            if (kind != Kind::ComboBox) return {};
            return QStringLiteral(
                "QComboBox { background-color: #000000; color: #00ff00; }"
                "QComboBox QAbstractItemView { background-color: #000000; color: #00ff00; "
                "selection-background-color: #008000; }");
        default:
            return {};
    }
}

// Rounds the left, top, right and bottom edges to pixels and takes differences, rather than
// rounding width and height, so controls that share an edge in twips share it in pixels too.
QRect pixels(const ControlDef& d) {
    auto px = [](int twips) {
        return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
    };
    const int l = px(d.left), t = px(d.top);
    return {l, t, px(d.left + d.width) - l, px(d.top + d.height) - t};
}

// A value the program puts into a box shows from its start: a line edit puts its cursor at the
// end of a new text and scrolls to it, hiding the start of a value wider than the box. What the
// user types, and anything while the box has the focus, leaves the cursor where it is.
void showStartOfNewTexts(QLineEdit& edit) {
    // The text set by the constructor is also shown from its start.
    edit.setCursorPosition(0);
    // A user's edit is announced (textEdited) just before the change itself (textChanged).
    auto edited = std::make_shared<bool>(false);
    // Both connections use the edit as their context, so they end, and the flag with them, when
    // the edit is destroyed.
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [edited] { *edited = true; });
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit, edited] {
        // std::exchange clears the flag as it reads it, so a user edit spares only the one change
        // it announced.
        if (!std::exchange(*edited, false) && !edit.hasFocus()) edit.setCursorPosition(0);
    });
}

// Creates the bare widget for one entry; buildControls sets its name, geometry, font, style,
// tooltip and flags afterwards. Timers get nullptr, since buildControls creates them itself before
// reaching this call.
QWidget* createWidget(const ControlDef& d, QWidget* parent) {
    switch (d.kind) {
        case Kind::Tabs: {
            auto* tabs = new TabControl(parent);
            static const char* const captions[] = {
                QT_TRANSLATE_NOOP("Window", "调试器电流/电压表校准"),
                QT_TRANSLATE_NOOP("Window", "变送器校准(用户操作)"), "Tab2"};
            QStringList sources;
            for (const char* caption : captions) {
                // Pages are added with empty captions, and showCaption below sets all three at
                // once from newline-joined sources, the form retranslate expects for a tab
                // control.
                tabs->addTab(new QWidget, QString());
                sources << QString::fromUtf8(caption);
            }
            showCaption(*tabs, kWindowContext, sources.join(QLatin1Char('\n')));
            return tabs;
        }
        case Kind::Picture: {
            auto* box = new QFrame(parent);
            // Among the pages, only Picture2 gets a visible frame.
            box->setFrameShape(d.name == "Picture2" ? QFrame::StyledPanel : QFrame::NoFrame);
            return box;
        }
        case Kind::Frame: {
            auto* frame = new QGroupBox(parent);
            showCaption(*frame, kWindowContext, toQString(d.text));
            return frame;
        }
        case Kind::Label: {
            auto* l = new QLabel(parent);
            showCaption(*l, kWindowContext, toQString(d.text));
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // Only tall labels wrap: at 500 twips and more, for example the 615 twip note label,
            // while 345 twip field labels stay on one line.
            l->setWordWrap(d.height >= 500);
            return l;
        }
        case Kind::TextBox: {
            auto* e = new QLineEdit(toQString(d.text), parent);
            // Only boxes with the Amp look are centred.
            if (d.look == Look::Amp) e->setAlignment(Qt::AlignCenter);
            showStartOfNewTexts(*e);
            return e;
        }
        case Kind::ComboBox: {
            auto* c = new QComboBox(parent);
            // Every combo box is editable so a value can be typed; NoInsert keeps typed text out
            // of the list, and inline completion fills in the rest of a matching item.
            c->setEditable(true);
            c->setInsertPolicy(QComboBox::NoInsert);
            c->completer()->setCompletionMode(QCompleter::InlineCompletion);
            showStartOfNewTexts(*c->lineEdit());
            return c;
        }
        case Kind::Button: {
            auto* button = new QPushButton(parent);
            showCaption(*button, kWindowContext, toQString(d.text));
            return button;
        }
        case Kind::ProgressBar: {
            auto* bar = new QProgressBar(parent);
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->setTextVisible(false);
            return bar;
        }
        case Kind::Grid: {
            // The grid has 17 rows and columns with the headers hidden; row 0 and column 0 act as
            // header cells, grey and enabled but not selectable, and no cell can be edited by the
            // user.
            auto* grid = new QTableWidget(17, 17, parent);
            grid->horizontalHeader()->hide();
            grid->verticalHeader()->hide();
            // Lets rows and columns be sized down to one pixel.
            grid->horizontalHeader()->setMinimumSectionSize(1);
            grid->verticalHeader()->setMinimumSectionSize(1);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            for (int r = 0; r < 17; ++r)
                for (int c = 0; c < 17; ++c) {
                    auto* item = new QTableWidgetItem;
                    if (r == 0 || c == 0) {
                        item->setBackground(QColor(0xd4, 0xd0, 0xc8));
                        item->setFlags(Qt::ItemIsEnabled);
                    }
                    grid->setItem(r, c, item);
                }
            return grid;
        }
        case Kind::StatusBar: {
            auto* bar = new QStatusBar(parent);
            bar->setSizeGripEnabled(false);
            addStatusPanels(*bar);
            return bar;
        }
        case Kind::Timer:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

const std::vector<ControlDef>& windowModel() {
    // Built on the first call only; the vector then lives for the rest of the program, so pointers
    // from findControl stay valid.
    static const std::vector<ControlDef> model = makeModel();
    return model;
}

const ControlDef* findControl(std::string_view name) {
    // A linear search that returns the first entry with this name, or nullptr.
    for (const auto& d : windowModel())
        if (d.name == name) return &d;
    return nullptr;
}

// Gives each Kind a lower-case one-word name; a value outside the enum gives an empty string.
QString kindName(Kind kind) {
    switch (kind) {
        case Kind::Tabs:
            return QStringLiteral("tabs");
        case Kind::Picture:
            return QStringLiteral("picture");
        case Kind::Frame:
            return QStringLiteral("frame");
        case Kind::Label:
            return QStringLiteral("label");
        case Kind::TextBox:
            return QStringLiteral("textbox");
        case Kind::ComboBox:
            return QStringLiteral("combobox");
        case Kind::Button:
            return QStringLiteral("button");
        case Kind::ProgressBar:
            return QStringLiteral("progressbar");
        case Kind::Grid:
            return QStringLiteral("grid");
        case Kind::StatusBar:
            return QStringLiteral("statusbar");
        case Kind::Timer:
            return QStringLiteral("timer");
    }
    return {};
}

void installFontSubstitutions() {
    // Lets the two family names that lookFont and buildControls use resolve to installed CJK
    // families; buildControls calls this first, before any of those fonts are made.
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
    QFont::insertSubstitution(QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC"));
}

void setControlFont(QWidget& control, const QFont& font) {
    control.setFont(font);
    // Direct children that are model controls get their own font from buildControls; only a
    // control's inner parts, such as a combo box's line edit, follow this font.
    for (QWidget* part : control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (findControl(part->objectName().toStdString())) continue;  // a control of its own
        setControlFont(*part, font);
    }
}

void buildControls(QWidget& window) {
    installFontSubstitutions();
    // The window takes the model's root name, the parent that the top-level entries name.
    window.setObjectName(QStringLiteral("frmTest"));
    showCaption(window, kWindowContext,
                QString::fromUtf8(QT_TRANSLATE_NOOP("Window", "Vantor校准软件")));
    QFont windowFont(QStringLiteral("宋体"));
    windowFont.setPointSizeF(9);
    window.setFont(windowFont);
    window.resize(kDesignClientWidth / kTwipsPerPixel, kDesignClientHeight / kTwipsPerPixel);

    // Maps each name to its created object, which is why a parent must come before its children in
    // the model.
    QHash<QString, QObject*> byName;
    byName.insert(QStringLiteral("frmTest"), &window);
    for (const auto& d : windowModel()) {
        // An unknown parent name yields nullptr here, and the control is then created without a
        // parent.
        QObject* parentObject = byName.value(toQString(d.parent));
        auto* parent = qobject_cast<QWidget*>(parentObject);
        if (d.kind == Kind::Timer) {
            auto* t = new QTimer(parentObject);
            t->setObjectName(toQString(d.name));
            // Meter timers have interval 0 and keep QTimer's default.
            if (d.intervalMs > 0) t->setInterval(d.intervalMs);
            byName.insert(toQString(d.name), t);
            continue;
        }
        QWidget* w = createWidget(d, parent);
        w->setObjectName(toQString(d.name));
        // pixels() converts the entry's twips, which are relative to the parent widget.
        w->setGeometry(pixels(d));
        // Plain controls keep the window's 9 point font through Qt's font inheritance.
        if (d.look != Look::Plain) setControlFont(*w, lookFont(d.look, window.font()));
        if (const QString style = lookStyle(d.look, d.kind); !style.isEmpty())
            w->setStyleSheet(style);
        // Tooltips go through showToolTip so that retranslate can redo them.
        if (!d.tooltip.empty()) showToolTip(*w, kWindowContext, toQString(d.tooltip));
        // The graphical flag only becomes a dynamic property on the widget; nothing here reads it.
        if (d.graphical) w->setProperty("graphical", true);
        if (d.disabled) w->setEnabled(false);
        if (d.hidden) w->setVisible(false);
        byName.insert(toQString(d.name), w);
    }
    // Controls later in the model lie above earlier ones; the pages above the tab strip's pane,
    // the progress bar above the tab control's lower edge.
    for (const char* name : {"Picture0", "Picture1", "Picture2", "ProgressBar", "StatusBar1"})
        if (auto* w = qobject_cast<QWidget*>(byName.value(QString::fromUtf8(name)))) w->raise();
}

}  // namespace vantor::shell
