/*
 * Converts between a register image and a map holding one text per kept parameter. textsFromImage
 * reads each field text, and storedForm runs a text through the editor's write encoding.
 * canonicalText stores those encoded bytes into a copy of the image and reads them back, giving
 * what read all would show. merged copies the selected classes from one set into another, and
 * classTitle and classKey give each class's table name and file key.
 */
#include "config/parameter_texts.h"

#include <QtGlobal>

#include "editor/field_codec.h"

namespace vantor::config {

using editor::Parameter;
using editor::ParameterClass;

// NotKept is never included, whatever the flags say.
bool ClassSelection::includes(ParameterClass kind) const {
    switch (kind) {
        case ParameterClass::Configuration:
            return configuration;
        case ParameterClass::Calibration:
            return calibration;
        case ParameterClass::Identity:
            return identity;
        case ParameterClass::NotKept:
            return false;
    }
    return false;
}

ParameterTexts textsFromImage(const registers::RegisterImage& image) {
    ParameterTexts texts;
    // Every kept parameter gets an entry, so the keys are the same for any image.
    for (const Parameter* p : editor::keptParameters()) texts[p] = editor::fieldText(*p, image);
    return texts;
}

std::optional<std::vector<std::uint8_t>> storedForm(const Parameter& p, const std::string& text,
                                                    const registers::RegisterImage& image) {
    auto encoded = editor::encodeForWrite(p, text, image);
    // A refused text gives nothing; the encoder's reason is not passed on.
    if (!encoded.value) return std::nullopt;
    return std::move(encoded.value->bytes);
}

std::optional<std::string> canonicalText(const Parameter& p, const std::string& text,
                                         const registers::RegisterImage& image) {
    const auto bytes = storedForm(p, text, image);
    if (!bytes) return std::nullopt;
    // A copy, so the caller's image is untouched; bytes outside the parameter keep the image's
    // values.
    registers::RegisterImage scratch = image;
    for (std::size_t k = 0; k < bytes->size(); ++k)
        scratch[p.address + static_cast<int>(k)] = (*bytes)[k];
    return editor::fieldText(p, scratch);
}

ParameterTexts merged(const ParameterTexts& base, const ParameterTexts& source,
                      ClassSelection selection) {
    ParameterTexts out = base;
    // Parameters of unselected classes keep base's text. A selected parameter missing from base is
    // added.
    for (const auto& [p, text] : source)
        if (selection.includes(p->kind)) out[p] = text;
    return out;
}

std::string classTitle(ParameterClass kind) {
    switch (kind) {
        case ParameterClass::Configuration:
            return QT_TRANSLATE_NOOP("ConfigTexts", "配置");
        case ParameterClass::Calibration:
            return QT_TRANSLATE_NOOP("ConfigTexts", "校准");
        case ParameterClass::Identity:
            return QT_TRANSLATE_NOOP("ConfigTexts", "身份");
        case ParameterClass::NotKept:
            break;
    }
    // NotKept gives an empty string here and in classKey.
    return {};
}

std::string classKey(ParameterClass kind) {
    switch (kind) {
        case ParameterClass::Configuration:
            return "configuration";
        case ParameterClass::Calibration:
            return "calibration";
        case ParameterClass::Identity:
            return "identity";
        case ParameterClass::NotKept:
            break;
    }
    return {};
}

}  // namespace vantor::config
