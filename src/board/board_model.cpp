/*
 * Holds, for the window, each parameter's value (indexed by its register address) and each live
 * signal's latest reading (indexed by the Signal enum). fill copies the board's raw bytes into
 * read_ and stores the text the field shows as valid. edit encodes typed text against those bytes
 * and records it as valid or invalid. Both pass through store, which emits valueChanged only on a
 * real change. The list, product type and output range readers derive from the stored values, and
 * setSignal stamps each reading with the clock's time and emits signalChanged.
 */
#include "board/board_model.h"

#include "text/number_text.h"

namespace vantor::board {
namespace {

using editor::Encoding;
using editor::Parameter;

bool isList(const Parameter& p) {
    return p.encoding == Encoding::ListIndex;
}

// The value a valid text stands for, as the readers take it: the leading number of a
// leniently read field, the whole text of the others.
double numberOf(const Parameter& p, const std::string& text, const editor::EncodedValue& value) {
    // A list parameter's number is the integer code the encoder produced, not its text, because
    // the text may be a position in the list rather than the board's code.
    if (isList(p)) return value.integer;
    if (p.parse == editor::ParseRule::Lenient) return text::leadingNumber(text);
    return text::strictNumber(text).value_or(0);
}

}  // namespace

BoardModel::BoardModel(Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {}

std::string BoardModel::filledText(ParameterId id, const registers::RegisterImage& image) {
    return editor::fieldText(parameterOf(id), image);
}

void BoardModel::fill(ParameterId id, const registers::RegisterImage& image) {
    const Parameter& p = parameterOf(id);
    // Copies every byte the encoding spans, so a later edit's encodeForWrite can give back a list
    // code that lies beyond the end of its list.
    for (int k = 0; k < editor::encodedSize(p.encoding); ++k)
        read_[p.address + k] = image[p.address + k];
    ParameterValue next;
    next.text = filledText(id, image);
    next.state = ParameterValue::State::Valid;
    // A float is taken as shown (rounded to 7 significant digits), as it is written back.
    next.number = isList(p) ? image[p.address] : text::strictNumber(next.text).value_or(0);
    store(id, std::move(next));
}

void BoardModel::edit(ParameterId id, std::string_view text) {
    const Parameter& p = parameterOf(id);
    ParameterValue next;
    next.text = std::string(text);
    const auto encoded = editor::encodeForWrite(p, text, read_);
    if (encoded.value) {
        next.state = ParameterValue::State::Valid;
        // The number is taken only when encoding succeeds. An invalid value keeps number 0
        // together with its text, error and reason.
        next.number = numberOf(p, next.text, *encoded.value);
    } else {
        next.state = ParameterValue::State::Invalid;
        next.error = encoded.error;
        next.reason = encoded.reason;
    }
    store(id, std::move(next));
}

void BoardModel::store(ParameterId id, ParameterValue next) {
    ParameterValue& current = slot(id);
    // Error and reason are not compared, so a change in only those two is stored without any
    // signal.
    const bool same =
        current.state == next.state && current.text == next.text && current.number == next.number;
    current = std::move(next);
    if (!same) emit valueChanged(id);
}

ParameterValue& BoardModel::slot(ParameterId id) {
    // ParameterId is an 8-bit value, so every id indexes within the 256 slots.
    return values_[static_cast<std::size_t>(id)];
}

const ParameterValue& BoardModel::value(ParameterId id) const {
    return values_[static_cast<std::size_t>(id)];
}

std::optional<int> BoardModel::listCode(ParameterId id) const {
    const auto& v = value(id);
    // Invalid, unset and non-list parameters give none. Otherwise the stored number is truncated
    // to an int.
    if (!v.valid() || !isList(parameterOf(id))) return std::nullopt;
    return static_cast<int>(v.number);
}

std::string_view BoardModel::listItem(ParameterId id) const {
    const auto code = listCode(id);
    const auto* list = editor::findList(parameterOf(id).list);
    // A code beyond the end of the list gives an empty view, and listNumber then gives none.
    if (!code || !list || *code < 0 || *code >= static_cast<int>(list->items.size())) return {};
    return list->items[static_cast<std::size_t>(*code)];
}

std::optional<double> BoardModel::listNumber(ParameterId id) const {
    return text::leadingNumberIfAny(listItem(id));
}

ProductType BoardModel::productType() const {
    // An unset or invalid 产品类型 gives none, which is never equal to the temperature code, so the
    // result is Pressure.
    return listCode(ParameterId::ProductType) == static_cast<int>(ProductType::Temperature)
               ? ProductType::Temperature
               : ProductType::Pressure;
}

std::optional<OutputRange> BoardModel::outputRange() const {
    const auto zero = number(ParameterId::OutputRangeZero);
    const auto fullScale = number(ParameterId::OutputRangeFullScale);
    if (!zero || !fullScale) return std::nullopt;
    return OutputRange{*zero, *fullScale};
}

int BoardModel::codeRead(ParameterId id) const {
    // Reads only the first byte at the address, as captured by the last fill.
    return read_[parameterOf(id).address];
}

void BoardModel::setSignal(Signal signal, std::optional<double> value) {
    auto& slot = signals_[static_cast<std::size_t>(signal)];
    // Clearing a signal that is already empty emits nothing. Any other call, even one repeating
    // the same value, emits a signal and refreshes the timestamp.
    if (!value && !slot) return;
    slot = value ? std::optional(SignalReading{*value, clock_.nowMs()}) : std::nullopt;
    emit signalChanged(signal);
}

std::optional<SignalReading> BoardModel::signal(Signal signal) const {
    return signals_[static_cast<std::size_t>(signal)];
}

}  // namespace vantor::board
