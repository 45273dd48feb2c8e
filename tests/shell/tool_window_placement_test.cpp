#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QStringList>
#include <map>
#include <vector>

#include "program_run.h"

// Where the program puts its tool windows on a maximised window of common screens: the demo
// bench's companion, the verification window and the trend of calibration mode, each clear of
// what the engineer needs next, and whole on the screen.
namespace {

using vantor::shell::testing::Outcome;
using vantor::shell::testing::Program;

QRect rectOf(const QJsonObject& dumped) {
    const QJsonArray r = dumped.value("rect").toArray();
    return {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt()};
}

// The acquisitions the engineer captures next, their values and the indicator beside them.
const QStringList kAcquisitions = {
    "Label_settled", "Text_ds(0)", "Text_ds(1)",    "Text_ds(2)",    "Text_cj(0)",
    "Text_cj(1)",    "Text_cj(2)", "Command_cj(0)", "Command_cj(1)", "Command_cj(2)",
};
// The main page's buttons of the operations.
const QStringList kMainButtons = {
    "Command_read_all", "Command_verify", "Command_write_all", "Command_config",
    "Command_end",      "Command_cancel", "Command_records",   "Command_trend",
};

// Every value box, list and button of the main page, visible, by the kinds the dump gives.
QStringList everyControlOfTheMainPage(const std::vector<QJsonObject>& dump) {
    QStringList out;
    for (const QJsonObject& c : dump) {
        const QString kind = c.value("kind").toString();
        const bool used = kind == QLatin1String("textbox") || kind == QLatin1String("combobox") ||
                          kind == QLatin1String("button");
        if (used && c.value("visible").toBool() && !rectOf(c).isEmpty())
            out << c.value("name").toString();
    }
    return out;
}

class ToolWindowPlacement : public Program {
  protected:
    // The program on an offscreen screen of this size, connected to its demo bench, the board
    // read, calibration mode on and the verification window open.
    Outcome runOnScreen(QSize screen, const char* language) {
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QJsonObject geometry{
            {"name", "screen"},          {"x", 0},          {"y", 0}, {"width", screen.width()},
            {"height", screen.height()}, {"logicalDpi", 96}};
        file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{geometry}}}).toJson());
        file.close();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        return run(QStringLiteral("tab 1\nclick Command1_find_com\nclick Command_read_all\n"
                                  "click Command_jz_en\nclick Command_verify\nwait 600\n"
                                  "dump\ndump VerificationWindow BenchWindow TrendWindow\nquit\n"),
                   {"--demo", "--lang", language, "--records", dir.filePath("records.sqlite")});
    }
};

TEST_F(ToolWindowPlacement, EachToolWindowLiesClearOfWhatTheEngineerNeedsNextAndOnTheScreen) {
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080)}) {
        for (const char* language : {"zh", "en"}) {
            SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()) +
                         " " + language);
            const Outcome r = runOnScreen(screen, language);
            ASSERT_EQ(r.exitCode, 0);
            std::vector<QJsonObject> controls;
            std::map<QString, QJsonObject> byName;
            for (const QJsonObject& e : r.events)
                if (e.value("event").toString() == QLatin1String("control")) {
                    controls.push_back(e);
                    byName.emplace(e.value("name").toString(), e);
                }
            const QJsonObject window = r.last("window");
            ASSERT_TRUE(window.value("maximized").toBool());
            const QJsonArray s = window.value("screen").toArray();
            const QRect available(s.at(0).toInt(), s.at(1).toInt(), s.at(2).toInt(),
                                  s.at(3).toInt());
            ASSERT_EQ(available.size(), screen);

            // Each window, and what it keeps in view.
            const struct {
                const char* window;
                QStringList keptInView;
            } cases[] = {
                {"VerificationWindow", kAcquisitions + kMainButtons},
                {"BenchWindow", everyControlOfTheMainPage(controls)},
                {"TrendWindow", kAcquisitions + kMainButtons},
            };
            for (const auto& c : cases) {
                SCOPED_TRACE(c.window);
                ASSERT_TRUE(byName.count(c.window)) << "not dumped";
                const QJsonObject& tool = byName.at(c.window);
                ASSERT_TRUE(tool.value("visible").toBool());
                const QRect frame = rectOf(tool);
                EXPECT_TRUE(available.contains(frame)) << frame.x() << "," << frame.y() << " "
                                                       << frame.width() << "x" << frame.height();
                ASSERT_GT(c.keptInView.size(), 10);
                for (const QString& name : c.keptInView) {
                    ASSERT_TRUE(byName.count(name)) << name.toStdString();
                    const QJsonObject& control = byName.at(name);
                    ASSERT_TRUE(control.value("visible").toBool()) << name.toStdString();
                    EXPECT_FALSE(frame.intersects(rectOf(control)))
                        << "covers " << name.toStdString();
                }
            }
        }
    }
}

}  // namespace
