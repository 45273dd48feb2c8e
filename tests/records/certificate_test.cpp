#include "records/certificate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "i18n/language.h"
#include "pdf_tools.h"
#include "records_fixture.h"

// The calibration certificate as a PDF, read back with pdftotext and drawn with pdftoppm; and
// the one record a certificate is made of, found by its id in both stores.
namespace vantor::records {
namespace {

using testing::utcAt;

RunPoint point(double input, double reference, double expected, double measured, double errorMa,
               double errorPercent, bool passed) {
    return {input, reference, expected, measured, errorMa, errorPercent, passed};
}

// Two runs with values chosen so that each prints one way: as found fails, as left passes.
CalibrationRecord certificateRecord() {
    CalibrationRecord r = newRecord();
    r.boardId = QStringLiteral("CERT-B-042");
    r.productType = QStringLiteral("压力变送器 PX-27");
    r.range = {0, 1000, QStringLiteral("kPa")};
    r.operatorName = QStringLiteral("张伟");
    r.station = QStringLiteral("工位 3");
    r.recorded = utcAt("2026-03-05T06:30:00.000Z");
    r.utcOffsetSeconds = 8 * 3600;
    r.programVersion = QStringLiteral("vantor 1.0");
    r.debuggerVersion = QStringLiteral("PX27V1.04");
    r.reference = {QStringLiteral("Druck DPI 620"), QStringLiteral("SN-0042"), QDate(2027, 3, 31)};

    VerificationRun found;
    found.kind = RunKind::AsFound;
    found.started = utcAt("2026-03-05T06:10:00.000Z");
    found.tolerancePercent = 0.1;
    found.passed = false;
    found.points = {point(0, 0.012, 4, 4.0120, 0.0120, 0.075, true),
                    point(250, 250.031, 8, 8.0256, 0.0256, 0.160, false),
                    point(500, 499.987, 12, 11.9816, -0.0184, -0.115, false),
                    point(750, 750.044, 16, 16.0320, 0.0320, 0.200, false),
                    point(1000, 999.958, 20, 20.0048, 0.0048, 0.030, true)};
    VerificationRun left;
    left.kind = RunKind::AsLeft;
    left.started = utcAt("2026-03-05T06:25:00.000Z");
    left.tolerancePercent = 0.1;
    left.passed = true;
    left.points = {point(0, 0.004, 4, 4.0016, 0.0016, 0.010, true),
                   point(250, 250.006, 8, 7.9992, -0.0008, -0.005, true),
                   point(500, 500.010, 12, 12.0024, 0.0024, 0.015, true),
                   point(750, 749.998, 16, 15.9968, -0.0032, -0.020, true),
                   point(1000, 1000.002, 20, 20.0040, 0.0040, 0.025, true)};
    r.runs = {found, left};
    r.dacCodes = DacCodes{812, 4017};
    r.parameterSet = QStringLiteral("{\"format\": \"vantor-board-configuration\"}\n");
    r.parameterSetSha256 = parameterSetHash(r.parameterSet);
    r.audit = {{QStringLiteral("range.zero"), QStringLiteral("10"), QStringLiteral("0"),
                utcAt("2026-03-05T06:20:00.000Z")},
               {QStringLiteral("dac.low"), QStringLiteral("800"), QStringLiteral("812"),
                utcAt("2026-03-05T06:21:00.000Z")}};
    return r;
}

// The points' rows as pdftotext lays them out: number, input, reference, expected, measured,
// errors in mA and in % of span, judgement.
const std::vector<QStringList>& expectedRows() {
    static const std::vector<QStringList> rows = {
        {"1", "0", "0.012", "4.0000", "4.0120", "+0.0120", "+0.075", "合格"},
        {"2", "250", "250.031", "8.0000", "8.0256", "+0.0256", "+0.160", "不合格"},
        {"3", "500", "499.987", "12.0000", "11.9816", "-0.0184", "-0.115", "不合格"},
        {"4", "750", "750.044", "16.0000", "16.0320", "+0.0320", "+0.200", "不合格"},
        {"5", "1000", "999.958", "20.0000", "20.0048", "+0.0048", "+0.030", "合格"},
        {"1", "0", "0.004", "4.0000", "4.0016", "+0.0016", "+0.010", "合格"},
        {"2", "250", "250.006", "8.0000", "7.9992", "-0.0008", "-0.005", "合格"},
        {"3", "500", "500.010", "12.0000", "12.0024", "+0.0024", "+0.015", "合格"},
        {"4", "750", "749.998", "16.0000", "15.9968", "-0.0032", "-0.020", "合格"},
        {"5", "1000", "1000.002", "20.0000", "20.0040", "+0.0040", "+0.025", "合格"},
    };
    return rows;
}

// A line holding the words in order, blanks between them.
QRegularExpression rowPattern(const QStringList& words) {
    QStringList escaped;
    for (const QString& word : words) escaped << QRegularExpression::escape(word);
    return QRegularExpression(
        QStringLiteral("(^|\\s)") + escaped.join(QStringLiteral("\\s+")) +
            QStringLiteral("(\\s|$)"),
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption);
}

class Certificate : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::ensureApplication();
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // Writes the certificate and returns its text (empty when it failed).
    QString written(const CalibrationRecord& record, const QString& path) {
        const QString error = writeCertificate(record, path);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(QFileInfo(path).size() > 0);
        // VANTOR_KEEP_CERTIFICATES=FOLDER keeps a copy of each to look at.
        if (const QByteArray keep = qgetenv("VANTOR_KEEP_CERTIFICATES"); !keep.isEmpty()) {
            const QString copy =
                QDir(QString::fromLocal8Bit(keep)).filePath(QFileInfo(path).fileName());
            QFile::remove(copy);
            QFile::copy(path, copy);
        }
        return testing::pdfText(path);
    }

    QTemporaryDir dir;
};

TEST_F(Certificate, HoldsTheRecordsDataEveryPointAndBothResultsAsText) {
    const CalibrationRecord record = certificateRecord();
    const QString pdf = file("certificate.pdf");
    const QString text = written(record, pdf);
    ASSERT_FALSE(text.isEmpty());

    // Chinese is embedded as text, not drawn as outlines: pdftotext reads it.
    for (const char* label :
         {"校准证书", "板卡编号",     "产品类型",    "输出范围", "操作员",
          "工位",     "时间 (UTC)",   "时间 (当地)", "程序版本", "调试器版本",
          "参考标准", "参考标准编号", "证书有效期",  "DAC码",    "参数集哈希 (SHA-256)",
          "结论",     "来料校验",     "出厂校验",    "误差曲线", "允差",
          "判定",     "写入记录"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
    for (const QString& data :
         {record.boardId, record.productType, record.operatorName, record.station,
          record.programVersion, record.debuggerVersion, record.reference.description,
          record.reference.serial, QStringLiteral("2027-03-31"), record.parameterSetSha256,
          record.id.toString(QUuid::WithoutBraces), QStringLiteral("2026-03-05 06:30:00 UTC"),
          QStringLiteral("2026-03-05 14:30:00 (UTC+08:00)"),
          QStringLiteral("0 ~ 1000 kPa → 4 ~ 20 mA"), QStringLiteral("低端 812，高端 4017"),
          QStringLiteral("range.zero"), QStringLiteral("dac.low"),
          QStringLiteral("2026-03-05 06:21:00")})
        EXPECT_TRUE(text.contains(data)) << data.toStdString();

    for (const QStringList& row : expectedRows())
        EXPECT_TRUE(rowPattern(row).match(text).hasMatch()) << row.join(' ').toStdString();
    // Each run's tolerance and result, the as-found run first; the record's conclusion.
    const QRegularExpression toleranceLine(
        QStringLiteral("允差 ±0.1 % 量程（16 mA 量程，±0.016 mA）\\s+结果\\s+(不?合格)"),
        QRegularExpression::UseUnicodePropertiesOption);
    QStringList results;
    for (auto it = toleranceLine.globalMatch(text); it.hasNext();) results << it.next().captured(1);
    EXPECT_EQ(results, (QStringList{"不合格", "合格"})) << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("结论：\\s*合格"),
                                   QRegularExpression::UseUnicodePropertiesOption)
                    .match(text)
                    .hasMatch());

    // One or two pages, each ending in a form feed.
    EXPECT_GE(text.count(QLatin1Char('\f')), 1);
    EXPECT_LE(text.count(QLatin1Char('\f')), 2);

    // Page 1 draws: an A4 page at 60 dpi, with ink on it.
    const QImage page = testing::renderPage(pdf, 1, 60, file("page1.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(QFileInfo(file("page1.png")).size(), 10000);
    EXPECT_NEAR(page.width(), 496, 3);
    EXPECT_NEAR(page.height(), 702, 3);
    int ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) ++ink;
    EXPECT_GT(ink, 5000);
}

// A point whose current never settled shows why it failed beside its last reading, whose error
// lies inside the tolerance.
TEST_F(Certificate, APointThatNeverSettledSaysSoBesideItsFail) {
    const QString text =
        written(testing::withUnsettledPoint(certificateRecord()), file("unsettled.pdf"));
    EXPECT_TRUE(rowPattern({"2", "250", "250.031", "8.0000", "8.0010", "+0.0010", "+0.006",
                            "不合格（未稳定）"})
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    // The other points keep their bare judgement.
    EXPECT_TRUE(rowPattern(expectedRows()[2]).match(text).hasMatch());
    EXPECT_EQ(text.count(QStringLiteral("未稳定")), 1);
}

TEST_F(Certificate, AnUnwritablePathGivesAnErrorAndLeavesNothing) {
    QFile plain(file("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QStringList before =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& path : {file("plain/x.pdf"), file("missing/x.pdf"), file("folder")}) {
        SCOPED_TRACE(path.toStdString());
        const QString error = writeCertificate(certificateRecord(), path);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            before);
        EXPECT_TRUE(QDir(file("folder")).isEmpty());
    }
    EXPECT_FALSE(writeCertificate(certificateRecord(), QString()).isEmpty());
}

TEST_F(Certificate, ReplacesAnOlderFileWhole) {
    QFile old(file("c.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file, much shorter than a certificate");
    old.close();
    const QString text = written(certificateRecord(), file("c.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("CERT-B-042")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"c.pdf"});
}

TEST_F(Certificate, BareRecordsStillMakeACertificate) {
    // No runs, no DAC codes, empty texts, no times.
    CalibrationRecord bare;
    const QString bareText = written(bare, file("bare.pdf"));
    EXPECT_TRUE(bareText.contains(QStringLiteral("校准证书")));
    EXPECT_TRUE(bareText.contains(QStringLiteral("无校验记录")));
    // A record without any run was never verified: it says so, and never "不合格".
    EXPECT_TRUE(bareText.contains(QStringLiteral("未校验")));
    EXPECT_TRUE(bareText.contains(QStringLiteral("已写入板卡，没有校验")));
    EXPECT_FALSE(bareText.contains(QStringLiteral("不合格")));
    EXPECT_FALSE(bareText.contains(QStringLiteral("误差曲线")));  // nothing to plot

    // Runs without points, one run of a kind only, a reversed range, odd texts.
    CalibrationRecord odd = certificateRecord();
    odd.boardId = QStringLiteral("<b>&amp;\n第二行");
    odd.range = {100, -100, QString()};
    odd.dacCodes.reset();
    odd.runs[0].points.clear();
    odd.runs.erase(odd.runs.begin() + 1);
    odd.audit.clear();
    const QString oddText = written(odd, file("odd.pdf"));
    EXPECT_TRUE(oddText.contains(QStringLiteral("<b>&amp;"))) << oddText.toStdString();
    EXPECT_TRUE(oddText.contains(QStringLiteral("第二行")));
    EXPECT_TRUE(oddText.contains(QStringLiteral("无测量点")));
    EXPECT_TRUE(oddText.contains(QStringLiteral("未记录")));  // the DAC codes
    EXPECT_TRUE(oddText.contains(QStringLiteral("无写入记录")));

    // Values a plot cannot scale: huge, equal or not numbers at all.
    CalibrationRecord extreme = certificateRecord();
    extreme.range = {1e17, 1e17 + 10, QStringLiteral("Pa")};
    extreme.runs[0].points[0].input = 1e17;
    extreme.runs[0].points[1].input = std::nan("");
    extreme.runs[0].points[2].errorPercent = 1e308;
    extreme.runs[1].points[0].errorPercent = -std::numeric_limits<double>::infinity();
    extreme.runs[1].tolerancePercent = std::nan("");
    const QString extremeText = written(extreme, file("extreme.pdf"));
    EXPECT_TRUE(extremeText.contains(QStringLiteral("CERT-B-042")));
}

TEST_F(Certificate, ALongAuditTrailRunsOverPagesWithEveryEntry) {
    CalibrationRecord record = certificateRecord();
    record.audit.clear();
    for (int i = 0; i < 150; ++i)
        record.audit.push_back({QStringLiteral("param.%1").arg(i), QString::number(i),
                                QString::number(i + 1),
                                utcAt("2026-03-05T06:00:00.000Z").addSecs(i)});
    // Runs of many points, repeated.
    for (int copy = 0; copy < 2; ++copy) record.runs.push_back(record.runs[copy]);
    const QString text = written(record, file("long.pdf"));
    EXPECT_GE(text.count(QLatin1Char('\f')), 3);
    for (int i = 0; i < 150; ++i)
        EXPECT_TRUE(rowPattern({QString::number(i + 1), QStringLiteral("param.%1").arg(i)})
                        .match(text)
                        .hasMatch())
            << i;
    EXPECT_TRUE(text.contains(QStringLiteral("来料校验（第 2 次）")));
    EXPECT_TRUE(text.contains(QStringLiteral("出厂校验（第 2 次）")));
    const int pages = static_cast<int>(text.count(QLatin1Char('\f')));
    EXPECT_TRUE(text.contains(QStringLiteral("第 %1 页，共 %1 页").arg(pages)));
}

// ---- the certificate a laboratory signs: number, method, conditions, signatures, draft ----

// The record as the store gives it back once numbered and approved.
CalibrationRecord signedOff(CalibrationRecord r) {
    r.certificateNumber = CertificateNumber{QStringLiteral("SH3"), 42};
    r.environment = {23.4, 41.5};
    r.method = {kMethodManual, QStringLiteral("vantor 1.2")};
    r.approval =
        Approval{QStringLiteral("李娜"), utcAt("2026-03-06T02:15:00.000Z"), contentHash(r)};
    return r;
}

// The pages of pdftotext's text (each ended by a form feed).
QStringList pagesOf(const QString& text) {
    QStringList pages = text.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Where `what` first stands in `text`; fails the test when it is missing.
qsizetype at(const QString& text, const QString& what) {
    const qsizetype index = text.indexOf(what);
    EXPECT_GE(index, 0) << what.toStdString();
    return index;
}

class SignedCertificate : public Certificate {
  protected:
    void TearDown() override { i18n::installLanguage(i18n::Language::Chinese); }
};

TEST_F(SignedCertificate, HoldsEveryItemInBothLanguagesInTheirOrder) {
    const CalibrationRecord record = signedOff(certificateRecord());
    struct Case {
        i18n::Language language;
        std::vector<const char*> items;  // anywhere
        // In this order: the results, the validity, the signatures, the annex, the end mark.
        std::vector<const char*> order;
    };
    const Case cases[] = {
        {i18n::Language::Chinese,
         {"证书编号 SH3-000042", "校准方法", "手动验证", "版本 vantor 1.2", "环境温度", "23.4 °C",
          "相对湿度", "41.5 %", "板卡编号", "产品类型", "输出范围", "姓名：张伟",
          "日期：2026-03-05", "姓名：李娜", "日期：2026-03-06", "批准", "来料校验", "出厂校验"},
         {"校验结果", "结论：", "本证书结果仅对所校准的物品有效。", "校准员签字：", "批准人签字：",
          "附录：写入记录（审计追踪）", "dac.low", "2026-03-06 02:15:00", "— 证书结束 —"}},
        {i18n::Language::English,
         {"Certificate No. SH3-000042", "Method", "manual verification", "version vantor 1.2",
          "Ambient temperature", "23.4 °C", "Relative humidity", "41.5 %", "Name: 张伟",
          "Date: 2026-03-05", "Name: 李娜", "Date: 2026-03-06", "Approval", "As found", "As left"},
         {"Verification results", "The results relate only to the item calibrated.",
          "Calibrated by:", "Approved by:", "Annex: Writes to the board (audit trail)", "dac.low",
          "2026-03-06 02:15:00", "— End of certificate —"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(i18n::languageCode(c.language).toStdString());
        i18n::installLanguage(c.language);
        const QString text = written(record, file("signed.pdf"));
        ASSERT_FALSE(text.isEmpty());
        for (const char* item : c.items)
            EXPECT_TRUE(text.contains(QString::fromUtf8(item))) << item;
        for (const QString& data :
             {record.boardId, record.productType, QStringLiteral("0 ~ 1000 kPa → 4 ~ 20 mA")})
            EXPECT_TRUE(text.contains(data)) << data.toStdString();
        qsizetype before = -1;
        for (const char* item : c.order) {
            const qsizetype index = at(text, QString::fromUtf8(item));
            EXPECT_GT(index, before) << item << " comes too early";
            before = std::max(before, index);
        }
        // The end mark is the last content: only the page's foot follows it.
        const QString last = pagesOf(text).last();
        const QString mark = QString::fromUtf8(c.order.back());
        EXPECT_EQ(text.count(mark), 1);
        const QStringList after =
            last.mid(last.indexOf(mark) + mark.size()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList written;
        for (const QString& line : after)
            if (!line.trimmed().isEmpty()) written << line.trimmed();
        EXPECT_EQ(written.size(), 1) << written.join('|').toStdString();
    }
}

// Each page's foot says which of how many it is, the total right on every page; its heading
// carries the certificate's number. Nothing stands below the foot: no text hidden there.
TEST_F(SignedCertificate, EveryPageSaysItsNumberOfTheRightTotal) {
    CalibrationRecord record = signedOff(certificateRecord());
    for (int i = 0; i < 150; ++i)
        record.audit.push_back({QStringLiteral("param.%1").arg(i), QString::number(i),
                                QString::number(i + 1),
                                utcAt("2026-03-05T06:00:00.000Z").addSecs(i)});
    for (const auto& [language, foot, head] :
         {std::tuple{i18n::Language::Chinese, "第 %1 页，共 %2 页", "证书编号 SH3-000042"},
          std::tuple{i18n::Language::English, "Page %1 of %2", "No. SH3-000042"}}) {
        SCOPED_TRACE(i18n::languageCode(language).toStdString());
        i18n::installLanguage(language);
        const QStringList pages = pagesOf(written(record, file("pages.pdf")));
        ASSERT_GE(pages.size(), 4);
        for (qsizetype page = 0; page < pages.size(); ++page) {
            SCOPED_TRACE(page + 1);
            const QString own = QString::fromUtf8(foot).arg(page + 1).arg(pages.size());
            EXPECT_EQ(pages[page].count(own), 1);
            EXPECT_TRUE(pages[page].contains(QString::fromUtf8(head)));
            // The foot is the page's last line.
            QStringList lines = pages[page].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_TRUE(lines.last().contains(own)) << lines.last().toStdString();
        }
    }
}

TEST_F(SignedCertificate, ARecordNotApprovedIsADraftOnEveryPage) {
    const CalibrationRecord approved = signedOff(certificateRecord());
    CalibrationRecord draft = approved;
    draft.approval.reset();
    for (const auto& [language, mark] : {std::pair{i18n::Language::Chinese, "草稿"},
                                         std::pair{i18n::Language::English, "Draft"}}) {
        SCOPED_TRACE(i18n::languageCode(language).toStdString());
        i18n::installLanguage(language);
        const QStringList draftPages = pagesOf(written(draft, file("draft.pdf")));
        ASSERT_FALSE(draftPages.isEmpty());
        for (const QString& page : draftPages) EXPECT_TRUE(page.contains(QString::fromUtf8(mark)));
        const QString approvedText = written(approved, file("approved.pdf"));
        ASSERT_FALSE(approvedText.isEmpty());
        EXPECT_FALSE(approvedText.contains(QString::fromUtf8(mark)));
    }
}

// The plot draws its heading and legend once, on the page it stands on: the page before, where
// its paragraph starts, holds no invisible copy of them. And a long key of the audit trail
// wraps between its words.
TEST_F(SignedCertificate, ThePlotsTextsStandOnceAndLongKeysWrapBetweenWords) {
    CalibrationRecord record = signedOff(certificateRecord());
    record.audit.push_back({QStringLiteral("linearisation.point_3.reference_value.compensation"),
                            QStringLiteral("1"), QStringLiteral("2"),
                            utcAt("2026-03-05T06:22:00.000Z")});
    CalibrationRecord longer = record;
    for (int copy = 0; copy < 2; ++copy) longer.runs.push_back(longer.runs[copy]);
    for (const CalibrationRecord& r : {record, longer}) {
        const QString text = written(r, file("plot.pdf"));
        EXPECT_EQ(text.count(QStringLiteral("误差曲线")), 1);
        // The legend's tolerance entry, apart from each run's line "允差 ±0.1 % 量程".
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("允差 ±0\\.1 %(?! 量程)"))), 1);
        // Each word whole, wherever the lines break.
        for (const char* word : {"linearisation", "point_3", "reference_value", "compensation"})
            EXPECT_TRUE(
                QRegularExpression(
                    QStringLiteral("(^|[\\s.])%1([\\s.]|$)").arg(QRegularExpression::escape(word)),
                    QRegularExpression::MultilineOption)
                    .match(text)
                    .hasMatch())
                << word << "\n"
                << text.toStdString();
    }
}

// A record of schema 7 or older has no number, conditions, method or approval: its certificate
// says so and is a draft.
TEST_F(SignedCertificate, AnOlderRecordSaysWhatItLacks) {
    const QString text = written(certificateRecord(), file("older.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("证书编号 —（本记录没有证书编号）")));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("校准方法\\s+—（未记录）")).match(text).hasMatch());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("环境温度\\s+—（未记录）\\s+相对湿度\\s+—（未记录）"))
            .match(text)
            .hasMatch());
    EXPECT_TRUE(text.contains(QStringLiteral("草稿")));
    // A record from the bench not numbered yet (waiting in the outbox) says it waits.
    CalibrationRecord waiting = certificateRecord();
    waiting.certificateNumber = CertificateNumber{QStringLiteral("SH3"), 0};
    EXPECT_TRUE(written(waiting, file("waiting.pdf")).contains(QStringLiteral("待分配")));
}

// Finding one record by its id, in an SQLite file and on the server.
void expectFindsById(const StoreLocation& where, const QString& outbox) {
    StoreOptions options;
    options.localFile = outbox;
    auto opened = RecordStore::open(where, options);
    ASSERT_TRUE(opened.store) << opened.error.toStdString();
    std::vector<CalibrationRecord> written;
    for (int i = 0; i < 3; ++i) {
        CalibrationRecord r = certificateRecord();
        r.recorded = r.recorded.addSecs(i);
        ASSERT_EQ(opened.store->write(r).outcome, WriteOutcome::Stored);
        r.parameterSetSha256 = parameterSetHash(r.parameterSet);
        written.push_back(r);
    }
    for (const CalibrationRecord& r : written) {
        RecordFilter filter;
        filter.id = r.id;
        const RecordList list = opened.store->list(filter);
        ASSERT_TRUE(list.error.isEmpty()) << list.error.toStdString();
        ASSERT_EQ(list.records.size(), 1u);
        EXPECT_EQ(list.records[0], r);
    }
    RecordFilter unknown;
    unknown.id = QUuid::createUuid();
    EXPECT_TRUE(opened.store->list(unknown).records.empty());
    RecordFilter otherBoard;
    otherBoard.id = written[0].id;
    otherBoard.boardId = QStringLiteral("another");
    EXPECT_TRUE(opened.store->list(otherBoard).records.empty());
}

TEST_F(Certificate, OneRecordIsFoundByItsIdInAFile) {
    StoreLocation where;
    where.path = file("records.sqlite");
    expectFindsById(where, file("outbox.sqlite"));
}

// Needs the server that CTest starts.
using PostgresCertificate = Certificate;

TEST_F(PostgresCertificate, OneRecordIsFoundByItsIdOnTheServer) {
    const auto server = testing::postgresUrl();
    ASSERT_TRUE(server) << "run it under ctest: the server's URL is missing";
    testing::ScratchDatabase database(*server);
    expectFindsById(database.location(), file("outbox.sqlite"));
}

}  // namespace
}  // namespace vantor::records
