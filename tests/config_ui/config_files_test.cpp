// Saving the fields to a configuration file, loading one into them, and comparing the fields
// or the board with a file: the whole window against a simulated board on a pseudo-terminal.
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <functional>

#include "config/config_file.h"
#include "config_bench.h"

namespace vantor::testing {
namespace {

using editor::ParameterClass;

// Adds nothing to the bench, so each test starts as the bench leaves it: the window connected to
// the simulated board through a click on the port search.
class ConfigFiles : public ConfigBench {};

// Round trip of every class: the file saved from one board is loaded over a board whose saved
// registers differ, written, and must survive a power cycle byte for byte.
TEST_F(ConfigFiles, SavedFieldsComeBackToTheBoardAfterAPowerCycle) {
    readAll();
    const QString file = path("board.json");
    saveTo(file);
    ASSERT_TRUE(QFile::exists(file));
    // The reference for the load: what the fields showed when the file was written.
    const auto saved = fieldSnapshot();

    // Another board: a value of each class changed in its saved registers.
    storeOnBoard(0x18, {9});                       // filter coefficient
    // 0x05DC is 1500, which the comment reads as 1.500.
    storeOnBoard(0x6D, {0x05, 0xDC});              // gain coefficient 1.500
    storeOnBoard(0x0D, {0x12, 0x34});              // DAC code low
    storeOnBoard(0x01, {0x01, 0x51, 0x1B, 0x02});  // board ID
    readAll();
    // Without a visible difference here the later equality with `saved` would hold even if the
    // load did nothing.
    ASSERT_NE(fieldSnapshot(), saved);

    // Both boxes checked, so calibration and identity come from the file as well as configuration.
    loadFrom(file, true, true);
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    EXPECT_EQ(fieldSnapshot(), saved);
    writeAll();
    // After the power cycle the working registers hold only what the board saved, so onBoard below
    // checks the saved copy.
    host.powerCycleBoard();

    QFile json(file);
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    // The file is parsed independently of the window, and its block is indexed by register
    // address.
    const auto parsed = config::parseConfiguration(json.readAll());
    ASSERT_TRUE(parsed.configuration) << parsed.error.toStdString();
    for (const editor::Parameter* p : editor::keptParameters()) {
        // Each kept parameter spans encodedSize bytes from its address, e.g. two bytes for the
        // gain coefficient stored above.
        const int size = editor::encodedSize(p->encoding);
        const std::vector<std::uint8_t> inFile(
            parsed.configuration->block.begin() + p->address,
            parsed.configuration->block.begin() + p->address + size);
        EXPECT_EQ(onBoard(p->address, size), inFile) << p->key;
    }
}

TEST_F(ConfigFiles, SaveTakesTheFieldsAndRefusesOneWithoutAValidValue) {
    readAll();
    // With three points, points 3 and 4 are unused and their fields disabled, which the
    // blank-field case relies on.
    pick("ComboBox_num", "3");  // points 3 and 4 unused, their fields disabled
    ASSERT_FALSE(find<QLineEdit>("Text_ds(4)")->isEnabled());
    // The board's own text for the disabled fourth point, the value a blank unused field must
    // save.
    const std::string boardsFourth = fieldSnapshot().at("Text_ds(4)");
    const struct {
        const char* what;
        const char* field;
        const char* text;
        // A null refusal means the save must succeed and the file must hold `saved` under `key`,
        // or the board's value when `saved` is null.
        const char* refusal;  // what the message names; nullptr when the save goes through
        const char* key;      // the parameter the file then holds `saved` for
        const char* saved;
    } cases[] = {
        {"a value", "Text_lvbo", "12", nullptr, "filter_coefficient", "12"},
        {"an unused point without a number takes the board's value", "Text_ds(4)", "", nullptr,
         "linearisation_standard_4", nullptr},
        {"a used point without a number", "Text_ds(1)", "", "标准值2", nullptr, nullptr},
        {"a gain coefficient that is no number", "Text_gain", "x1", "增益系数", nullptr, nullptr},
    };
    // Each case reads the board and picks three points again, so one case's edited field never
    // carries into the next.
    for (const auto& c : cases) {
        readAll();
        pick("ComboBox_num", "3");
        // Set directly, without the settle that type() adds.
        find<QLineEdit>(c.field)->setText(QString::fromUtf8(c.text));
        const QString file = path("saved.json");
        // The file is removed first, so a refused save cannot pass the existence check with a file
        // left by an earlier case.
        QFile::remove(file);
        // Messages are cleared so the count below sees only this save.
        prompter.clear();
        saveTo(file);
        if (c.refusal) {
            ASSERT_EQ(prompter.messages().size(), 1u) << c.what;
            EXPECT_NE(prompter.messages()[0].find(c.refusal), std::string::npos)
                << c.what << ": " << prompter.messages()[0];
            EXPECT_FALSE(QFile::exists(file)) << c.what;
            continue;
        }
        EXPECT_EQ(prompter.messages(), std::vector<std::string>{}) << c.what;
        // For the blank unused point the expected number is the board's text parsed, e.g. "25.000"
        // gives 25.
        const double expected = c.saved ? std::stod(c.saved) : std::stod(boardsFourth);
        EXPECT_DOUBLE_EQ(fileValue(file, c.key), expected) << c.what;
    }
}

TEST_F(ConfigFiles, RefusedFilesNameWhyAndChangeNoField) {
    readAll();
    const QString good = path("good.json");
    saveTo(good);
    const QJsonObject root = readJson(good);
    // The fields now differ from the file, so any refused load that still changed a field would
    // show in the snapshot.
    type("Text_lvbo", "11");  // the fields differ from the file: a load would show
    const auto before = fieldSnapshot();

    using Edit = std::function<void(QJsonObject&)>;
    // Each bad file starts from the valid saved root and carries exactly one flaw.
    const auto edited = [&root](const Edit& edit) {
        QJsonObject copy = root;
        edit(copy);
        return QJsonDocument(copy).toJson();
    };
    // toObject returns a copy, so the parameter and the parameters object are each written back
    // after the change.
    const auto parameterValue = [&edited](const char* key, int value) {
        return edited([key, value](QJsonObject& r) {
            QJsonObject parameters = r[QStringLiteral("parameters")].toObject();
            QJsonObject parameter = parameters[QLatin1String(key)].toObject();
            parameter[QStringLiteral("value")] = value;
            parameters[QLatin1String(key)] = parameter;
            r[QStringLiteral("parameters")] = parameters;
        });
    };
    const struct {
        const char* what;
        QByteArray bytes;
        const char* named;  // what the message must name
    } cases[] = {
        {"not JSON", QByteArray("{\"format\": "), "JSON"},
        {"another format",
         edited([](QJsonObject& r) { r[QStringLiteral("format")] = QStringLiteral("pictures"); }),
         "format"},
        {"a newer version", edited([](QJsonObject& r) {
             // One past the supported format version.
             r[QStringLiteral("format_version")] = config::kFormatVersion + 1;
         }),
         "版本"},
        {"a missing key", edited([](QJsonObject& r) { r.remove(QStringLiteral("saved_at")); }),
         "saved_at"},
        {"an unknown key", edited([](QJsonObject& r) { r[QStringLiteral("colour")] = 1; }),
         "colour"},
        {"a missing parameter", edited([](QJsonObject& r) {
             QJsonObject parameters = r[QStringLiteral("parameters")].toObject();
             parameters.remove(QStringLiteral("offset"));
             r[QStringLiteral("parameters")] = parameters;
         }),
         "offset"},
        {"filter coefficient 60", parameterValue("filter_coefficient", 60), "filter_coefficient"},
        {"amplifier gain code 12", parameterValue("amplifier_gain_code", 12),
         "amplifier_gain_code"},
    };
    const QString bad = path("bad.json");
    for (const auto& c : cases) {
        writeBytes(bad, c.bytes);
        prompter.clear();
        // Both classes are checked, so no refusal comes from a class being left out.
        loadFrom(bad, true, true);
        const auto messages = prompter.messages();
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_NE(messages[0].find(c.named), std::string::npos) << c.what << ": " << messages[0];
        // A refused load leaves every field as it was, the edited filter coefficient included.
        EXPECT_EQ(fieldSnapshot(), before) << c.what;
    }
}

// Each of the four combinations of the two class boxes is tried against fields edited in every
// class.
TEST_F(ConfigFiles, LoadTakesTheChosenClassesAndGivesTheOthersTheirOwnTexts) {
    readAll();
    const QString file = path("board.json");
    saveTo(file);
    const auto inFile = fieldSnapshot();
    const struct {
        bool calibration, identity;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        const std::string what = "calibration " + std::to_string(c.calibration) + ", identity " +
                                 std::to_string(c.identity);
        readAll();
        // An edit of each class; the calibration zero and full scale make their change handlers
        // rewrite the standard values, which a configuration load must not leave behind.
        type("Text_lvbo", "7");
        // Changing the zero and the full scale makes their handlers rewrite the standard values,
        // checked below through Text_ds(0).
        type("Text_dsl", "-50");
        type("Text_dsh", "250");
        type("Text_ds(1)", "12.5");
        type("Text_ADACL", "1234");
        type("Text_id", "22092402");
        const auto edited = fieldSnapshot();
        ASSERT_NE(edited.at("Text_ds(0)"), inFile.at("Text_ds(0)"))
            << "no standard value rewritten";

        // The log is cleared so only commands sent during the load are counted.
        host.withDebugger([](sim::Debugger& d) { d.clearLog(); });
        loadFrom(file, c.calibration, c.identity);
        // The meters' live readings may go on; nothing reaches the board.
        int boardCommands = 0;
        host.withDebugger([&boardCommands](sim::Debugger& d) {
            for (const auto& r : d.log())
                boardCommands += r.command.starts_with("OWI") || r.command == "POWER_OFF!";
        });
        EXPECT_EQ(boardCommands, 0) << what << ": a load never talks to the board";
        const auto loaded = fieldSnapshot();
        for (const editor::Parameter* p : editor::keptParameters()) {
            // Configuration parameters always load; calibration and identity load only when their
            // box is checked.
            const bool selected = p->kind == ParameterClass::Configuration ||
                                  (p->kind == ParameterClass::Calibration && c.calibration) ||
                                  (p->kind == ParameterClass::Identity && c.identity);
            // Loaded parameters must match the file; all others must keep the edited text,
            // rewritten standard values included.
            for (const std::string& key : snapshotKeys(*p))
                EXPECT_EQ(loaded.at(key), (selected ? inFile : edited).at(key))
                    << what << ": " << key;
        }
    }
}

TEST_F(ConfigFiles, ComparisonsShowExactlyTheChangedParameters) {
    readAll();
    const QString file = path("board.json");
    saveTo(file);
    auto* result = find<QLabel>("Label_config_result");
    auto* table = find<QTableWidget>("Table_config_diff");
    useFile(file);

    // Straight after saving, the fields and the file agree: the result says so and the table has
    // no rows.
    click("Command_config_compare_fields");
    EXPECT_EQ(result->text(), "一致");
    EXPECT_EQ(table->rowCount(), 0);

    // The typed value always differs from the file's: 9 in the file gives 8, anything else gives
    // 9.
    type("Text_lvbo", fileValue(file, "filter_coefficient") == 9 ? "8" : "9");
    type("Text_gain", "1.5");
    click("Command_config_compare_fields");
    // Rows appear in parameter order with display names and units, as nameOf builds them.
    EXPECT_EQ(shownParameters(),
              (std::vector<std::string>{nameOf("filter_coefficient"), nameOf("gain_coefficient")}));
    EXPECT_EQ(result->text(), "2 项不同");
    // Column 2 is headed for the fields here and for the board after a board comparison.
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "字段");

    const QString csv = path("differences.csv");
    find<QLineEdit>("Text_config_csv")->setText(csv);
    click("Command_config_export");
    QFile exported(csv);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // Trimmed and split on CRLF: a header line and one line per difference, and the CSV names
    // parameters by key, not display name.
    const QStringList lines =
        QString::fromUtf8(exported.readAll()).trimmed().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",filter_coefficient,")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral(",gain_coefficient,"))) << lines[2].toStdString();

    // The board changes behind the window's back; its comparison reads it and leaves the
    // fields alone.
    const auto fields = fieldSnapshot();
    // One more than the file's value, so the board's filter coefficient always differs from it.
    storeOnBoard(0x18, {static_cast<std::uint8_t>(fileValue(file, "filter_coefficient") + 1)});
    storeOnBoard(0x01, {0x01, 0x51, 0x1B, 0x02});
    // The board comparison reads the board itself: the gain, which differs only in the fields,
    // does not show.
    click("Command_config_compare_board");
    EXPECT_EQ(shownParameters(),
              (std::vector<std::string>{nameOf("filter_coefficient"), nameOf("board_id")}));
    // Column 0 names each row's class: configuration for the filter and identity for the board ID.
    EXPECT_EQ(table->item(0, 0)->text(), "配置");
    EXPECT_EQ(table->item(1, 0)->text(), "身份");
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), "板卡");
    EXPECT_EQ(fieldSnapshot(), fields);
}

TEST_F(ConfigFiles, OnlyRegularFilesOfAConfigurationsSizeAreReadAndNoneIsWrittenThrough) {
    readAll();
    const QString good = path("good.json");
    saveTo(good);
    type("Text_lvbo", fileValue(good, "filter_coefficient") == 9 ? "8" : "9");
    const auto fields = fieldSnapshot();

    // Reading: a FIFO would hold the window, /dev/zero fill the memory, a large file too.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.json")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe.json"), path("pipe-link.json")));
    QByteArray large;
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        large = f.readAll();
    }
    // Still valid JSON, since trailing spaces parse, but kMostFileBytes more than the good file.
    large.append(QByteArray(config::kMostFileBytes, ' '));  // a file that parses, but too large
    writeBytes(path("large.json"), large);
    const struct {
        QString file;
        const char* named;
    } refused[] = {
        {path("pipe.json"), "不是普通文件"},
        {path("pipe-link.json"), "不是普通文件"},
        {QStringLiteral("/dev/zero"), "不是普通文件"},
        {path("large.json"), "大于1048576字节"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.file.toStdString());
        // Every button that reads a file must refuse with one message naming the path and the
        // reason.
        for (const char* button :
             {"Command_config_load", "Command_config_compare_fields", "Command_batch_template"}) {
            prompter.clear();
            useFile(c.file);
            click(button);
            ASSERT_EQ(prompter.messages().size(), 1u) << button;
            EXPECT_NE(prompter.messages()[0].find(c.file.toStdString()), std::string::npos);
            EXPECT_NE(prompter.messages()[0].find(c.named), std::string::npos)
                << prompter.messages()[0];
        }
        EXPECT_EQ(fieldSnapshot(), fields);
    }

    // Writing: a link is replaced by the file and its target kept; a FIFO is refused.
    writeBytes(path("target.json"), "the link's target");
    // The link is kept to check that saving replaces it with a regular file and leaves its target
    // untouched.
    ASSERT_TRUE(QFile::link(path("target.json"), path("link.json")));
    prompter.clear();
    saveTo(path("link.json"));
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    EXPECT_FALSE(QFileInfo(path("link.json")).isSymLink());
    EXPECT_EQ(fileValue(path("link.json"), "filter_coefficient"),
              find<QLineEdit>("Text_lvbo")->text().toDouble());
    {
        QFile target(path("target.json"));
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), QByteArray("the link's target"));
    }

    // Both the save and the export go to the FIFO; neither is cleared in between, so two identical
    // refusals are expected.
    saveTo(path("pipe.json"));
    useFile(good);
    // A comparison first, so the export has rows to write.
    click("Command_config_compare_fields");  // something to export
    find<QLineEdit>("Text_config_csv")->setText(path("pipe.json"));
    click("Command_config_export");
    ASSERT_EQ(prompter.messages().size(), 2u);
    for (const auto& message : prompter.messages())
        EXPECT_EQ(message, "“" + path("pipe.json").toStdString() +
                               "”是命名管道（FIFO），不是普通文件，没有写入。");
    // The FIFO is left as it was; nothing replaced it with a file.
    EXPECT_FALSE(QFileInfo(path("pipe.json")).isFile());
}

}  // namespace
}  // namespace vantor::testing
