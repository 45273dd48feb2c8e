/*
 * Loads, edits and stores configuration files as JSON for the config tests. Reads and writes go
 * whole through QFile: a failed open gives an empty object or byte array, and a failed write is
 * dropped without a report. withValue changes one parameter's value in three places. It decodes
 * the block's hex rows into a register image, encodes the value with the parameter's stored form,
 * and prints every row back as 16 upper-case hex bytes. tableKeys takes the key column from the
 * tab-separated table that diff prints.
 */
#pragma once
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QStringList>
#include <set>
#include <sstream>
#include <string>

#include "config/parameter_texts.h"
#include "editor/parameter_map.h"
#include "registers/register_image.h"

// Configuration files as the tests edit them, and the keys a differences table names.
namespace vantor::cli {

inline QJsonObject readJsonFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // A file that is not valid JSON, or whose top level is not an object, also gives an empty
    // object, so callers cannot tell it apart from a missing file.
    return QJsonDocument::fromJson(file.readAll()).object();
}

inline QByteArray readBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    // Truncate drops any longer earlier content; if the open fails, nothing is written and nothing
    // is reported.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

inline void writeJsonFile(const std::string& path, const QJsonObject& root) {
    writeBytes(path, QJsonDocument(root).toJson());
}

// The file with one parameter's value changed (the copies at the top and the parameter's bytes
// in the block follow it, where the value is one the parameter can take).
inline QJsonObject withValue(QJsonObject root, const char* key, double value) {
    QJsonObject parameters = root.value(QStringLiteral("parameters")).toObject();
    QJsonObject entry = parameters.value(QLatin1String(key)).toObject();
    entry[QStringLiteral("value")] = value;
    parameters[QLatin1String(key)] = entry;
    root[QStringLiteral("parameters")] = parameters;
    if (std::string(key) == "board_id") root[QStringLiteral("board_id")] = value;
    if (std::string(key) == "product_type") root[QStringLiteral("product_type")] = value;

    QJsonArray rows = root.value(QStringLiteral("block")).toArray();
    registers::RegisterImage image;
    for (int r = 0; r < rows.size(); ++r) {
        // Each row is a string of space-separated hex bytes, and row r fills addresses r*16 to
        // r*16+15. For example, the third byte of row 1, "0C", lands at address 0x12 as 12.
        const QStringList bytes = rows[r].toString().split(QLatin1Char(' '));
        for (int k = 0; k < bytes.size(); ++k)
            image[r * 16 + k] = static_cast<std::uint8_t>(bytes[k].toUInt(nullptr, 16));
    }
    // The result of findByKey is dereferenced unchecked, so key must name a known parameter.
    const editor::Parameter& p = *editor::findByKey(key);
    const auto stored = config::storedForm(
        p, QByteArray::number(value, 'g', QLocale::FloatingPointShortest).toStdString(), image);
    // On refusal the parameters entry and the top-level copies are already changed while the block
    // keeps its old bytes, so the file then holds a value its block does not.
    if (!stored) return root;
    for (std::size_t k = 0; k < stored->size(); ++k) image[p.address + int(k)] = (*stored)[k];
    for (int r = 0; r < rows.size(); ++r) {
        QStringList bytes;
        // Every row comes back with exactly 16 bytes from the image, each padded to two hex
        // digits, so 12 is printed as "0C".
        for (int k = 0; k < 16; ++k)
            bytes << QStringLiteral("%1").arg(image[r * 16 + k], 2, 16, QLatin1Char('0')).toUpper();
        rows[r] = bytes.join(QLatin1Char(' '));
    }
    root[QStringLiteral("block")] = rows;
    return root;
}

inline QJsonObject withoutParameter(QJsonObject root, const char* key) {
    QJsonObject parameters = root.value(QStringLiteral("parameters")).toObject();
    parameters.remove(QLatin1String(key));
    root[QStringLiteral("parameters")] = parameters;
    return root;
}

// The keys in the second column of a differences table (its title line left out).
inline std::set<std::string> tableKeys(const std::string& table) {
    std::set<std::string> keys;
    std::istringstream lines(table);
    std::string line;
    // The first line is the header and is discarded.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const auto first = line.find('\t');
        const auto second = line.find('\t', first + 1);
        // Lines with fewer than two tabs, blank lines among them, are skipped.
        if (first == std::string::npos || second == std::string::npos) continue;
        std::string key = line.substr(first + 1, second - first - 1);
        // The key column is padded with spaces to line up, as in "key               "; trailing
        // spaces are trimmed, so "offset   " becomes "offset".
        key.erase(key.find_last_not_of(' ') + 1);
        keys.insert(key);
    }
    return keys;
}

}  // namespace vantor::cli
