#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Reading certificates back with poppler-utils (pdftotext, pdftoppm; installed by the set-up).
// A missing tool fails the test with its name, never skips it.
namespace vantor::records::testing {

struct ToolRun {
    bool ok = false;
    QByteArray out;
    QString error;
};

inline ToolRun runTool(const char* name, const QStringList& args) {
    const QString program = QStandardPaths::findExecutable(QLatin1String(name));
    if (program.isEmpty())
        return {
            false,
            {},
            QStringLiteral("%1 is not installed (package poppler-utils)").arg(QLatin1String(name))};
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {false, {}, QStringLiteral("%1 did not finish").arg(QLatin1String(name))};
    }
    ToolRun run;
    run.out = process.readAllStandardOutput();
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!run.ok)
        run.error =
            QStringLiteral("%1 failed: %2")
                .arg(QLatin1String(name), QString::fromLocal8Bit(process.readAllStandardError()));
    return run;
}

// The PDF's text as `pdftotext -layout` gives it: a row of a table stays on one line, pages end
// in a form feed. Empty (and the test failed) when it cannot be read.
inline QString pdfText(const QString& pdf) {
    const ToolRun run = runTool("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(run.ok) << run.error.toStdString();
    return QString::fromUtf8(run.out);
}

// Page `page` (from 1) of the PDF as a PNG at `dpi`, written to `png`; the image read back
// (null, and the test failed, when there is none).
inline QImage renderPage(const QString& pdf, int page, int dpi, const QString& png) {
    // pdftoppm names its output PREFIX-N.png (N padded to the page count's digits); -singlefile
    // drops the number.
    QString prefix = png;
    if (prefix.endsWith(QLatin1String(".png"))) prefix.chop(4);
    const ToolRun run =
        runTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                             QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    EXPECT_TRUE(run.ok) << run.error.toStdString();
    QImage image(prefix + QStringLiteral(".png"));
    EXPECT_FALSE(image.isNull()) << "no PNG came out at " << png.toStdString();
    return image;
}

}  // namespace vantor::records::testing
