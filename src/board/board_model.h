#pragma once
#include <QObject>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/parameter_id.h"
#include "core/clock.h"
#include "editor/field_codec.h"
#include "registers/register_image.h"

namespace vantor::board {

// A parameter's value as the window holds it: the text its field shows and, when that text
// passes the parameter's write rules, the value it stands for.
struct ParameterValue {
    enum class State {
        Unset,    // nothing read or typed yet
        Valid,    // the text holds a value that may be written
        Invalid,  // the text holds no valid value: write all and the configuration save refuse it
    };
    State state = State::Unset;
    // The field's text; for a list without twin (产品类型, 采集点数) its chosen position in
    // decimal, or the board's code when it lies beyond the end of the list.
    std::string text;
    // When valid: the value as shown (a list: its code; a milli-word: the value, not × 1000).
    double number = 0;
    editor::FieldError error = editor::FieldError::None;  // when invalid
    // When invalid: why, a source text of the catalogue context "Messages" ("不是列表中的选项").
    std::string_view reason;

    bool valid() const { return state == State::Valid; }
    std::optional<double> value() const {
        return valid() ? std::optional<double>(number) : std::nullopt;
    }
};

// The product types the board knows, by their code.
enum class ProductType { Pressure = 0, Temperature = 1 };

struct OutputRange {
    double zero = 0;
    double fullScale = 0;
};

// What the live monitor and the meters read, as numbers with the time they were read.
enum class Signal {
    ConverterReading,  // the converter's raw reading
    Millivolts,        // the input signal it stands for
    CalibratedValue,   // the board's calibrated value
    NormalisedValue,   // the board's normalised value
    LoopCurrent,       // the loop current the ammeter shows, mA
};
inline constexpr int kSignalCount = 5;

struct SignalReading {
    double value = 0;
    std::int64_t atMs = 0;  // on the bench clock's scale
};

// The board as the window holds it: every parameter a field shows, and the live signals.
// Read all fills it from the register image; every other change of a field's text comes in as
// an edit, checked by that parameter's write rules. Every reader (verification, records,
// calibration, the trend, the labels) takes the board from here, never from a widget.
// Lives on the window's thread.
class BoardModel : public QObject {
    Q_OBJECT
  public:
    explicit BoardModel(Clock& clock, QObject* parent = nullptr);

    // Read all's fill: the value the image holds, with the text its field shows for it.
    void fill(ParameterId id, const registers::RegisterImage& image);
    // Any other text the field got (typed, pasted, derived, loaded from a file).
    void edit(ParameterId id, std::string_view text);
    // The text a fill of `id` from `image` gives its field.
    static std::string filledText(ParameterId id, const registers::RegisterImage& image);

    const ParameterValue& value(ParameterId id) const;
    std::optional<double> number(ParameterId id) const { return value(id).value(); }
    // The chosen code of a list parameter, when valid.
    std::optional<int> listCode(ParameterId id) const;
    // The chosen item of a list parameter ("1.5", "0.000"); empty when none is chosen.
    std::string_view listItem(ParameterId id) const;
    // The leading number of the chosen item ("2.4" is 2.4, "0.5mA" 0.5); none when no item is
    // chosen.
    std::optional<double> listNumber(ParameterId id) const;
    // Temperature when 产品类型 holds the temperature code, pressure otherwise.
    ProductType productType() const;
    // 变送零位 and 变送满度, when both hold valid values.
    std::optional<OutputRange> outputRange() const;
    // The board's code at a list parameter's address as read all found it (0 before one).
    int codeRead(ParameterId id) const;

    // A signal read now; none forgets it (its display shows no number: cleared, "ERR").
    void setSignal(Signal signal, std::optional<double> value);
    std::optional<SignalReading> signal(Signal signal) const;

  signals:
    void valueChanged(vantor::board::ParameterId id);
    void signalChanged(vantor::board::Signal signal);

  private:
    ParameterValue& slot(ParameterId id);
    void store(ParameterId id, ParameterValue next);

    Clock& clock_;
    std::array<ParameterValue, 256> values_{};
    // The bytes read all found, for the list codes beyond the end of their lists that a
    // write gives back unchanged.
    registers::RegisterImage read_;
    std::array<std::optional<SignalReading>, kSignalCount> signals_{};
};

}  // namespace vantor::board
