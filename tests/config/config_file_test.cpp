/*
 * Tests the board configuration file. makeConfiguration turns parameter texts and a register image
 * into a BoardConfiguration, toJson writes it as sorted, pretty-printed JSON, and
 * parseConfiguration reads it back or refuses it with a message naming what is wrong. boardImage
 * builds an image by encoding chosen texts with the editor's field codec, plus two bytes that no
 * parameter names. savedBoard wraps that image with a fixed program name and UTC time, so every
 * save of it gives the same bytes. The round-trip tests check texts, block and header. BadFileTest
 * spoils a saved file in one way per case, through its JSON object or its raw text, and expects a
 * refusal.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTimeZone>
#include <functional>
#include <string>

#include "editor/field_codec.h"

namespace vantor::config {
namespace {

using editor::Parameter;

const Parameter& byField(const char* field) {
    // The result is dereferenced, so every field name passed here must name a parameter.
    return *editor::findByField(field);
}

// A board as read all would leave the image: a few values set, the rest zero.
registers::RegisterImage boardImage() {
    registers::RegisterImage image;
    const auto put = [&](const char* field, const std::string& text) {
        // encodeForWrite checks the text against the parameter's range and returns its bytes. An
        // ASSERT inside this void lambda returns only from the lambda, so a failure is recorded
        // and the later puts still run.
        const auto encoded = editor::encodeForWrite(byField(field), text, image);
        ASSERT_TRUE(encoded.value) << field;
        // A value's bytes go to consecutive registers starting at the parameter's address, so a
        // multi-byte value fills the registers above its first one.
        for (std::size_t k = 0; k < encoded.value->bytes.size(); ++k)
            image[byField(field).address + static_cast<int>(k)] = encoded.value->bytes[k];
    };
    put("Text_id", "22092401");
    put("Text_pga", "5");
    put("Text_lvbo", "3");
    put("Text_dsl", "0.1");
    put("Text_dsh", "100");
    put("Text_gain", "1.5");
    put("Text_xfh", "20.5");
    put("Text_ADACL", "4000");
    put("Text_cj(2)", "288361");
    put("ComboBox_num", "2");
    // These bytes lie outside every parameter, so the round trip can show that the raw block keeps
    // them.
    image[0x05] = 0xAB;  // a byte no parameter names
    image[0x8F] = 0x5C;
    return image;
}

BoardConfiguration savedBoard() {
    const auto image = boardImage();
    // The fixed program name and UTC time make saved_at and the whole file repeat exactly between
    // calls.
    auto made = makeConfiguration(textsFromImage(image), image, QStringLiteral("vantor test"),
                                  QDateTime(QDate(2026, 12, 13), QTime(8, 0), QTimeZone::utc()));
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(made.configuration) << made.error.toStdString();
    return *made.configuration;
}

QJsonObject savedJson() {
    return QJsonDocument::fromJson(toJson(savedBoard())).object();
}

QJsonObject parameterEntry(const QJsonObject& root, const char* key) {
    // A missing key gives an empty object, so an absent entry reads as a default value, not as an
    // error.
    return root.value("parameters").toObject().value(key).toObject();
}

TEST(ConfigFile, KeepsEveryParameterAndTheRawBlockThroughARoundTrip) {
    const auto saved = savedBoard();
    const auto parsed = parseConfiguration(toJson(saved));
    ASSERT_TRUE(parsed.configuration) << parsed.error.toStdString();
    EXPECT_EQ(parsed.configuration->texts, saved.texts);
    EXPECT_EQ(parsed.configuration->block, saved.block);
    // The bytes that no parameter names survive the file.
    EXPECT_EQ(parsed.configuration->block[0x05], 0xAB);
    EXPECT_EQ(parsed.configuration->block[0x8F], 0x5C);
    EXPECT_EQ(parsed.configuration->savedAt, saved.savedAt);
    EXPECT_EQ(parsed.configuration->program, QStringLiteral("vantor test"));
}

TEST(ConfigFile, StoresNumbersWithUnitsAndClassesAndTheSameBytesEachTime) {
    const QJsonObject root = savedJson();
    EXPECT_EQ(root.value("format").toString(), QStringLiteral("vantor-board-configuration"));
    EXPECT_EQ(root.value("format_version").toInt(), 1);
    EXPECT_EQ(root.value("board_id").toDouble(), 22092401.0);
    // product_type was never put, so it stays at the image's zero.
    EXPECT_EQ(root.value("product_type").toDouble(), 0.0);
    EXPECT_EQ(root.value("saved_at").toString(), QStringLiteral("2026-12-13T08:00:00Z"));
    EXPECT_EQ(parameterEntry(root, "gain_coefficient").value("value").toDouble(), 1.5);
    EXPECT_EQ(parameterEntry(root, "calibration_zero").value("value").toDouble(), 0.1);
    EXPECT_EQ(parameterEntry(root, "amplifier_gain_code").value("value").toDouble(), 5.0);
    EXPECT_EQ(parameterEntry(root, "output_limit_high").value("unit").toString(),
              QStringLiteral("mA"));
    // offset has no unit, so its entry has no unit key at all rather than an empty one.
    EXPECT_FALSE(parameterEntry(root, "offset").contains("unit"));
    EXPECT_EQ(parameterEntry(root, "dac_code_low").value("class").toString(),
              QStringLiteral("calibration"));
    EXPECT_EQ(parameterEntry(root, "board_id").value("class").toString(),
              QStringLiteral("identity"));
    // The file has exactly one entry per kept parameter.
    EXPECT_EQ(root.value("parameters").toObject().size(),
              static_cast<qsizetype>(editor::keptParameters().size()));
    // Files diff well: the same set gives the same bytes, pretty-printed.
    EXPECT_EQ(toJson(savedBoard()), toJson(savedBoard()));
    EXPECT_TRUE(toJson(savedBoard()).contains("\n    \"block\": [\n"));
    const QByteArray text = toJson(savedBoard());
    // The block is written as text rows of space-separated, upper-case hex bytes, and 0xAB appears
    // at its place in the first row.
    EXPECT_TRUE(text.contains("\"00 01 51 1A 71 AB 00 00"));
    EXPECT_LT(text.indexOf("\"board_id\""), text.indexOf("\"format\""));  // sorted keys
}

TEST(ConfigFile, KeepsTheCanonicalTextOfEachValue) {
    const auto saved = savedBoard();
    // Texts are canonical: "1.5" becomes "1.500" at three decimals, the float "0.1" stays as
    // typed, and a zero-clear value that was never put reads "0.000".
    EXPECT_EQ(saved.texts.at(&byField("Text_gain")), "1.500");
    EXPECT_EQ(saved.texts.at(&byField("Text_dsl")), "0.1");
    EXPECT_EQ(saved.texts.at(&byField("ComboBox_num")), "2");
    EXPECT_EQ(saved.texts.at(&byField("Text_clear")), "0.000");
}

TEST(ConfigFile, RefusesToSaveAFieldWithoutAValidValue) {
    const auto image = boardImage();
    auto texts = textsFromImage(image);
    // An unparseable value makes the save fail. The message names the field's label and the bad
    // text.
    texts[&byField("Text_xfl")] = "abc";
    const auto made = makeConfiguration(texts, image, QStringLiteral("t"), QDateTime());
    EXPECT_FALSE(made.configuration);
    EXPECT_TRUE(made.error.contains(QStringLiteral("限幅零位"))) << made.error.toStdString();
    EXPECT_TRUE(made.error.contains(QStringLiteral("abc")));
}

TEST(ConfigFile, KeepsAListCodeBeyondItsListThatTheBoardHolds) {
    auto image = boardImage();
    // Code 12 lies beyond the gain list's nine items. It is kept as the number text "12" instead
    // of being refused, because the board can hold it.
    image[byField("Text_pga").address] = 12;  // the gain list has 9 items
    const auto made = makeConfiguration(textsFromImage(image), image, QStringLiteral("t"),
                                        QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(made.configuration) << made.error.toStdString();
    const auto parsed = parseConfiguration(toJson(*made.configuration));
    ASSERT_TRUE(parsed.configuration) << parsed.error.toStdString();
    EXPECT_EQ(parsed.configuration->texts.at(&byField("Text_pga")), "12");
}

TEST(ConfigFile, TheBlockHoldsTheValuesSavedNotWhatTheBoardHeldBefore) {
    // Fields edited after the read: the file's block follows the fields, so it reads back.
    const auto image = boardImage();
    auto texts = textsFromImage(image);
    texts[&byField("Text_lvbo")] = "12";
    texts[&byField("Text_pianyi")] = "-0.75";
    const auto made =
        makeConfiguration(texts, image, QStringLiteral("t"), QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(made.configuration) << made.error.toStdString();
    // The block is rebuilt from the edited texts, so the filter coefficient's register holds 12,
    // not the value that was read.
    EXPECT_EQ(made.configuration->block[byField("Text_lvbo").address], 12);
    EXPECT_EQ(made.configuration->block[0x05], 0xAB);  // a byte no parameter names stays
    const auto parsed = parseConfiguration(toJson(*made.configuration));
    ASSERT_TRUE(parsed.configuration) << parsed.error.toStdString();
    EXPECT_EQ(parsed.configuration->texts.at(&byField("Text_lvbo")), "12");
    EXPECT_EQ(parsed.configuration->texts.at(&byField("Text_pianyi")), "-0.75");
}

// what names the case and becomes its test name. file builds the bytes only when the test runs.
struct BadFile {
    const char* what;
    std::function<QByteArray()> file;
    const char* named;  // the message names this
};

// Goes through QJsonObject, so it can only make structural edits. A duplicate key cannot be
// expressed this way, which is why textEdited exists.
QByteArray edited(const std::function<void(QJsonObject&)>& change) {
    QJsonObject root = savedJson();
    change(root);
    return QJsonDocument(root).toJson();
}

// Replaces only the entry's value and keeps its unit and class, so the value alone is what is
// wrong.
QByteArray withParameter(const char* key, const QJsonValue& value) {
    return edited([&](QJsonObject& root) {
        QJsonObject parameters = root.value("parameters").toObject();
        QJsonObject entry = parameters.value(key).toObject();
        entry["value"] = value;
        parameters[key] = entry;
        root["parameters"] = parameters;
    });
}

// The saved file's text with `from` replaced by `to` once: what a hand edit leaves.
QByteArray textEdited(const QByteArray& from, const QByteArray& to) {
    // Works on raw text because QJsonObject cannot hold a key twice.
    QByteArray text = toJson(savedBoard());
    const auto at = text.indexOf(from);
    // EXPECT rather than ASSERT, because the function returns a value; a missing from is still
    // reported.
    EXPECT_GE(at, 0) << from.toStdString();
    return text.replace(at, from.size(), to);
}

// A block with one byte changed.
QByteArray withBlockByte(int address, const char* hex) {
    return edited([&](QJsonObject& root) {
        QJsonArray rows = root.value("block").toArray();
        // Block rows hold 16 bytes each: address 0x18 is row 1, column 8, and 0x70 is row 7,
        // column 0.
        QStringList bytes = rows[address / 16].toString().split(' ');
        bytes[address % 16] = QString::fromLatin1(hex);
        rows[address / 16] = bytes.join(' ');
        root["block"] = rows;
    });
}

QByteArray withoutParameter(const char* key) {
    return edited([&](QJsonObject& root) {
        QJsonObject parameters = root.value("parameters").toObject();
        parameters.remove(key);
        root["parameters"] = parameters;
    });
}

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, IsRefusedWithAMessageThatNamesWhatIsWrong) {
    // parseConfiguration gets the spoilt bytes, and its error must contain the key or word the
    // case names.
    const auto parsed = parseConfiguration(GetParam().file());
    EXPECT_FALSE(parsed.configuration);
    EXPECT_TRUE(parsed.error.contains(QString::fromUtf8(GetParam().named)))
        << parsed.error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(
        BadFile{"not JSON", [] { return QByteArray("{\"format\": "); }, "JSON"},
        BadFile{"an array", [] { return QByteArray("[1, 2]"); }, "对象"},
        BadFile{"another format",
                [] { return edited([](QJsonObject& r) { r["format"] = "other"; }); }, "format"},
        BadFile{"a newer version",
                [] { return edited([](QJsonObject& r) { r["format_version"] = 2; }); }, "2"},
        BadFile{"a missing top key",
                [] { return edited([](QJsonObject& r) { r.remove("block"); }); }, "block"},
        BadFile{"an unknown top key",
                [] { return edited([](QJsonObject& r) { r["colour"] = "red"; }); }, "colour"},
        BadFile{"a missing parameter", [] { return withoutParameter("offset"); }, "offset"},
        BadFile{"an unknown parameter",
                [] {
                    return edited([](QJsonObject& r) {
                        QJsonObject p = r.value("parameters").toObject();
                        // The unknown key carries a plausible entry, so only its name is wrong.
                        p["turbo"] = QJsonObject{{"value", 1}};
                        r["parameters"] = p;
                    });
                },
                "turbo"},
        BadFile{"a filter coefficient above 50",
                [] { return withParameter("filter_coefficient", 60); }, "filter_coefficient"},
        BadFile{"a gain code beyond its list",
                [] { return withParameter("amplifier_gain_code", 12); }, "amplifier_gain_code"},
        BadFile{"a fractional list code", [] { return withParameter("sample_rate_code", 1.5); },
                "sample_rate_code"},
        BadFile{"a DAC code beyond 16 bits", [] { return withParameter("dac_code_low", 70000); },
                "dac_code_low"},
        BadFile{"a milli-word beyond 65.535",
                [] { return withParameter("output_limit_high", 65.536); }, "output_limit_high"},
        BadFile{"an ID beyond 32 bits", [] { return withParameter("board_id", 4294967296.0); },
                "board_id"},
        BadFile{"a float beyond single precision", [] { return withParameter("offset", 1e39); },
                "offset"},
        BadFile{"a text for a number", [] { return withParameter("offset", QStringLiteral("2")); },
                "offset"},
        BadFile{"a wrong unit",
                [] {
                    return edited([](QJsonObject& r) {
                        QJsonObject p = r.value("parameters").toObject();
                        QJsonObject e = p.value("dac_target_low").toObject();
                        // Only the unit changes; the value stays the saved one.
                        e["unit"] = "A";
                        p["dac_target_low"] = e;
                        r["parameters"] = p;
                    });
                },
                "dac_target_low"},
        BadFile{"a header ID that is not the parameter's",
                [] { return edited([](QJsonObject& r) { r["board_id"] = 7; }); }, "board_id"},
        BadFile{"a top key twice",
                [] { return textEdited("\"board_id\": ", "\"board_id\": 1, \"board_id\": "); },
                "board_id"},
        BadFile{
            "a parameter twice",
            [] { return textEdited("\"offset\": {", "\"offset\": {\"value\": 9}, \"offset\": {"); },
            "parameters.offset"},
        BadFile{"a parameter's value twice",
                [] {
                    // Puts a second "value" at the start of the entry, ahead of the saved one.
                    return textEdited("\"gain_coefficient\": {",
                                      "\"gain_coefficient\": {\"value\": 2, ");
                },
                "parameters.gain_coefficient.value"},
        BadFile{"a key twice written another way",
                [] { return textEdited("\"format\": ", "\"form\\u0061t\": 1, \"format\": "); },
                "format"},
        BadFile{"a block byte of a parameter not its value",
                [] { return withBlockByte(0x18, "07"); }, "filter_coefficient"},
        BadFile{"a block float not the parameter's", [] { return withBlockByte(0x70, "40"); },
                "offset"},
        BadFile{"a zero-clear value below its three decimals",
                [] { return withParameter("zero_clear", 0.0004); }, "zero_clear"},
        BadFile{"a milli-word value below its three decimals",
                [] { return withParameter("output_limit_low", 4.0004); }, "output_limit_low"},
        BadFile{"a float beyond the seven digits a single keeps",
                [] { return withParameter("calibration_zero", 0.12345678); }, "calibration_zero"},
        BadFile{"a short block",
                [] {
                    return edited([](QJsonObject& r) {
                        QJsonArray rows = r.value("block").toArray();
                        // Dropping the last row leaves the block short of the registers it must
                        // hold.
                        rows.removeLast();
                        r["block"] = rows;
                    });
                },
                "block"}),
    [](const auto& info) {
        // Test names allow only letters, digits and underscores, so "not JSON" becomes "not_JSON".
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
}  // namespace vantor::config
