#include "records_bench.h"

namespace vantor::testing {
namespace {

// The records window on the PostgreSQL server that CTest starts for the records tests, with a
// database of its own.
class PostgresRecordsWindow : public RecordsBench {};

TEST_F(PostgresRecordsWindow, ListsAndFiltersTheServersRecords) {
    const std::optional<QString> server = records::testing::postgresUrl();
    if (!server) GTEST_SKIP() << "no PostgreSQL server (run under CTest)";
    records::testing::ScratchDatabase database(*server);
    seedSamples(database.location());
    start(database.location());
    EXPECT_EQ(text("Text_records_store"), database.url());

    find<QPushButton>("Command_records")->click();
    settle();
    ASSERT_EQ(rows().size(), 5u) << statusLine().toStdString();
    EXPECT_EQ(statusLine(), QStringLiteral("共 5 条记录。"));

    setText("Text_records_board", QStringLiteral("B-100"));
    find<QComboBox>("ComboBox_records_result")->setCurrentIndex(2);
    search();
    ASSERT_EQ(rows().size(), 1u);
    emit find<QTableWidget>("Table_records")->cellDoubleClicked(0, 0);
    EXPECT_TRUE(details().contains(QStringLiteral("range.zero")));
    EXPECT_TRUE(details().contains(QStringLiteral("16.0013")));

    // Written by the program after a calibration: refresh shows it.
    const records::CalibrationRecord added =
        records::testing::sampleRecord(QStringLiteral("B-100"), localNoon(2026, 12, 5), false);
    QObject receiver;
    std::optional<records::WriteResult> written;
    service->write(added, &receiver, [&](const records::WriteResult& r) { written = r; });
    recordsWindow->refresh();
    settle();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->outcome, records::WriteOutcome::Stored) << written->message.toStdString();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(recordsWindow->records().front().id, added.id);
    // Everything goes before the scratch database is dropped.
    closeWindow();
    service.reset();
}

}  // namespace
}  // namespace vantor::testing
