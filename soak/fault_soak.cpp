// fault_soak: drives the real window (every frame installed) against the in-process simulated
// debugger on a fake clock while the simulator misbehaves on purpose, one fault kind at a time
// and then all together. It counts what must never happen: crashes and hangs, a write all, an
// apply or a DAC calibration that reported success while the board holds something else, a box
// or a board register that holds another command's value (a late reply taken for a later
// command's answer), a write that went out from an invalid field, an unplugged port the
// program does not recover from, and a calibration record that holds another board's writes or
// runs (each phase ends with a batch of three boards, each verified and recorded).
// Exit status 0 only when every must-be-zero count is zero.
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "core/prompter.h"
#include "core/random_source.h"
#include "core/status_sink.h"
#include "editor/field_codec.h"
#include "editor/parameter_map.h"
#include "editor/ui/field_access.h"
#include "link/link.h"
#include "records/records_service.h"
#include "records/ui/event_recorder.h"
#include "registers/register_access.h"
#include "session/bench_session.h"
#include "session/board_steps.h"
#include "session/link_texts.h"
#include "shell/frames.h"
#include "shell/main_window.h"
#include "shell/status_panels.h"
#include "shell/window_controls.h"
#include "sim/debugger.h"
#include "sim/register_file.h"
#include "sim/sim_serial_port.h"
#include "support/test_port_provider.h"
#include "text/number_text.h"
#include "uikit/window_context.h"
#include "verification/input_applier.h"
#include "verification/ui/verification_window.h"

namespace {

using namespace vantor;

constexpr int kPort = 1;
constexpr double kFaultRate = 0.05;
// An operation that keeps the fake clock running longer than this has hung (the slowest
// legitimate one, read all with five failed attempts, stays far below).
constexpr std::int64_t kHangBoundMs = 600'000;
// Real time an operation may take before the watchdog gives up on the process.
constexpr int kWallBoundSeconds = 120;

const std::string kReadDone = "数据读取更新完毕。";

struct Counts {
    int operations = 0;
    int crashes = 0;
    int hangs = 0;
    int silentMismatches = 0;    // success reported, board differs (saved or applied)
    int wrongValues = 0;         // a box or register holds another command's value
    int invalidWritesOut = 0;    // a write reached the board from or after an invalid field
    int invalidNotReported = 0;  // write all with an invalid field that reported no failure
    int unplugsNotReported = 0;  // the port vanished and no message said so
    int notRecovered = 0;        // after replug a read all still failed
    int recordsMixed = 0;        // a record with another board's writes or runs, or none
    // Informational.
    int writeAlls = 0, writeAllIdentical = 0, writeAllFailed = 0, writeAllUnsavedQuiet = 0;
    int applies = 0, applyIdentical = 0, applyFailed = 0;
    int readAlls = 0, readAllOk = 0;
    int invalidInjected = 0;
    int unplugs = 0, recoveredDirect = 0, recoveredAfterScan = 0;
    int valueChecks = 0;  // boxes and registers compared with what their own command gave
    int dacRuns = 0, dacSaved = 0, meterReads = 0, meterWrites = 0;
    int batchBoards = 0, batchDone = 0, batchRuns = 0, recordsChecked = 0;
    std::int64_t slowestOpMs = 0;

    int mustBeZero() const {
        return crashes + hangs + silentMismatches + wrongValues + invalidWritesOut +
               invalidNotReported + unplugsNotReported + notRecovered + recordsMixed;
    }
    void add(const Counts& o) {
        operations += o.operations, crashes += o.crashes, hangs += o.hangs;
        silentMismatches += o.silentMismatches, invalidWritesOut += o.invalidWritesOut;
        wrongValues += o.wrongValues, valueChecks += o.valueChecks;
        dacRuns += o.dacRuns, dacSaved += o.dacSaved, meterReads += o.meterReads;
        meterWrites += o.meterWrites;
        invalidNotReported += o.invalidNotReported, unplugsNotReported += o.unplugsNotReported;
        notRecovered += o.notRecovered, writeAlls += o.writeAlls;
        recordsMixed += o.recordsMixed, batchBoards += o.batchBoards, batchDone += o.batchDone;
        batchRuns += o.batchRuns, recordsChecked += o.recordsChecked;
        writeAllIdentical += o.writeAllIdentical, writeAllFailed += o.writeAllFailed;
        writeAllUnsavedQuiet += o.writeAllUnsavedQuiet, applies += o.applies;
        applyIdentical += o.applyIdentical, applyFailed += o.applyFailed;
        readAlls += o.readAlls, readAllOk += o.readAllOk, invalidInjected += o.invalidInjected;
        unplugs += o.unplugs, recoveredDirect += o.recoveredDirect;
        recoveredAfterScan += o.recoveredAfterScan;
        slowestOpMs = std::max(slowestOpMs, o.slowestOpMs);
    }
};

// A one-wire write as the debugger received it.
struct BoardWrite {
    int address;
    std::vector<int> bytes;
};
std::optional<BoardWrite> parseWrite(const std::string& command) {
    static const std::regex head(R"(^OWIWA=(\d+)N=\d+(.*)$)");
    static const std::regex byte(R"([DEFG]=(\d+))");
    std::smatch m;
    if (!std::regex_match(command, m, head)) return std::nullopt;
    BoardWrite w{std::stoi(m[1]), {}};
    const std::string rest = m[2];
    for (std::sregex_iterator it(rest.begin(), rest.end(), byte), end; it != end; ++it)
        w.bytes.push_back(std::stoi((*it)[1]));
    return w;
}

std::atomic<long> g_opStartedAt{0};  // steady seconds; 0 = no operation running
std::atomic<bool> g_stopWatchdog{false};

void onFatalSignal(int sig) {
    const char text[] = "fault_soak: CRASH (fatal signal) - crashes: 1\n";
    (void)!write(2, text, sizeof text - 1);
    _exit(128 + sig);
}

long steadySeconds() {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count());
}

// One window, one debugger, one fake clock: a phase of the soak with one fault setting.
class Soak {
  public:
    Soak(const std::vector<sim::Fault>& faults, unsigned seed, bool tamper)
        : tamper_(tamper), rng_(seed), debugger_(sim::SensorKind::Pressure, seed) {
        window_ = std::make_unique<shell::FrmTest>();
        shell::startUp(*window_);
        progress_ = std::make_unique<shell::ProgressBarSink>(*window_->progress());
        session_ = std::make_unique<session::BenchSession>(clock_, random_, ports_, status_,
                                                           *progress_, prompter_);
        context_ = std::make_unique<ui::WindowContext>(*window_, window_->controls(),
                                                       ui::Services{status_, prompter_, *session_});
        shell::installFrames(*context_);
        installRecords();
        ports_.set(kPort, [this] {
            return std::make_unique<sim::SimSerialPort>(debugger_, clock_, "sim1");
        });
        for (sim::Fault f : faults) rates_.setRate(f, kFaultRate);
        // Connect and read once without faults: the soak starts from a working bench.
        click("Command1_find_com");
        click("Command_read_all");
        if (status_.status() != kReadDone)
            std::cerr << "fault_soak: the bench did not start: " << status_.status() << '\n';
        // The meter frames open with the access code.
        find<QComboBox>("ComboBox_pifu")->setEditText(QStringLiteral("TARVO"));
        // The codes a DAC calibration finds on this board without faults: any other code saved
        // later came from another command's reading.
        click("Command_dac_jz");
        dacLow_ = sim::loadWord(debugger_.board().nonVolatile(), sim::reg::DacLow);
        dacHigh_ = sim::loadWord(debugger_.board().nonVolatile(), sim::reg::DacHigh);
        loadBatchTemplate();
        debugger_.faults().rates = rates_.rates;
    }
    ~Soak() {
        session_->close();
        context_.reset();
        window_.reset();
        session_.reset();
        records_.reset();
    }

    Counts run(int operations) {
        for (int i = 0; i < operations; ++i) {
            clearRecords();
            const std::int64_t start = clock_.nowMs();
            g_opStartedAt = steadySeconds();
            try {
                oneOperation();
            } catch (const std::exception& e) {
                std::cerr << "fault_soak: exception: " << e.what() << '\n';
                ++counts_.crashes;
            }
            g_opStartedAt = 0;
            const std::int64_t took = clock_.nowMs() - start;
            counts_.slowestOpMs = std::max(counts_.slowestOpMs, took);
            if (took > kHangBoundMs) {
                std::cerr << "fault_soak: operation took " << took << " ms of bench time\n";
                ++counts_.hangs;
            }
            ++counts_.operations;
            if (!debugger_.plugged()) recoverFromUnplug();
        }
        // One batch in the short form, one per hundred operations in the long one.
        lastOp_ = "batch";
        for (int batch = 0; batch < std::max(1, operations / 100); ++batch) batchOfThree();
        return counts_;
    }

  private:
    template <class T>
    T* find(const char* name) const {
        return shell::namedControl<T>(*window_, QString::fromUtf8(name));
    }
    // As the engineer acts: one thing at a time, looking once the window is idle again.
    void click(const char* name) {
        find<QPushButton>(name)->click();
        session_->waitUntilIdle();
    }
    void tick(const char* timer) {
        QMetaObject::invokeMethod(find<QTimer>(timer), "timeout", Qt::DirectConnection);
        session_->waitUntilIdle();
    }
    void clearRecords() {
        debugger_.clearLog();
        status_.clear();
        prompter_.clear();
    }
    bool failureReported() const { return !prompter_.messages().empty(); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    void oneOperation() {
        const int roll = pick(100);
        if (roll < 18)
            lastOp_ = "read all", readAll();
        else if (roll < 40)
            lastOp_ = "write all", writeAll();
        else if (roll < 48)
            lastOp_ = "apply", apply();
        else if (roll < 54)
            lastOp_ = "calibration mode", click("Command_jz_en");
        else if (roll < 64) {
            lastOp_ = "monitor ticks";
            for (int k = 0; k < 5; ++k) checkedTick();
        } else if (roll < 74)
            lastOp_ = "point acquisition", acquirePoint();
        else if (roll < 82)
            lastOp_ = "normalisation", normalise();
        else if (roll < 88)
            lastOp_ = "DAC calibration", dacCalibration();
        else if (roll < 94)
            lastOp_ = "meter read all", meterReadAll();
        else
            lastOp_ = "meter write all", meterWriteAll();
    }

    void wrongValue(const std::string& what) {
        std::cerr << "fault_soak: " << lastOp_ << ": " << what << " ("
                  << debugger_.faults().describe() << ")\n";
        ++counts_.wrongValues;
    }
    // A box must show what its own command gave, or the failure text.
    void expectOwn(const char* box, const QString& own, const QString& failure) {
        if (!debugger_.plugged()) return;  // an unplug is judged on its own
        ++counts_.valueChecks;
        const QString text = find<QLineEdit>(box)->text();
        if (text != own && text != failure)
            wrongValue(std::string(box) + " shows " + text.toStdString() + ", its own " +
                       own.toStdString());
    }
    float boardFloat(int address) const {
        return sim::loadFloat(debugger_.board().registers(), address);
    }
    static QString shown(float value, const std::string& pattern) {
        return QString::fromStdString(text::formatText(text::generalText(value), pattern));
    }

    // One live-monitor tick; each box holds the value the board had when it was read, or
    // "ERR". Returns the normalised value the board had.
    float checkedTick() {
        tick("Timer_adc");
        const float normalised = boardFloat(sim::reg::Normalised);
        if (!calibrationModeOn()) return normalised;
        const std::string decimals = find<QComboBox>("ComboBox_fdp")->currentText().toStdString();
        expectOwn("Text_adc", shown(boardFloat(sim::reg::Counts), "0"), QStringLiteral("ERR"));
        expectOwn("Text_dsp", shown(boardFloat(sim::reg::Calibrated), decimals),
                  QStringLiteral("ERR"));
        expectOwn("Text_gyh", shown(normalised, "0.0"), QStringLiteral("ERR"));
        return normalised;
    }

    void dacCalibration() {
        ++counts_.dacRuns;
        click("Command_dac_jz");
        const auto& saved = debugger_.board().nonVolatile();
        const int low = sim::loadWord(saved, sim::reg::DacLow);
        const int high = sim::loadWord(saved, sim::reg::DacHigh);
        ++counts_.valueChecks;
        if (low != dacLow_ || high != dacHigh_)
            wrongValue("the board saved the DAC codes " + std::to_string(low) + "/" +
                       std::to_string(high) + " instead of " + std::to_string(dacLow_) + "/" +
                       std::to_string(dacHigh_));
        const bool reported = failureReported();
        const auto field = [&](const char* name) { return find<QLineEdit>(name)->text().toInt(); };
        if (!reported && status_.status() == session::kStatusSave.toStdString()) {
            ++counts_.dacSaved;
            if (field("Text_ADACL") != low || field("Text_ADACH") != high) {
                std::cerr << "fault_soak: DAC calibration reported success, board differs\n";
                ++counts_.silentMismatches;
            }
        }
    }

    // The ammeter or the voltmeter: each box shows its own command's reply or "Err".
    void meterReadAll() {
        ++counts_.meterReads;
        const bool amps = chance(0.5);
        const std::string m = amps ? "A" : "V";
        click(amps ? "Command_A_READ" : "Command_V_READ");
        for (const char* point : {"ADL", "ADH", "DSL", "DSH", "ADP"}) {
            const std::string command = m + "_" + point;
            const std::string box = "Text_" + command;
            expectOwn(box.c_str(), QString::fromStdString(debugger_.execute(command)),
                      QStringLiteral("Err"));
        }
    }

    // New voltmeter points (the ammeter's stay, so the DAC codes keep their reference): each
    // point ends as typed or as it was, and each box shows the debugger's reply for its own
    // point or "Err".
    void meterWriteAll() {
        ++counts_.meterWrites;
        struct Point {
            const char* name;
            sim::MeterPoint point;
        };
        const Point points[] = {{"ADL", sim::MeterPoint::Adl},
                                {"ADH", sim::MeterPoint::Adh},
                                {"DSL", sim::MeterPoint::Dsl},
                                {"DSH", sim::MeterPoint::Dsh}};
        std::map<std::string, std::pair<std::string, std::string>> expected;  // old, typed
        for (const Point& p : points) {
            const std::string old = debugger_.execute(std::string("V_") + p.name);
            const float base = debugger_.voltmeter().point(p.point);
            const QString typed = QString::number(
                base * (1.0 + std::uniform_real_distribution<>(-0.01, 0.01)(rng_)), 'f', 2);
            find<QLineEdit>((std::string("Text_V_") + p.name).c_str())->setText(typed);
            expected[p.name] = {
                old, debugger_.execute(std::string("W_V_") + p.name + "=" + typed.toStdString())};
            // Put the point back: the program is to write it.
            debugger_.execute(std::string("W_V_") + p.name + "=" + old);
        }
        const bool wasPlugged = debugger_.plugged();
        click("Command_V_WRITE");
        if (!wasPlugged || !debugger_.plugged()) return;
        for (const Point& p : points) {
            const std::string now = debugger_.execute(std::string("V_") + p.name);
            const auto& [old, typed] = expected[p.name];
            ++counts_.valueChecks;
            if (now != old && now != typed)
                wrongValue(std::string("voltmeter point ") + p.name + " became " + now +
                           ", typed " + typed);
            expectOwn((std::string("Text_V_") + p.name).c_str(), QString::fromStdString(now),
                      QStringLiteral("Err"));
        }
    }

    void readAll() {
        ++counts_.readAlls;
        click("Command_read_all");
        counts_.readAllOk += status_.status() == kReadDone;
    }

    bool calibrationModeOn() const { return find<QTimer>("Timer_adc")->isActive(); }

    // The point takes the normalised value of the tick before it, or nothing.
    void acquirePoint() {
        if (!calibrationModeOn()) click("Command_jz_en");
        const float normalised = checkedTick();
        const int point = pick(5);
        const int address = sim::reg::Acquired0 + 4 * point;
        const float before = boardFloat(address);
        click(editor::acquireButton(point).c_str());
        const float after = boardFloat(address);
        ++counts_.valueChecks;
        if (after != before && std::fabs(after - normalised) > 0.051f)
            wrongValue("point " + std::to_string(point + 1) + " got " + std::to_string(after) +
                       ", the live normalised value was " + std::to_string(normalised));
    }
    // The capture takes the converter reading it reads itself, or nothing.
    void normalise() {
        if (!calibrationModeOn()) click("Command_jz_en");
        checkedTick();
        const bool low = chance(0.5);
        const int address = low ? sim::reg::NormAcqLow : sim::reg::NormAcqHigh;
        const float before = boardFloat(address);
        click(low ? "Command_gyh_cjl" : "Command_gyh_cjh");
        const float counts = boardFloat(sim::reg::Counts);
        const float after = boardFloat(address);
        // A reading the other end holds already is refused with a message: the box keeps its
        // value and nothing is written.
        bool refused = false;
        for (const auto& m : prompter_.messages())
            refused = refused || m.find("两端相同会使归一化除以零") != std::string::npos;
        if (!refused)
            expectOwn(low ? "Text_gyhcjl" : "Text_gyhcjh",
                      QString::fromStdString(text::generalText(counts)), QStringLiteral("ERR"));
        ++counts_.valueChecks;
        if (after != before && (refused || after != counts))
            wrongValue("the normalisation capture wrote " + std::to_string(after) +
                       ", the converter read " + std::to_string(counts));
    }

    // Text boxes a bench engineer edits before a write: new valid values now and then.
    void editSomeFields() {
        if (chance(0.5))
            find<QLineEdit>("Text_pianyi")
                ->setText(QString::number(std::uniform_real_distribution<>(-5, 5)(rng_), 'f', 3));
        if (chance(0.5))
            find<QLineEdit>("Text_xfh")
                ->setText(QString::number(std::uniform_real_distribution<>(20, 22)(rng_), 'f', 3));
    }

    // A strictly parsed text box that write all writes, for an invalid text.
    const editor::Parameter* invalidCandidate() {
        std::vector<const editor::Parameter*> out;
        for (const auto& step : editor::writeAllOrder()) {
            const editor::Parameter* p = step.parameter;
            if (p->isConstantZero() || !p->list.empty() || p->parse != editor::ParseRule::Strict)
                continue;
            // Write all itself puts "0" into the zero-clear field before it writes.
            if (p->field == "Text_clear") continue;
            // A disabled field is one the engineer cannot type into: write all writes the
            // board's own value back for an unused point whatever it holds.
            const auto* box = context_->window().findChild<QLineEdit*>(ui::fieldName(*p));
            if (box && box->isEnabled()) out.push_back(p);
        }
        if (out.empty()) return nullptr;
        return out[static_cast<std::size_t>(pick(static_cast<int>(out.size())))];
    }

    // Whether the fields encode to what the board holds (saved or live copy).
    bool boardMatches(const std::vector<const editor::Parameter*>& params, bool saved) {
        const auto& board = saved ? debugger_.board().nonVolatile() : debugger_.board().registers();
        bool same = true;
        for (const editor::Parameter* p : params) {
            const auto encoded =
                editor::encodeForWrite(*p, ui::textForWrite(*context_, *p), session_->image());
            if (!encoded.value) continue;  // the write was refused, nothing to compare
            for (std::size_t k = 0; k < encoded.value->bytes.size(); ++k) {
                const int have = board[p->address + k];
                if (have != encoded.value->bytes[k]) {
                    if (same)
                        std::cerr << "fault_soak: " << ui::fieldName(*p).toStdString() << " @"
                                  << int(p->address) << " byte " << k << ": field "
                                  << int(encoded.value->bytes[k]) << ", board " << have << '\n';
                    same = false;
                }
            }
        }
        return same;
    }

    bool saveAcknowledged() const {
        for (const auto& r : debugger_.log())
            if (auto w = parseWrite(r.command))
                if (w->address == 0xFF && w->bytes == std::vector<int>{5, 8, 170, 9} &&
                    r.reply == "OK")
                    return true;
        return false;
    }

    void writeAll() {
        ++counts_.writeAlls;
        editSomeFields();
        const editor::Parameter* bad = nullptr;
        QString badOldText;
        if (chance(0.12)) {
            bad = invalidCandidate();
            if (bad) {
                auto* box = shell::namedControl<QLineEdit>(*window_, ui::fieldName(*bad));
                badOldText = box->text();
                box->setText(chance(0.5) ? QStringLiteral("1,5x") : QStringLiteral("abc"));
                // A change handler may already have put a valid text back.
                if (editor::encodeForWrite(*bad, ui::textForWrite(*context_, *bad),
                                           session_->image())
                        .value)
                    bad = nullptr;
            }
        }
        const bool wasPlugged = debugger_.plugged();
        click("Command_write_all");
        const bool failed = failureReported();

        if (bad) {
            ++counts_.invalidInjected;
            checkNothingFrom(*bad);
            if (!failed) ++counts_.invalidNotReported;
            shell::namedControl<QLineEdit>(*window_, ui::fieldName(*bad))->setText(badOldText);
        }
        if (failed || (wasPlugged && !debugger_.plugged())) {
            ++counts_.writeAllFailed;
            return;
        }
        std::vector<const editor::Parameter*> params;
        for (const auto& step : editor::writeAllOrder()) params.push_back(step.parameter);
        if (tamper_) corruptSavedByte(params.front()->address);
        if (boardMatches(params, true)) {
            ++counts_.writeAllIdentical;
        } else if (!saveAcknowledged()) {
            // The save's reply is not checked by the program: a lost save goes unreported.
            ++counts_.writeAllUnsavedQuiet;
        } else {
            std::cerr << "fault_soak: write all reported success, board differs ("
                      << debugger_.faults().describe() << ")\n";
            ++counts_.silentMismatches;
        }
    }

    // The checker's own proof: a saved byte changed behind the program's back must be caught.
    void corruptSavedByte(int address) {
        sim::Board& board = debugger_.board();
        const auto flipped = static_cast<std::uint8_t>(board.nonVolatile()[address] ^ 0x01);
        board.write(0xFF, {sim::kActivate.begin(), sim::kActivate.end()});
        board.write(address, {flipped});
        board.write(0xFF, {sim::kSave.begin(), sim::kSave.end()});
        board.write(0xFF, {sim::kRelease.begin(), sim::kRelease.end()});
    }

    // No write for the invalid field's address, nor for any parameter after it, nor the save.
    void checkNothingFrom(const editor::Parameter& bad) {
        std::vector<int> forbidden;
        bool reached = false;
        for (const auto& step : editor::writeAllOrder()) {
            reached = reached || step.parameter == &bad;
            if (reached) forbidden.push_back(step.parameter->address);
        }
        for (const auto& r : debugger_.log()) {
            const auto w = parseWrite(r.command);
            if (!w) continue;
            const bool save = w->address == 0xFF && w->bytes == std::vector<int>{5, 8, 170, 9};
            if (save ||
                std::find(forbidden.begin(), forbidden.end(), w->address) != forbidden.end()) {
                std::cerr << "fault_soak: " << r.command << " went out with "
                          << ui::fieldName(bad).toStdString() << " invalid\n";
                ++counts_.invalidWritesOut;
                return;
            }
        }
    }

    void apply() {
        ++counts_.applies;
        const bool wasPlugged = debugger_.plugged();
        click("Command_yjcs_en");
        if (failureReported() || (wasPlugged && !debugger_.plugged())) {
            ++counts_.applyFailed;
            return;
        }
        const auto order = editor::applyHardwareOrder();
        const std::vector<const editor::Parameter*> params(order.begin(), order.end());
        // Writes the board refused without the program noticing would show here.
        bool allAnswered = true;
        for (const auto& r : debugger_.log())
            if (parseWrite(r.command) && r.reply != "OK") allAnswered = false;
        if (boardMatches(params, false)) {
            ++counts_.applyIdentical;
        } else if (!allAnswered) {
            std::cerr << "fault_soak: apply reported success, board differs ("
                      << debugger_.faults().describe() << ")\n";
            ++counts_.silentMismatches;
        } else {
            // Every write was acknowledged and still the board differs: the program wrote
            // something else than its fields hold.
            std::cerr << "fault_soak: apply wrote other values than the fields hold\n";
            ++counts_.silentMismatches;
        }
    }

    // The adapter vanished during the last operation: it must have said so; once the adapter
    // is back (faults paused), a read all must work again, at worst after a new port scan.
    void recoverFromUnplug() {
        ++counts_.unplugs;
        if (prompter_.messages().empty()) {
            // A lost port ends an exchange without a message of its own, and some operations
            // then end quietly (a point acquisition). In calibration mode the live monitor
            // tells within its 500 ms period: let that tick run.
            if (calibrationModeOn()) tick("Timer_adc");
            // Some operations report on the status line only; look for an error text there.
            bool sawError = false;
            for (const auto& s : status_.history())
                sawError = sawError || s == session::kStatusTimeout.toStdString() ||
                           s == session::kStatusDebuggerLost.toStdString() ||
                           s.find("失败") != std::string::npos ||
                           s.find("Err") != std::string::npos || s.find("ERR") != std::string::npos;
            if (!sawError) {
                std::cerr << "fault_soak: the port vanished during " << lastOp_
                          << " without a message; status: " << status_.status() << '\n';
                ++counts_.unplugsNotReported;
            }
        }
        debugger_.faults().clearRates();
        debugger_.replug();
        clearRecords();
        click("Command_read_all");
        if (status_.status() == kReadDone) {
            ++counts_.recoveredDirect;
        } else {
            click("Command1_find_com");
            click("Command_read_all");
            if (status_.status() == kReadDone) {
                ++counts_.recoveredAfterScan;
            } else {
                std::cerr << "fault_soak: no read all after replug: " << status_.status() << '\n';
                ++counts_.notRecovered;
            }
        }
        debugger_.faults().rates = rates_.rates;
    }

    // Every calibration event goes to a records file of this phase's own, the operator given,
    // each verification point's input set on the simulated board.
    void installRecords() {
        records::StoreLocation location;
        location.path = recordsDir_.filePath(QStringLiteral("records.sqlite"));
        records_ = std::make_unique<records::RecordsService>(location);
        verification_ = window_->findChild<ui::VerificationWindow*>();
        recorder_ = ui::installEventRecorder(*context_, *records_, nullptr,
                                             recordsDir_.filePath(QStringLiteral("unsaved.json")),
                                             verification_);
        recorder_->setOperatorQuestion([](const QString&) { return QStringLiteral("soak"); });
        verification_->setInputApplier(std::make_unique<verification::SimulatedInputApplier>(
            [this](double input) { debugger_.board().setInput(input); }));
    }

    // The batch's template: the board's configuration with a filter coefficient of its own.
    void loadBatchTemplate() {
        find<QLineEdit>("Text_lvbo")->setText(QString::number(kTemplateFilter));
        find<QLineEdit>("Text_config_file")
            ->setText(recordsDir_.filePath(QStringLiteral("template.json")));
        click("Command_config_save");
        click("Command_batch_template");
        if (!prompter_.messages().empty())
            std::cerr << "fault_soak: the batch template was refused: "
                      << prompter_.messages().front() << '\n';
        prompter_.clear();
    }

    // Another board on the bench, its ID and filter coefficient saved (the faults are the
    // debugger's, not the board's).
    void putBoard(std::uint32_t id, int filter) {
        sim::Board& board = debugger_.board();
        board.write(0xFF, {sim::kActivate.begin(), sim::kActivate.end()});
        board.write(0x01, {std::uint8_t(id >> 24), std::uint8_t(id >> 16), std::uint8_t(id >> 8),
                           std::uint8_t(id)});
        board.write(0x18, {static_cast<std::uint8_t>(filter)});
        board.write(0xFF, {sim::kSave.begin(), sim::kSave.end()});
        board.powerUp();
    }

    int batchCount(const char* label) const {
        const QString text = find<QLabel>(label)->text();
        return text.mid(text.indexOf(QStringLiteral("：")) + 1).toInt();
    }

    // Three boards through "下一块板卡", each one that went through verified as left, then the
    // last event saved: every record must hold its own board's writes and completed runs only.
    void batchOfThree() {
        struct Expected {
            int filter = 0;
            int runs = 0;
            bool mustHaveRecord = false;
        };
        std::map<QString, Expected> boards;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t id = kFirstBatchBoard + nextBoard_++;
            const int filter = 10 + static_cast<int>(id % 200);
            const QString name = QString::number(id);
            putBoard(id, filter);
            Expected& expected = boards[name];
            expected.filter = filter;
            ++counts_.batchBoards;
            const int doneBefore = batchCount("Label_batch_done");
            clearRecords();
            click("Command_batch_next");
            if (!debugger_.plugged()) recoverFromUnplug();
            if (batchCount("Label_batch_done") == doneBefore) continue;
            ++counts_.batchDone;
            // Written whole: its record must come, verified or not.
            expected.mustHaveRecord = true;
            const std::size_t before = verification_->runs().size();
            verification_->start(verification::RunKind::AsLeft);
            session_->waitUntilIdle();
            if (!debugger_.plugged()) recoverFromUnplug();
            if (verification_->runs().size() > before &&
                verification_->runs().back().end == verification::RunEnd::Completed) {
                ++expected.runs;
                ++counts_.batchRuns;
            }
        }
        recorder_->save();
        records_->waitUntilDone();
        checkRecords(boards);
    }

    template <class Expected>
    void checkRecords(const std::map<QString, Expected>& boards) {
        std::vector<records::CalibrationRecord> stored;
        QObject receiver;
        records_->list({}, &receiver,
                       [&](const records::RecordList& list) { stored = list.records; });
        records_->waitUntilDone();
        const auto mixed = [&](const QString& board, const std::string& what) {
            std::cerr << "fault_soak: the record of board " << board.toStdString() << " " << what
                      << " (" << debugger_.faults().describe() << ")\n";
            ++counts_.recordsMixed;
        };
        for (const auto& [board, expected] : boards) {
            std::vector<const records::CalibrationRecord*> own;
            for (const auto& r : stored)
                if (r.boardId == board) own.push_back(&r);
            if (own.size() > 1) mixed(board, "came " + std::to_string(own.size()) + " times");
            if (own.empty()) {
                if (expected.mustHaveRecord || expected.runs > 0) mixed(board, "is missing");
                continue;
            }
            const records::CalibrationRecord& r = *own.front();
            ++counts_.recordsChecked;
            if (static_cast<int>(r.runs.size()) != expected.runs)
                mixed(board, "holds " + std::to_string(r.runs.size()) + " runs, its own " +
                                 std::to_string(expected.runs));
            const QString ownFilter = QString::number(expected.filter);
            const QString templateFilter = QString::number(kTemplateFilter);
            for (const auto& e : r.audit) {
                const bool otherBoard =
                    (e.key == QLatin1String("board_id") &&
                     (e.newValue != board || (!e.oldValue.isEmpty() && e.oldValue != board))) ||
                    (e.key == QLatin1String("filter_coefficient") && !e.oldValue.isEmpty() &&
                     e.oldValue != ownFilter && e.oldValue != templateFilter);
                if (otherBoard)
                    mixed(board, "holds the write " + e.key.toStdString() + " " +
                                     e.oldValue.toStdString() + " -> " + e.newValue.toStdString());
            }
        }
    }

    static constexpr int kTemplateFilter = 7;
    static constexpr std::uint32_t kFirstBatchBoard = 700000;

    bool tamper_;
    std::mt19937 rng_;
    FakeClock clock_;
    StdRandomSource random_;
    RecordingStatusSink status_;
    RecordingPrompter prompter_;
    sim::Debugger debugger_;
    sim::FaultSettings rates_;
    testing::TestPortProvider ports_;
    std::unique_ptr<shell::FrmTest> window_;
    std::unique_ptr<shell::ProgressBarSink> progress_;
    std::unique_ptr<session::BenchSession> session_;
    std::unique_ptr<ui::WindowContext> context_;
    Counts counts_;
    QTemporaryDir recordsDir_;
    std::unique_ptr<records::RecordsService> records_;
    ui::EventRecorder* recorder_ = nullptr;           // owned by the window
    ui::VerificationWindow* verification_ = nullptr;  // owned by the window
    std::uint32_t nextBoard_ = 0;
    const char* lastOp_ = "";
    int dacLow_ = 0, dacHigh_ = 0;
};

void printRow(const std::string& name, const Counts& c) {
    std::printf(
        "%-10s %5d ops | crash %d hang %d silent %d wrong-value %d invalid-out %d "
        "invalid-unreported %d unplug-unreported %d unrecovered %d | read %d/%d ok, write %d: %d "
        "identical %d failed %d unsaved-quiet, apply %d: %d identical %d failed, DAC %d (%d "
        "saved), meter read %d write %d, %d values checked, invalid %d, unplugs %d (%d direct, "
        "%d after scan), slowest %lld ms | records-mixed %d: batch %d boards (%d done, %d "
        "runs), %d records checked\n",
        name.c_str(), c.operations, c.crashes, c.hangs, c.silentMismatches, c.wrongValues,
        c.invalidWritesOut, c.invalidNotReported, c.unplugsNotReported, c.notRecovered, c.readAllOk,
        c.readAlls, c.writeAlls, c.writeAllIdentical, c.writeAllFailed, c.writeAllUnsavedQuiet,
        c.applies, c.applyIdentical, c.applyFailed, c.dacRuns, c.dacSaved, c.meterReads,
        c.meterWrites, c.valueChecks, c.invalidInjected, c.unplugs, c.recoveredDirect,
        c.recoveredAfterScan, static_cast<long long>(c.slowestOpMs), c.recordsMixed, c.batchBoards,
        c.batchDone, c.batchRuns, c.recordsChecked);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // No organisation name: the window then has no settings file and writes nothing into the
    // user's profile.
    int operations = 2400;
    unsigned seed = 1;
    bool tamper = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--short")
            operations = 320;
        else if (a == "--tamper")
            tamper = true;  // must fail: proves the board check
        else if (a == "--operations" && i + 1 < argc)
            operations = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else {
            std::cerr << "usage: fault_soak [--short] [--operations N] [--seed S] [--tamper]\n";
            return 2;
        }
    }
    std::signal(SIGSEGV, onFatalSignal);
    std::signal(SIGABRT, onFatalSignal);
    std::signal(SIGFPE, onFatalSignal);
    std::thread watchdog([] {
        while (!g_stopWatchdog) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const long started = g_opStartedAt;
            if (started != 0 && steadySeconds() - started > kWallBoundSeconds) {
                std::fprintf(stderr, "fault_soak: HANG (an operation ran %d s) - hangs: 1\n",
                             kWallBoundSeconds);
                _exit(3);
            }
        }
    });

    // One phase per fault kind and one with all of them; the operations are shared out.
    std::vector<std::pair<std::string, std::vector<sim::Fault>>> phases;
    for (sim::Fault f : sim::kAllFaults) phases.push_back({std::string(sim::faultName(f)), {f}});
    phases.push_back({"all", {sim::kAllFaults.begin(), sim::kAllFaults.end()}});
    const int perPhase = std::max(1, operations / static_cast<int>(phases.size()));

    std::printf("fault_soak: %d operations per phase, fault rate %.0f %%, seed %u\n", perPhase,
                kFaultRate * 100, seed);
    Counts total;
    unsigned phaseSeed = seed;
    for (const auto& [name, faults] : phases) {
        Soak soak(faults, phaseSeed++, tamper);
        const Counts c = soak.run(perPhase);
        printRow(name, c);
        total.add(c);
    }
    printRow("total", total);
    g_stopWatchdog = true;
    watchdog.join();
    const int bad = total.mustBeZero();
    std::printf("fault_soak: %s (%d must-be-zero events)\n", bad == 0 ? "PASS" : "FAIL", bad);
    return bad == 0 ? 0 : 1;
}
