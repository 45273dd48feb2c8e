// vantor: the bench engineer's tool for configuring and calibrating 4-20 mA transmitter boards
// through a PX27 serial debugger.
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "bench_window.h"
#include "core/clock.h"
#include "core/random_source.h"
#include "i18n/language.h"
#include "link/catalogue_port_provider.h"
#include "link/link.h"
#include "records/record_settings.h"
#include "records/records_service.h"
#include "records/store_location.h"
#include "records/ui/event_recorder.h"
#include "records/ui/records_window.h"
#include "records/ui/reference_gate.h"
#include "records/unsaved_records.h"
#include "session/bench_session.h"
#include "settings/settings_opener.h"
#include "shell/frames.h"
#include "shell/main_window.h"
#include "shell/prompters.h"
#include "shell/script_runner.h"
#include "shell/status_panels.h"
#include "shell/window_model.h"
#include "sim/pty_host.h"
#include "uikit/window_context.h"
#include "verification/input_applier.h"
#include "verification/ui/verification_window.h"

namespace {

// The program's own texts, in the catalogue context "main".
class MainTexts {
    Q_DECLARE_TR_FUNCTIONS(main)
};

// The demo bench's debugger answers on this port number.
constexpr int kDemoPort = 1;

struct Options {
    QString script;
    QString portsDir;
    bool service = false;
    bool demo = false;
    std::optional<QString> records;                  // --records URL, when given
    std::optional<vantor::i18n::Language> language;  // --lang, for this run only
};

Options parseOptions(QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Configures and calibrates 4-20 mA transmitter boards through a PX27 "
                       "debugger."));
    parser.addHelpOption();
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("Runs a bench script; JSON lines on stdout."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption service(
        QStringLiteral("service"),
        QStringLiteral("Shows the raw register page and the single-command console."));
    const QCommandLineOption ports(QStringLiteral("ports"),
                                   QStringLiteral("Folder of comN links that pin port numbers."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Starts a simulated debugger and board on a pseudo-terminal."));
    const QCommandLineOption records(
        QStringLiteral("records"),
        QStringLiteral("Where the calibration records are kept: postgresql://user@host:port/db, "
                       "sqlite://PATH or a file path (default: the records/url setting, or the "
                       "local SQLite file)."),
        QStringLiteral("URL"));
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("The language of the window for this run: zh (Chinese) or en (English); "
                       "default: the language chosen in the window, else Chinese."),
        QStringLiteral("LANG"));
    parser.addOptions({script, service, ports, demo, records, lang});
    parser.process(app);
    std::optional<vantor::i18n::Language> language;
    if (parser.isSet(lang)) {
        language = vantor::i18n::parseLanguage(parser.value(lang));
        if (!language) {
            std::cerr << "vantor: --lang takes zh or en\n";
            std::exit(2);
        }
    }
    return {parser.value(script),
            parser.value(ports),
            parser.isSet(service),
            parser.isSet(demo),
            parser.isSet(records) ? std::optional(parser.value(records)) : std::nullopt,
            language};
}

// With VANTOR_FIRST_PAINT set, the wall-clock time of the window's first paint (ms since the
// epoch) goes to standard error; the value "exit" also ends the program there. The start-up
// benchmark reads it.
class FirstPaintProbe : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            std::cerr << "first-paint-epoch-ms " << ms.count() << std::endl;
            if (qEnvironmentVariable("VANTOR_FIRST_PAINT") == QLatin1String("exit"))
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace vantor;
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Vantor"));
    QCoreApplication::setApplicationName(QStringLiteral("vantor"));
    const Options options = parseOptions(app);
    shell::installFontSubstitutions();

    // The calibration records: the store named by --records, else by the records/url setting,
    // else the local SQLite file. The service and the settings outlive the windows.
    const std::unique_ptr<QSettings> settings =
        settings::openSettings(settings::defaultSettingsPath());
    i18n::installLanguage(options.language.value_or(i18n::savedLanguage(settings.get())));
    const QString recordsUrl =
        options.records.value_or(records::loadRecordSettings(settings.get()).storeUrl);
    const records::ParsedLocation recordsLocation = records::parseStoreLocation(recordsUrl);
    if (!recordsLocation.location) {
        // The reason never repeats the URL: it may hold a password.
        const QString where = options.records
                                  ? QStringLiteral("--records")
                                  : QStringLiteral("the setting records/url in %1")
                                        .arg(settings ? settings->fileName() : QString());
        const QString text = QStringLiteral("%1: %2").arg(where, recordsLocation.error);
        std::cerr << "vantor: " << text.toStdString() << '\n';
        if (!options.records && options.script.isEmpty())
            QMessageBox::critical(nullptr, MainTexts::tr("Vantor校准软件"),
                                  MainTexts::tr("记录库地址无效，程序没有启动。\n%1").arg(text));
        return 2;
    }
    records::RecordsService recordsService(*recordsLocation.location);

    // The demo bench: a simulated debugger behind a pseudo-terminal, pinned to a port number
    // in a private ports folder.
    std::unique_ptr<sim::PtyHost> demoBench;
    QTemporaryDir demoPorts;
    link::CatalogueOptions catalogue;
    if (!options.portsDir.isEmpty()) catalogue.portsDir = options.portsDir.toStdString();
    if (options.demo) {
        demoBench = std::make_unique<sim::PtyHost>();
        std::string error;
        if (!demoPorts.isValid() ||
            !demoBench->start({demoPorts.path().toStdString(), kDemoPort}, error)) {
            std::cerr << "vantor: cannot start the demo bench: " << error << '\n';
            return 2;
        }
        catalogue.portsDir = demoPorts.path().toStdString();
    }

    SteadyClock clock;
    StdRandomSource random;
    shell::JsonLines json(std::cout);
    link::CataloguePortProvider ports(catalogue);

    auto window = std::make_unique<shell::FrmTest>();
    shell::StatusBarSink status(*window->statusBar());
    shell::ProgressBarSink progress(*window->progress());
    std::unique_ptr<Prompter> prompter;
    shell::JsonPrompter* scriptPrompter = nullptr;
    if (options.script.isEmpty()) {
        prompter = std::make_unique<shell::MessageBoxPrompter>(*window);
    } else {
        auto owned = std::make_unique<shell::JsonPrompter>(json);
        scriptPrompter = owned.get();
        prompter = std::move(owned);
    }
    session::BenchSession bench(clock, random, ports, status, progress, *prompter);

    shell::startUp(*window, {shell::SkinChoiceFile::forThisProgram()});
    auto context = std::make_unique<ui::WindowContext>(*window, window->controls(),
                                                       ui::Services{status, *prompter, bench});
    const shell::InstalledFrames frames = shell::installFrames(*context);
    auto* recordsWindow = ui::installRecordsWindow(*context, recordsService, settings.get());
    // Each calibration event becomes a record; the records window shows it once written.
    // Records the store refused wait in the data folder until it takes them.
    auto* recorder =
        ui::installEventRecorder(*context, recordsService, settings.get(),
                                 records::defaultUnsavedRecordsFile(), frames.verification);
    QObject::connect(recorder, &ui::EventRecorder::recordSaved, recordsWindow,
                     &ui::RecordsWindow::refresh);
    if (scriptPrompter) {
        // Nobody to ask: the operator remembered, or the account running the script.
        recorder->setOperatorQuestion([](const QString& remembered) -> std::optional<QString> {
            if (!remembered.isEmpty()) return remembered;
            return qEnvironmentVariable("USER", QStringLiteral("automation"));
        });
    }
    // Each verification point's input: the demo bench sets its board itself, a script answers
    // the question as it was told, the engineer otherwise uses the window's dialog.
    if (auto* checks = frames.verification) {
        // A run with a reference past its due date needs the engineer's reason; a script has
        // nobody to give one, and such a run is refused.
        auto* gate = ui::installReferenceGate(*context, recordsWindow->referenceChoice(), *recorder,
                                              *checks);
        if (scriptPrompter) gate->setOverrideQuestion(nullptr);
        if (demoBench)
            checks->setInputApplier(std::make_unique<verification::SimulatedInputApplier>(
                [bench = demoBench.get()](double input) { bench->setInput(input); }));
        else if (scriptPrompter)
            checks->setInputApplier(
                std::make_unique<verification::PrompterInputApplier>(*prompter));
    }
    if (options.service) {
        // Three tabs are shown then; they share the row so none is pushed off the edge.
        window->tabs()->setTabVisible(shell::kRawTab, true);
        window->tabs()->setTabsPerRow(3);
        window->control<QWidget>(QStringLiteral("Frame0(3)"))->show();
    }
    // Closing while an operation runs stops it and waits for it. An event not yet kept as a
    // record is offered for keeping first (a script keeps its records with 保存记录 itself).
    window->setEndAction(
        [&bench, &recordsService, recorder, &prompter, scripted = scriptPrompter != nullptr] {
            if (!scripted && recorder->hasContent() &&
                prompter->ask(
                    MainTexts::tr("本次校准还没有保存为校准记录，现在保存吗？").toStdString()) &&
                recorder->save())
                recordsService.waitUntilDone();
            bench.close();
            QCoreApplication::exit(0);
        });
    if (qEnvironmentVariableIsSet("VANTOR_FIRST_PAINT"))
        window->installEventFilter(new FirstPaintProbe(window.get()));
    window->showMaximized();

    std::unique_ptr<app::BenchWindow> companion;
    if (demoBench) {
        // Above the main window, clear of what the main page shows and offers.
        companion = std::make_unique<app::BenchWindow>(
            *demoBench, kDemoPort, *window, *window->control<QWidget>(QStringLiteral("Picture1")));
        companion->show();
    }

    std::unique_ptr<shell::ScriptRunner> runner;
    if (!options.script.isEmpty()) {
        runner = std::make_unique<shell::ScriptRunner>(*window, json, &bench, scriptPrompter);
        QTimer::singleShot(0, [&] { QCoreApplication::exit(runner->runFile(options.script)); });
    }
    const int status_code = app.exec();

    // The frames go with the window, before the session, the ports and the bench they use.
    companion.reset();
    window.reset();
    context.reset();
    return status_code;
}
