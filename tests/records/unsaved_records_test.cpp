/*
 * Tests the file where records wait for the store. UnsavedRecords keeps the whole list in one
 * file: load reads it back, and store replaces the file or deletes it when the list is empty. A
 * file that does not parse is renamed aside with its bytes kept, and load reports where it went.
 */
#include "records/unsaved_records.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "records_fixture.h"

// The records that wait for the store, in their file.
namespace vantor::records {
namespace {

using testing::sampleRecord;
using testing::utcAt;

TEST(UnsavedRecords, KeepsTheListWholeAndRemovesTheFileWhenEmpty) {
    QTemporaryDir dir;
    const UnsavedRecords unsaved(dir.filePath(QStringLiteral("data/unsaved.json")));
    // A file that does not exist loads as an empty list.
    EXPECT_TRUE(unsaved.load().records.empty());
    CalibrationRecord configured = sampleRecord("B-2", utcAt("2026-05-02T08:00:00.000Z"));
    // A record without runs must round-trip too.
    configured.runs.clear();
    const std::vector<CalibrationRecord> list = {
        sampleRecord("B-1", utcAt("2026-05-01T08:00:00.000Z")), configured};
    // An empty QString means the store succeeded.
    ASSERT_EQ(unsaved.store(list), QString());
    const auto loaded = unsaved.load();
    EXPECT_EQ(loaded.error, QString());
    EXPECT_EQ(loaded.records, list);
    // Written whole: nothing beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("data"))).entryList(QDir::Files),
              QStringList{QStringLiteral("unsaved.json")});
    // Storing an empty list deletes the file instead of writing an empty array.
    ASSERT_EQ(unsaved.store({}), QString());
    EXPECT_FALSE(QFile::exists(unsaved.path()));
}

TEST(UnsavedRecords, AFileThatCannotBeReadIsMovedAsideNotWrittenOver) {
    QTemporaryDir dir;
    const UnsavedRecords unsaved(dir.filePath(QStringLiteral("unsaved.json")));
    QFile file(unsaved.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Truncated JSON that cannot parse.
    file.write("[{\"boardId\": \"half a record\"");
    file.close();
    const auto loaded = unsaved.load();
    EXPECT_TRUE(loaded.records.empty());
    // The error names where the file went, and the original path is left free.
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("moved to"))) << loaded.error.toStdString();
    EXPECT_FALSE(QFile::exists(unsaved.path()));
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral("unsaved.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The moved file holds the unreadable bytes unchanged.
    EXPECT_EQ(kept.readAll(), QByteArray("[{\"boardId\": \"half a record\""));
}

}  // namespace
}  // namespace vantor::records
