/*
 * Turns the px27-sim argument list into BenchOptions. Qt's QCommandLineParser splits the words,
 * and the options are then replayed in the order given through setBenchOption, so the last of a
 * repeated option wins. Unknown options and stray positional words are reported first. Errors from
 * setBenchOption come next, then the parser's own error text. checkBenchOptions runs last on the
 * finished settings.
 */
#include "sim/bench_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>
#include <QStringList>

namespace vantor::sim {
namespace {

// Latin-1 maps every byte to one character and back: paths and texts pass whatever their
// encoding.
QString benchWord(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string benchBytes(const QString& text) {
    return text.toLatin1().toStdString();
}

}  // namespace

std::optional<BenchOptions> parseBenchOptions(const std::vector<std::string>& args,
                                              std::string& error) {
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption wireTiming(QStringLiteral("wire-timing"));
    QCommandLineParser parser;
    parser.addOption(help);
    parser.addOption(wireTiming);
    for (const std::string_view name : kBenchValueOptions)
        parser.addOption(
            QCommandLineOption(benchWord(std::string(name)), {}, QStringLiteral("VALUE")));
    // QCommandLineParser::parse treats the first entry as the program name, so a name goes in
    // front of the real arguments.
    QStringList commandLine = {QStringLiteral("px27-sim")};
    for (const std::string& arg : args) commandLine << benchWord(arg);
    const bool parsed = parser.parse(commandLine);

    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        const QString& name = unknown.front();
        // The parser gives names without dashes, so a one-letter name gets one dash back and a
        // longer one gets two.
        error = "unknown option " + std::string(name.size() == 1 ? "-" : "--") + benchBytes(name) +
                " (see --help)";
        return std::nullopt;
    }
    if (const QStringList words = parser.positionalArguments(); !words.isEmpty()) {
        error = "unknown option " + benchBytes(words.front()) + " (see --help)";
        return std::nullopt;
    }
    // The options in the order given, each with its next value.
    BenchOptions options;
    // optionNames lists every occurrence in order, and values(name) lists that name's values in
    // order. The counter pairs the k-th occurrence with the k-th value: "--fault a --port 3
    // --fault b" gives fault→"a", port→"3", fault→"b".
    QHash<QString, qsizetype> used;
    for (const QString& name : parser.optionNames()) {
        if (help.names().contains(name)) {
            options.help = true;
            continue;
        }
        if (name == wireTiming.names().front()) {
            options.wire.paced = true;
            continue;
        }
        const QStringList values = parser.values(name);
        const qsizetype at = used[name]++;
        const std::string option = "--" + benchBytes(name);
        // An occurrence with no value left for it is reported as needing one.
        if (at >= values.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        if (!setBenchOption(options, option, benchBytes(values[at]), error)) return std::nullopt;
    }
    // Checked only after the replay, so a bad value earlier on the line is the error reported, not
    // the parser's text.
    if (!parsed) {
        error = benchBytes(parser.errorText());
        return std::nullopt;
    }
    if (!checkBenchOptions(options, error)) return std::nullopt;
    return options;
}

}  // namespace vantor::sim
