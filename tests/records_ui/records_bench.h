#pragma once
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <memory>
#include <string>
#include <vector>

#include "records/record_store.h"
#include "records/records_service.h"
#include "records/ui/records_window.h"
#include "records_fixture.h"
#include "support/started_window.h"

namespace vantor::testing {

// The window tests run offscreen also where CTest does not say so (the PostgreSQL test's
// environment names the server).
inline const bool kOffscreen = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();

// Noon of a local day: the date filter takes local days, so the cases hold in every time zone.
inline QDateTime localNoon(int year, int month, int day, int hour = 12) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0)).toUTC();
}

// The started window with the records window on a records store of its own (an SQLite file in a
// private folder unless a test names another) and a settings file of its own.
class RecordsBench : public StartedWindow {
  protected:
    RecordsBench() { settings = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat); }
    // The window and its records window go before the service and the settings they use.
    ~RecordsBench() override { closeWindow(); }

    QString recordsFile() const { return dir.filePath(QStringLiteral("records.sqlite")); }
    QString settingsFile() const { return dir.filePath(QStringLiteral("vantor.conf")); }
    // A server's local outbox: this bench's, never the user's data folder (tests running at
    // once would share it).
    QString outboxFile() const { return dir.filePath(QStringLiteral("outbox.sqlite")); }
    records::StoreLocation fileLocation() const {
        records::StoreLocation location;
        location.path = recordsFile();
        return location;
    }

    // Writes the records straight into the store, as another station (or vantor-cli) would.
    void seed(const records::StoreLocation& location,
              const std::vector<records::CalibrationRecord>& list) {
        records::StoreOptions options;
        options.localFile = outboxFile();
        auto opened = records::RecordStore::open(location, options);
        ASSERT_TRUE(opened.store) << opened.error.toStdString();
        for (const auto& r : list) {
            const records::WriteResult written = opened.store->write(r);
            ASSERT_EQ(written.outcome, records::WriteOutcome::Stored)
                << written.message.toStdString();
        }
    }

    // Five records of three boards over a month, two of them failed.
    void seedSamples(const records::StoreLocation& location) {
        using records::testing::sampleRecord;
        seed(location, {
                           sampleRecord(QStringLiteral("B-100"), localNoon(2026, 11, 3)),
                           sampleRecord(QStringLiteral("B-100"), localNoon(2026, 11, 10), false),
                           sampleRecord(QStringLiteral("B-200"), localNoon(2026, 11, 10, 15)),
                           sampleRecord(QStringLiteral("B-300"), localNoon(2026, 11, 20), false),
                           sampleRecord(QStringLiteral("B-200"), localNoon(2026, 12, 1, 9)),
                       });
    }

    // The service on `location` and the records window on it, installed as the program does.
    void start(const records::StoreLocation& location, bool withSettings = true,
               records::StoreOptions options = {}) {
        if (options.localFile.isEmpty()) options.localFile = outboxFile();
        service = std::make_unique<records::RecordsService>(location, std::move(options));
        recordsWindow =
            ui::installRecordsWindow(*context, *service, withSettings ? settings.get() : nullptr);
    }

    // Waits until every list asked of the store was answered and shown.
    void settle() { ASSERT_TRUE(service->waitUntilDone()) << "the store never answered"; }
    void search() {
        find<QPushButton>("Command_records_search")->click();
        settle();
    }

    // The table's rows as "board time result".
    std::vector<std::string> rows() const {
        auto* table = find<QTableWidget>("Table_records");
        std::vector<std::string> out;
        for (int r = 0; r < table->rowCount(); ++r)
            out.push_back((table->item(r, 1)->text() + QLatin1Char(' ') +
                           table->item(r, 0)->text() + QLatin1Char(' ') + table->item(r, 3)->text())
                              .toStdString());
        return out;
    }
    QStringList row(int r) const {
        auto* table = find<QTableWidget>("Table_records");
        QStringList out;
        for (int c = 0; c < table->columnCount(); ++c) out << table->item(r, c)->text();
        return out;
    }
    QString statusLine() const { return find<QLabel>("Label_records_status")->text(); }
    QString details() const { return find<QTextBrowser>("Text_record_details")->toPlainText(); }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<records::RecordsService> service;
    ui::RecordsWindow* recordsWindow = nullptr;  // owned by the window
};

}  // namespace vantor::testing
