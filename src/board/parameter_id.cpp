/*
 * Links parameter ids, map entries and text keys. Because an id's value is its register address,
 * parameterOf looks an entry up by address and idOf casts an entry's address back to an id. Both
 * throw logic_error for an absent entry or for a word that is always written 0. Key lookups check
 * the local table of live values first, then fall back to the key stored in the map.
 */
#include "board/parameter_id.h"

#include <array>
#include <stdexcept>
#include <string>

namespace vantor::board {
namespace {

struct LiveKey {
    ParameterId id;
    std::string_view key;
};
// The live values are not kept by configuration files; their keys are ours.
constexpr std::array<LiveKey, 3> kLiveKeys = {{
    {ParameterId::NormalisedValue, "normalised_value"},
    {ParameterId::ConverterReading, "converter_reading"},
    {ParameterId::CalibratedValue, "calibrated_value"},
}};

}  // namespace

const editor::Parameter& parameterOf(ParameterId id) {
    const auto* p = editor::findByAddress(static_cast<std::uint8_t>(id));
    // Throwing instead of returning null makes an id with no usable entry fail at its first use.
    if (!p || p->isConstantZero())
        throw std::logic_error("no parameter at address " + std::to_string(static_cast<int>(id)));
    return *p;
}

ParameterId idOf(const editor::Parameter& p) {
    if (p.isConstantZero())
        throw std::logic_error("no field shows the word at " + std::to_string(p.address));
    return static_cast<ParameterId>(p.address);
}

std::string_view keyOf(ParameterId id) {
    // The three live keys are checked before the map, so for these ids parameterOf is never
    // reached.
    for (const auto& live : kLiveKeys)
        if (live.id == id) return live.key;
    return parameterOf(id).key;
}

std::optional<ParameterId> parameterIdFromKey(std::string_view key) {
    for (const auto& live : kLiveKeys)
        if (live.key == key) return live.id;
    // For a key whose entry is a constant-zero word, idOf throws instead of this call returning
    // none.
    if (const auto* p = editor::findByKey(key)) return idOf(*p);
    return std::nullopt;
}

ParameterId standardValueId(int point) {
    static constexpr std::array kIds = {
        ParameterId::LinearisationStandard0, ParameterId::LinearisationStandard1,
        ParameterId::LinearisationStandard2, ParameterId::LinearisationStandard3,
        ParameterId::LinearisationStandard4};
    // at throws std::out_of_range for a point outside 0..4. For example, point 2 gives
    // LinearisationStandard2 at address 0x29.
    return kIds.at(static_cast<std::size_t>(point));
}

ParameterId acquiredValueId(int point) {
    static constexpr std::array kIds = {
        ParameterId::LinearisationAcquired0, ParameterId::LinearisationAcquired1,
        ParameterId::LinearisationAcquired2, ParameterId::LinearisationAcquired3,
        ParameterId::LinearisationAcquired4};
    return kIds.at(static_cast<std::size_t>(point));
}

}  // namespace vantor::board
