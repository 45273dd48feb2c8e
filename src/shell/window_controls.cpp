/*
 * Looks up, by objectName, every control that the window's frames work with and gathers their
 * pointers into one ui::WindowControls value. ControlFinder turns each name into a QString and
 * hands it to namedControl, which throws for a missing control or one of another type.
 * findWindowControls therefore either returns a complete set or stops at the first mismatch. Names
 * of repeated controls are built from patterns: indexed sets as "name(i)", meter controls from a
 * letter, A or V. The pointers refer to widgets in the window's own tree.
 */
#include "shell/window_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "text/qt_string.h"

namespace vantor::shell {
namespace {

// Finds the window's controls by their objectNames.
class ControlFinder {
  public:
    // Holds only a reference, so the window must outlive the finder; findWindowControls keeps its
    // finder local.
    explicit ControlFinder(QWidget& window) : window_(window) {}

    template <class T>
    T* get(const QString& name) const {
        // Every overload ends here; namedControl searches all of the window's descendants and
        // throws when none of type T has this name.
        return namedControl<T>(window_, name);
    }
    template <class T>
    T* get(std::string_view name) const {
        return get<T>(text::toQString(name));
    }
    template <class T>
    T* get(const char* name) const {
        return get<T>(QString::fromUtf8(name));
    }
    // The i-th control of an indexed set ("Text_ds", 2 gives "Text_ds(2)").
    template <class T>
    T* indexed(const char* name, int i) const {
        // The index is written in decimal without padding, so index 10 would give "Text_ds(10)".
        return get<T>(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
    }

  private:
    QWidget& window_;
};

// Pairs each parameter of editor::parameterMap with its text box and list box, then each list
// field with its box and its optional twin box.
ui::ParameterFields parameterFields(const ControlFinder& find) {
    ui::ParameterFields fields;
    for (const editor::Parameter& p : editor::parameterMap()) {
        // A parameter that is constant zero gets no controls at all.
        if (p.isConstantZero()) continue;
        // A parameter that has a list but no twin is shown only through its list, so no text box
        // is looked up for it and none has to exist.
        const bool listWithoutTwin = !p.list.empty() && !p.isTwin();
        fields.setParameter(p, listWithoutTwin ? nullptr : find.get<QLineEdit>(p.field),
                            p.list.empty() ? nullptr : find.get<QComboBox>(p.list));
    }
    for (const editor::ListField& l : editor::listFields())
        fields.setList(l, find.get<QComboBox>(l.name),
                       l.twin.empty() ? nullptr : find.get<QLineEdit>(l.twin));
    return fields;
}

ui::MeterControls meterControls(const ControlFinder& find, int frame, const char* letter,
                                const char* timer) {
    // For letter "V", "Text_%1_ADC" becomes "Text_V_ADC".
    const auto named = [letter](const char* pattern) {
        return QString::fromLatin1(pattern).arg(QLatin1String(letter));
    };
    // The order of these names fixes the order of m.points and m.writePoint: index 0 is ADL and
    // index 3 is DSH.
    const char* const points[] = {"ADL", "ADH", "DSL", "DSH"};
    ui::MeterControls m{};
    // Frame 0 gives "Frame0(0)", the frame holding the A controls, and frame 1 gives "Frame0(1)".
    m.frame = find.indexed<QWidget>("Frame0", frame);
    for (std::size_t i = 0; i < m.points.size(); ++i) {
        // Every point from ADL to DSH needs both a box and a write button in the model; capture
        // buttons exist only for ADL and ADH and are looked up below.
        m.points[i] = find.get<QLineEdit>(named("Text_%1_") + QLatin1String(points[i]));
        m.writePoint[i] = find.get<QPushButton>(named("Command_WR_%1_") + QLatin1String(points[i]));
    }
    m.counts = find.get<QLineEdit>(named("Text_%1_ADC"));
    m.live = find.get<QLineEdit>(named("Text_%1_ADP"));
    m.timer = find.get<QTimer>(timer);
    m.readAll = find.get<QPushButton>(named("Command_%1_READ"));
    m.writeAll = find.get<QPushButton>(named("Command_%1_WRITE"));
    m.captureLow = find.get<QPushButton>(named("Command_CJ_%1_ADL"));
    m.captureHigh = find.get<QPushButton>(named("Command_CJ_%1_ADH"));
    return m;
}

// Returns one meter's DSL, DSH and ADP unit labels in that order, for example "Label_unit_A_DSH".
std::array<QLabel*, 3> meterUnits(const ControlFinder& find, const char* letter) {
    const auto unit = [&](const char* point) {
        return find.get<QLabel>(
            QStringLiteral("Label_unit_%1_%2").arg(QLatin1String(letter), QLatin1String(point)));
    };
    return {unit("DSL"), unit("DSH"), unit("ADP")};
}

}  // namespace

ui::WindowControls findWindowControls(QWidget& window) {
    // Every get below throws on a missing or mistyped control, so the first fault ends the whole
    // lookup.
    const ControlFinder find(window);
    ui::WindowControls c{};
    // It is looked up as a QTabWidget, so the model's tab control must be one or derive from one.
    c.tabs = find.get<QTabWidget>("SSTab1");
    c.registerGrid = find.get<QTableWidget>("MSFlexGrid2");

    // Each brace list is matched to its group's type by position, so the order of the names here
    // counts.
    c.port = {find.get<QComboBox>("Com"), find.get<QPushButton>("Command1_find_com"),
              find.get<QPushButton>("Command_LJ_EVM"), find.get<QLabel>("Label_port_details"),
              find.get<QLabel>("Label_debugger_version")};
    c.product = {find.get<QComboBox>("ComboBox_type"), find.get<QLineEdit>("Text_id")};
    c.dac = {find.get<QLineEdit>("Text_dbsl"),        find.get<QLineEdit>("Text_dbsh"),
             find.get<QPushButton>("Command_dac_jz"), find.get<QLineEdit>("Text_ADACL"),
             find.get<QLineEdit>("Text_ADACH"),       find.get<QPushButton>("Command_adacl"),
             find.get<QPushButton>("Command_adach")};
    c.hardware = {find.get<QComboBox>("ComboBox_pga"),
                  find.get<QComboBox>("ComboBox_odr"),
                  find.get<QComboBox>("ComboBox_si"),
                  find.get<QComboBox>("ComboBox_vref"),
                  {find.get<QLineEdit>("Text_pga"), find.get<QLineEdit>("Text_odr"),
                   find.get<QLineEdit>("Text_si"), find.get<QLineEdit>("Text_vref")},
                  find.get<QPushButton>("Command_yjcs_en")};
    c.outputRange = {find.get<QLineEdit>("Text_iul"), find.get<QLineEdit>("Text_iuh"),
                     find.get<QPushButton>("Command_iulhb")};
    c.calibrationRange = {find.get<QLineEdit>("Text_dsl"), find.get<QLineEdit>("Text_dsh"),
                          find.get<QComboBox>("ComboBox_fdp")};
    c.advanced = {find.get<QLineEdit>("Text_clear"), find.get<QLineEdit>("Text_xfl"),
                  find.get<QLineEdit>("Text_xfh"), find.get<QLineEdit>("Text_lvbo")};

    ui::CalibrationControls& cal = c.calibration;
    cal.frame = find.get<QWidget>("Frame7");
    cal.normalisation = find.get<QGroupBox>("Frame9");
    cal.normalZeroCapture = find.get<QLineEdit>("Text_gyhcjl");
    cal.normalFullCapture = find.get<QLineEdit>("Text_gyhcjh");
    cal.normalZeroStandard = find.get<QLineEdit>("Text_gyhdsl");
    cal.normalFullStandard = find.get<QLineEdit>("Text_gyhdsh");
    cal.captureNormalZero = find.get<QPushButton>("Command_gyh_cjl");
    cal.captureNormalFull = find.get<QPushButton>("Command_gyh_cjh");
    cal.calibrationMode = find.get<QPushButton>("Command_jz_en");
    cal.spreadPoints = find.get<QPushButton>("Command_jfd");
    cal.pointCount = find.get<QComboBox>("ComboBox_num");
    // Each index below kLinearisationPoints needs its four controls in the model; index 4, for
    // example, uses "Text_ds(4)", "Text_cj(4)", "Command_cj(4)" and "Label_ohm_ds(4)".
    for (int i = 0; i < ui::kLinearisationPoints; ++i)
        cal.points[static_cast<std::size_t>(i)] = {
            find.indexed<QLineEdit>("Text_ds", i), find.indexed<QLineEdit>("Text_cj", i),
            find.indexed<QPushButton>("Command_cj", i), find.indexed<QLabel>("Label_ohm_ds", i)};
    // A timer is a QObject child in the window's tree, so findChild finds it just as it finds a
    // widget.
    cal.monitor = find.get<QTimer>("Timer_adc");
    cal.settled = find.get<QLabel>("Label_settled");
    cal.output = find.get<QGroupBox>("Frame12");
    cal.calibrated = find.get<QLineEdit>("Text_dsp");
    cal.normalised = find.get<QLineEdit>("Text_gyh");
    cal.millivolts = find.get<QLineEdit>("Text_mv");
    cal.adc = find.get<QLineEdit>("Text_adc");
    cal.signalBar = find.get<QProgressBar>("ProgressBar_MV");
    cal.signalPercent = find.get<QLabel>("Lable_bfb");
    cal.loopCurrent = find.get<QLineEdit>("Text_AMP");

    c.buttons = {
        find.get<QPushButton>("Command_read_all"),  find.get<QPushButton>("Command_verify"),
        find.get<QPushButton>("Command_write_all"), find.get<QPushButton>("Command_config"),
        find.get<QPushButton>("Command_end"),       find.get<QPushButton>("Command_cancel"),
        find.get<QPushButton>("Command_records"),   find.get<QPushButton>("Command_trend")};

    ui::ServiceControls& service = c.service;
    // Meter 0 uses letter A and timer Timer_amp, and meter 1 uses letter V and Timer_VOT; the
    // indices pick the frames Frame0(0) and Frame0(1).
    service.meters = {meterControls(find, 0, "A", "Timer_amp"),
                      meterControls(find, 1, "V", "Timer_VOT")};
    service.skin = find.get<QComboBox>("ComboBox_pifu");
    service.language = find.get<QComboBox>("ComboBox_language");
    service.consoleCommand = find.get<QLineEdit>("Text_d_send");
    service.consoleReply = find.get<QLineEdit>("Text_d_recv");
    service.consoleSend = find.get<QPushButton>("Command_D_SEND");

    c.raw = {find.get<QLineEdit>("Text_ad"),
             find.get<QLineEdit>("Text_num"),
             find.get<QLineEdit>("Text_data"),
             find.get<QPushButton>("Command_rd"),
             find.get<QPushButton>("Command_jh"),
             find.get<QPushButton>("Command_js"),
             find.get<QPushButton>("Command_rd_ram_all")};

    ui::UnitLabelControls& units = c.units;
    units.dacTargetLow = find.get<QLabel>("Label_unit_dbsl");
    units.dacTargetHigh = find.get<QLabel>("Label_unit_dbsh");
    units.limitLow = find.get<QLabel>("Label_unit_xfl");
    units.limitHigh = find.get<QLabel>("Label_unit_xfh");
    // Each meter gets three unit labels, for DSL, DSH and ADP.
    units.ammeter = meterUnits(find, "A");
    units.voltmeter = meterUnits(find, "V");
    units.outputLow = find.get<QLabel>("Label_unit_iul");
    units.outputHigh = find.get<QLabel>("Label_unit_iuh");
    units.calibrated = find.get<QLabel>("Label_unit_dsp");
    for (int i = 0; i < ui::kLinearisationPoints; ++i)
        units.standardValues[static_cast<std::size_t>(i)] =
            find.indexed<QLabel>("Label_unit_ds", i);

    // The parameter fields are found last, through the same finder and under the same throwing
    // rule.
    c.fields = parameterFields(find);
    return c;
}

}  // namespace vantor::shell
