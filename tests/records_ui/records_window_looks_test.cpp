// What the records window shows of a record and of its store: results that stand out, the audit
// trail in the window's words, the store's trouble and the records waiting in the outbox in the
// window's language, counts in English numbers.
#include <QCheckBox>
#include <QFontMetrics>
#include <QTableWidget>

#include "i18n/language.h"
#include "records_bench.h"
#include "support/chinese_text.h"
#include "support/language_switch.h"

namespace vantor::testing {
namespace {

using records::testing::sampleRecord;

class RecordsWindowLooks : public RecordsBench {
  protected:
    void TearDown() override { switchLanguage(i18n::Language::Chinese); }

    // One record whose audit trail names its parameters as the event recorder does: by the
    // parameter map's key, by a field's name, by a register the map does not name.
    records::CalibrationRecord auditedRecord() {
        auto r = sampleRecord(QStringLiteral("B-700"), localNoon(2026, 11, 3));
        const QDateTime at = r.recorded.addSecs(-60);
        r.audit = {
            {QStringLiteral("output_range_zero"), QStringLiteral("0"), QStringLiteral("-100.5"),
             at},
            {QStringLiteral("Text_gyhcjh"), QStringLiteral("1000"), QStringLiteral("1.234568E+07"),
             at},
            {QStringLiteral("0x11"), QStringLiteral("0"), QStringLiteral("0"), at},
            {QStringLiteral("filter_coefficient"), QStringLiteral("5"), QStringLiteral("5"), at},
            {QStringLiteral("0x13"), QStringLiteral("7"), QStringLiteral("0"), at},
        };
        return r;
    }

    void openFirst() {
        search();
        find<QPushButton>("Command_record_open")->click();
    }
};

TEST_F(RecordsWindowLooks, ResultsStandOutInColourAndInALargerBoldFont) {
    seedSamples(fileLocation());
    start(fileLocation());
    search();
    auto* table = find<QTableWidget>("Table_records");
    ASSERT_EQ(table->rowCount(), 5);
    const QFont listFont = table->font();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* result = table->item(row, 3);
        const bool passed = recordsWindow->records()[static_cast<std::size_t>(row)].passed();
        SCOPED_TRACE(row);
        // The word says it without colour too.
        EXPECT_EQ(result->text(), passed ? QStringLiteral("合格") : QStringLiteral("不合格"));
        EXPECT_EQ(result->foreground().color(), passed ? QColor(0, 128, 0) : QColor(192, 0, 0));
        EXPECT_TRUE(result->font().bold());
        EXPECT_GT(result->font().pointSizeF(), listFont.pointSizeF());
        // The row is tall enough for it.
        EXPECT_GE(table->rowHeight(row), QFontMetrics(result->font()).height());
        // The other cells stay as they were.
        EXPECT_FALSE(table->item(row, 1)->font().bold());
    }
}

TEST_F(RecordsWindowLooks, TheAuditTrailNamesParametersAsTheWindowDoesAndFoldsUnchangedWrites) {
    seed(fileLocation(), {auditedRecord()});
    start(fileLocation());
    openFirst();
    auto* unchanged = find<QCheckBox>("Check_record_unchanged");
    ASSERT_FALSE(unchanged->isChecked());

    const struct {
        i18n::Language language;
        QStringList shown, hidden;  // the audit trail's names, folded
        QString folded;
    } cases[] = {
        {i18n::Language::Chinese,
         {"变送零位", "满度采集", "寄存器 0x13"},
         {"output_range_zero", "Text_gyhcjh", "0x11", "滤波系数"},
         "另有 2 次写入没有改变参数值，未显示。"},
        {i18n::Language::English,
         {"Out zero", "Full acq", "register 0x13"},
         {"output_range_zero", "Text_gyhcjh", "register 0x11", "Filter"},
         "2 more writes left their values as they were (not shown)."},
    };
    for (const auto& c : cases) {
        switchLanguage(c.language);
        settle();
        unchanged->setChecked(false);
        SCOPED_TRACE(details().toStdString());
        for (const QString& name : c.shown)
            EXPECT_TRUE(details().contains(name)) << name.toStdString();
        for (const QString& name : c.hidden)
            EXPECT_FALSE(details().contains(name)) << name.toStdString();
        EXPECT_TRUE(details().contains(c.folded));
        // Asked for, the unchanged writes are listed with the others, under their names.
        unchanged->setChecked(true);
        EXPECT_TRUE(details().contains(c.hidden[2])) << "the unchanged write to 0x11";
        EXPECT_TRUE(details().contains(c.hidden[3])) << "the unchanged filter coefficient";
        EXPECT_FALSE(details().contains(c.folded));
    }
}

TEST_F(RecordsWindowLooks, AnEmptyParameterSetShowsADashNotAHash) {
    auto empty = sampleRecord(QStringLiteral("B-800"), localNoon(2026, 11, 3));
    empty.parameterSet.clear();
    seed(fileLocation(), {empty});
    start(fileLocation());
    openFirst();
    const records::CalibrationRecord& stored = recordsWindow->records().front();
    // The store still keeps a hash: that of no text at all.
    ASSERT_EQ(stored.parameterSetSha256, records::parameterSetHash(QString()));
    EXPECT_FALSE(details().contains(stored.parameterSetSha256)) << details().toStdString();
    // The detail view's table: a name, then its value.
    EXPECT_TRUE(details().contains(QStringLiteral("参数集 SHA-256：\n—")))
        << details().toStdString();
}

// A records server that cannot be reached: its records wait in the local outbox.
class RecordsWindowOffline : public RecordsWindowLooks {
  protected:
    void SetUp() override {
        server =
            records::testing::locationOf(QStringLiteral("postgresql://vantor@127.0.0.1:1/records"));
        options.localFile = dir.filePath(QStringLiteral("outbox.sqlite"));
        options.connectTimeoutSeconds = 1;
        auto opened = records::RecordStore::open(server, options);
        ASSERT_TRUE(opened.store) << opened.error.toStdString();
        for (const char* board : {"B-1", "B-2"}) {
            const auto written = opened.store->write(
                sampleRecord(QString::fromLatin1(board), localNoon(2026, 11, 3)));
            ASSERT_EQ(written.outcome, records::WriteOutcome::Queued)
                << written.message.toStdString();
        }
    }
    records::StoreLocation server;
    records::StoreOptions options;
};

TEST_F(RecordsWindowOffline, TheStoresTroubleAndTheWaitingRecordsAreToldInTheWindowsLanguage) {
    start(server, true, options);
    search();
    EXPECT_TRUE(rows().empty());
    const QString where = server.displayText();
    // What the window says in its language first; the store's own words in brackets after it.
    const QString chinese = statusLine();
    EXPECT_TRUE(chinese.startsWith(QStringLiteral("无法读取记录库 %1。（").arg(where)))
        << chinese.toStdString();
    EXPECT_TRUE(chinese.contains(
        QStringLiteral("）\n2 条记录在本机等待发送到记录库服务器（%1）。").arg(where)))
        << chinese.toStdString();

    switchLanguage(i18n::Language::English);
    settle();
    const QString english = statusLine();
    EXPECT_TRUE(
        english.startsWith(QStringLiteral("Cannot read the records store %1. (").arg(where)))
        << english.toStdString();
    EXPECT_TRUE(english.endsWith(
        QStringLiteral(")\n2 records wait on this machine for the records server (%1).")
            .arg(where)))
        << english.toStdString();
    EXPECT_FALSE(hasChinese(english)) << english.toStdString();
}

TEST_F(RecordsWindowLooks, EnglishCountsOneRecordAndMoreRecords) {
    seedSamples(fileLocation());
    start(fileLocation());
    switchLanguage(i18n::Language::English);
    const struct {
        const char* board;
        QString listed, exported;
    } cases[] = {
        {"B-300", "1 record.", "Exported 1 record to one.csv."},
        {"B-100", "2 records.", "Exported 2 records to one.csv."},
    };
    for (const auto& c : cases) {
        setText("Text_records_board", QString::fromLatin1(c.board));
        search();
        EXPECT_EQ(statusLine(), c.listed);
        setText("Text_records_file", dir.filePath(QStringLiteral("one.csv")));
        find<QPushButton>("Command_records_export")->click();
        EXPECT_EQ(status.status(), c.exported.toStdString());
    }
}

}  // namespace
}  // namespace vantor::testing
