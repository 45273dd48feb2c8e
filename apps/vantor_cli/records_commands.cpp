/*
 * Runs the records commands against one record store. runRecordsCommand checks a certificate id
 * first, then reads the store location from --records, opens the store and hands it to one helper
 * per command; list and export run inline, with a filter built from the options. Data go to out;
 * notes, counts and errors go to err as single lines with the vantor-cli prefix. The exit status
 * is kExitUsage for a bad location, kExitRecords when the store or a file fails, kExitFailed when
 * the chain is found broken, and kExitOk otherwise.
 */
#include "records_commands.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <iomanip>
#include <memory>

#include "files/file_access.h"
#include "records/certificate.h"
#include "records/due_dates.h"
#include "records/record_csv.h"
#include "records/record_json.h"
#include "records/record_settings.h"
#include "records/record_store.h"
#include "records/store_location.h"
#include "settings/settings_opener.h"
#include "terminal_text.h"

namespace vantor::cli {
namespace {

using records::RecordStore;

// Decodes command-line bytes with the locale's 8-bit encoding. The size is passed explicitly, so
// the whole string is read.
QString fromLocalBytes(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Text leaves as UTF-8 (toStdString), the form terminalText also returns, so the columns of one
// line share one encoding.
std::string toLocalBytes(const QString& text) {
    return text.toStdString();
}

// An option left out leaves its filter field at the default, so no options lists everything.
// --since is read as milliseconds since the epoch in UTC, and a result name is mapped by
// resultFromName.
records::RecordFilter filterOf(const CliRequest& request) {
    records::RecordFilter filter;
    if (request.board) filter.boardId = fromLocalBytes(*request.board);
    if (request.sinceMs) filter.since = QDateTime::fromMSecsSinceEpoch(*request.sinceMs, Qt::UTC);
    if (request.result) filter.result = records::resultFromName(fromLocalBytes(*request.result));
    return filter;
}

// One line per record for a terminal: when (UTC), board, result, product, operator, id. The
// record's own texts are escaped: they never drive the terminal or break the line.
void printTable(const std::vector<records::CalibrationRecord>& list, std::ostream& out) {
    // setw(12) counts bytes, not characters: "A7" is padded with 10 spaces, and a four-character
    // Chinese ID (12 UTF-8 bytes) already fills the column. std::left stays set on out after the
    // call.
    for (const auto& r : list)
        out << toLocalBytes(records::timeText(r.recorded)) << "  " << std::left << std::setw(12)
            << terminalText(r.boardId) << "  " << toLocalBytes(records::resultName(r.result()))
            << "  " << terminalText(r.productType) << "  " << terminalText(r.operatorName) << "  "
            << toLocalBytes(r.id.toString(QUuid::WithoutBraces)) << '\n';
}

// The path bytes go through QFile::decodeName, so the file system gets the name as typed. Only the
// CSV format is written here, whatever --format says.
int exportCsv(const std::vector<records::CalibrationRecord>& list, const std::string& path,
              std::ostream& err) {
    // Whole or not at all: a new file beside it, renamed over it.
    const files::FileResult written = files::writeFileWhole(
        QFile::decodeName(QByteArray::fromStdString(path)), records::recordsCsv(list));
    if (!written.ok()) {
        // NotRegular names what was found in place of a file (kindName); any other failure gives
        // the system's own error text.
        err << "vantor-cli: cannot write " << path << ": "
            << (written.problem == files::FileProblem::NotRegular
                    ? std::string("it is ") + files::kindName(written.kind) + ", not a regular file"
                    : toLocalBytes(written.systemError))
            << '\n';
        return kExitRecords;
    }
    // The count goes to err, so out stays empty and a script reading stdout gets nothing extra.
    err << "vantor-cli: " << list.size() << (list.size() == 1 ? " record" : " records")
        << " written to " << path << '\n';
    return kExitOk;
}

// The certificate of one record, found by its id.
int writeCertificateOf(RecordStore& store, const QUuid& id, const CliRequest& request,
                       std::ostream& err) {
    // The filter holds only the id, so any other options have no effect here; the first record
    // returned is the one used.
    records::RecordFilter filter;
    filter.id = id;
    const records::RecordList list = store.list(filter);
    if (!list.error.isEmpty()) {
        err << "vantor-cli: " << toLocalBytes(list.error) << '\n';
        return kExitRecords;
    }
    if (list.records.empty()) {
        err << "vantor-cli: no record with the id "
            << toLocalBytes(id.toString(QUuid::WithoutBraces)) << " in "
            << toLocalBytes(store.location().displayText()) << '\n';
        // The count of records in the outbox is added as a hint; the exit status stays
        // kExitRecords either way.
        if (const int waiting = store.pending(); waiting > 0)
            err << "vantor-cli: " << waiting << (waiting == 1 ? " record waits" : " records wait")
                << " in the local outbox for the server (records sync sends them)\n";
        return kExitRecords;
    }
    const records::CalibrationRecord& record = list.records.front();
    // writeCertificate returns an empty string on success and the message on failure.
    const QString error = records::writeCertificate(
        record, QFile::decodeName(QByteArray::fromStdString(request.file)));
    if (!error.isEmpty()) {
        err << "vantor-cli: " << toLocalBytes(error) << '\n';
        return kExitRecords;
    }
    err << "vantor-cli: the certificate of board " << toLocalBytes(record.boardId) << " (record "
        << toLocalBytes(id.toString(QUuid::WithoutBraces)) << ", "
        << toLocalBytes(records::resultName(record.result())) << ") written to " << request.file
        << '\n';
    return kExitOk;
}

// Sends what waits in the outbox and tells it in one line: what opening the store and this
// sync sent together and what still waits, with the reason when some could not go; only the
// reason when the server could not be reached at all.
int syncWaiting(RecordStore& store, const records::SyncResult& onOpening, std::ostream& err) {
    // Counts what opening already sent together with this sync, including records the server
    // reported as already stored. For example, opening sent 2 and this sync sent 1 with 1 already
    // stored, so the line says "sent 4".
    const records::SyncResult now = store.sync();
    const int sent = onOpening.sent + onOpening.alreadyStored + now.sent + now.alreadyStored;
    // The driver's reason may run over lines (libpq's does): one line all the same.
    const QString error = now.error.simplified();
    // Only the bare reason is printed when nothing was sent and neither attempt reached the
    // server. Otherwise the summary line is printed, and it exits kExitOk only for "waiting 0"
    // with no error.
    if (!error.isEmpty() && sent == 0 && !now.reached && !onOpening.reached) {
        err << "vantor-cli: " << toLocalBytes(error);
        if (now.pending > 0)
            err << " (" << now.pending << (now.pending == 1 ? " record waits" : " records wait")
                << " in the local outbox)";
        err << '\n';
        return kExitRecords;
    }
    err << "vantor-cli: sent " << sent << ", waiting " << now.pending;
    if (!error.isEmpty()) err << ": " << toLocalBytes(error);
    err << '\n';
    return now.pending == 0 && error.isEmpty() ? kExitOk : kExitRecords;
}

// Each problem of the chain on a line of its own, then how many; one line when it is intact.
int verifyChain(RecordStore& store, std::ostream& out, std::ostream& err) {
    // A failure to read the chain (report.error) exits kExitRecords, while a chain read and found
    // broken exits kExitFailed. A script can therefore tell an unreadable store from a damaged
    // one.
    const records::ChainReport report = store.verifyChain();
    if (!report.error.isEmpty()) {
        err << "vantor-cli: " << toLocalBytes(report.error.simplified()) << '\n';
        return kExitRecords;
    }
    const QString where = store.location().displayText();
    if (report.intact()) {
        out << "intact: " << report.records << (report.records == 1 ? " record" : " records")
            << " in the chain of " << toLocalBytes(where);
        // A null lastId gives the plain line, as when the chain holds 0 records.
        if (!report.lastId.isNull())
            out << ", the last " << toLocalBytes(report.lastId.toString(QUuid::WithoutBraces))
                << " (SHA-256 " << toLocalBytes(report.lastHash) << ")";
        out << '\n';
        return kExitOk;
    }
    // The board IDs are the records' own texts: escaped, never driving the terminal.
    for (const auto& problem : report.problems) out << terminalText(problem.text()) << '\n';
    const std::size_t count = report.problems.size();
    out << "not intact: " << count << (count == 1 ? " problem" : " problems") << " in the chain of "
        << report.records << (report.records == 1 ? " record" : " records") << " of "
        << toLocalBytes(where) << '\n';
    return kExitFailed;
}

// The boards due within the days asked, by due date, as a table, CSV or JSON.
int listDue(RecordStore& store, const CliRequest& request, std::ostream& out, std::ostream& err) {
    // The entries come from the store; the intervals come from the settings file. dueBoards
    // combines both with today's local date and --within.
    const records::CalibrationEntries entries = store.calibrationEntries();
    if (!entries.error.isEmpty()) {
        err << "vantor-cli: " << toLocalBytes(entries.error) << '\n';
        return kExitRecords;
    }
    // The intervals are the program's settings, read as the window reads them.
    const std::unique_ptr<QSettings> settings =
        settings::openSettings(settings::defaultSettingsPath());
    const auto due =
        records::dueBoards(entries.entries, records::loadRecordSettings(settings.get()),
                           QDate::currentDate(), request.withinDays);
    // Counted before printing, so the note sits on err ahead of the data on out.
    if (const int waiting = store.pending(); waiting > 0)
        err << "vantor-cli: " << waiting << (waiting == 1 ? " record waits" : " records wait")
            << " in the local outbox for the server (not counted; records sync sends them)\n";
    switch (request.format) {
        case RecordsFormat::Json:
            out << records::dueBoardsJson(due).toStdString();
            break;
        case RecordsFormat::Csv:
            out << records::dueBoardsCsv(due).toStdString();
            break;
        case RecordsFormat::Table:
            for (const auto& b : due)
                out << toLocalBytes(b.due.toString(Qt::ISODate)) << "  " << std::right
                    << std::setw(5) << b.daysLeft << "  " << std::left << std::setw(12)
                    << terminalText(b.boardId) << "  " << terminalText(b.productType) << "  "
                    << (b.lastCalibration.isValid()
                            ? "last passed " + toLocalBytes(b.lastCalibration.toString(Qt::ISODate))
                            : std::string("never passed"))
                    << '\n';
            break;
    }
    return kExitOk;
}

}  // namespace

int runRecordsCommand(const CliRequest& request, std::ostream& out, std::ostream& err) {
    // The window's names, so that the default file is the one the window keeps.
    QCoreApplication::setOrganizationName(QStringLiteral("Vantor"));
    QCoreApplication::setApplicationName(QStringLiteral("vantor"));

    // The id is checked before any store is opened, so a bad id fails without touching the store
    // or a server. Surrounding spaces are trimmed.
    QUuid certificateId;
    if (request.command == Command::RecordsCertificate) {
        certificateId = QUuid::fromString(fromLocalBytes(request.recordId).trimmed());
        if (certificateId.isNull()) {
            err << "vantor-cli: '" << request.recordId
                << "' is not a record id: give the id (a UUID) as records list shows it\n";
            return kExitRecords;
        }
    }

    // Without --records the empty text goes to parseStoreLocation, which picks the default. A
    // location it rejects is a usage error, not a records error.
    const auto parsed = records::parseStoreLocation(fromLocalBytes(request.records.value_or("")));
    if (!parsed.location) {
        err << "vantor-cli: " << toLocalBytes(parsed.error) << '\n';
        return kExitUsage;
    }
    auto opened = RecordStore::open(*parsed.location);
    if (!opened.store) {
        err << "vantor-cli: " << toLocalBytes(opened.error) << '\n';
        return kExitRecords;
    }
    RecordStore& store = *opened.store;
    // Sync returns before the opening note is printed, because syncWaiting reports the reason from
    // opening itself through opened.synced.
    if (request.command == Command::RecordsSync) return syncWaiting(store, opened.synced, err);
    // An unreachable server is told once, by what follows.
    if (!opened.note.isEmpty() && store.serverConnected())
        err << "vantor-cli: " << toLocalBytes(opened.note) << '\n';

    if (request.command == Command::RecordsCertificate)
        return writeCertificateOf(store, certificateId, request, err);
    if (request.command == Command::RecordsVerify) return verifyChain(store, out, err);
    if (request.command == Command::RecordsDue) return listDue(store, request, out, err);

    // Only list and export reach this point; both use the filter from the options.
    const records::RecordList list = store.list(filterOf(request));
    if (!list.error.isEmpty()) {
        err << "vantor-cli: " << toLocalBytes(list.error) << '\n';
        return kExitRecords;
    }
    if (const int waiting = store.pending(); waiting > 0)
        err << "vantor-cli: " << waiting << (waiting == 1 ? " record waits" : " records wait")
            << " in the local outbox for the server (not listed; records sync sends them)\n";
    // Export always writes CSV to --file, whatever --format says.
    if (request.command == Command::RecordsExport)
        return exportCsv(list.records, request.file, err);
    switch (request.format) {
        case RecordsFormat::Json:
            out << records::toJson(list.records).toStdString();
            break;
        case RecordsFormat::Csv:
            out << records::recordsCsv(list.records).toStdString();
            break;
        case RecordsFormat::Table:
            printTable(list.records, out);
            break;
    }
    return kExitOk;
}

}  // namespace vantor::cli
