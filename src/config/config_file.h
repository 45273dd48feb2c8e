#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "config/parameter_texts.h"
#include "registers/register_image.h"

// The configuration file: a board's parameter set as pretty-printed JSON, every kept parameter
// under its stable key with its value as a number (list parameters: the list code) and its
// unit, with the raw parameter block as hex so that nothing the map does not name is lost.
// The members come out in a stable (sorted) order, so files diff well.
namespace vantor::config {

inline constexpr const char* kFormatName = "vantor-board-configuration";
inline constexpr int kFormatVersion = 1;
inline constexpr int kBlockSize = 0x90;  // the parameter block 0x00..0x8F
// A configuration file is a few kilobytes; a file much larger is not one and is not read.
inline constexpr qint64 kMostFileBytes = 1 << 20;

struct BoardConfiguration {
    QString program;       // the program and its version that wrote the file
    QDateTime savedAt;     // UTC
    ParameterTexts texts;  // every kept parameter, canonical texts (see canonicalText)
    std::array<std::uint8_t, kBlockSize> block{};

    // The block as a register image (the rest zero), for checks that look at the board's codes.
    registers::RegisterImage image() const;
};

struct MadeConfiguration {
    std::optional<BoardConfiguration> configuration;
    QString error;  // names the parameter whose text is not a valid value
};
// A configuration from texts (the fields, or the board's own) and the image they came with.
// Every text must be a valid value; the file keeps its canonical form.
MadeConfiguration makeConfiguration(const ParameterTexts& texts,
                                    const registers::RegisterImage& image, const QString& program,
                                    const QDateTime& savedAt);

QByteArray toJson(const BoardConfiguration& configuration);

struct ParsedConfiguration {
    std::optional<BoardConfiguration> configuration;
    QString error;  // why the file is refused; it names the key where there is one
};
// Refuses a file that is not valid JSON, of another format or a newer version, with a missing
// or unknown key, or a value that is not valid for its parameter (checked as if typed).
ParsedConfiguration parseConfiguration(const QByteArray& json);

// The program's name and version as files record it.
QString programVersionText();

}  // namespace vantor::config
