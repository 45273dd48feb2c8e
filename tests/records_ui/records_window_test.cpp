/*
 * Exercises the records window end to end on a bench seeded with five sample calibration records:
 * opening it from the main page, filtering by board, date range and result, keeping the selection
 * across searches and refreshes, showing one record's details, exporting the listed records as CSV
 * and one record's certificate as PDF, and editing the record settings it keeps in a settings
 * file. Each test drives the real widgets, found by object name. It then reads the rows, status
 * line, details text and the prompter's messages back from the bench.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "files/settings_file.h"
#include "records/record_csv.h"
#include "records/record_settings.h"
#include "records_bench.h"

namespace vantor::testing {
namespace {

using records::testing::sampleRecord;

// Formats a UTC instant in the machine's local zone, down to seconds, in the same text the table's
// time column shows, so the expectations hold in any time zone.
QString localText(const QDateTime& utc) {
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
// Builds the space-joined form that rows() yields for one record: board, local time, result. The
// time itself contains a space, so tests that want only the board cut at the first space.
std::string line(const char* board, const QDateTime& at, const char* result) {
    return std::string(board) + ' ' + localText(at).toStdString() + ' ' + result;
}

class RecordsWindowTest : public RecordsBench {
  protected:
    // The samples are written to the store before the window starts on it, so every test of this
    // fixture begins with the same five records.
    void SetUp() override {
        seedSamples(fileLocation());
        start(fileLocation());
    }
};

TEST_F(RecordsWindowTest, TheMainPageButtonOpensTheWindowWithEveryRecordNewestFirst) {
    EXPECT_FALSE(recordsWindow->isVisible());
    // The window starts hidden and is shown only by the main page's button.
    find<QPushButton>("Command_records")->click();
    EXPECT_TRUE(recordsWindow->isVisible());
    EXPECT_EQ(recordsWindow->windowTitle(), QStringLiteral("校准记录"));
    EXPECT_EQ(recordsWindow->objectName(), QStringLiteral("RecordsWindow"));
    EXPECT_TRUE(recordsWindow->windowFlags().testFlag(Qt::Tool));
    // Rows are compared only after settle() has let the pending listing finish.
    settle();
    // Newest first across boards: December 1 leads, and of the two November 10 records B-200 comes
    // first, so it is the later one.
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          line("B-200", localNoon(2026, 12, 1, 9), "合格"),
                          line("B-300", localNoon(2026, 11, 20), "不合格"),
                          line("B-200", localNoon(2026, 11, 10, 15), "合格"),
                          line("B-100", localNoon(2026, 11, 10), "不合格"),
                          line("B-100", localNoon(2026, 11, 3), "合格"),
                      }));
    EXPECT_EQ(statusLine(), QStringLiteral("共 5 条记录。"));
    // Time, board, product, result, operator, station; a line break shows as a space.
    EXPECT_EQ(row(0), (QStringList{localText(localNoon(2026, 12, 1, 9)), "B-200", "压力变送器",
                                   "合格", "Li, \"Wei\"", "bench-3 hall B"}));
}

TEST_F(RecordsWindowTest, TheFiltersGiveTheRightRows) {
    // Every case sets all three filters, so no case inherits a filter from the one before it; the
    // padded B-300 case shows that the board text is trimmed.
    const struct {
        const char* name;
        const char* board;
        std::optional<std::pair<QDate, QDate>> dates;
        int result;  // 0 all, 1 pass, 2 fail
        std::vector<std::string> expected;
    } cases[] = {
        {"everything", "", std::nullopt, 0, {"B-200", "B-300", "B-200", "B-100", "B-100"}},
        {"one board", "B-100", std::nullopt, 0, {"B-100", "B-100"}},
        {"a board with blanks around it", "  B-300 ", std::nullopt, 0, {"B-300"}},
        {"an unknown board", "B-999", std::nullopt, 0, {}},
        {"one day, whole",
         "",
         std::pair{QDate(2026, 11, 10), QDate(2026, 11, 10)},
         0,
         {"B-200", "B-100"}},
        {"a range",
         "",
         std::pair{QDate(2026, 11, 4), QDate(2026, 11, 20)},
         0,
         {"B-300", "B-200", "B-100"}},
        {"a range without records", "", std::pair{QDate(2026, 10, 1), QDate(2026, 11, 2)}, 0, {}},
        {"passed", "", std::nullopt, 1, {"B-200", "B-200", "B-100"}},
        {"failed", "", std::nullopt, 2, {"B-300", "B-100"}},
        {"board and result", "B-100", std::nullopt, 2, {"B-100"}},
        {"board and dates",
         "B-200",
         std::pair{QDate(2026, 11, 1), QDate(2026, 11, 30)},
         0,
         {"B-200"}},
        {"dates and result",
         "",
         std::pair{QDate(2026, 11, 1), QDate(2026, 11, 30)},
         1,
         {"B-200", "B-100"}},
        {"all three", "B-100", std::pair{QDate(2026, 11, 1), QDate(2026, 11, 5)}, 1, {"B-100"}},
        {"all three, none", "B-100", std::pair{QDate(2026, 11, 1), QDate(2026, 11, 5)}, 2, {}},
    };
    // The cases run one after another in one window; when a case has no dates the checkbox is
    // cleared, so date boxes left over from an earlier case are ignored.
    for (const auto& c : cases) {
        setText("Text_records_board", QString::fromUtf8(c.board));
        find<QCheckBox>("Check_records_dates")->setChecked(c.dates.has_value());
        if (c.dates) {
            find<QDateEdit>("Date_records_from")->setDate(c.dates->first);
            find<QDateEdit>("Date_records_to")->setDate(c.dates->second);
        }
        find<QComboBox>("ComboBox_records_result")->setCurrentIndex(c.result);
        search();
        std::vector<std::string> boards;
        // Only the board is compared: it is the text before the first space of each row.
        for (const std::string& r : rows()) boards.push_back(r.substr(0, r.find(' ')));
        EXPECT_EQ(boards, c.expected) << c.name;
        // records() must hold exactly the listed rows; the details and CSV export tests read from
        // it.
        EXPECT_EQ(recordsWindow->records().size(), c.expected.size()) << c.name;
        // An empty result gets its own message instead of a count of zero.
        EXPECT_EQ(statusLine(), c.expected.empty()
                                    ? QStringLiteral("没有符合条件的记录。")
                                    : QStringLiteral("共 %1 条记录。").arg(c.expected.size()))
            << c.name;
    }
}

TEST_F(RecordsWindowTest, TheDateBoxesAreUsedOnlyWhenTicked) {
    auto* dates = find<QCheckBox>("Check_records_dates");
    EXPECT_FALSE(dates->isChecked());
    EXPECT_FALSE(find<QDateEdit>("Date_records_from")->isEnabled());
    // Dates in 2030 match no record, yet with the box unticked all five rows stay.
    find<QDateEdit>("Date_records_from")->setDate(QDate(2030, 1, 1));
    find<QDateEdit>("Date_records_to")->setDate(QDate(2030, 1, 2));
    search();
    EXPECT_EQ(rows().size(), 5u);
    // Ticking enables the boxes, and the same 2030 dates now filter everything out.
    dates->setChecked(true);
    EXPECT_TRUE(find<QDateEdit>("Date_records_from")->isEnabled());
    search();
    EXPECT_EQ(rows().size(), 0u);
}

TEST_F(RecordsWindowTest, DatesTheWrongWayRoundAreToldAndNothingIsListed) {
    search();
    ASSERT_EQ(rows().size(), 5u);
    find<QCheckBox>("Check_records_dates")->setChecked(true);
    find<QDateEdit>("Date_records_from")->setDate(QDate(2026, 11, 20));
    find<QDateEdit>("Date_records_to")->setDate(QDate(2026, 11, 3));
    // From November 20 to November 3: the search is refused with a message instead of running.
    search();
    EXPECT_EQ(statusLine(), QStringLiteral("起始日期晚于结束日期，请改正日期。"));
    EXPECT_EQ(rows().size(), 5u);  // the list shown before stays
}

TEST_F(RecordsWindowTest, OnlyTheLatestSearchIsShown) {
    setText("Text_records_board", QStringLiteral("B-100"));
    // A raw click, without search(), leaves the query pending: listing() is true and the status
    // shows the waiting text.
    find<QPushButton>("Command_records_search")->click();
    EXPECT_TRUE(recordsWindow->listing());
    EXPECT_EQ(statusLine(), QStringLiteral("正在查询…"));
    setText("Text_records_board", QStringLiteral("B-300"));
    // A second search is started while the first is still pending.
    find<QPushButton>("Command_records_search")->click();
    int shown = 0;
    // Connected only after both clicks, so shown counts what settle() delivers; a count of one
    // means the superseded B-100 result was dropped instead of being shown and then replaced.
    QObject::connect(recordsWindow, &ui::RecordsWindow::listed, [&] { ++shown; });
    settle();
    EXPECT_FALSE(recordsWindow->listing());
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(row(0)[1], QStringLiteral("B-300"));
}

TEST_F(RecordsWindowTest, RefreshRepeatsTheLastSearchAndShowsANewRecord) {
    setText("Text_records_board", QStringLiteral("B-200"));
    search();
    ASSERT_EQ(rows().size(), 2u);
    // The fields change, but refresh keeps the filter of the list on show.
    setText("Text_records_board", QStringLiteral("B-100"));
    // A record newer than every sample, dated December 2, for the board the last search asked for.
    const records::CalibrationRecord added =
        sampleRecord(QStringLiteral("B-200"), localNoon(2026, 12, 2));
    QObject receiver;
    // Written through the service directly, so the window learns of it only on refresh; the
    // receiver stays in scope until settle() below has returned.
    service->write(added, &receiver, [](const records::WriteResult&) {});
    recordsWindow->refresh();
    settle();
    // Three B-200 rows, not the B-100 rows the edited field would give, and the new record comes
    // first because it is the newest.
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(recordsWindow->records().front().id, added.id);
}

// A board configured without any verification run: "未校验" in the list, its own filter and the
// record; neither of the other two results lists it.
TEST_F(RecordsWindowTest, ABoardConfiguredWithoutARunIsListedAsNotVerified) {
    records::CalibrationRecord configured = sampleRecord("B-400", localNoon(2026, 12, 2));
    // Clearing the runs is what makes this record configured but not verified.
    configured.runs.clear();
    // Seeded after start, so the search below is needed to list it; its December 2 date puts it
    // first.
    seed(fileLocation(), {configured});
    search();
    EXPECT_EQ(rows().front(), line("B-400", localNoon(2026, 12, 2), "未校验"));
    auto* result = find<QComboBox>("ComboBox_records_result");
    // The result filter has a fourth item beyond all, pass and fail.
    ASSERT_EQ(result->count(), 4);
    EXPECT_EQ(result->itemText(3), QStringLiteral("未校验"));
    // Indices 1 to 3 in turn; only index 3 may list B-400. The loop leaves that filter selected,
    // so the single remaining row is B-400.
    for (const int index : {1, 2, 3}) {
        result->setCurrentIndex(index);
        search();
        const auto listedRows = rows();
        const bool listed =
            std::any_of(listedRows.begin(), listedRows.end(),
                        [](const std::string& r) { return r.starts_with("B-400 "); });
        EXPECT_EQ(listed, index == 3) << index;
    }
    EXPECT_EQ(rows().size(), 1u);
    // Emitting the table's double-click signal opens the details of row 0.
    emit find<QTableWidget>("Table_records")->cellDoubleClicked(0, 0);
    EXPECT_TRUE(details().contains(QStringLiteral("B-400")));
    EXPECT_TRUE(details().contains(QStringLiteral("未校验")));
    // The details of a record without runs must not show the fail word.
    EXPECT_FALSE(details().contains(QStringLiteral("不合格")));
}

TEST_F(RecordsWindowTest, OpeningARecordShowsItsRunsPointsAndAuditTrail) {
    search();
    auto* table = find<QTableWidget>("Table_records");
    ASSERT_EQ(table->rowCount(), 5u);
    // The details stay empty until a record is opened.
    EXPECT_TRUE(details().isEmpty());
    emit table->cellDoubleClicked(1, 0);  // B-300, failed
    // Row 1 of the newest-first list is the B-300 record of November 20.
    const records::CalibrationRecord& r = recordsWindow->records()[1];
    const QString text = details();
    // Each fragment may appear anywhere in the details text; on a miss the whole text is printed.
    for (const QString& expected : {
             QStringLiteral("B-300"),
             QStringLiteral("压力变送器"),
             QStringLiteral("不合格"),
             QStringLiteral("4 mA = -100.5 kPa，20 mA = 2500.25 kPa"),
             QStringLiteral("Li, \"Wei\""),
             QStringLiteral("Druck DPI 620；编号 SN-0042；证书有效期至 2027-03-31"),
             QStringLiteral("4 mA：812；20 mA：4017"),
             r.parameterSetSha256,
             r.id.toString(QUuid::WithoutBraces),
             QStringLiteral("PX27V1.04"),
             QStringLiteral("1. 来料校验（as found）"),
             QStringLiteral("2. 出厂校验（as left）"),
             QStringLiteral("允差 ±0.1%"),
             // The as-left run's fourth point: input, reference, expected, measured, errors.
             QStringLiteral("1850.0625"),
             QStringLiteral("1850.0748"),
             QStringLiteral("16.0000"),
             QStringLiteral("16.0013"),
             QStringLiteral("0.0013"),
             QStringLiteral("0.008"),
             // The audit trail: key, old, new, time.
             QStringLiteral("range.zero"),
             QStringLiteral("dac.low"),
             QStringLiteral("800"),
             localText(r.recorded.addSecs(-300)),
         })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    // A SHA-256 digest written as hexadecimal is 64 characters long.
    EXPECT_EQ(r.parameterSetSha256.size(), 64);
    // Five points per run, each with its result.
    EXPECT_EQ(text.count(QStringLiteral("合格")), 1 + 2 + 10);  // title, runs, points
    // Opening by double click also selects the row.
    EXPECT_TRUE(table->item(1, 0)->isSelected());
}

TEST_F(RecordsWindowTest, TheOpenButtonShowsTheSelectedRecordTheNewestAtFirst) {
    search();
    auto* table = find<QTableWidget>("Table_records");
    // After a search the first, newest row is selected, yet nothing is opened until the button is
    // pressed.
    EXPECT_TRUE(table->item(0, 0)->isSelected());
    EXPECT_TRUE(details().isEmpty());
    find<QPushButton>("Command_record_open")->click();
    // The id in the brace-less text form that the details show.
    const auto idOf = [this](int row) {
        return recordsWindow->records()[static_cast<std::size_t>(row)].id.toString(
            QUuid::WithoutBraces);
    };
    EXPECT_TRUE(details().contains(idOf(0)));
    table->selectRow(3);
    find<QPushButton>("Command_record_open")->click();
    EXPECT_TRUE(details().contains(idOf(3)));
    // A refresh keeps the opened record selected, also after another row was clicked.
    table->selectRow(2);
    recordsWindow->refresh();
    settle();
    // Row 3 is the opened record; row 2, selected last, does not keep the selection.
    EXPECT_TRUE(table->item(3, 0)->isSelected());
    // No prompt anywhere in this test, because each open had a selection.
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
}

TEST_F(RecordsWindowTest, TheOpenButtonAsksForARecordWhenNoneIsListed) {
    setText("Text_records_board", QStringLiteral("B-999"));
    search();
    // An empty list leaves no selection, so the button prompts and opens nothing.
    find<QPushButton>("Command_record_open")->click();
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"请先在列表中选择一条记录。"});
    EXPECT_TRUE(details().isEmpty());
}

TEST_F(RecordsWindowTest, ASelectedRecordStaysSelectedAcrossSearches) {
    search();
    find<QTableWidget>("Table_records")->selectRow(2);  // B-200 of November 10th
    const QUuid id = recordsWindow->records()[2].id;
    setText("Text_records_board", QStringLiteral("B-200"));
    // Filtering to B-200 leaves two rows, December 1 and November 10; the chosen record is now row
    // 1 and still selected.
    search();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(recordsWindow->records()[1].id, id);
    EXPECT_TRUE(find<QTableWidget>("Table_records")->item(1, 0)->isSelected());
}

TEST_F(RecordsWindowTest, ExportWritesTheListedRecordsAsCsv) {
    setText("Text_records_board", QStringLiteral("B-200"));
    search();
    // dir is the bench's folder for files the test writes.
    const QString path = dir.filePath(QStringLiteral("b200.csv"));
    setText("Text_records_file", path);
    find<QPushButton>("Command_records_export")->click();
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is byte for byte recordsCsv of the listed records, so the window adds nothing of
    // its own.
    EXPECT_EQ(bytes, records::recordsCsv(recordsWindow->records()));
    // The file begins with the UTF-8 byte-order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // One header line and ten points for each of the two records.
    EXPECT_EQ(bytes.count("\r\n"), 21);
    // The status names the count and only the file name, not the full path.
    EXPECT_EQ(status.status(), "已把 2 条记录导出到 b200.csv。");
}

// A path without a suffix is written with .csv appended.
TEST_F(RecordsWindowTest, ExportAddsTheSuffixToAPathWithout) {
    search();
    setText("Text_records_file", dir.filePath(QStringLiteral("all")));
    find<QPushButton>("Command_records_export")->click();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("all.csv"))));
}

TEST_F(RecordsWindowTest, AnExportThatCannotBeWrittenIsToldAndLeavesNoFile) {
    search();
    // The folder does not exist, so opening the file for writing fails.
    const QString path = dir.filePath(QStringLiteral("no-such-folder/records.csv"));
    setText("Text_records_file", path);
    find<QPushButton>("Command_records_export")->click();
    // The prompt repeats the full path that failed.
    EXPECT_EQ(prompter.messages(),
              std::vector<std::string>{("无法写入文件：" + path).toStdString()});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(rows().size(), 5u);  // the list is still there to try again
}

TEST_F(RecordsWindowTest, AnExportIntoAnotherKindOfFileIsRefusedAndTheFileKept) {
    search();
    const QString path = dir.filePath(QStringLiteral("certificate.pdf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 keep me");
    }
    setText("Text_records_file", path);
    find<QPushButton>("Command_records_export")->click();
    ASSERT_EQ(prompter.messages().size(), 1u);
    // The export refuses by suffix and leaves the existing bytes untouched.
    EXPECT_NE(prompter.messages()[0].find("不是 .csv 文件"), std::string::npos);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("%PDF-1.4 keep me"));
}

TEST_F(RecordsWindowTest, AnEmptyListIsNotExported) {
    setText("Text_records_board", QStringLiteral("B-999"));
    search();
    const QString path = dir.filePath(QStringLiteral("none.csv"));
    setText("Text_records_file", path);
    find<QPushButton>("Command_records_export")->click();
    // An empty list prompts, and no file is created at the path.
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"列表中没有记录可导出，请先查询。"});
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(RecordsWindowTest, TheCertificateOfTheSelectedRecordIsWrittenAsPdf) {
    search();
    find<QTableWidget>("Table_records")->selectRow(1);  // B-300
    const QString path = dir.filePath(QStringLiteral("b300.pdf"));
    setText("Text_records_file", path);
    find<QPushButton>("Command_record_certificate")->click();
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the PDF signature at the start is checked, not the content.
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
    // The status names the record's board and the file name.
    EXPECT_EQ(status.status(), "板卡 B-300 的校准证书已写到 b300.pdf。");
    // A path without a suffix gets .pdf.
    setText("Text_records_file", dir.filePath(QStringLiteral("plain")));
    find<QPushButton>("Command_record_certificate")->click();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("plain.pdf"))));
}

TEST_F(RecordsWindowTest, ACertificateThatCannotBeWrittenIsToldAndLeavesNoFile) {
    search();
    const QString path = dir.filePath(QStringLiteral("no-such-folder/certificate.pdf"));
    setText("Text_records_file", path);
    find<QPushButton>("Command_record_certificate")->click();
    ASSERT_EQ(prompter.messages().size(), 1u);
    // rfind at position 0 is a starts-with test: the message opens with the window's words and may
    // go on with the cause.
    EXPECT_EQ(prompter.messages()[0].rfind("校准证书没有写出：", 0), 0u) << prompter.messages()[0];
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(RecordsWindowTest, ACertificateNeverOverwritesACsvFile) {
    search();
    const QString path = dir.filePath(QStringLiteral("records.csv"));
    setText("Text_records_file", path);
    // The export leaves a CSV at the very path the certificate is then asked to write.
    find<QPushButton>("Command_records_export")->click();
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray csv = before.readAll();
    before.close();
    // Same path, now for the certificate: it is refused because of the .csv suffix, and the CSV
    // bytes stay as they were.
    find<QPushButton>("Command_record_certificate")->click();
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_NE(prompter.messages()[0].find("不是 .pdf 文件"), std::string::npos);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), csv);
}

TEST_F(RecordsWindowTest, ACertificateNeedsASelectedRecord) {
    setText("Text_records_board", QStringLiteral("B-999"));
    search();
    setText("Text_records_file", dir.filePath(QStringLiteral("none.pdf")));
    // With nothing listed there is no selection, so the certificate is refused with the same
    // prompt as opening.
    find<QPushButton>("Command_record_certificate")->click();
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{"请先在列表中选择一条记录。"});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none.pdf"))));
}

TEST_F(RecordsWindowTest, SettingsBoxesKeepTheSettingsFileReadable) {
    // Three 40 kB texts would make a file the next start ignores whole, the store's URL included.
    const QString pasted(40 * 1024, QLatin1Char('x'));
    // Each of the three boxes gets a paste far above its limit. The box cuts it to
    // kMostSettingChars, says so in the status line and names the limit in its tooltip.
    for (const char* name :
         {"Text_records_station", "Text_reference_description", "Text_reference_serial"}) {
        SCOPED_TRACE(name);
        auto* box = find<QLineEdit>(name);
        EXPECT_EQ(box->maxLength(), records::kMostSettingChars);
        EXPECT_NE(box->toolTip().toStdString().find(std::to_string(records::kMostSettingChars)),
                  std::string::npos);
        // The status is cleared first, so the check below sees only this box's notice.
        status.setStatus("");
        box->selectAll();
        box->insert(pasted);
        EXPECT_EQ(box->text().size(), records::kMostSettingChars);
        EXPECT_NE(status.status().find("最多"), std::string::npos) << status.status();
        // editingFinished is what saves each box.
        emit box->editingFinished();
    }
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});
    // The saved file stays within the settings byte limit, and the station reads back as the first
    // kMostSettingChars characters of the paste.
    EXPECT_LE(QFileInfo(settingsFile()).size(), files::kMostSettingsBytes);
    QSettings reread(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(records::loadRecordSettings(&reread).station,
              pasted.left(records::kMostSettingChars));

    // A file grown near the limit by hand: the writer refuses rather than pass it.
    settings->setValue(QStringLiteral("notes/hand"), QString(64 * 1024 - 600, QLatin1Char('n')));
    settings->sync();
    ASSERT_LE(QFileInfo(settingsFile()).size(), files::kMostSettingsBytes);
    // A full-length station made of a non-ASCII character takes more bytes than as many ASCII
    // characters would. Here that is enough to pass the limit, so the save is refused with a
    // prompt and the file stays within the limit.
    setText("Text_records_station", QString(records::kMostSettingChars, QChar(0x5DE5)));
    emit find<QLineEdit>("Text_records_station")->editingFinished();
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.messages()[0].rfind("记录设置没有保存", 0), 0u) << prompter.messages()[0];
    settings->sync();
    EXPECT_LE(QFileInfo(settingsFile()).size(), files::kMostSettingsBytes);
}

TEST_F(RecordsWindowTest, SettingsEditedAreSavedAndLoadedAgain) {
    // What the window does not edit stays as it was.
    records::RecordSettings before;
    before.storeUrl = QStringLiteral("sqlite:///tmp/elsewhere.sqlite");
    before.operatorName = QStringLiteral("Wang");
    // Written straight through saveRecordSettings; the window's later saves must keep storeUrl and
    // operatorName as they are here.
    records::saveRecordSettings(settings.get(), before);

    // The store box shows the records file and cannot be edited.
    EXPECT_EQ(text("Text_records_store"), recordsFile());
    EXPECT_TRUE(find<QLineEdit>("Text_records_store")->isReadOnly());
    // The due date starts unticked, with its date box disabled.
    EXPECT_FALSE(find<QCheckBox>("Check_reference_due")->isChecked());
    EXPECT_FALSE(find<QDateEdit>("Date_reference_due")->isEnabled());

    // Blanks around the station are trimmed when it is saved.
    setText("Text_records_station", QStringLiteral(" 3号工位 "));
    emit find<QLineEdit>("Text_records_station")->editingFinished();
    EXPECT_EQ(records::loadRecordSettings(settings.get()).station, QStringLiteral("3号工位"));
    setText("Text_reference_description", QStringLiteral("Fluke 754"));
    emit find<QLineEdit>("Text_reference_description")->editingFinished();
    setText("Text_reference_serial", QStringLiteral("SN-7"));
    emit find<QLineEdit>("Text_reference_serial")->editingFinished();
    find<QCheckBox>("Check_reference_due")->setChecked(true);
    EXPECT_TRUE(find<QDateEdit>("Date_reference_due")->isEnabled());
    // Setting the due date saves it without any editingFinished, as the reread below shows.
    find<QDateEdit>("Date_reference_due")->setDate(QDate(2027, 6, 30));

    // A second QSettings on the same file reads the saved values back.
    QSettings reread(settingsFile(), QSettings::IniFormat);
    const records::RecordSettings saved = records::loadRecordSettings(&reread);
    EXPECT_EQ(saved.station, QStringLiteral("3号工位"));
    EXPECT_EQ(saved.reference.description, QStringLiteral("Fluke 754"));
    EXPECT_EQ(saved.reference.serial, QStringLiteral("SN-7"));
    EXPECT_EQ(saved.reference.certificateDue, QDate(2027, 6, 30));
    EXPECT_EQ(saved.storeUrl, before.storeUrl);
    EXPECT_EQ(saved.operatorName, before.operatorName);

    // A window made again shows them.
    auto* again = new ui::RecordsWindow(*context, *window, *service, &reread);
    const auto in = [again](const char* name) {
        return again->findChild<QWidget*>(QString::fromLatin1(name));
    };
    EXPECT_EQ(static_cast<QLineEdit*>(in("Text_records_station"))->text(), "3号工位");
    EXPECT_EQ(static_cast<QLineEdit*>(in("Text_reference_description"))->text(), "Fluke 754");
    EXPECT_EQ(static_cast<QLineEdit*>(in("Text_reference_serial"))->text(), "SN-7");
    EXPECT_TRUE(static_cast<QCheckBox*>(in("Check_reference_due"))->isChecked());
    EXPECT_EQ(static_cast<QDateEdit*>(in("Date_reference_due"))->date(), QDate(2027, 6, 30));
    delete again;

    // The due date unset again; the save button saves too.
    find<QCheckBox>("Check_reference_due")->setChecked(false);
    find<QPushButton>("Command_records_settings_save")->click();
    // Unticked, the due date is saved as an invalid QDate.
    EXPECT_FALSE(records::loadRecordSettings(settings.get()).reference.certificateDue.isValid());
    EXPECT_EQ(status.status(), "记录设置已保存。");
}

TEST_F(RecordsWindowTest, AStationLeftEmptyIsTheHostName) {
    // The empty box's placeholder contains the station name that default settings yield.
    EXPECT_TRUE(find<QLineEdit>("Text_records_station")
                    ->placeholderText()
                    .contains(records::stationName(records::RecordSettings{})));
}

// No SetUp here, so each test seeds the store and starts the window itself.
class RecordsWindowWithoutSettings : public RecordsBench {};

TEST_F(RecordsWindowWithoutSettings, TheSettingsCannotBeEditedButRecordsAreListed) {
    seedSamples(fileLocation());
    // The false argument starts the window without settings: the settings box and its save button
    // are disabled, while listing still works.
    start(fileLocation(), false);
    EXPECT_FALSE(find<QLineEdit>("Text_records_station")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("Command_records_settings_save")->isEnabled());
    search();
    EXPECT_EQ(rows().size(), 5u);
}

class RecordsWindowBrokenStore : public RecordsBench {};

TEST_F(RecordsWindowBrokenStore, TheStoresErrorIsInTheStatusLine) {
    // A folder where the records file should be.
    records::StoreLocation location;
    location.path = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // start is given a location whose path is a folder, and nothing is seeded.
    start(location);
    search();
    EXPECT_TRUE(rows().empty());
    // The window's words, then the store's own in brackets.
    EXPECT_TRUE(statusLine().startsWith(
        QStringLiteral("无法读取记录库 %1。（").arg(location.displayText())))
        << statusLine().toStdString();
    EXPECT_TRUE(statusLine().contains(QStringLiteral("is a folder"))) << statusLine().toStdString();
    // The failed listing leaves an empty list, so the export writes no file.
    setText("Text_records_file", dir.filePath(QStringLiteral("x.csv")));
    find<QPushButton>("Command_records_export")->click();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.csv"))));
}

}  // namespace
}  // namespace vantor::testing
