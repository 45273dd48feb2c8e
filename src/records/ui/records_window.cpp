/*
 * Implements the records window. A filter row, or a due-boards mode, queries the records service
 * asynchronously; the answer fills a six-column list, and the chosen record renders as HTML below
 * it. An answer is shown only if no later query began, and `records_` stays index-aligned with the
 * table rows, which selection, opening, CSV export and certificate printing rely on. A settings
 * group edits the station and reference standard in the settings file and is disabled without one.
 * retranslate sets the visible texts.
 */
#include "records/ui/records_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QSysInfo>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimeZone>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/parameter_map.h"
#include "editor/transfer/field_texts.h"
#include "files/file_access.h"
#include "files/settings_file.h"
#include "records/certificate.h"
#include "records/record_csv.h"
#include "records/record_html.h"
#include "records/record_settings.h"
#include "records/records_service.h"
#include "records/ui/certificate_controls.h"
#include "records/ui/record_uncertainty_view.h"
#include "records/ui/reference_choice.h"
#include "records/ui/reference_selector.h"
#include "uikit/text_limit.h"
#include "uikit/tool_window.h"
#include "verification/plan.h"

namespace vantor::ui {
namespace {

using records::CalibrationRecord;

// The texts shown in more than one place; Chinese is the source.
QString passText() {
    return RecordsWindow::tr("合格");
}
QString failText() {
    return RecordsWindow::tr("不合格");
}
QString notVerifiedText() {
    return RecordsWindow::tr("未校验");
}
// NotVerified is checked first; any other result is pass or fail. The list's result column and the
// result filter items use these same words.
QString resultText(records::Result result) {
    if (result == records::Result::NotVerified) return notVerifiedText();
    return result == records::Result::Pass ? passText() : failText();
}
QString csvFilter() {
    return RecordsWindow::tr("CSV 文件 (*.csv)");
}
QString pdfFilter() {
    return RecordsWindow::tr("PDF 文件 (*.pdf)");
}
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// The due list looks this many days ahead unless the box says otherwise; at most ten years.
constexpr int kDueDays = 30;
// Also the top of the days box's validator and of the range dueDays accepts.
constexpr int kMostDueDays = 3650;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Column order of the list. In due mode the Time and Result columns carry the last passed time and
// the due text, and ColumnCount sizes both the table and each row's cell array.
enum Column { Time, Board, Product, Result, Operator, Station, ColumnCount };

template <class T, class... Args>
T* named(const char* name, Args&&... args) {
    // The constructor arguments are forwarded as given. The widget has no parent until a layout or
    // splitter takes it.
    auto* w = new T(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QDateEdit* dateBox(const char* name, const QDate& date) {
    auto* box = named<QDateEdit>(name, date);
    box->setCalendarPopup(true);
    box->setDisplayFormat(kDateFormat);
    return box;
}

// A text on one line, for a table cell: line breaks (a station "bench-3\nhall B") as spaces.
QString oneLine(const QString& text) {
    // simplified also trims the ends and collapses runs of whitespace, so "a \n\n b " becomes "a
    // b".
    return text.simplified();
}

QString html(const QString& text) {
    // Escaping comes before the newline replacement, so the inserted <br> is not escaped itself.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

using verification::numberText;

QString localTime(const QDateTime& utc) {
    // An invalid time shows a dash instead of an empty cell.
    return utc.isValid() ? utc.toLocalTime().toString(kTimeFormat) : QStringLiteral("—");
}

// When the record was made: the station's local time with its offset, and this machine's
// local time first where that differs (the list shows the machine's).
QString recordedText(const CalibrationRecord& r) {
    // The stored UTC time is shifted to the offset the station recorded. The local offset is taken
    // at the recorded moment, so a daylight-saving change counts. With offset 28800, a record made
    // at 02:00 UTC reads 10:00 at the station; on a machine at UTC+1 it reads 03:00 first.
    const QDateTime station = r.recorded.toOffsetFromUtc(r.utcOffsetSeconds);
    const QString stationText =
        RecordsWindow::tr("%1（%2）")
            .arg(station.toString(kTimeFormat), records::utcOffsetText(r.utcOffsetSeconds));
    const QDateTime local = r.recorded.toLocalTime();
    if (local.offsetFromUtc() == r.utcOffsetSeconds) return stationText;
    return RecordsWindow::tr("%1（本机，%2）；工位当地 %3")
        .arg(local.toString(kTimeFormat), records::utcOffsetText(local.offsetFromUtc()),
             stationText);
}

QString runTitle(records::RunKind kind) {
    // Any kind other than AsFound is titled as-left.
    return kind == records::RunKind::AsFound ? RecordsWindow::tr("来料校验（as found）")
                                             : RecordsWindow::tr("出厂校验（as left）");
}

// A result stands out by its colour and its weight; its word says it without colour too.
const QColor kPassColour(0, 128, 0);
const QColor kFailColour(192, 0, 0);

QString verdict(bool passed) {
    return QStringLiteral("<span style=\"color:%1\"><b>%2</b></span>")
        .arg((passed ? kPassColour : kFailColour).name(), passed ? passText() : failText());
}

// The parameter an audit entry names, as the window names it: its label for a key or a field
// of the parameter map, "寄存器 0x11" for a register the map gives no name.
QString auditName(const QString& key) {
    // Looks the key up as a parameter key first, then as a field name. A labelled parameter shows
    // its label. An unlabelled one shows its register address as at least two hex digits, so
    // address 17 reads 0x11. Keys outside the map are shown as given, except the reference
    // override key, which gets its own title.
    const std::string k = key.toStdString();
    const editor::Parameter* p = editor::findByKey(k);
    if (!p) p = editor::findByField(k);
    if (p && !p->label.empty()) return editor::shownName(*p);
    if (p)
        return RecordsWindow::tr("寄存器 %1")
            .arg(QStringLiteral("0x%1").arg(p->address, 2, 16, QLatin1Char('0')));
    if (key.startsWith(QLatin1String("0x"))) return RecordsWindow::tr("寄存器 %1").arg(key);
    if (key == QLatin1String("reference.override"))
        return RecordsWindow::tr("超期使用参考标准（编号 → 原因）");
    return key;
}

// A parameter set is empty when the record was made without one (nothing written).
bool hasParameterSet(const CalibrationRecord& r) {
    // Whitespace alone counts as no parameter set.
    return !r.parameterSet.trimmed().isEmpty();
}
// A record never verified is neither green nor red.
QString verdict(records::Result result) {
    // Not-verified is bold without colour; pass and fail go through the coloured overload.
    if (result != records::Result::NotVerified) return verdict(result == records::Result::Pass);
    return QStringLiteral("<b>%1</b>").arg(notVerifiedText());
}

// A point's verdict with the reason of a point that failed without a measurement of its own.
QString pointVerdict(const records::RunPoint& p) {
    // The decision as the run made it (a point within the guard band is neither pass nor fail).
    if (const QString decided = pointDecisionHtml(p); !decided.isEmpty()) return decided;
    // Reached only for points without a run decision, which are older records. They use the stored
    // pass flag plus the reason when there is one.
    if (p.reason.isEmpty()) return verdict(p.passed);
    return verdict(p.passed) + html(RecordsWindow::tr("（%1）").arg(records::reasonText(p.reason)));
}

// A table; the first `numeric` columns are numbers, aligned to the right.
QString tableHtml(const QStringList& headers, const std::vector<QStringList>& rows,
                  int numeric = 0) {
    // Only the headers are escaped here. Row cells are inserted as given, so callers pass cells
    // that are already HTML; the first `numeric` cells of each row are right-aligned.
    records::HtmlTable table{
        QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                       "style=\"border-collapse:collapse\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("</tr>"),
        {},
        {}};
    for (const QString& h : headers) table.headers.push_back({{}, html(h)});
    for (const QStringList& row : rows) {
        records::HtmlRow cells;
        for (int c = 0; c < row.size(); ++c)
            cells.push_back({c < numeric ? QStringLiteral(" align=\"right\"") : QString(), row[c]});
        table.rows.push_back(std::move(cells));
    }
    return records::tableHtml(table);
}

// The whole record as HTML for the detail view; writes that left a value as it was are left out
// unless `unchangedWrites`.
QString recordHtml(const CalibrationRecord& r, bool unchangedWrites) {
    // A unit gets a leading space, e.g. "kPa" becomes " kPa", and is appended after the range
    // numbers and the input and reference headers.
    const QString unit = r.range.unit.isEmpty() ? QString() : QLatin1Char(' ') + r.range.unit;
    QString out = QStringLiteral("<h3>%1 %2 · %3 · %4</h3>")
                      .arg(html(RecordsWindow::tr("板卡")), html(r.boardId),
                           html(records::productTypeText(r.productType)), verdict(r.result()));

    const QString due = r.reference.certificateDue.isValid()
                            ? r.reference.certificateDue.toString(kDateFormat)
                            : QStringLiteral("—");
    // Fixed detail rows in display order, with values already HTML. The SHA-256 row shows a dash
    // when the record has no parameter set, even if a hash is stored.
    const std::pair<QString, QString> fields[] = {
        {RecordsWindow::tr("记录时间"), html(recordedText(r))},
        {RecordsWindow::tr("输出范围"),
         html(RecordsWindow::tr("4 mA = %1%3，20 mA = %2%3")
                  .arg(numberText(r.range.zero), numberText(r.range.fullScale), unit))},
        {RecordsWindow::tr("操作员"), html(r.operatorName)},
        {RecordsWindow::tr("工位"), html(r.station)},
        {RecordsWindow::tr("标准器"),
         html(RecordsWindow::tr("%1；编号 %2；证书有效期至 %3")
                  .arg(r.reference.description.isEmpty() ? QStringLiteral("—")
                                                         : r.reference.description,
                       r.reference.serial.isEmpty() ? QStringLiteral("—") : r.reference.serial,
                       due))},
        {RecordsWindow::tr("DAC码"), r.dacCodes ? html(RecordsWindow::tr("4 mA：%1；20 mA：%2")
                                                           .arg(r.dacCodes->low)
                                                           .arg(r.dacCodes->high))
                                                : QStringLiteral("—")},
        {RecordsWindow::tr("参数集 SHA-256"),
         !hasParameterSet(r) || r.parameterSetSha256.isEmpty()
             ? QStringLiteral("—")
             : QStringLiteral("<tt>%1</tt>").arg(html(r.parameterSetSha256))},
        {RecordsWindow::tr("程序版本"), html(r.programVersion)},
        {RecordsWindow::tr("调试器版本"), html(r.debuggerVersion)},
        {RecordsWindow::tr("记录编号"), html(r.id.toString(QUuid::WithoutBraces))},
    };
    records::HtmlTable description{
        QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">"), {}, {}, {}, {}};
    // Copied into a vector so the certificate's own fields can be appended after the fixed ones.
    std::vector<std::pair<QString, QString>> shown(std::begin(fields), std::end(fields));
    for (auto& field : certificateDetails(r)) shown.push_back(std::move(field));
    for (const auto& [name, value] : shown)
        description.rows.push_back(
            {{{}, QStringLiteral("<b>%1</b>").arg(html(RecordsWindow::tr("%1：").arg(name)))},
             {{}, value}});
    out += records::tableHtml(description);

    // ---- The register's references the record was made with ----
    if (!r.references.empty()) {
        // The references table appears only for records that carry register references; the
        // free-text standard above is always shown.
        std::vector<QStringList> rows;
        for (const records::ReferenceEntry& e : r.references)
            rows.push_back(
                {html(records::referenceKindText(e.kind)), html(records::referenceName(e)),
                 html(e.certificateNumber),
                 html(e.due.isValid() ? e.due.toString(kDateFormat) : QStringLiteral("—")),
                 html(e.overrideReason.isEmpty() ? QStringLiteral("—") : e.overrideReason)});
        out += QStringLiteral("<h4>%1</h4>").arg(RecordsWindow::tr("参考标准"));
        out += tableHtml({RecordsWindow::tr("类别"), RecordsWindow::tr("参考标准"),
                          RecordsWindow::tr("证书编号"), RecordsWindow::tr("有效期至"),
                          RecordsWindow::tr("超期使用原因")},
                         rows);
    }

    // With no runs the heading and note stand alone, and the loop below adds nothing.
    if (r.runs.empty())
        out += QStringLiteral("<h4>%1</h4><p>%2</p>")
                   .arg(RecordsWindow::tr("校验"), RecordsWindow::tr("没有校验记录。"));
    int number = 0;
    // Runs are numbered from 1 in stored order. In each point table the first six columns are
    // numbers and right-aligned; the verdict and U columns are not.
    for (const records::VerificationRun& run : r.runs) {
        const QString tolerance =
            RecordsWindow::tr("允差 ±%1%").arg(html(numberText(run.tolerancePercent)));
        out += QStringLiteral("<h4>%1. %2 · %3 · %4 · %5</h4>")
                   .arg(++number)
                   .arg(html(runTitle(run.kind)), html(localTime(run.started)), tolerance,
                        verdict(run.passed));
        std::vector<QStringList> rows;
        for (const records::RunPoint& p : run.points)
            rows.push_back(
                {html(numberText(p.input)), html(numberText(p.reference)),
                 QString::number(p.expectedMa, 'f', 4), QString::number(p.measuredMa, 'f', 4),
                 QString::number(p.errorMa, 'f', 4), QString::number(p.errorPercent, 'f', 3),
                 pointVerdict(p), expandedUncertaintyText(run, p)});
        out += tableHtml({RecordsWindow::tr("输入") + unit, RecordsWindow::tr("标准值") + unit,
                          RecordsWindow::tr("期望 mA"), RecordsWindow::tr("实测 mA"),
                          RecordsWindow::tr("误差 mA"), RecordsWindow::tr("误差 %"),
                          RecordsWindow::tr("结果"), RecordsWindow::tr("U mA (k=2)")},
                         rows, 6);
        out += runUncertaintyHtml(run);
    }

    out += QStringLiteral("<h4>%1</h4>").arg(RecordsWindow::tr("写入记录（审计）"));
    std::vector<QStringList> rows;
    int unchanged = 0;
    // Writes whose old and new values are equal are always counted but listed only with
    // `unchangedWrites`. Otherwise a note below gives their count.
    for (const records::AuditEntry& a : r.audit) {
        if (a.oldValue == a.newValue) {
            ++unchanged;
            if (!unchangedWrites) continue;
        }
        rows.push_back(
            {html(auditName(a.key)), html(a.oldValue), html(a.newValue), html(localTime(a.at))});
    }
    // Three outcomes: no writes at all, only unchanged writes that are hidden, or a table.
    if (r.audit.empty())
        out += QStringLiteral("<p>%1</p>").arg(RecordsWindow::tr("没有写入记录。"));
    else if (rows.empty())
        out += QStringLiteral("<p>%1</p>").arg(RecordsWindow::tr("没有改变参数值的写入。"));
    else
        out += tableHtml({RecordsWindow::tr("参数"), RecordsWindow::tr("原值"),
                          RecordsWindow::tr("新值"), RecordsWindow::tr("时间")},
                         rows);
    if (unchanged > 0 && !unchangedWrites)
        out += QStringLiteral("<p>%1</p>")
                   .arg(html(RecordsWindow::tr("另有 %n 次写入没有改变参数值，未显示。", nullptr,
                                               unchanged)));
    return out;
}

// When a board is due: its date and the days left, or how long it is overdue.
QString dueText(const records::DueBoard& b) {
    // A board that never passed has no last calibration and is due now. Otherwise daysLeft picks
    // the wording: -3 reads overdue 3 days, 0 reads due today, 5 reads 5 days left. tr fills %n
    // with the plural count, then arg puts the date into %1.
    if (!b.lastCalibration.isValid()) return RecordsWindow::tr("从未合格，现在到期");
    const QString date = b.due.toString(kDateFormat);
    if (b.daysLeft < 0)
        return RecordsWindow::tr("%1（已逾期 %n 天）", nullptr, -b.daysLeft).arg(date);
    if (b.daysLeft == 0) return RecordsWindow::tr("%1（今天到期）").arg(date);
    return RecordsWindow::tr("%1（还有 %n 天）", nullptr, b.daysLeft).arg(date);
}

// The non-empty lines, one under the other.
QString joinedLines(const QStringList& lines) {
    // Empty lines are dropped, so a missing waiting note leaves no blank line in the status.
    QStringList kept;
    for (const QString& line : lines)
        if (!line.isEmpty()) kept << line;
    return kept.join(QLatin1Char('\n'));
}

}  // namespace

// Builds and lays out the widgets, loads the settings, sets the texts, then connects the signals.
// retranslate runs only after CertificateControls exists, because it calls into it.
RecordsWindow::RecordsWindow(WindowContext& context, QWidget& owner,
                             records::RecordsService& service, QSettings* settings)
    : ToolWindow(owner), context_(context), service_(service), settings_(settings) {
    setObjectName(QStringLiteral("RecordsWindow"));

    // ---- Filter ----
    board_ = named<QLineEdit>("Text_records_board");
    board_->setClearButtonEnabled(true);
    dates_ = named<QCheckBox>("Check_records_dates");
    const QDate today = QDate::currentDate();
    // The date range defaults to the last 30 days and stays disabled until the date box is
    // checked.
    from_ = dateBox("Date_records_from", today.addDays(-30));
    to_ = dateBox("Date_records_to", today);
    from_->setEnabled(false);
    to_->setEnabled(false);
    result_ = named<QComboBox>("ComboBox_records_result");
    // Four items whose texts retranslate sets. filterInFields reads the index: 0 any, 1 pass, 2
    // fail, 3 not verified.
    for (int item = 0; item < 4; ++item) result_->addItem(QString());
    searchButton_ = named<QPushButton>("Command_records_search");
    searchButton_->setDefault(true);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(boardLabel_ = new QLabel);
    filterRow->addWidget(board_, 2);
    filterRow->addSpacing(8);
    filterRow->addWidget(dates_);
    filterRow->addWidget(from_);
    filterRow->addWidget(toLabel_ = new QLabel);
    filterRow->addWidget(to_);
    filterRow->addSpacing(8);
    filterRow->addWidget(resultLabel_ = new QLabel);
    filterRow->addWidget(result_);
    filterRow->addSpacing(8);
    filterRow->addWidget(searchButton_);

    // The boards due for calibration, in place of the records.
    boardsDue_ = named<QCheckBox>("Check_records_due");
    // The box starts at kDueDays. The validator still lets intermediate text stand, so dueDays
    // checks the value again.
    boardsDueDays_ = named<QLineEdit>("Text_records_due_days", QString::number(kDueDays));
    boardsDueDays_->setValidator(new QIntValidator(0, kMostDueDays, boardsDueDays_));
    // Wide enough for five digits plus room for the frame.
    boardsDueDays_->setMaximumWidth(
        QFontMetrics(boardsDueDays_->font()).horizontalAdvance(QStringLiteral("00000")) + 16);
    auto* boardsDueRow = new QHBoxLayout;
    boardsDueRow->addWidget(boardsDue_);
    boardsDueRow->addWidget(boardsDueDays_);
    boardsDueRow->addWidget(boardsDueLabel_ = new QLabel);
    boardsDueRow->addStretch(1);

    // ---- The list and the detail view ----
    table_ = named<QTableWidget>("Table_records", 0, ColumnCount);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(Station, QHeaderView::Stretch);
    header->setHighlightSections(false);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    // Rows are tall enough for the enlarged bold font used for results and due dates.
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(resultFont()).height() + 8);
    table_->setMinimumHeight(120);
    status_ = named<QLabel>("Label_records_status");
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_ = named<QTextBrowser>("Text_record_details");
    details_->setOpenLinks(false);
    details_->setMinimumHeight(120);

    auto* listPane = new QWidget;
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(table_, 1);
    listLayout->addWidget(status_);
    // List and details share the height equally, and neither pane can be collapsed away.
    auto* split = named<QSplitter>("Splitter_records", Qt::Vertical);
    split->addWidget(listPane);
    split->addWidget(details_);
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    // ---- Output ----
    openButton_ = named<QPushButton>("Command_record_open");
    path_ = named<QLineEdit>("Text_records_file");
    browseButton_ = named<QPushButton>("Command_records_browse");
    exportButton_ = named<QPushButton>("Command_records_export");
    certificateButton_ = named<QPushButton>("Command_record_certificate");
    unchanged_ = named<QCheckBox>("Check_record_unchanged");
    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(openButton_);
    outputRow->addWidget(unchanged_);
    outputRow->addSpacing(8);
    outputRow->addWidget(fileLabel_ = new QLabel);
    outputRow->addWidget(path_, 1);
    outputRow->addWidget(browseButton_);
    outputRow->addWidget(exportButton_);
    outputRow->addWidget(certificateButton_);

    // ---- Settings ----
    settingsBox_ = named<QGroupBox>("Frame_records_settings");
    station_ = named<QLineEdit>("Text_records_station");
    referenceDescription_ = named<QLineEdit>("Text_reference_description");
    referenceSerial_ = named<QLineEdit>("Text_reference_serial");
    dueSet_ = named<QCheckBox>("Check_reference_due");
    due_ = dateBox("Date_reference_due", today.addYears(1));
    // Shows where records are kept; read-only, because this window does not change it.
    storeText_ = named<QLineEdit>("Text_records_store", service_.location().displayText());
    storeText_->setReadOnly(true);
    auto* saveButton = saveButton_ = named<QPushButton>("Command_records_settings_save");
    // Their texts go to the settings file, which is read back only up to a size.
    for (QLineEdit* box : {station_, referenceDescription_, referenceSerial_})
        limitTextLength(*box, records::kMostSettingChars, context_);

    auto* settingsGrid = new QGridLayout(settingsBox_);
    settingsGrid->addWidget(stationLabel_ = new QLabel, 0, 0);
    settingsGrid->addWidget(station_, 0, 1);
    settingsGrid->addWidget(referenceLabel_ = new QLabel, 0, 2);
    settingsGrid->addWidget(referenceDescription_, 0, 3);
    settingsGrid->addWidget(serialLabel_ = new QLabel, 1, 0);
    settingsGrid->addWidget(referenceSerial_, 1, 1);
    auto* dueRow = new QHBoxLayout;
    dueRow->addWidget(dueSet_);
    dueRow->addWidget(due_, 1);
    settingsGrid->addLayout(dueRow, 1, 2, 1, 2);
    settingsGrid->addWidget(storeLabel_ = new QLabel, 2, 0);
    settingsGrid->addWidget(storeText_, 2, 1, 1, 3);
    // The register's references in use; the chosen source fills the free-text reference above,
    // which every record keeps.
    references_ = new ReferenceChoice(service_, settings_, this);
    referenceSelector_ = new ReferenceSelector(context_, service_, *references_);
    settingsGrid->addWidget(referenceSelector_, 3, 0, 1, 4);
    // Choosing a register source overwrites the free-text reference, checks or unchecks the due
    // box by the entry's due date, and saves at once. A source without a valid due date leaves the
    // date box's date as it was.
    connect(referenceSelector_, &ReferenceSelector::sourceChosen, this,
            [this](const records::ReferenceEntry& entry) {
                const records::ReferenceStandard standard = standardOf(entry);
                referenceDescription_->setText(standard.description);
                referenceSerial_->setText(standard.serial);
                dueSet_->setChecked(standard.certificateDue.isValid());
                if (standard.certificateDue.isValid()) due_->setDate(standard.certificateDue);
                saveSettings();
            });
    settingsGrid->addWidget(saveButton, 0, 4, 4, 1, Qt::AlignBottom);
    settingsGrid->setColumnStretch(1, 1);
    settingsGrid->setColumnStretch(3, 2);
    // The certificate: prefix and conditions with the settings, the approval by the outputs.
    certificate_ = new CertificateControls(
        {*this, context_, service_, settings_, *settingsGrid, 4,
         [this]() -> const CalibrationRecord* {
             const int row = selectedRow();
             return row < 0 ? nullptr : &records_[static_cast<std::size_t>(row)];
         },
         [this] { refresh(); }});
    loadSettingsIntoFields();
    // With no settings file the fields still show what loadRecordSettings gave, but they are
    // disabled so nothing can be edited that could not be saved.
    if (!settings_) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 station_, referenceDescription_, referenceSerial_, dueSet_, due_, saveButton})
            w->setEnabled(false);
    }
    retranslate();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addLayout(boardsDueRow);
    layout->addWidget(split, 1);
    layout->addLayout(outputRow);
    layout->addLayout(certificate_->approvalRow());
    layout->addWidget(settingsBox_);
    // Small enough for the smallest screen (1024 × 768).
    resize(780, 640);

    // Only enables the date boxes; the dates take effect at the next search.
    connect(dates_, &QCheckBox::toggled, this, [this](bool on) {
        from_->setEnabled(on);
        to_->setEnabled(on);
    });
    // Toggling either way searches at once, and search switches dueShown_ to match the box.
    connect(boardsDue_, &QCheckBox::toggled, this, [this](bool on) {
        // The dates and the result do not apply to the due boards; the board ID does.
        dates_->setEnabled(!on);
        from_->setEnabled(!on && dates_->isChecked());
        to_->setEnabled(!on && dates_->isChecked());
        result_->setEnabled(!on);
        search();
    });
    // Enter in the days box or the board box searches, as the search button does.
    connect(boardsDueDays_, &QLineEdit::returnPressed, this, &RecordsWindow::search);
    connect(searchButton_, &QPushButton::clicked, this, &RecordsWindow::search);
    connect(board_, &QLineEdit::returnPressed, this, &RecordsWindow::search);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row) { showRecord(row); });
    connect(unchanged_, &QCheckBox::toggled, this, &RecordsWindow::showAgain);
    connect(openButton_, &QPushButton::clicked, this, &RecordsWindow::openSelected);
    // Only fills the path box and accepts any name. outputPath checks the suffix when something is
    // written.
    connect(browseButton_, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, windowTitle(), path_->text(),
                           csvFilter() + QStringLiteral(";;") + pdfFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path_->setText(dialog.selectedFiles().front());
    });
    connect(exportButton_, &QPushButton::clicked, this, &RecordsWindow::exportCsv);
    connect(certificateButton_, &QPushButton::clicked, this, &RecordsWindow::printCertificate);
    // Each box saves when editing ends. saveSettings writes only when something changed.
    for (QLineEdit* box : {station_, referenceDescription_, referenceSerial_})
        connect(box, &QLineEdit::editingFinished, this, &RecordsWindow::saveSettings);
    connect(dueSet_, &QCheckBox::toggled, this, [this](bool on) {
        due_->setEnabled(on && settings_);
        saveSettings();
    });
    // Saves on every date change, including each step of the spin arrows.
    connect(due_, &QDateEdit::dateChanged, this, &RecordsWindow::saveSettings);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        saveSettings();
        // The prefix and the conditions too (a box not yet left has not saved itself).
        certificate_->saveSettings();
        context_.setStatus(tr("记录设置已保存。"));
    });
}

RecordsWindow::~RecordsWindow() = default;

std::optional<records::ReferenceEntry> RecordsWindow::chosenSource() const {
    return references_->source();
}

std::optional<records::ReferenceEntry> RecordsWindow::chosenMeter() const {
    return references_->meter();
}

// Only sets texts, so calling it again applies a new language without touching data. The list
// headers go through setHeaders so they match the current mode.
void RecordsWindow::retranslate() {
    setWindowTitle(tr("校准记录"));
    board_->setPlaceholderText(tr("全部板卡"));
    dates_->setText(tr("日期"));
    dates_->setToolTip(tr("不勾选：不限日期"));
    result_->setItemText(0, tr("全部"));
    result_->setItemText(1, passText());
    result_->setItemText(2, failText());
    result_->setItemText(3, notVerifiedText());
    searchButton_->setText(tr("查询"));
    boardLabel_->setText(tr("板卡ID："));
    toLabel_->setText(tr("至"));
    resultLabel_->setText(tr("结果："));
    setHeaders();
    boardsDue_->setText(tr("到期板卡："));
    boardsDue_->setToolTip(
        tr("按到期日列出到期或已逾期的板卡及其最近一次合格记录。校准周期按产品类型在设置文件中设定"
           "（records/calibrationIntervalMonths），默认 12 个月；从未合格的板卡现在到期。"));
    boardsDueLabel_->setText(tr("天内到期或已逾期"));
    details_->setPlaceholderText(tr("双击列表中的记录（或选中后点“打开记录”）查看详情。"));
    openButton_->setText(tr("打开记录"));
    unchanged_->setText(tr("显示未改变的写入"));
    unchanged_->setToolTip(tr("审计记录中也列出写入前后值相同的写入"));
    path_->setPlaceholderText(tr("输出文件路径（*.csv 或 *.pdf）"));
    browseButton_->setText(tr("浏览…"));
    exportButton_->setText(tr("导出CSV"));
    exportButton_->setToolTip(tr("把列表中的记录导出为 CSV 文件"));
    certificateButton_->setText(tr("打印证书"));
    certificateButton_->setToolTip(tr("把选中记录的校准证书写成 PDF 文件"));
    fileLabel_->setText(tr("文件："));
    settingsBox_->setTitle(tr("记录设置"));
    station_->setPlaceholderText(tr("空：本机名 %1").arg(QSysInfo::machineHostName()));
    referenceDescription_->setPlaceholderText(tr("如 Druck DPI 620"));
    dueSet_->setText(tr("证书有效期至"));
    storeText_->setToolTip(tr("记录保存的位置（命令行 --records 或设置 records/url）"));
    saveButton_->setText(tr("保存设置"));
    stationLabel_->setText(tr("工位："));
    referenceLabel_->setText(tr("标准器："));
    serialLabel_->setText(tr("标准器编号："));
    storeLabel_->setText(tr("记录库："));
    // The tooltip is set only when there is no settings file, to say why the group is disabled.
    if (!settings_) settingsBox_->setToolTip(tr("没有可用的设置文件：记录设置不能保存。"));
    certificate_->retranslate();
}

void RecordsWindow::setHeaders() {
    // Due mode relabels column 0 as the last passed time and column 3 as the due date; the other
    // four keep their titles.
    if (dueShown_)
        table_->setHorizontalHeaderLabels(
            {tr("上次合格"), tr("板卡ID"), tr("产品类型"), tr("到期"), tr("操作员"), tr("工位")});
    else
        table_->setHorizontalHeaderLabels(
            {tr("时间"), tr("板卡ID"), tr("产品类型"), tr("结果"), tr("操作员"), tr("工位")});
}

bool RecordsWindow::listsDue() const {
    return dueShown_;
}

// Accepts surrounding spaces, so "45 " gives 45. "-1", "abc" or anything above kMostDueDays gives
// nothing and puts the reason in the status line.
std::optional<int> RecordsWindow::dueDays() {
    bool whole = false;
    const int days = boardsDueDays_->text().trimmed().toInt(&whole);
    if (!whole || days < 0 || days > kMostDueDays) {
        status_->setText(tr("请在“到期板卡”框中填写天数（0 至 %1）。").arg(kMostDueDays));
        return std::nullopt;
    }
    return days;
}

void RecordsWindow::languageChanged() {
    // Re-lists only if a search has run, so the rows and the status take the new language; then
    // re-renders the open record.
    if (lastFilter_) refresh();
    showAgain();
}

// Re-renders the opened record only if it is still in the list; otherwise the details keep their
// last HTML.
void RecordsWindow::showAgain() {
    const auto shown =
        std::find_if(records_.begin(), records_.end(),
                     [this](const CalibrationRecord& r) { return r.id == shownId_; });
    if (!shownId_.isNull() && shown != records_.end())
        details_->setHtml(recordHtml(*shown, unchanged_->isChecked()));
}

void RecordsWindow::open() {
    // The first open runs a search from the fields, because no filter has been kept yet.
    showPlaced();
    refresh();
}

void RecordsWindow::place() {
    // Over the calibration frame, from its top left, within the screen.
    placeOver(*this, *context_.controls().calibration.frame, owner());
}

std::optional<records::RecordFilter> RecordsWindow::filterInFields() {
    records::RecordFilter filter;
    // Board ID is taken trimmed.
    filter.boardId = board_->text().trimmed();
    if (dates_->isChecked()) {
        if (from_->date() > to_->date()) {
            status_->setText(tr("起始日期晚于结束日期，请改正日期。"));
            return std::nullopt;
        }
        // Local days: from the start of the first to the start of the day after the last.
        filter.since = from_->date().startOfDay().toUTC();
        filter.until = to_->date().addDays(1).startOfDay().toUTC();
    }
    // Index 0 leaves the result unset.
    if (result_->currentIndex() == 1) filter.result = records::Result::Pass;
    if (result_->currentIndex() == 2) filter.result = records::Result::Fail;
    if (result_->currentIndex() == 3) filter.result = records::Result::NotVerified;
    return filter;
}

void RecordsWindow::search() {
    // An invalid days value in due mode stops the search before anything changes.
    if (boardsDue_->isChecked() && !dueDays()) return;
    if (const auto filter = filterInFields()) {
        // Kept only when the fields were valid, so refresh repeats the last good search.
        lastFilter_ = filter;
        dueShown_ = boardsDue_->isChecked();
        list(*filter);
    }
}

void RecordsWindow::refresh() {
    if (lastFilter_)
        list(*lastFilter_);
    else
        search();
}

void RecordsWindow::list(const records::RecordFilter& filter) {
    // Each call takes a new request number, and an answer is shown only if it still matches. After
    // two quick searches only the second answer fills the list. pending_ counts every answer still
    // outstanding, whether or not it will be shown.
    const int request = ++requests_;
    ++pending_;
    status_->setText(tr("正在查询…"));
    if (dueShown_) {
        // Read from the box again; if the text turned invalid since the search, kDueDays is used.
        const int days = dueDays().value_or(kDueDays);
        service_.due(records::loadRecordSettings(settings_), QDate::currentDate(), days,
                     filter.boardId, this, [this, request](const records::DueList& answer) {
                         --pending_;
                         if (request != requests_) return;
                         showDue(answer);
                     });
        return;
    }
    service_.list(filter, this, [this, request](const records::RecordList& answer) {
        --pending_;
        if (request != requests_) return;  // a later search is on its way
        showList(answer);
    });
}

void RecordsWindow::showListError(const QString& error, int waiting) {
    // The rows are cleared on an error so a stale list cannot be opened, exported or printed after
    // a failed query.
    records_.clear();
    table_->setRowCount(0);
    // The store's own words (the database's among them) are English: they follow in
    // brackets, after what the window can say in its language.
    status_->setText(joinedLines(
        {tr("无法读取记录库 %1。（%2）").arg(service_.location().displayText(), error.trimmed()),
         waitingText(waiting)}));
    emit listed();
}

void RecordsWindow::showList(const records::RecordList& answer) {
    if (!answer.error.isEmpty()) {
        showListError(answer.error, answer.waiting);
        return;
    }
    // tr's %n picks the plural form for the count.
    const int count = static_cast<int>(answer.records.size());
    showRows(
        answer.records, nullptr,
        joinedLines({count == 0 ? tr("没有符合条件的记录。") : tr("共 %n 条记录。", nullptr, count),
                     waitingText(answer.waiting)}));
}

void RecordsWindow::showDue(const records::DueList& answer) {
    if (!answer.error.isEmpty()) {
        showListError(answer.error, answer.waiting);
        return;
    }
    const int count = static_cast<int>(answer.boards.size());
    // The days in the status are read from the box when the answer arrives.
    const int days = dueDays().value_or(kDueDays);
    showRows(answer.records, &answer.boards,
             joinedLines({count == 0
                              ? tr("没有 %n 天内到期或已逾期的板卡。", nullptr, days)
                              : tr("%n 块板卡到期或已逾期（%1 天内）。", nullptr, count).arg(days),
                          waitingText(answer.waiting)}));
}

void RecordsWindow::showRows(const std::vector<CalibrationRecord>& shown,
                             const std::vector<records::DueBoard>* due, const QString& status) {
    setHeaders();
    // The record selected before stays selected; the opened one first, else the newest.
    QUuid keep = shownId_;
    if (keep.isNull()) {
        const int selected = selectedRow();
        if (selected >= 0) keep = records_[static_cast<std::size_t>(selected)].id;
    }
    records_ = shown;
    // Clearing to zero rows first removes the old items before the new count is set.
    table_->setRowCount(0);
    table_->setRowCount(static_cast<int>(records_.size()));
    int reselect = -1;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const CalibrationRecord& r = records_[static_cast<std::size_t>(row)];
        // In due mode `due` is indexed by row, so each entry of the boards must line up one to one
        // with the records.
        const records::DueBoard* board = due ? &(*due)[static_cast<std::size_t>(row)] : nullptr;
        // A board that never passed shows a dash for its time, since its row has no passing record
        // to date it.
        const bool passed = !board || board->lastCalibration.isValid();
        const QString cells[ColumnCount] = {passed ? localTime(r.recorded) : QStringLiteral("—"),
                                            oneLine(r.boardId),
                                            oneLine(records::productTypeText(r.productType)),
                                            board ? dueText(*board) : resultText(r.result()),
                                            oneLine(r.operatorName),
                                            oneLine(r.station)};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The record ID is kept in the time cell's user role.
            if (c == Time) item->setData(Qt::UserRole, r.id.toString(QUuid::WithoutBraces));
            if (c == Result && board) {
                // Overdue and due today stand out as a fail does.
                if (board->daysLeft <= 0) {
                    item->setForeground(kFailColour);
                    item->setFont(resultFont());
                }
            } else if (c == Result) {
                // Not-verified results stay uncoloured. Result cells are centred only in the
                // records list.
                if (r.result() != records::Result::NotVerified) {
                    item->setForeground(r.passed() ? kPassColour : kFailColour);
                    item->setFont(resultFont());
                }
                item->setTextAlignment(Qt::AlignCenter);
            }
            // Tooltips carry the full text of the columns likely to be cut off.
            if (c == Station || c == Operator || c == Product) item->setToolTip(cells[c]);
            table_->setItem(row, c, item);
        }
        if (!keep.isNull() && r.id == keep) reselect = row;
    }
    // If the kept record is gone, the first row is selected instead.
    if (reselect < 0 && !records_.empty()) reselect = 0;
    if (reselect >= 0) table_->selectRow(reselect);
    status_->setText(status);
    emit listed();
}

QFont RecordsWindow::resultFont() const {
    QFont font = table_->font();
    font.setBold(true);
    // 1.25 times the table's size, e.g. 8 pt becomes 10 pt.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    return font;
}

QString RecordsWindow::waitingText(int waiting) const {
    // Empty for zero, so joinedLines drops the line.
    if (waiting <= 0) return {};
    return tr("%n 条记录在本机等待发送到记录库服务器（%1）。", nullptr, waiting)
        .arg(service_.location().displayText());
}

int RecordsWindow::selectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (ranges.isEmpty()) return -1;
    // The top row of the first selected range. -1 when nothing is selected or the row lies beyond
    // `records_`.
    const int row = ranges.front().topRow();
    return row < static_cast<int>(records_.size()) ? row : -1;
}

void RecordsWindow::openSelected() {
    const int row = selectedRow();
    if (row < 0) {
        context_.message(tr("请先在列表中选择一条记录。"));
        return;
    }
    showRecord(row);
}

void RecordsWindow::showRecord(int row) {
    if (row < 0 || row >= static_cast<int>(records_.size())) return;
    const CalibrationRecord& r = records_[static_cast<std::size_t>(row)];
    // The ID, not the row, is remembered, so showAgain and showRows find the record after the list
    // changes.
    shownId_ = r.id;
    table_->selectRow(row);
    details_->setHtml(recordHtml(r, unchanged_->isChecked()));
}

QString RecordsWindow::outputPath(const QString& suffix, const QString& filter) {
    // With an empty path box a save dialog asks, and its answer goes into the box. Cancelling
    // leaves the box empty and nothing is written.
    if (path_->text().trimmed().isEmpty())
        path_->setText(QFileDialog::getSaveFileName(this, windowTitle(), {}, filter));
    QString path = path_->text().trimmed();
    if (path.isEmpty()) return {};
    const QString given = QFileInfo(path).suffix();
    // A missing suffix is appended to the returned path only, not the box: "report" becomes
    // "report.csv". "report.CSV" is accepted as CSV; a .pdf name for a CSV export is refused with
    // a message.
    if (given.isEmpty()) {
        path += QLatin1Char('.') + suffix;
    } else if (given.compare(suffix, Qt::CaseInsensitive) != 0) {
        // A CSV file is never overwritten by a certificate, nor the other way round.
        context_.message(tr("文件 %1 不是 .%2 文件，没有写入。请在“文件”框中填写 "
                            ".%2 文件的路径。")
                             .arg(QFileInfo(path).fileName(), suffix));
        return {};
    }
    return path;
}

void RecordsWindow::exportCsv() {
    // Exports the rows as listed, so in due mode it writes the boards' last records.
    if (records_.empty()) {
        context_.message(tr("列表中没有记录可导出，请先查询。"));
        return;
    }
    const QString path = outputPath(QStringLiteral("csv"), csvFilter());
    if (path.isEmpty()) return;
    // The whole CSV is built in memory and handed over at once. On failure the file layer's
    // message is shown and the status line keeps its text.
    if (const auto written = files::writeFileWhole(path, records::recordsCsv(records_));
        !written.ok()) {
        context_.message(written.message);
        return;
    }
    context_.setStatus(tr("已把 %n 条记录导出到 %1。", nullptr, static_cast<int>(records_.size()))
                           .arg(QFileInfo(path).fileName()));
}

void RecordsWindow::printCertificate() {
    const int row = selectedRow();
    if (row < 0) {
        context_.message(tr("请先在列表中选择一条记录。"));
        return;
    }
    // A copy: the list may be replaced while a file dialog is open.
    const CalibrationRecord record = records_[static_cast<std::size_t>(row)];
    const QString path = outputPath(QStringLiteral("pdf"), pdfFilter());
    if (path.isEmpty()) return;
    // An empty error text means the certificate was written.
    if (const QString error = records::writeCertificate(record, path); !error.isEmpty()) {
        context_.message(tr("校准证书没有写出：%1").arg(error));
        return;
    }
    context_.setStatus(
        tr("板卡 %1 的校准证书已写到 %2。").arg(record.boardId, QFileInfo(path).fileName()));
}

void RecordsWindow::loadSettingsIntoFields() {
    const records::RecordSettings remembered = records::loadRecordSettings(settings_);
    station_->setText(remembered.station);
    referenceDescription_->setText(remembered.reference.description);
    referenceSerial_->setText(remembered.reference.serial);
    const bool dueSet = remembered.reference.certificateDue.isValid();
    dueSet_->setChecked(dueSet);
    if (dueSet) due_->setDate(remembered.reference.certificateDue);
    // The date box is usable only when a due date is set and settings can be saved. With no stored
    // due date, the box keeps its default of a year from today.
    due_->setEnabled(dueSet && settings_);
}

void RecordsWindow::saveSettings() {
    if (!settings_) return;
    // What this window does not edit (the store's URL, the operator) stays as it is.
    records::RecordSettings remembered = records::loadRecordSettings(settings_);
    records::RecordSettings edited = remembered;
    edited.station = station_->text().trimmed();
    edited.reference.description = referenceDescription_->text().trimmed();
    edited.reference.serial = referenceSerial_->text().trimmed();
    // An unchecked due box is stored as an invalid date, which loadSettingsIntoFields reads back
    // as unchecked.
    edited.reference.certificateDue = dueSet_->isChecked() ? due_->date() : QDate();
    if (edited.station == remembered.station && edited.reference == remembered.reference) return;
    // A refusal means the file would pass the byte limit; the fields keep the edit, unsaved.
    if (!records::saveRecordSettings(settings_, edited))
        context_.message(tr("记录设置没有保存：设置文件会超过%1字节，程序下次启动将无法读取它。")
                             .arg(files::kMostSettingsBytes));
}

RecordsWindow* installRecordsWindow(WindowContext& context, records::RecordsService& service,
                                    QSettings* settings) {
    // The main window is the owner, and open is connected to its records button. Each click shows
    // the window and re-lists.
    auto* window = new RecordsWindow(context, context.window(), service, settings);
    QObject::connect(context.controls().buttons.records, &QPushButton::clicked, window,
                     &RecordsWindow::open);
    return window;
}

}  // namespace vantor::ui
