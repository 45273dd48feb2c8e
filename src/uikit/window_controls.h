#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/parameter_map.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QWidget;

// The controls of the main window as the frames use them, found once where the window is
// built. Each frame takes the group of its area; none looks a control up by its name.
namespace vantor::ui {

// The parameter fields by the parameter they show: a table from the parameter map to the
// controls, filled once where the window is built.
class ParameterFields {
  public:
    // The text box that holds the parameter's value: its field, the hidden twin for a list
    // with twin; nullptr for a list without twin and for the words only ever written 0.
    QLineEdit* textBox(const editor::Parameter& p) const;
    // The list the parameter's value is chosen in ("ComboBox_pga" for the gain); nullptr when
    // it has none.
    QComboBox* list(const editor::Parameter& p) const;
    // The control its field names: the text box, or the list of a list without twin; nullptr
    // for the words only ever written 0.
    QWidget* field(const editor::Parameter& p) const;

    // A list field of the map and its hidden twin (nullptr when it has none).
    QComboBox* list(const editor::ListField& l) const;
    QLineEdit* twin(const editor::ListField& l) const;

    // For the window's builder.
    void setParameter(const editor::Parameter& p, QLineEdit* textBox, QComboBox* list);
    void setList(const editor::ListField& l, QComboBox* list, QLineEdit* twin);

  private:
    struct Field {
        QLineEdit* textBox = nullptr;
        QComboBox* list = nullptr;
    };
    struct List {
        std::string_view name;
        QComboBox* list = nullptr;
        QLineEdit* twin = nullptr;
    };
    const List& listEntry(const editor::ListField& l) const;

    std::array<Field, 256> byAddress_{};
    std::vector<List> lists_;
};

// Step 1: the port list, its buttons and the lines below them.
struct PortControls {
    QComboBox* ports;         // Com
    QPushButton* findPorts;   // Command1_find_com
    QPushButton* connect;     // Command_LJ_EVM
    QLabel* details;          // the chosen port's device and adapter
    QLabel* debuggerVersion;  // the version the debugger answered
};

// The product type frame.
struct ProductControls {
    QComboBox* type;  // ComboBox_type: 压力类型 / 温度类型
    QLineEdit* id;    // Text_id
};

// Step 2: the DAC output-current calibration.
struct DacControls {
    QLineEdit* targetLow;    // Text_dbsl
    QLineEdit* targetHigh;   // Text_dbsh
    QPushButton* calibrate;  // Command_dac_jz
    QLineEdit* codeLow;      // Text_ADACL
    QLineEdit* codeHigh;     // Text_ADACH
    QPushButton* showLow;    // Command_adacl
    QPushButton* showHigh;   // Command_adach
};

// Step 3: the hardware parameters, each a list with its hidden twin.
struct HardwareControls {
    QComboBox* gain;        // ComboBox_pga
    QComboBox* sampleRate;  // ComboBox_odr
    QComboBox* excitation;  // ComboBox_si
    QComboBox* reference;   // ComboBox_vref
    // The twins in the order of the board's registers: gain, sample rate, excitation, reference.
    std::array<QLineEdit*, 4> codes;  // Text_pga, Text_odr, Text_si, Text_vref
    QPushButton* apply;               // Command_yjcs_en
};

// Step 4: the output range.
struct OutputRangeControls {
    QLineEdit* low;        // Text_iul
    QLineEdit* high;       // Text_iuh
    QPushButton* reverse;  // Command_iulhb
};

// Step 5: the calibration range.
struct CalibrationRangeControls {
    QLineEdit* low;       // Text_dsl
    QLineEdit* high;      // Text_dsh
    QComboBox* decimals;  // ComboBox_fdp
};

// Step 6: the advanced parameters the frames handle themselves.
struct AdvancedControls {
    QLineEdit* zeroClear;  // Text_clear
    QLineEdit* limitLow;   // Text_xfl
    QLineEdit* limitHigh;  // Text_xfh
    QLineEdit* filter;     // Text_lvbo
};

inline constexpr int kLinearisationPoints = 5;

// One linearisation point of step 7.1.
struct PointControls {
    QLineEdit* standard;   // Text_ds(i)
    QLineEdit* acquired;   // Text_cj(i)
    QPushButton* acquire;  // Command_cj(i)
    QLabel* resistance;    // Label_ohm_ds(i)
};

// Step 7: calibration mode, normalisation, the linearisation points and the live output.
struct CalibrationControls {
    QWidget* frame;                  // Frame7
    QGroupBox* normalisation;        // Frame9
    QLineEdit* normalZeroCapture;    // Text_gyhcjl
    QLineEdit* normalFullCapture;    // Text_gyhcjh
    QLineEdit* normalZeroStandard;   // Text_gyhdsl
    QLineEdit* normalFullStandard;   // Text_gyhdsh
    QPushButton* captureNormalZero;  // Command_gyh_cjl
    QPushButton* captureNormalFull;  // Command_gyh_cjh
    QPushButton* calibrationMode;    // Command_jz_en
    QPushButton* spreadPoints;       // Command_jfd
    QComboBox* pointCount;           // ComboBox_num
    std::array<PointControls, kLinearisationPoints> points;
    QTimer* monitor;  // Timer_adc
    QLabel* settled;  // Label_settled
    // The output information frame.
    QGroupBox* output;        // Frame12
    QLineEdit* calibrated;    // Text_dsp
    QLineEdit* normalised;    // Text_gyh
    QLineEdit* millivolts;    // Text_mv
    QLineEdit* adc;           // Text_adc
    QProgressBar* signalBar;  // ProgressBar_MV
    QLabel* signalPercent;    // Lable_bfb
    QLineEdit* loopCurrent;   // Text_AMP
};

// The big buttons at the bottom of the main page and the two above them.
struct MainButtons {
    QPushButton* readAll;   // Command_read_all
    QPushButton* verify;    // Command_verify
    QPushButton* writeAll;  // Command_write_all
    QPushButton* config;    // Command_config
    QPushButton* end;       // Command_end
    QPushButton* cancel;    // Command_cancel
    QPushButton* records;   // Command_records
    QPushButton* trend;     // Command_trend
};

// One of the debugger's meters on the service page ("A" the ammeter, "V" the voltmeter).
struct MeterControls {
    QWidget* frame;                          // Frame0(0), Frame0(1)
    std::array<QLineEdit*, 4> points;        // Text_A_ADL, _ADH, _DSL, _DSH
    QLineEdit* counts;                       // Text_A_ADC
    QLineEdit* live;                         // Text_A_ADP
    QTimer* timer;                           // Timer_amp, Timer_VOT
    QPushButton* readAll;                    // Command_A_READ
    QPushButton* writeAll;                   // Command_A_WRITE
    QPushButton* captureLow;                 // Command_CJ_A_ADL
    QPushButton* captureHigh;                // Command_CJ_A_ADH
    std::array<QPushButton*, 4> writePoint;  // Command_WR_A_ADL, _ADH, _DSL, _DSH
};

// The service page.
struct ServiceControls {
    std::array<MeterControls, 2> meters;  // ammeter, voltmeter
    QComboBox* skin;                      // ComboBox_pifu
    QComboBox* language;                  // ComboBox_language
    QLineEdit* consoleCommand;            // Text_d_send
    QLineEdit* consoleReply;              // Text_d_recv
    QPushButton* consoleSend;             // Command_D_SEND
};

// The raw register page (its grid is the window's register grid).
struct RawRegisterControls {
    QLineEdit* address;     // Text_ad
    QLineEdit* count;       // Text_num
    QLineEdit* data;        // Text_data
    QPushButton* readOnce;  // Command_rd
    QPushButton* activate;  // Command_jh
    QPushButton* release;   // Command_js
    QPushButton* readAll;   // Command_rd_ram_all
};

// The unit labels beside the value boxes.
struct UnitLabelControls {
    QLabel* dacTargetLow;   // Label_unit_dbsl
    QLabel* dacTargetHigh;  // Label_unit_dbsh
    QLabel* limitLow;       // Label_unit_xfl
    QLabel* limitHigh;      // Label_unit_xfh
    // Beside the meters' display values and live value: DSL, DSH, ADP.
    std::array<QLabel*, 3> ammeter;                            // Label_unit_A_DSL, _DSH, _ADP
    std::array<QLabel*, 3> voltmeter;                          // Label_unit_V_DSL, _DSH, _ADP
    QLabel* outputLow;                                         // Label_unit_iul
    QLabel* outputHigh;                                        // Label_unit_iuh
    QLabel* calibrated;                                        // Label_unit_dsp
    std::array<QLabel*, kLinearisationPoints> standardValues;  // Label_unit_ds(i)
};

// Every control of the main window that the frames use.
struct WindowControls {
    QTabWidget* tabs;            // SSTab1
    QTableWidget* registerGrid;  // MSFlexGrid2
    PortControls port;
    ProductControls product;
    DacControls dac;
    HardwareControls hardware;
    OutputRangeControls outputRange;
    CalibrationRangeControls calibrationRange;
    AdvancedControls advanced;
    CalibrationControls calibration;
    MainButtons buttons;
    ServiceControls service;
    RawRegisterControls raw;
    UnitLabelControls units;
    ParameterFields fields;
};

}  // namespace vantor::ui
