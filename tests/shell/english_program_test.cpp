#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "program_run.h"
#include "support/chinese_text.h"

// The program in English: the whole main page on the demo bench, the switch at run time and
// back, the remembered choice, and the texts the operations give.
namespace {

using vantor::shell::testing::Outcome;
using vantor::shell::testing::Program;

using vantor::testing::hasChinese;

// The dumps of a run: the control events of each dump, up to the window event that ends it.
std::vector<std::vector<QJsonObject>> dumps(const Outcome& r) {
    std::vector<std::vector<QJsonObject>> out(1);
    for (const QJsonObject& e : r.events) {
        const QString event = e.value("event").toString();
        if (event == QLatin1String("control")) out.back().push_back(e);
        if (event == QLatin1String("window")) out.emplace_back();
    }
    out.pop_back();
    return out;
}

// What a visible control shows or offers in Chinese, and whether it is clipped, as
// "name: problem"; the language box's "中文" names Chinese in Chinese.
QStringList chineseOrClipped(const std::vector<QJsonObject>& dump) {
    QStringList found;
    for (const QJsonObject& c : dump) {
        if (!c.value("visible").toBool()) continue;
        const QString name = c.value("name").toString();
        QStringList texts = {c.value("text").toString(), c.value("tooltip").toString()};
        for (const QJsonValue item : c.value("items").toArray())
            if (!(name == QLatin1String("ComboBox_language") && item.toString() == "中文"))
                texts << item.toString();
        for (const QString& text : texts)
            if (hasChinese(text)) found << name + ": " + text;
        if (c.value("clipped").toBool()) found << name + ": clipped";
    }
    return found;
}

QStringList messages(const Outcome& r) {
    QStringList out;
    for (const QJsonObject& e : r.events)
        if (e.value("event").toString() == QLatin1String("message"))
            out << e.value("text").toString();
    return out;
}

TEST_F(Program, TheWholeMainPageInEnglishOnTheDemoBench) {
    const Outcome r = runFile(QStringLiteral(VANTOR_ENGLISH_SCRIPT), {"--demo", "--lang", "en"},
                              VANTOR_PROGRAM, 120000);
    ASSERT_EQ(r.exitCode, 0);
    const auto all = dumps(r);
    ASSERT_EQ(all.size(), 4u);
    // Main page at 1366x768 and 1024x768, then the service page at both.
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(chineseOrClipped(all[i]), QStringList()) << "dump " << i;
    }
    EXPECT_EQ(r.control("Command_read_all").value("text").toString(), QStringLiteral("Read all"));
    EXPECT_EQ(r.control("ComboBox_language").value("index").toInt(), 1);
    // The field without a number was refused in English; the write after its correction saved.
    // The full-scale capture, taken at the zero capture's input, was refused in English too.
    const QStringList shown = messages(r);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Gain: the value \"abc\" is not a valid number. Writing stopped.");
    EXPECT_TRUE(shown[1].startsWith("Get H read ")) << shown[1].toStdString();
    EXPECT_FALSE(hasChinese(shown[1])) << shown[1].toStdString();
    EXPECT_FALSE(hasChinese(r.last("window").value("status").toString()))
        << r.last("window").value("status").toString().toStdString();
}

// The dump's controls by name, without the live readings, which may move between two dumps.
QJsonObject byName(const std::vector<QJsonObject>& dump) {
    static const QStringList live = {"Text_AMP", "Text_adc",  "Text_mv",        "Text_gyh",
                                     "Text_dsp", "Lable_bfb", "ProgressBar_MV", "Timer_adc"};
    QJsonObject out;
    for (const QJsonObject& c : dump)
        if (!live.contains(c.value("name").toString())) out[c.value("name").toString()] = c;
    return out;
}

TEST_F(Program, SwitchingToEnglishAndBackGivesBackTheChineseWindow) {
    const Outcome r =
        run("click Command1_find_com\n"
            "click Command_read_all\n"
            "type Text_gain abc\n"
            "pick ComboBox_type 温度类型\n"
            "dump\n"
            "tab 0\n"
            "pick ComboBox_language English\n"
            "tab 1\n"
            "dump\n"
            "tab 0\n"
            "pick ComboBox_language 中文\n"
            "tab 1\n"
            "dump\n",
            {"--demo"});
    ASSERT_EQ(r.exitCode, 0);
    const auto all = dumps(r);
    ASSERT_EQ(all.size(), 3u);
    const QJsonObject before = byName(all[0]), english = byName(all[1]), after = byName(all[2]);
    ASSERT_EQ(before.size(), after.size());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(it.value(), after.value(it.key())) << it.key().toStdString();
    EXPECT_EQ(english.value("Command_read_all").toObject().value("text").toString(), "Read all");
    EXPECT_EQ(english.value("SSTab1").toObject().value("items").toArray().at(1).toString(),
              "Transmitter calibration (user)");
    // The fields hold what they held: a typed text and the chosen item, now in English.
    EXPECT_EQ(english.value("Text_gain").toObject().value("text").toString(), "abc");
    EXPECT_EQ(english.value("ComboBox_type").toObject().value("index").toInt(), 1);
    EXPECT_EQ(english.value("ComboBox_type").toObject().value("text").toString(), "Temperature");
    EXPECT_EQ(english.value("ComboBox_xfe").toObject().value("items").toArray(),
              (QJsonArray{"Off", "On"}));
    EXPECT_EQ(english.value("StatusBar1").toObject().value("text").toString(), "All data read.");
}

TEST_F(Program, TheLanguageChosenIsRememberedAndTheCommandLineOverridesItForARun) {
    // An English system changes nothing: Chinese unless chosen.
    environment = {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "en_US"}};
    const struct {
        const char* script;
        QStringList options;
        const char* readAll;  // the caption of read all
        int box;              // the language box's index
    } runs[] = {
        {"dump Command_read_all ComboBox_language\n", {}, "全部读取更新", 0},
        {"tab 0\npick ComboBox_language English\ndump Command_read_all ComboBox_language\n",
         {},
         "Read all",
         1},
        {"dump Command_read_all ComboBox_language\n", {}, "Read all", 1},
        {"dump Command_read_all ComboBox_language\n", {"--lang", "zh"}, "全部读取更新", 0},
        {"tab 0\npick ComboBox_language 中文\ndump Command_read_all ComboBox_language\n",
         {},
         "全部读取更新",
         0},
        {"dump Command_read_all ComboBox_language\n", {}, "全部读取更新", 0},
    };
    for (const auto& step : runs) {
        SCOPED_TRACE(step.script);
        const Outcome r = run(QString::fromUtf8(step.script), step.options);
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.control("Command_read_all").value("text").toString(),
                  QString::fromUtf8(step.readAll));
        EXPECT_EQ(r.control("ComboBox_language").value("index").toInt(), step.box);
    }
}

TEST_F(Program, StatusTextsAndRefusalsInEnglish) {
    const struct {
        const char* script;
        QStringList options;
        const char* status;   // the last status text, where checked
        const char* message;  // the message box shown, where checked
    } cases[] = {
        {"click Command1_find_com\nclick Command_read_all\ndump StatusBar1\n",
         {"--demo"},
         "All data read.",
         nullptr},
        {"click Command1_find_com\nclick Command_read_all\ntype Text_lvbo abc\n"
         "click Command_write_all\n",
         {"--demo"},
         nullptr,
         "Filter: the value \"abc\" is not a valid number. Writing stopped."},
        {"click Command1_find_com\nclick Command_read_all\ntype ComboBox_type gas\n"
         "click Command_write_all\n",
         {"--demo"},
         nullptr,
         "Product type: the value \"gas\" is not an item of the list. Writing stopped."},
        {"click Command1_find_com\nclick Command_read_all\ntype Text_lvbo 99\n",
         {"--demo"},
         nullptr,
         "The value must lie within 0-50"},
        {"click Command_dac_jz\n", {}, nullptr, "Read all data first, then try again."},
        {"tab 2\ntype Text_ad 70000\nclick Command_rd\n",
         {"--service"},
         nullptr,
         "Address out of range: enter a decimal number from 0 to 65535."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QStringList options = c.options;
        options << "--lang"
                << "en";
        const Outcome r = run(QString::fromUtf8(c.script), options);
        ASSERT_EQ(r.exitCode, 0);
        if (c.status) {
            EXPECT_EQ(r.last("window").value("status").toString(), QString::fromUtf8(c.status));
        }
        if (c.message) {
            EXPECT_EQ(messages(r), QStringList{QString::fromUtf8(c.message)});
        }
    }
}

}  // namespace
