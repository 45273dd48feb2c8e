#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/parameter_map.h"
#include "registers/register_image.h"

// A parameter set as texts, one per kept parameter, in the form the window's fields hold them:
// what read all shows, what a file loads into the fields, what write all takes. A list without
// twin holds its position in decimal.
namespace vantor::config {

using ParameterTexts = std::map<const editor::Parameter*, std::string>;

// Which classes an operation takes.
struct ClassSelection {
    bool configuration = true;
    bool calibration = false;
    bool identity = false;

    static ClassSelection all() { return {true, true, true}; }
    bool includes(editor::ParameterClass kind) const;
};

// Every kept parameter as read all shows it from the image.
ParameterTexts textsFromImage(const registers::RegisterImage& image);

// The stored form of a text, checked as if typed (see editor::encodeForWrite); nothing when the
// text is not a valid value.
std::optional<std::vector<std::uint8_t>> storedForm(const editor::Parameter& p,
                                                    const std::string& text,
                                                    const registers::RegisterImage& image);

// The text read all would show for a valid text once stored ("1.5" gives "1.500" for a
// milli-word); nothing when the text is not a valid value.
std::optional<std::string> canonicalText(const editor::Parameter& p, const std::string& text,
                                         const registers::RegisterImage& image);

// `base` with the parameters of the selected classes taken from `source`.
ParameterTexts merged(const ParameterTexts& base, const ParameterTexts& source,
                      ClassSelection selection);

// Class names as tables show them ("配置", "校准", "身份") and as files store them.
std::string classTitle(editor::ParameterClass kind);
std::string classKey(editor::ParameterClass kind);

}  // namespace vantor::config
