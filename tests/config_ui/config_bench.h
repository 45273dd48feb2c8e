#pragma once
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/ui/changed_fields.h"
#include "config/ui/config_window.h"
#include "editor/parameter_map.h"
#include "sim/board.h"
#include "sim/debugger.h"
#include "support/pty_window.h"
#include "text/qt_string.h"

namespace vantor::testing {

// The whole window, connected to a simulated debugger and board on a pseudo-terminal, in real
// time, with recording message boxes and questions; files go to a private folder.
class ConfigBench : public PtyWindow {
  protected:
    static constexpr int kBenchPort = 6;

    ConfigBench() : PtyWindow(kBenchPort) {
        window->setEndAction([this] { ++endActions; });
        configWindow = window->findChild<ui::ConfigWindow*>();
        changed = window->findChild<ui::ChangedFields*>();
        click("Command1_find_com");
    }

    void click(const std::string& name) {
        find<QAbstractButton>(name)->click();
        ASSERT_TRUE(session->waitUntilIdle(120000)) << name << " never ended";
        settle();
    }
    // Typing as a user does: the change handlers run.
    void type(const std::string& name, const QString& text) {
        auto* edit = find<QLineEdit>(name);
        edit->selectAll();
        edit->insert(text);
        settle();
    }
    void pick(const std::string& list, const QString& item) {
        auto* box = find<QComboBox>(list);
        box->setCurrentIndex(box->findText(item));
        settle();
    }
    // What a change leaves to do is done: a live reading that ran meanwhile has ended (the
    // marks wait for it), and the window's events have run.
    void settle() {
        ASSERT_TRUE(session->waitUntilIdle(60000));
        QCoreApplication::processEvents();
    }
    void readAll() {
        click("Command_read_all");
        ASSERT_EQ(status.status(), "数据读取更新完毕。");
    }
    void writeAll() {
        click("Command_write_all");
        ASSERT_EQ(prompter.messages(), std::vector<std::string>{}) << "write all refused";
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    void useFile(const QString& file) { find<QLineEdit>("Text_config_file")->setText(file); }
    void saveTo(const QString& file) {
        useFile(file);
        click("Command_config_save");
    }
    void loadFrom(const QString& file, bool calibration, bool identity) {
        useFile(file);
        find<QCheckBox>("Check_config_calibration")->setChecked(calibration);
        find<QCheckBox>("Check_config_id")->setChecked(identity);
        click("Command_config_load");
    }
    static QJsonObject readJson(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    static double fileValue(const QString& file, const char* key) {
        return readJson(file)[QStringLiteral("parameters")]
            .toObject()[QLatin1String(key)]
            .toObject()[QStringLiteral("value")]
            .toDouble();
    }
    static void writeBytes(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // What every kept field shows: the text box's text, a list's position and text.
    std::map<std::string, std::string> fieldSnapshot() const {
        std::map<std::string, std::string> out;
        for (const editor::Parameter* p : editor::keptParameters()) {
            const QString name = text::toQString(p->field);
            if (auto* edit = window->findChild<QLineEdit*>(name))
                out[std::string(p->field)] = edit->text().toStdString();
            if (!p->list.empty()) {
                auto* box = window->findChild<QComboBox*>(text::toQString(p->list));
                out[std::string(p->list) + " list"] =
                    std::to_string(box->currentIndex()) + " " + box->currentText().toStdString();
            }
        }
        return out;
    }
    // The snapshot's entries of one parameter.
    static std::vector<std::string> snapshotKeys(const editor::Parameter& p) {
        std::vector<std::string> out;
        if (p.field != p.list) out.push_back(std::string(p.field));
        if (!p.list.empty()) out.push_back(std::string(p.list) + " list");
        return out;
    }
    static std::string nameOf(const char* key) {
        const editor::Parameter* p = editor::findByKey(key);
        std::string name = editor::displayName(*p);
        if (!p->unit.empty()) name += " (" + std::string(p->unit) + ")";
        return name;
    }

    // Puts bytes into the board's saved registers, as an earlier session would have saved them.
    void storeOnBoard(int address, const std::vector<std::uint8_t>& bytes) {
        host.withDebugger([&](sim::Debugger& debugger) {
            sim::Board& board = debugger.board();
            board.write(0xFF, {sim::kActivate.begin(), sim::kActivate.end()});
            board.write(address, bytes);
            board.write(0xFF, {sim::kSave.begin(), sim::kSave.end()});
            board.write(0xFF, {sim::kRelease.begin(), sim::kRelease.end()});
        });
    }
    // The board's working registers (after a power cycle: what it saved).
    std::vector<std::uint8_t> onBoard(int address, int count) {
        std::vector<std::uint8_t> out;
        host.withDebugger([&](sim::Debugger& debugger) {
            const auto& regs = debugger.board().registers();
            for (int k = 0; k < count; ++k)
                out.push_back(regs[static_cast<std::size_t>(address + k)]);
        });
        return out;
    }
    std::vector<std::uint8_t> savedOnBoard(int address, int count) {
        std::vector<std::uint8_t> out;
        host.withDebugger([&](sim::Debugger& debugger) {
            const auto& nvm = debugger.board().nonVolatile();
            for (int k = 0; k < count; ++k)
                out.push_back(nvm[static_cast<std::size_t>(address + k)]);
        });
        return out;
    }
    // The keys of the rows the differences table shows, through its parameter column.
    std::vector<std::string> shownParameters() const {
        auto* table = find<QTableWidget>("Table_config_diff");
        std::vector<std::string> out;
        for (int r = 0; r < table->rowCount(); ++r)
            out.push_back(table->item(r, 1)->text().toStdString());
        return out;
    }

    QTemporaryDir dir;
    ui::ConfigWindow* configWindow = nullptr;
    ui::ChangedFields* changed = nullptr;
    int endActions = 0;
};

}  // namespace vantor::testing
