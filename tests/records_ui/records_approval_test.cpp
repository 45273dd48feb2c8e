#include <QSettings>

#include "records/record_settings.h"
#include "records_bench.h"

// The records window's certificate controls: the conditions and the prefix with the station's
// settings, and the approval of a record by a second person.
namespace vantor::testing {
namespace {

class RecordsApprovalTest : public RecordsBench {
  protected:
    void SetUp() override {
        seedSamples(fileLocation());
        start(fileLocation());
        search();
    }
    // The messages shown since `seen` were.
    std::vector<std::string> messagesSince(std::size_t seen) const {
        const auto all = prompter.messages();
        return {all.begin() + static_cast<long>(std::min(seen, all.size())), all.end()};
    }
    // The messages the approval of `row` by `approver` showed.
    std::vector<std::string> approveRow(int row, const QString& approver) {
        const std::size_t seen = prompter.messages().size();
        find<QTableWidget>("Table_records")->selectRow(row);
        setText("Text_record_approver", approver);
        find<QPushButton>("Command_record_approve")->click();
        settle();
        return messagesSince(seen);
    }
};

TEST_F(RecordsApprovalTest, ASecondPersonApprovesOnceAndTheOperatorNever) {
    const QUuid id = recordsWindow->records().at(0).id;
    ASSERT_EQ(recordsWindow->records().at(0).operatorName, QStringLiteral("Li, \"Wei\""));
    const struct {
        const char* approver;
        const char* message;  // the start of the message; empty: approved
    } cases[] = {
        {"  ", "请在“批准人”框中填写批准人的姓名。"},
        {" li, \"WEI\" ", "Li, \"Wei\" 是这条记录的操作员，不能批准自己的记录"},
        {"Zhao Min", ""},
        {"Sun Li", "板卡 B-200 的这条记录已由 Zhao Min 批准，不能再次批准。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.approver);
        const std::vector<std::string> shown = approveRow(0, QString::fromUtf8(c.approver));
        const std::string expected = c.message;
        if (expected.empty()) {
            EXPECT_EQ(shown, std::vector<std::string>{});
            EXPECT_NE(status.status().find("Zhao Min"), std::string::npos) << status.status();
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].rfind(expected, 0), 0u) << shown[0];
        }
    }
    // The list shows the record approved, the detail view the approver.
    ASSERT_EQ(recordsWindow->records().at(0).id, id);
    ASSERT_TRUE(recordsWindow->records().at(0).approval);
    EXPECT_EQ(recordsWindow->records().at(0).approval->approver, QStringLiteral("Zhao Min"));
    emit find<QTableWidget>("Table_records")->cellDoubleClicked(0, 0);
    EXPECT_TRUE(details().contains(QStringLiteral("Zhao Min")));
    // The other records are not approved.
    EXPECT_FALSE(recordsWindow->records().at(1).approval);
}

TEST_F(RecordsApprovalTest, TheConditionsAndThePrefixAreCheckedAndRemembered) {
    const struct {
        const char* box;
        const char* typed;
        bool taken;
    } cases[] = {
        {"Text_env_temperature", "23.5", true},   {"Text_env_temperature", "abc", false},
        {"Text_env_temperature", "200", false},   {"Text_env_humidity", "45", true},
        {"Text_env_humidity", "101", false},      {"Text_env_humidity", "", true},
        {"Text_certificate_prefix", "sh3", true}, {"Text_certificate_prefix", "SH-3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        const records::RecordSettings before = records::loadRecordSettings(settings.get());
        const std::size_t seen = prompter.messages().size();
        const QString was = text(c.box);
        setText(c.box, QString::fromUtf8(c.typed));
        emit find<QLineEdit>(c.box)->editingFinished();
        QSettings reread(settingsFile(), QSettings::IniFormat);
        const records::RecordSettings after = records::loadRecordSettings(&reread);
        if (c.taken) {
            EXPECT_EQ(messagesSince(seen), std::vector<std::string>{});
        } else {
            // Refused with a message; what was typed stays in the box, the setting as it was.
            EXPECT_EQ(messagesSince(seen).size(), 1u);
            EXPECT_EQ(text(c.box), QString::fromUtf8(c.typed));
            EXPECT_EQ(after.environment, before.environment);
            EXPECT_EQ(after.certificatePrefix, before.certificatePrefix);
            setText(c.box, was);  // mended, for the next case
            emit find<QLineEdit>(c.box)->editingFinished();
        }
    }
    QSettings reread(settingsFile(), QSettings::IniFormat);
    const records::RecordSettings saved = records::loadRecordSettings(&reread);
    EXPECT_EQ(saved.environment.temperatureC, 23.5);
    EXPECT_FALSE(saved.environment.humidityPercent);
    EXPECT_EQ(saved.certificatePrefix, QStringLiteral("SH3"));
}

}  // namespace
}  // namespace vantor::testing
