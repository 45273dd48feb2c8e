/*
 * Keeps the reference register editable: ReferenceRegisterDialog lists the entries held by
 * ReferenceChoice with their due state, and ReferenceEditor edits one entry's fields and range
 * table. Add, edit and retire each send the change to RecordsService with a callback. The callback
 * goes to changed(), which counts down pending_ and either reports the error or shows the done
 * text and reloads the choice. The choice's changed signal then redraws the table through
 * showEntries. The editor checks its fields on OK and stays open, showing the problem, until every
 * range number parses and records::referenceProblem finds nothing wrong.
 */
#include "records/ui/reference_register_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "records/records_service.h"
#include "records/ui/reference_choice.h"

namespace vantor::ui {

namespace {

// Shared by the date boxes and the register table, so dates are written alike in both.
const QString kReferenceDateFormat = QStringLiteral("yyyy-MM-dd");
// This order sets the kind combo's items, and retranslate's names array is indexed in the same
// order.
const QStringList kKinds = {records::kReferencePressure, records::kReferenceResistance,
                            records::kReferenceMeter};

// Column indexes of the range table; RangeColumns is the count. entryInFields indexes its numbers
// and headers arrays by these.
enum RangeColumn { Low, High, Unit, OfReading, Absolute, Coverage, RangeColumns };
enum EntryColumn { Kind, Maker, Model, Serial, Certificate, Calibrated, Due, State, EntryColumns };

// Creates the control and gives it its object name in one step.
template <class T, class... Args>
T* namedControl(const char* name, Args&&... args) {
    auto* w = new T(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QDateEdit* registerDateBox(const char* name, const QDate& date) {
    auto* box = namedControl<QDateEdit>(name, date);
    box->setCalendarPopup(true);
    box->setDisplayFormat(kReferenceDateFormat);
    return box;
}

// A number as the editor shows it: as short as it reads back the same.
QString editorNumber(double value) {
    // 'g' with 15 significant digits drops trailing zeros and float noise. For example, 0.0005 ×
    // 100 shows as "0.05", and √3 shows as "1.73205080756888".
    return QString::number(value, 'g', 15);
}

// A number typed in a cell; nullopt for anything else. "√3" and "sqrt(3)" are √3, as makers'
// limits are divided by it.
std::optional<double> cellNumber(const QString& text) {
    // "√3" must match exactly after trimming. "sqrt(3)" matches in any case, but not with inner
    // spaces.
    const QString t = text.trimmed();
    if (t == QStringLiteral("√3") || t.compare(QStringLiteral("sqrt(3)"), Qt::CaseInsensitive) == 0)
        return std::sqrt(3.0);
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// An unset date, which is an invalid QDate, shows as a dash.
QString dateOrDash(const QDate& date) {
    return date.isValid() ? date.toString(kReferenceDateFormat) : QStringLiteral("—");
}

}  // namespace

QString dueStateText(const records::DueState& state) {
    using Kind = records::DueState::Kind;
    switch (state.kind) {
        case Kind::NoDueDate:
            return ReferenceRegisterDialog::tr("无有效期");
        case Kind::Overdue:
            // daysLeft is negative once overdue, so it is negated to give the count of days past
            // due.
            return ReferenceRegisterDialog::tr("已过期 %n 天", nullptr, -state.daysLeft);
        case Kind::DueSoon:
            // Due today is worded on its own rather than as zero days left.
            if (state.daysLeft == 0) return ReferenceRegisterDialog::tr("今天到期");
            return ReferenceRegisterDialog::tr("还有 %n 天到期", nullptr, state.daysLeft);
        case Kind::Valid:
            return ReferenceRegisterDialog::tr("有效");
    }
    // Reached only for a value outside the enum.
    return {};
}

// ---- the entry editor ----

ReferenceEditor::ReferenceEditor(QWidget* parent,
                                 const std::optional<records::ReferenceEntry>& entry)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ReferenceEditor"));
    const QDate today = QDate::currentDate();
    kind_ = namedControl<QComboBox>("ComboBox_reference_kind");
    // Item text is left empty for retranslate to fill; the item data holds the kind key that is
    // stored.
    for (const QString& kind : kKinds) kind_->addItem(QString(), kind);
    maker_ = namedControl<QLineEdit>("Text_reference_maker");
    model_ = namedControl<QLineEdit>("Text_reference_model");
    serial_ = namedControl<QLineEdit>("Text_reference_entry_serial");
    certificate_ = namedControl<QLineEdit>("Text_reference_certificate_number");
    calibratedSet_ = namedControl<QCheckBox>("Check_reference_calibrated");
    // A new entry defaults to calibrated today and due one year later.
    calibrated_ = registerDateBox("Date_reference_calibrated", today);
    dueSet_ = namedControl<QCheckBox>("Check_reference_entry_due");
    due_ = registerDateBox("Date_reference_entry_due", today.addYears(1));
    ranges_ = namedControl<QTableWidget>("Table_reference_ranges", 0, RangeColumns);
    ranges_->verticalHeader()->hide();
    ranges_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ranges_->setMinimumHeight(110);
    addRange_ = namedControl<QPushButton>("Command_reference_range_add");
    removeRange_ = namedControl<QPushButton>("Command_reference_range_remove");
    problem_ = namedControl<QLabel>("Label_reference_problem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color:#c00000"));

    auto* form = new QFormLayout;
    // Labels are created inline and kept in members so that retranslate can reword them.
    form->addRow(kindLabel_ = new QLabel, kind_);
    form->addRow(makerLabel_ = new QLabel, maker_);
    form->addRow(modelLabel_ = new QLabel, model_);
    form->addRow(serialLabel_ = new QLabel, serial_);
    form->addRow(certificateLabel_ = new QLabel, certificate_);
    form->addRow(calibratedSet_, calibrated_);
    form->addRow(dueSet_, due_);
    auto* rangeButtons = new QHBoxLayout;
    rangeButtons->addWidget(rangesLabel_ = new QLabel, 1);
    rangeButtons->addWidget(addRange_);
    rangeButtons->addWidget(removeRange_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Command_reference_save"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(rangeButtons);
    layout->addWidget(ranges_, 1);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Only entry_'s id is carried into what entryInFields builds; the fields below are loaded into
    // the form.
    if (entry) {
        entry_ = *entry;
        // A kind not in kKinds gives -1 from indexOf, which is clamped to the first kind.
        kind_->setCurrentIndex(std::max(0, static_cast<int>(kKinds.indexOf(entry->kind))));
        maker_->setText(entry->maker);
        model_->setText(entry->model);
        serial_->setText(entry->serial);
        certificate_->setText(entry->certificateNumber);
        // An unset date leaves its box at the default, unchecked and disabled.
        calibratedSet_->setChecked(entry->calibrated.isValid());
        if (entry->calibrated.isValid()) calibrated_->setDate(entry->calibrated);
        dueSet_->setChecked(entry->due.isValid());
        if (entry->due.isValid()) due_->setDate(entry->due);
        for (const records::ReferenceRange& range : entry->ranges) addRange(range);
    } else {
        // A new entry gets its id here, so the id is fixed before the entry is first saved.
        entry_.id = QUuid::createUuid();
        calibratedSet_->setChecked(true);
        dueSet_->setChecked(true);
    }
    // Enabled state is set once from the checkboxes; after that it follows their toggled signals.
    calibrated_->setEnabled(calibratedSet_->isChecked());
    due_->setEnabled(dueSet_->isChecked());
    retranslate();
    resize(560, 520);

    connect(calibratedSet_, &QCheckBox::toggled, calibrated_, &QWidget::setEnabled);
    connect(dueSet_, &QCheckBox::toggled, due_, &QWidget::setEnabled);
    connect(addRange_, &QPushButton::clicked, this, [this] {
        records::ReferenceRange range;
        const QString kind = kind_->currentData().toString();
        // A new row's unit follows the chosen kind: kPa for a pressure source, Ω for a resistance
        // standard, mA otherwise.
        range.unit = kind == records::kReferencePressure     ? QStringLiteral("kPa")
                     : kind == records::kReferenceResistance ? QStringLiteral("Ω")
                                                             : QStringLiteral("mA");
        addRange(range);
        // The new row's low cell is made current so that typing starts there.
        ranges_->setCurrentCell(ranges_->rowCount() - 1, Low);
    });
    connect(removeRange_, &QPushButton::clicked, this, [this] {
        const int row = ranges_->currentRow();
        // With no current row, nothing is removed.
        if (row >= 0) ranges_->removeRow(row);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &ReferenceEditor::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ReferenceEditor::reject);
}

void ReferenceEditor::retranslate() {
    setWindowTitle(tr("参考标准"));
    const QString names[] = {tr("压力源（压力控制器）"), tr("电阻标准（电阻箱、RTD 校验仪）"),
                             tr("电流表（万用表或调试器电流表）")};
    // Assumes the combo holds exactly the kinds of kKinds, in that order, matching the names
    // array.
    for (int i = 0; i < kind_->count(); ++i) kind_->setItemText(i, names[i]);
    kindLabel_->setText(tr("类别："));
    makerLabel_->setText(tr("制造商："));
    modelLabel_->setText(tr("型号："));
    serialLabel_->setText(tr("编号："));
    certificateLabel_->setText(tr("证书编号："));
    calibratedSet_->setText(tr("校准日期："));
    dueSet_->setText(tr("有效期至："));
    rangesLabel_->setText(tr("量程与准确度：±(读数的% × |值| + 固定值)，按包含因子 k 给出"));
    rangesLabel_->setWordWrap(true);
    ranges_->setHorizontalHeaderLabels(
        {tr("下限"), tr("上限"), tr("单位"), tr("读数的 %"), tr("固定值"), tr("包含因子 k")});
    ranges_->setToolTip(tr("证书给出的扩展不确定度：k = 2；制造商给出的允许误差限：k = √3"));
    addRange_->setText(tr("添加量程"));
    removeRange_->setText(tr("删除量程"));
}

void ReferenceEditor::changeEvent(QEvent* event) {
    // Rewords every label and item when the application language changes.
    if (event->type() == QEvent::LanguageChange) retranslate();
    QDialog::changeEvent(event);
}

void ReferenceEditor::addRange(const records::ReferenceRange& range) {
    const int row = ranges_->rowCount();
    ranges_->insertRow(row);
    // ofReading is stored as a fraction but shown as a percent. For example, 0.0005 shows as 0.05.
    const QString cells[RangeColumns] = {editorNumber(range.low),
                                         editorNumber(range.high),
                                         range.unit,
                                         editorNumber(range.ofReading * 100.0),
                                         editorNumber(range.absolute),
                                         editorNumber(range.coverageFactor)};
    // The table takes ownership of each item.
    for (int c = 0; c < RangeColumns; ++c) ranges_->setItem(row, c, new QTableWidgetItem(cells[c]));
}

QString ReferenceEditor::problem() const {
    return problem_->text();
}

// Builds a fresh entry from the form. Only the id comes from entry_, so any field the form does
// not show is not carried over.
std::optional<records::ReferenceEntry> ReferenceEditor::entryInFields() {
    records::ReferenceEntry e;
    e.id = entry_.id;
    e.kind = kind_->currentData().toString();
    e.maker = maker_->text().trimmed();
    e.model = model_->text().trimmed();
    e.serial = serial_->text().trimmed();
    e.certificateNumber = certificate_->text().trimmed();
    // An unchecked box leaves the date invalid, which means there is no date.
    if (calibratedSet_->isChecked()) e.calibrated = calibrated_->date();
    if (dueSet_->isChecked()) e.due = due_->date();
    // Column titles for the error message, in column order; they must match the headers set in
    // retranslate.
    const QString headers[RangeColumns] = {tr("下限"),     tr("上限"),   tr("单位"),
                                           tr("读数的 %"), tr("固定值"), tr("包含因子 k")};
    for (int row = 0; row < ranges_->rowCount(); ++row) {
        const auto cell = [&](int column) {
            const QTableWidgetItem* item = ranges_->item(row, column);
            // A missing item reads as empty text, which then fails as a number.
            return item ? item->text().trimmed() : QString();
        };
        // The Unit slot stays zero and unused; the unit is taken as text.
        double numbers[RangeColumns] = {};
        // Cells are checked row by row and column by column, and the first bad cell stops the
        // check. For example, "abc" in row 2's upper cell names row 2 and that column.
        for (const int column : {Low, High, OfReading, Absolute, Coverage}) {
            const auto number = cellNumber(cell(column));
            if (!number) {
                problem_->setText(tr("第 %1 个量程的“%2”不是数字：“%3”。")
                                      .arg(row + 1)
                                      .arg(headers[column], cell(column)));
                return std::nullopt;
            }
            numbers[column] = *number;
        }
        // The percent goes back to a fraction (0.05 becomes 0.0005). The unit is taken as trimmed
        // text, even if empty, and judged by referenceProblem.
        e.ranges.push_back({numbers[Low], numbers[High], cell(Unit), numbers[OfReading] / 100.0,
                            numbers[Absolute], numbers[Coverage]});
    }
    // The whole-entry rules come from the records layer; its text is shown as it stands.
    if (const QString problem = records::referenceProblem(e); !problem.isEmpty()) {
        problem_->setText(problem);
        return std::nullopt;
    }
    // A problem left over from an earlier failed OK is cleared.
    problem_->clear();
    return e;
}

void ReferenceEditor::accept() {
    const auto e = entryInFields();
    // On failure, the dialog stays open and entry_ keeps its previous value.
    if (!e) return;
    entry_ = *e;
    QDialog::accept();
}

// ---- the register ----

ReferenceRegisterDialog::ReferenceRegisterDialog(WindowContext& context, QWidget* parent,
                                                 records::RecordsService& service,
                                                 ReferenceChoice& choice)
    : QDialog(parent), context_(context), service_(service), choice_(choice) {
    setObjectName(QStringLiteral("ReferenceRegisterDialog"));
    table_ = namedControl<QTableWidget>("Table_references", 0, EntryColumns);
    table_->verticalHeader()->hide();
    // The table is read-only with single-row selection; changes go only through the editor and the
    // service.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    status_ = namedControl<QLabel>("Label_references_status");
    status_->setWordWrap(true);
    add_ = namedControl<QPushButton>("Command_reference_add");
    edit_ = namedControl<QPushButton>("Command_reference_edit");
    retire_ = namedControl<QPushButton>("Command_reference_retire");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(edit_);
    buttons->addWidget(retire_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    retranslate();
    resize(760, 360);

    // Whenever the choice's entries change, the table is redrawn.
    connect(&choice_, &ReferenceChoice::changed, this, &ReferenceRegisterDialog::showEntries);
    connect(add_, &QPushButton::clicked, this, [this] {
        if (const auto e = edit(std::nullopt)) addEntry(*e);
    });
    // Shared by the edit button and by double-clicking a row; the row and column from the
    // double-click are not used.
    const auto editSelected = [this] {
        const auto selected = selectedEntry();
        if (!selected) {
            context_.message(tr("请先在列表中选择一个参考标准。"));
            return;
        }
        if (const auto e = edit(selected)) updateEntry(*e);
    };
    connect(edit_, &QPushButton::clicked, this, editSelected);
    connect(table_, &QTableWidget::cellDoubleClicked, this, editSelected);
    connect(retire_, &QPushButton::clicked, this, &ReferenceRegisterDialog::retireSelected);
    // Draws the choice's current entries without reading the register again.
    showEntries();
}

void ReferenceRegisterDialog::retranslate() {
    setWindowTitle(tr("参考标准登记"));
    table_->setHorizontalHeaderLabels({tr("类别"), tr("制造商"), tr("型号"), tr("编号"),
                                       tr("证书编号"), tr("校准日期"), tr("有效期至"), tr("状态")});
    add_->setText(tr("添加"));
    edit_->setText(tr("编辑"));
    retire_->setText(tr("停用"));
    retire_->setToolTip(tr("停用的参考标准不再供选择；用它做的记录保留它的副本"));
}

void ReferenceRegisterDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Redrawn so that the due-state texts in the table are reworded too.
        showEntries();
    }
    QDialog::changeEvent(event);
}

void ReferenceRegisterDialog::refresh() {
    // This reading text stays until showEntries, run on the choice's changed signal, replaces it.
    status_->setText(tr("正在读取参考标准登记…"));
    choice_.reload();
}

void ReferenceRegisterDialog::showEntries() {
    // The selection is remembered by id before the table is rebuilt, then restored on the matching
    // row.
    const auto keep = selectedEntry();
    const QDate today = QDate::currentDate();
    const auto& entries = choice_.entries();
    // Setting the count to zero first discards every old item before the rows are refilled.
    table_->setRowCount(0);
    table_->setRowCount(static_cast<int>(entries.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        // Row i shows entries()[i]; selectedEntry relies on this one-to-one mapping.
        const records::ReferenceEntry& e = entries[static_cast<std::size_t>(row)];
        const records::DueState state = records::dueState(e, today);
        const QString cells[EntryColumns] = {records::referenceKindText(e.kind),
                                             e.maker,
                                             e.model,
                                             e.serial,
                                             e.certificateNumber,
                                             dateOrDash(e.calibrated),
                                             dateOrDash(e.due),
                                             dueStateText(state)};
        for (int c = 0; c < EntryColumns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == State && state.kind == records::DueState::Kind::Overdue)
                item->setForeground(QColor(192, 0, 0));
            table_->setItem(row, c, item);
        }
        if (keep && keep->id == e.id) table_->selectRow(row);
    }
    // A read error takes precedence over the empty-register text and the count.
    if (!choice_.error().isEmpty())
        status_->setText(tr("无法读取参考标准登记。（%1）").arg(choice_.error()));
    else if (entries.empty())
        status_->setText(tr("登记中还没有参考标准。"));
    else
        status_->setText(tr("共 %n 个参考标准。", nullptr, static_cast<int>(entries.size())));
}

std::optional<records::ReferenceEntry> ReferenceRegisterDialog::selectedEntry() const {
    // The selection model can be absent, which is treated as no selection.
    const auto rows =
        table_->selectionModel() ? table_->selectionModel()->selectedRows() : QModelIndexList{};
    if (rows.isEmpty()) return std::nullopt;
    const auto row = static_cast<std::size_t>(rows.front().row());
    // A row index beyond the current entries gives no entry.
    if (row >= choice_.entries().size()) return std::nullopt;
    return choice_.entries()[row];
}

std::optional<records::ReferenceEntry> ReferenceRegisterDialog::edit(
    const std::optional<records::ReferenceEntry>& entry) {
    // A modal editor on the stack; the accepted entry is returned by value.
    ReferenceEditor editor(this, entry);
    if (editor.exec() != QDialog::Accepted) return std::nullopt;
    return editor.entry();
}

// Called from each service answer. It counts down pending_ first, so busy() clears even when the
// change failed.
void ReferenceRegisterDialog::changed(const QString& error, const QString& done) {
    --pending_;
    // On failure, the choice is not reloaded, so the list keeps showing what the store last gave.
    if (!error.isEmpty()) {
        // The store's words follow in brackets; the dialog's entry is kept in the message.
        context_.message(tr("参考标准登记没有改变：%1").arg(error));
        status_->setText(tr("参考标准登记没有改变：%1").arg(error));
        return;
    }
    context_.setStatus(done);
    // On success, the reload redraws the list through the choice's changed signal.
    choice_.reload();
}

void ReferenceRegisterDialog::addEntry(const records::ReferenceEntry& entry) {
    ++pending_;
    // The done text is built before the request, from the entry as submitted.
    const QString done = tr("参考标准 %1 已登记。").arg(records::referenceName(entry));
    service_.addReference(entry, this, [this, done](const records::RegisterChange& answer) {
        changed(answer.error, done);
    });
}

void ReferenceRegisterDialog::updateEntry(const records::ReferenceEntry& entry) {
    ++pending_;
    const QString done = tr("参考标准 %1 已修改。").arg(records::referenceName(entry));
    service_.updateReference(entry, this, [this, done](const records::RegisterChange& answer) {
        changed(answer.error, done);
    });
}

// Retire sends only the id of the selected row's entry.
void ReferenceRegisterDialog::retireSelected() {
    const auto selected = selectedEntry();
    if (!selected) {
        context_.message(tr("请先在列表中选择一个参考标准。"));
        return;
    }
    ++pending_;
    const QString done = tr("参考标准 %1 已停用。").arg(records::referenceName(*selected));
    service_.retireReference(
        selected->id, this,
        [this, done](const records::RegisterChange& answer) { changed(answer.error, done); });
}

}  // namespace vantor::ui
