#pragma once
#include <QString>
#include <string>

#include "editor/field_codec.h"
#include "editor/parameter_map.h"

// The parameter texts the window shows, in the language chosen.
namespace vantor::editor {

// The parameter's name as its label shows it, without the colon, with its point number.
QString shownName(const Parameter& p);
// Why a field's text is not written: "“name”的值“text”reason，写入已停止。", translated.
QString refusalMessage(const Parameter& p, const EncodeResult& refused);
// Why an output range without span is not written, naming both of its fields; translated.
QString zeroOutputSpanMessage(const Parameter& zero, const Parameter& fullScale,
                              const std::string& value);

}  // namespace vantor::editor
