/*
 * Saves and loads a board configuration as JSON: each kept parameter's canonical text, plus the
 * raw register block written as rows of hex. makeConfiguration builds a BoardConfiguration from
 * the editor's texts and a register image, and rewrites the block with each parameter's stored
 * form. toJson writes it out with copies of the product type and the board id at the top.
 * parseConfiguration checks a file in a fixed order: syntax, duplicate keys, format and version,
 * the exact set of root keys, the block, each parameter entry, and finally whether the block and
 * the top copies agree with the parameters. The first failure returns a translated message and no
 * configuration.
 */
#include "config/config_file.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "editor/field_codec.h"
#include "text/number_text.h"
#include "text/qt_string.h"

namespace vantor::config {
namespace {

// The messages about files, in the language installed now (Chinese is the source).
class FileTexts {
    // Provides tr() under the ConfigFile context, so these messages are translated under that
    // name.
    Q_DECLARE_TR_FUNCTIONS(ConfigFile)
};

using editor::Encoding;
using editor::Parameter;

// Bytes per hex row of the file's block; blockRows indexes up to the next multiple of it, so the
// block size has to be a multiple.
constexpr int kBlockRowBytes = 16;

const QString kFormat = QStringLiteral("format");
const QString kVersion = QStringLiteral("format_version");
const QString kProgram = QStringLiteral("program");
const QString kSavedAt = QStringLiteral("saved_at");
const QString kProductType = QStringLiteral("product_type");
const QString kBoardId = QStringLiteral("board_id");
const QString kParameters = QStringLiteral("parameters");
const QString kBlock = QStringLiteral("block");
const QString kValue = QStringLiteral("value");
const QString kClass = QStringLiteral("class");
const QString kUnit = QStringLiteral("unit");

using text::toQString;

QString quoted(const QString& key) {
    return QStringLiteral("“") + key + QStringLiteral("”");
}

// Encodings whose stored value is an integer; a file's number for one of them must have no
// fraction.
bool isIntegerEncoding(Encoding e) {
    return e == Encoding::Byte || e == Encoding::ListIndex || e == Encoding::Word ||
           e == Encoding::Long;
}

// The number a file stores for a canonical text.
double jsonNumber(const std::string& canonical) {
    // A text that parses strictly gives its number; any other text is written as 0.
    return text::strictNumber(canonical).value_or(0.0);
}

// The text a file's number stands for, as if the engineer had typed it.
std::string typedText(double value) {
    // The shortest form that reads back as the same double, so 0.1 becomes "0.1" rather than a
    // long expansion.
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest).toStdString();
}

QJsonArray blockRows(const std::array<std::uint8_t, kBlockSize>& block) {
    QJsonArray rows;
    // Each row becomes 16 uppercase two-digit hex bytes separated by single spaces.
    for (int row = 0; row < kBlockSize; row += kBlockRowBytes) {
        QStringList bytes;
        for (int k = 0; k < kBlockRowBytes; ++k)
            bytes << QStringLiteral("%1")
                         .arg(block[static_cast<std::size_t>(row + k)], 2, 16, QLatin1Char('0'))
                         .toUpper();
        rows.append(bytes.join(QLatin1Char(' ')));
    }
    return rows;
}

std::optional<std::array<std::uint8_t, kBlockSize>> parseBlock(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    const QJsonArray rows = value.toArray();
    // The number of rows must be exactly the block size divided by 16.
    if (rows.size() != kBlockSize / kBlockRowBytes) return std::nullopt;
    std::array<std::uint8_t, kBlockSize> block{};
    std::size_t at = 0;
    for (const auto& row : rows) {
        const QStringList bytes = row.toString().split(QLatin1Char(' '));
        // split runs before the isString check; a row that is not a string splits into one empty
        // piece and fails either test.
        if (!row.isString() || bytes.size() != kBlockRowBytes) return std::nullopt;
        for (const QString& b : bytes) {
            bool ok = false;
            const uint v = b.toUInt(&ok, 16);
            // Each piece must be exactly two hex digits: "A" and "00A" are refused even though
            // toUInt reads them, and a doubled space makes an empty piece that fails to parse.
            if (!ok || b.size() != 2 || v > 0xFF) return std::nullopt;
            // at cannot run past the block, because both the rows and the pieces in each row were
            // counted first.
            block[at++] = static_cast<std::uint8_t>(v);
        }
    }
    return block;
}

ParsedConfiguration refused(const QString& error) {
    return {std::nullopt, error};
}

// The text of a JSON string token ("offset", "a\u0062c"), its quotes included.
QString stringToken(const QByteArray& token) {
    // Without an escape, the quotes are cut off and the bytes are read as UTF-8; with one, the
    // token is parsed as a one-element JSON array so that QJsonDocument resolves the escapes.
    if (!token.contains('\\')) return QString::fromUtf8(token.mid(1, token.size() - 2));
    return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
}

// The first key that an object of the document holds twice, with the keys of the objects
// around it ("parameters.offset"); nothing when every key is once in its object. QJsonDocument
// keeps only the last of two, so the text itself is looked at. `json` is valid JSON.
std::optional<QString> duplicateKey(const QByteArray& json) {
    // One entry for each object or list that is open at the current position.
    struct Level {
        bool object;
        QString name;  // the key this object or list is under, with those around it
        std::set<QString> keys;
        bool keyNext = true;  // in an object: the next string is a key
    };
    std::vector<Level> levels;
    QString lastKey;
    for (qsizetype at = 0; at < json.size(); ++at) {
        const char c = json[at];
        if (c == '"') {
            qsizetype end = at + 1;
            while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
            // Only strings in key position are checked; values and list elements are passed over.
            if (!levels.empty() && levels.back().object && levels.back().keyNext) {
                Level& level = levels.back();
                const QString key = stringToken(json.mid(at, end - at + 1));
                const QString named =
                    level.name.isEmpty() ? key : level.name + QLatin1Char('.') + key;
                // insert fails on the second copy: {"parameters":{"offset":1,"offset":2}} returns
                // "parameters.offset".
                if (!level.keys.insert(key).second) return named;
                level.keyNext = false;
                lastKey = named;
            }
            // at stops on the closing quote and the loop then moves past it, so braces and commas
            // inside strings are never counted.
            at = end;
        } else if (c == '{' || c == '[') {
            // A nested container inside an object is named by the last key read; inside a list it
            // takes the list's name, so every object in a list carries the list's name.
            const QString name = levels.empty()         ? QString()
                                 : levels.back().object ? lastKey
                                                        : levels.back().name;
            levels.push_back({c == '{', name, {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            // A comma inside an object makes the next string a key again; commas inside lists
            // change nothing.
            levels.back().keyNext = true;
        }
    }
    return std::nullopt;
}

// Why a value is not valid for its parameter, or nothing when it is.
std::optional<QString> valueProblem(const Parameter& p, double value, const std::string& typed,
                                    const registers::RegisterImage& image) {
    // An integer encoding refuses a fraction before any encoding is tried, e.g. 2.5 for a byte.
    if (isIntegerEncoding(p.encoding) && std::floor(value) != value)
        return FileTexts::tr("不是整数");
    // The filter coefficient gets its own range check before the general encoding.
    if (p.field == "Text_lvbo" && !editor::filterCoefficientInRange(typed))
        return toQString(editor::kFilterOutOfRangeMessage);
    const auto encoded = editor::encodeForWrite(p, typed, image);
    if (!encoded.value) {
        // Maps the encoder's error to a short reason; every error other than these two is reported
        // as out of range.
        switch (encoded.error) {
            case editor::FieldError::NotInList:
                return FileTexts::tr("不是列表中的选项");
            case editor::FieldError::NotANumber:
                return FileTexts::tr("不是有效的数字");
            default:
                return FileTexts::tr("超出范围");
        }
    }
    return std::nullopt;
}

}  // namespace

registers::RegisterImage BoardConfiguration::image() const {
    registers::RegisterImage out;
    // Copies the block byte for byte, so image address a holds block index a.
    for (int a = 0; a < kBlockSize; ++a) out[a] = block[static_cast<std::size_t>(a)];
    return out;
}

QString programVersionText() {
    return QStringLiteral("vantor %1").arg(QStringLiteral(VANTOR_VERSION));
}

MadeConfiguration makeConfiguration(const ParameterTexts& texts,
                                    const registers::RegisterImage& image, const QString& program,
                                    const QDateTime& savedAt) {
    BoardConfiguration out;
    out.program = program;
    // Kept in UTC; toJson writes it in ISO date format.
    out.savedAt = savedAt.toUTC();
    for (int a = 0; a < kBlockSize; ++a) out.block[static_cast<std::size_t>(a)] = image[a];
    for (const Parameter* p : editor::keptParameters()) {
        const auto found = texts.find(p);
        // A parameter missing from texts is tried as the empty text.
        const std::string text = found == texts.end() ? std::string() : found->second;
        const auto canonical = canonicalText(*p, text, image);
        // The first parameter without a canonical text stops the save, and no configuration is
        // returned.
        if (!canonical)
            return {std::nullopt, FileTexts::tr("“%1”的值“%2”不是有效的值，没有保存。")
                                      .arg(toQString(editor::displayName(*p)), toQString(text))};
        out.texts[p] = *canonical;
        // The block holds the values as the board will store them, not what it held before.
        const auto stored = storedForm(*p, *canonical, image);
        // The stored bytes go at the parameter's address and overwrite what the image held there.
        std::copy(stored->begin(), stored->end(), out.block.begin() + p->address);
    }
    return {std::move(out), {}};
}

QByteArray toJson(const BoardConfiguration& configuration) {
    QJsonObject parameters;
    for (const auto& [p, text] : configuration.texts) {
        QJsonObject entry;
        entry[kValue] = jsonNumber(text);
        entry[kClass] = toQString(classKey(p->kind));
        if (!p->unit.empty()) entry[kUnit] = toQString(p->unit);
        parameters[toQString(p->key)] = entry;
    }
    QJsonObject root;
    root[kFormat] = QString::fromLatin1(kFormatName);
    root[kVersion] = kFormatVersion;
    root[kProgram] = configuration.program;
    root[kSavedAt] = configuration.savedAt.toUTC().toString(Qt::ISODate);
    // Both top copies are read back from the parameter entries just built, so they agree with the
    // entries that parseConfiguration later compares them to.
    root[kProductType] =
        parameters[toQString(editor::findByField("ComboBox_type")->key)].toObject()[kValue];
    root[kBoardId] = parameters[toQString(editor::findByField("Text_id")->key)].toObject()[kValue];
    root[kParameters] = parameters;
    root[kBlock] = blockRows(configuration.block);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

ParsedConfiguration parseConfiguration(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return refused(FileTexts::tr("文件不是有效的JSON：%1（第%2个字符处）。")
                           .arg(error.errorString())
                           .arg(error.offset));
    if (!document.isObject())
        return refused(FileTexts::tr("文件不是板卡配置文件：JSON的最外层不是对象。"));
    // This runs only after fromJson has succeeded, so duplicateKey gets the valid JSON it
    // requires.
    if (const auto twice = duplicateKey(json))
        return refused(FileTexts::tr("配置文件中的键%1出现了不止一次。").arg(quoted(*twice)));
    const QJsonObject root = document.object();
    if (root.value(kFormat).toString() != QLatin1String(kFormatName))
        return refused(FileTexts::tr("文件不是板卡配置文件：%1不是“%2”。")
                           .arg(quoted(kFormat), QLatin1String(kFormatName)));
    const QJsonValue version = root.value(kVersion);
    // The version must be a whole number of at least 1, so 0 and 1.5 are refused; any version up
    // to kFormatVersion is accepted.
    if (!version.isDouble() || std::floor(version.toDouble()) != version.toDouble() ||
        version.toDouble() < 1)
        return refused(FileTexts::tr("配置文件中%1的值无效。").arg(quoted(kVersion)));
    if (version.toDouble() > kFormatVersion)
        return refused(FileTexts::tr("配置文件的版本%1比本程序能读的版本%2新，请使用新版程序。")
                           .arg(version.toInt())
                           .arg(kFormatVersion));

    const QStringList rootKeys = {kFormat,      kVersion, kProgram,    kSavedAt,
                                  kProductType, kBoardId, kParameters, kBlock};
    // Unknown root keys are checked first and missing ones second, so the root must hold exactly
    // these eight keys.
    for (const QString& key : root.keys())
        if (!rootKeys.contains(key))
            return refused(FileTexts::tr("配置文件中有未知的键%1。").arg(quoted(key)));
    for (const QString& key : rootKeys)
        if (!root.contains(key))
            return refused(FileTexts::tr("配置文件缺少键%1。").arg(quoted(key)));

    BoardConfiguration out;
    out.program = root.value(kProgram).toString();
    // Parsed before the type checks below; that order is harmless, because any failure returns
    // before out is used.
    out.savedAt = QDateTime::fromString(root.value(kSavedAt).toString(), Qt::ISODate);
    if (!root.value(kProgram).isString())
        return refused(FileTexts::tr("配置文件中%1的值不是文本。").arg(quoted(kProgram)));
    if (!out.savedAt.isValid())
        return refused(FileTexts::tr("配置文件中%1的值不是有效的时间。").arg(quoted(kSavedAt)));
    const auto block = parseBlock(root.value(kBlock));
    if (!block)
        return refused(FileTexts::tr("配置文件中%1的值无效：应为9行、每行16个两位十六进制字节。")
                           .arg(quoted(kBlock)));
    out.block = *block;
    // The block read from the file, not the board, supplies the image used to encode every
    // parameter below.
    const registers::RegisterImage image = out.image();

    if (!root.value(kParameters).isObject())
        return refused(FileTexts::tr("配置文件中%1的值不是对象。").arg(quoted(kParameters)));
    const QJsonObject parameters = root.value(kParameters).toObject();
    // Every key must name a kept parameter before any value is looked at.
    for (const QString& key : parameters.keys()) {
        const Parameter* p = editor::findByKey(key.toStdString());
        if (p == nullptr || p->kind == editor::ParameterClass::NotKept)
            return refused(FileTexts::tr("配置文件中有未知的参数%1。").arg(quoted(key)));
    }
    for (const Parameter* p : editor::keptParameters()) {
        const QString key = toQString(p->key);
        if (!parameters.contains(key))
            return refused(FileTexts::tr("配置文件缺少参数%1。").arg(quoted(key)));
        const QJsonValue entryValue = parameters.value(key);
        if (!entryValue.isObject())
            return refused(FileTexts::tr("配置文件中参数%1不是对象。").arg(quoted(key)));
        const QJsonObject entry = entryValue.toObject();
        // An entry may hold only value, class and unit; value is required, while unit and class
        // are optional but must match the parameter when present.
        for (const QString& member : entry.keys())
            if (member != kValue && member != kClass && member != kUnit)
                return refused(FileTexts::tr("配置文件中参数%1有未知的键%2。")
                                   .arg(quoted(key), quoted(member)));
        if (!entry.contains(kValue))
            return refused(
                FileTexts::tr("配置文件中参数%1缺少键%2。").arg(quoted(key), quoted(kValue)));
        if (entry.contains(kUnit) && entry.value(kUnit).toString() != toQString(p->unit))
            return refused(
                FileTexts::tr("配置文件中参数%1的单位%2不对，应为“%3”。")
                    .arg(quoted(key), quoted(entry.value(kUnit).toString()), toQString(p->unit)));
        if (entry.contains(kClass) &&
            entry.value(kClass).toString() != toQString(classKey(p->kind)))
            return refused(FileTexts::tr("配置文件中参数%1的类别%2不对，应为“%3”。")
                               .arg(quoted(key), quoted(entry.value(kClass).toString()),
                                    toQString(classKey(p->kind))));
        const QJsonValue value = entry.value(kValue);
        if (!value.isDouble())
            return refused(FileTexts::tr("配置文件中参数%1的值不是数字。").arg(quoted(key)));
        // The file's number is turned into text as if it had been typed, and then gets the same
        // checks as a field.
        const std::string typed = typedText(value.toDouble());
        if (const auto problem = valueProblem(*p, value.toDouble(), typed, image))
            return refused(FileTexts::tr("配置文件中参数%1（%2）的值%3无效：%4。")
                               .arg(quoted(key), toQString(editor::displayName(*p)),
                                    toQString(typed), *problem));
        // What the board keeps must be the file's value: 0.0004 in a field of three decimals
        // would be stored as 0.
        const std::string kept = *canonicalText(*p, typed, image);
        // Compares numbers, not texts, so a canonical "1.50" for the file's 1.5 passes.
        if (jsonNumber(kept) != value.toDouble())
            return refused(FileTexts::tr("配置文件中参数%1（%2）的值%3无效：%4。")
                               .arg(quoted(key), toQString(editor::displayName(*p)),
                                    toQString(typed),
                                    FileTexts::tr("板卡只能存为%1").arg(toQString(kept))));
        out.texts[p] = kept;
    }
    // The block holds every parameter as the board stores it: a block that says otherwise
    // leaves open which of the two the file means.
    for (const Parameter* p : editor::keptParameters()) {
        // Runs only after every text has been read; any byte at a parameter's address that differs
        // from its stored form refuses the file.
        const auto stored = storedForm(*p, out.texts[p], image);
        if (!stored || !std::equal(stored->begin(), stored->end(), out.block.begin() + p->address))
            return refused(FileTexts::tr("配置文件中%1与参数%2的值不一致。")
                               .arg(quoted(kBlock), quoted(toQString(p->key))));
    }
    // The copies at the top must agree with the parameters they repeat.
    for (const auto& [copyKey, field] :
         {std::pair{kProductType, "ComboBox_type"}, std::pair{kBoardId, "Text_id"}}) {
        const Parameter* p = editor::findByField(field);
        const QJsonValue copy = root.value(copyKey);
        // Each top copy must be a number equal to the kept value of the parameter it repeats.
        if (!copy.isDouble() || copy.toDouble() != jsonNumber(out.texts[p]))
            return refused(FileTexts::tr("配置文件中%1与参数%2的值不一致。")
                               .arg(quoted(copyKey), quoted(toQString(p->key))));
    }
    // Only a file that passes every check above gives a configuration.
    return {std::move(out), {}};
}

}  // namespace vantor::config
