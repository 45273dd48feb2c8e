#include "config_commands.h"

#include <QDateTime>
#include <QFile>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli_port.h"
#include "config/comparison.h"
#include "config/config_file.h"
#include "config/parameter_texts.h"
#include "core/clock.h"
#include "core/random_source.h"
#include "core/stream_sinks.h"
#include "editor/parameter_map.h"
#include "editor/transfer/parameter_transfer.h"
#include "files/file_access.h"
#include "link/catalogue_port_provider.h"
#include "link/qt_serial_port.h"
#include "session/bench_session.h"

namespace vantor::cli {
namespace {

using config::ParameterTexts;
using registers::RegisterImage;
using session::Job;

QString pathOf(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

// The file's configuration, or nothing with the reason on `err`.
std::optional<config::BoardConfiguration> loadConfiguration(const std::string& path,
                                                            std::ostream& err) {
    const files::ReadResult file = files::readFileWhole(pathOf(path), config::kMostFileBytes);
    switch (file.problem) {
        case files::FileProblem::None:
            break;
        case files::FileProblem::TooLarge:
            err << "vantor-cli: " << path << " is not a configuration file (larger than "
                << config::kMostFileBytes << " bytes)\n";
            return std::nullopt;
        case files::FileProblem::NotRegular:
            err << "vantor-cli: cannot read " << path << ": it is " << files::kindName(file.kind)
                << ", not a regular file\n";
            return std::nullopt;
        default:
            err << "vantor-cli: cannot read " << path << '\n';
            return std::nullopt;
    }
    const auto parsed = config::parseConfiguration(file.bytes);
    if (!parsed.configuration) {
        err << "vantor-cli: " << path << ": " << parsed.error.toStdString() << '\n';
        return std::nullopt;
    }
    return parsed.configuration;
}

// Why a file was not written; a FIFO, a device or a folder is named as such.
void writeFailure(const std::string& path, const files::FileResult& result, std::ostream& err) {
    err << "vantor-cli: cannot write " << path;
    if (result.problem == files::FileProblem::NotRegular)
        err << ": it is " << files::kindName(result.kind) << ", not a regular file";
    else if (!result.systemError.isEmpty())
        err << ": " << result.systemError.toStdString();
    err << '\n';
}

// One command's bench: the session the window runs its operations on, with the status texts
// as lines and the message boxes as "vantor-cli: <text>" on `err`. Its jobs run one at a
// time, each to its end before the next is asked for.
class CommandBench {
  public:
    CommandBench(const CliRequest& request, std::ostream& err)
        : ports_(catalogueOptions(request)),
          status_(err),
          prompter_(err, "vantor-cli: "),
          session_(clock_, random_, ports_, status_, progress_, prompter_) {}

    // Runs `work` as a job and waits for its end.
    void run(session::BenchSession::Work work) {
        session_.start(std::move(work));
        session_.waitUntilIdle();
    }

    // Puts the device in use and opens it.
    bool open(const std::string& device) {
        bool opened = false;
        run([&](Job& job) {
            job.usePort(std::make_unique<link::QtSerialPort>(QString::fromStdString(device)));
            opened = job.port()->open();
        });
        return opened;
    }

    // The window's read all: the whole parameter block; nothing when the board cannot be read.
    std::optional<RegisterImage> readAll() {
        status_.setStatus(editor::kStatusReadingAll.toStdString());
        std::optional<RegisterImage> image;
        run([&](Job& job) {
            if (editor::readParameterBlock(job) != editor::ReadOutcome::Read) return;
            image = job.registers().image();
            editor::finishReadAll(job);
        });
        return image;
    }

    // The window's write all of planned writes, its save included.
    editor::WriteAllOutcome writeAll(const std::vector<editor::PlannedWrite>& writes) {
        auto outcome = editor::WriteAllOutcome::NotOpened;
        run([&](Job& job) { outcome = editor::writeParameterSet(job, writes); });
        return outcome;
    }

    // The window's "应用参数" outside calibration mode: the hardware parameters, then the save.
    editor::ApplyOutcome applyHardware(const std::vector<editor::PlannedWrite>& writes) {
        auto outcome = editor::ApplyOutcome::NotOpened;
        run([&](Job& job) { outcome = editor::applyHardwareParameters(job, writes, false); });
        return outcome;
    }

  private:
    SteadyClock clock_;
    StdRandomSource random_;
    link::CataloguePortProvider ports_;
    StreamStatusSink status_;
    SilentProgressSink progress_;
    StreamPrompter prompter_;
    session::BenchSession session_;
};

// The bench with the command line's port open, or nothing with the reason on `err`.
std::unique_ptr<CommandBench> openBench(const CliRequest& request, std::ostream& err) {
    const auto device = resolveDevice(request, err);
    if (!device) return nullptr;
    auto bench = std::make_unique<CommandBench>(request, err);
    if (bench->open(*device)) return bench;
    err << "vantor-cli: cannot open " << *device << '\n';
    return nullptr;
}

std::optional<RegisterImage> readBoard(CommandBench& bench, std::ostream& err) {
    auto image = bench.readAll();
    if (!image) err << "vantor-cli: the board could not be read\n";
    return image;
}

int configRead(const CliRequest& request, std::ostream& err) {
    // Opened first, so that a file that cannot be written costs no read of the board. The
    // file takes its new text whole on commit, or keeps the old one.
    files::WholeFileWriter file(pathOf(request.file));
    if (const files::FileResult opened = file.open(); !opened.ok()) {
        writeFailure(request.file, opened, err);
        return kExitBoardOrFile;
    }
    const auto bench = openBench(request, err);
    if (!bench) return kExitNoPort;
    const auto image = readBoard(*bench, err);
    if (!image) return kExitBoardOrFile;
    const auto made =
        config::makeConfiguration(config::textsFromImage(*image), *image,
                                  config::programVersionText(), QDateTime::currentDateTimeUtc());
    if (!made.configuration) {
        err << "vantor-cli: " << made.error.toStdString() << '\n';
        return kExitBoardOrFile;
    }
    const QByteArray json = config::toJson(*made.configuration);
    if (file.device().write(json) != json.size()) {
        err << "vantor-cli: cannot write " << request.file << '\n';
        return kExitBoardOrFile;
    }
    if (const files::FileResult written = file.commit(); !written.ok()) {
        writeFailure(request.file, written, err);
        return kExitBoardOrFile;
    }
    return kExitOk;
}

const editor::PlannedWrite* firstRefused(const std::vector<editor::PlannedWrite>& plans) {
    for (const auto& w : plans)
        if (w.kind == editor::PlannedWrite::Kind::Refused) return &w;
    return nullptr;
}

int configWrite(const CliRequest& request, std::ostream& out, std::ostream& err) {
    const auto file = loadConfiguration(request.file, err);
    if (!file) return kExitBoardOrFile;
    // The configuration class always comes from the file.
    const auto zeroSpan = editor::zeroOutputSpanRefusal(
        [&](const editor::Parameter& p) { return file->texts.at(&p); });
    if (zeroSpan) {
        err << "vantor-cli: " << request.file
            << ": output_range_zero, output_range_full_scale: " << zeroSpan->toStdString() << '\n';
        return kExitBoardOrFile;
    }
    const auto bench = openBench(request, err);
    if (!bench) return kExitNoPort;
    const auto before = readBoard(*bench, err);
    if (!before) return kExitBoardOrFile;

    config::ClassSelection taken;
    taken.calibration = request.withCalibration;
    taken.identity = request.withId;
    const ParameterTexts board = config::textsFromImage(*before);
    const ParameterTexts fromFile = config::merged(board, file->texts, taken);
    const auto textOf = [&](const editor::Parameter& p) { return fromFile.at(&p); };

    // Write all, and where the file changes what only "应用参数" writes, the hardware parameters
    // the way it sends them. A value the board's image cannot take (a list code beyond its list
    // that only the file's board kept) is refused before anything is written.
    const auto writes = editor::planWriteAll(textOf, *before);
    const auto applied = config::differsWhereOnlyApplyWrites(board, fromFile, *before)
                             ? editor::planApplyHardware(textOf, *before)
                             : std::vector<editor::PlannedWrite>{};
    for (const editor::PlannedWrite* refused : {firstRefused(writes), firstRefused(applied)}) {
        if (!refused) continue;
        err << "vantor-cli: " << request.file << ": " << refused->parameter->key << ": "
            << refused->refusal.toStdString() << '\n';
        return kExitBoardOrFile;
    }
    if (bench->writeAll(writes) != editor::WriteAllOutcome::Saved ||
        (!applied.empty() && bench->applyHardware(applied) != editor::ApplyOutcome::Saved)) {
        err << "vantor-cli: the board could not be written\n";
        return kExitBoardOrFile;
    }
    const auto after = readBoard(*bench, err);
    if (!after) return kExitBoardOrFile;
    const ParameterTexts expected = editor::textsAfterWriteAllAndApply(textOf);
    const auto rows = config::differences(expected, config::textsFromImage(*after), *after);
    if (rows.empty()) return kExitOk;
    out << config::differencesTable(rows, "expected", "board");
    err << "vantor-cli: the board does not hold the values written\n";
    return kExitFailed;
}

int configDiff(const CliRequest& request, std::ostream& out, std::ostream& err) {
    const auto file = loadConfiguration(request.file, err);
    if (!file) return kExitBoardOrFile;
    const auto bench = openBench(request, err);
    if (!bench) return kExitNoPort;
    const auto image = readBoard(*bench, err);
    if (!image) return kExitBoardOrFile;
    const auto rows = config::differences(config::textsFromImage(*image), file->texts, *image);
    if (rows.empty()) return kExitOk;
    out << config::differencesTable(rows, "board", "file");
    return kExitFailed;
}

}  // namespace

int runConfigCommand(const CliRequest& request, std::ostream& out, std::ostream& err) {
    switch (request.command) {
        case Command::ConfigRead:
            return configRead(request, err);
        case Command::ConfigWrite:
            return configWrite(request, out, err);
        case Command::ConfigDiff:
            return configDiff(request, out, err);
        default:
            return kExitUsage;
    }
}

}  // namespace vantor::cli
