#pragma once
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <vector>

// Runs the program itself in its automation mode, as bench scripts and end-to-end tests do.
namespace vantor::shell::testing {

struct Outcome {
    int exitCode = -1;
    std::vector<QJsonObject> events;
    QJsonObject control(const char* name) const {
        for (const QJsonObject& e : events)
            if (e.value("event").toString() == QLatin1String("control") &&
                e.value("name").toString() == QLatin1String(name))
                return e;
        ADD_FAILURE() << "no dump of " << name;
        return {};
    }
    QJsonObject last(const char* event) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->value("event").toString() == QLatin1String(event)) return *it;
        ADD_FAILURE() << "no event " << event;
        return {};
    }
};

class Program : public ::testing::Test {
  protected:
    // A copy of the program in a folder of its own: no choice file from another run beside it.
    QString programCopy() {
        QDir(dir.path()).mkpath("program");
        const QString copy = dir.filePath("program/vantor");
        EXPECT_TRUE(QFile::copy(QStringLiteral(VANTOR_PROGRAM), copy));
        return copy;
    }
    Outcome run(const QString& script, QStringList options = {},
                const QString& program = QStringLiteral(VANTOR_PROGRAM), int timeoutMs = 60000) {
        const QString path = dir.filePath("script.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        return runFile(path, std::move(options), program, timeoutMs);
    }
    // Runs the script in the file at `path`.
    Outcome runFile(const QString& path, QStringList options = {},
                    const QString& program = QStringLiteral(VANTOR_PROGRAM),
                    int timeoutMs = 60000) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        // An empty ports folder: no real serial device of this machine takes part.
        QDir(dir.path()).mkpath("ports");
        env.insert("VANTOR_PORTS_DIR", dir.filePath("ports"));
        // A program that reads without end fails at a few gigabytes instead of taking the
        // machine's memory (the sanitizer's own allocator needs far more address space, but
        // takes a limit of its own).
#if defined(__SANITIZE_ADDRESS__)
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":max_allocation_size_mb=4096");
#else
        process.setChildProcessModifier([] {
            const rlimit limit{kProgramMemory, kProgramMemory};
            setrlimit(RLIMIT_AS, &limit);
        });
#endif
        for (auto it = environment.begin(); it != environment.end(); ++it)
            env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
        options << "--script" << path;
        process.start(program, options);
        EXPECT_TRUE(process.waitForFinished(timeoutMs))
            << "still running after " << timeoutMs << " ms";
        Outcome r;
        r.exitCode = process.exitCode();
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const QJsonDocument doc = QJsonDocument::fromJson(line);
            EXPECT_TRUE(doc.isObject()) << line.toStdString();
            r.events.push_back(doc.object());
        }
        return r;
    }
    QTemporaryDir dir;
    // Set in the program's environment on top of the test's.
    QMap<QString, QString> environment;
    static constexpr rlim_t kProgramMemory = rlim_t(4) << 30;
};

}  // namespace vantor::shell::testing
