/*
 * Tests the reference register opened from the records window. SetUp clicks the references command
 * and keeps the selector's register dialog, and the editor helper builds an entry editor filled
 * from a valid Fields value that each case spoils or varies. One test checks that an invalid entry
 * keeps the editor open with a problem text naming the fault, and how a valid range row is parsed.
 * The other test adds, edits and retires entries through the dialog, and checks that the table,
 * the per-kind combo boxes, the chosen source and the saved settings follow.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

#include "records/record_settings.h"
#include "records/ui/reference_choice.h"
#include "records/ui/reference_register_dialog.h"
#include "records/ui/reference_selector.h"
#include "records_bench.h"

// The reference register from the records window: the register dialog with its entry editor,
// and the choice of the references in use in the window's settings.
namespace vantor::testing {
namespace {

class ReferenceRegisterTest : public RecordsBench {
  protected:
    // The dialog pointer is read only after settle, once the click has had its effect. ASSERT_NE
    // ends SetUp early, so no test runs with a null dialog.
    void SetUp() override {
        start(fileLocation());
        find<QPushButton>("Command_references")->click();
        settle();
        dialog = recordsWindow->referenceSelector().registerDialog();
        ASSERT_NE(dialog, nullptr);
    }

    // An editor for a new entry with its texts and one range row of cells.
    struct Fields {
        int kind = 0;  // pressure, resistance, meter
        QString serial = QStringLiteral("SN-7");
        QDate calibrated = QDate(2026, 3, 1);
        QDate due = QDate(2027, 3, 1);
        // Cells in the table's column order: lower bound, upper bound, unit, a percent-of-reading
        // figure (0.01 becomes ofReading 0.0001), a second figure that must not be empty, and the
        // coverage factor.
        QStringList range = {"0", "700", "kPa", "0.01", "0.005", "2"};
    };
    // The editor gets the dialog as parent and std::nullopt as its second argument; the caller
    // owns it through the unique_ptr.
    std::unique_ptr<ui::ReferenceEditor> editor(const Fields& f) {
        auto e = std::make_unique<ui::ReferenceEditor>(dialog, std::nullopt);
        e->findChild<QComboBox*>("ComboBox_reference_kind")->setCurrentIndex(f.kind);
        e->findChild<QLineEdit*>("Text_reference_maker")->setText(QStringLiteral("Druck"));
        e->findChild<QLineEdit*>("Text_reference_model")->setText(QStringLiteral("DPI 620"));
        e->findChild<QLineEdit*>("Text_reference_entry_serial")->setText(f.serial);
        e->findChild<QLineEdit*>("Text_reference_certificate_number")
            ->setText(QStringLiteral("CERT-1"));
        e->findChild<QDateEdit*>("Date_reference_calibrated")->setDate(f.calibrated);
        e->findChild<QDateEdit*>("Date_reference_entry_due")->setDate(f.due);
        // Clicking the add command creates row 0. Without it, item(0, c) has no row to return and
        // the fill loop below fails.
        e->findChild<QPushButton*>("Command_reference_range_add")->click();
        auto* ranges = e->findChild<QTableWidget*>("Table_reference_ranges");
        for (int c = 0; c < f.range.size(); ++c) ranges->item(0, c)->setText(f.range[c]);
        return e;
    }
    // Returns the item texts in order, so a test can compare a whole combo box against a list.
    QStringList comboItems(const char* name) const {
        auto* box = find<QComboBox>(name);
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }

    // Set by SetUp from the window's reference selector.
    ui::ReferenceRegisterDialog* dialog = nullptr;
};

// Each case spoils one field of an otherwise valid entry. accept() must then leave the shown
// editor visible with a Rejected result, and its problem text must contain the case's fragment.
// For the bad bound, that fragment is the typed text "7OO" itself.
TEST_F(ReferenceRegisterTest, TheEditorKeepsAnInvalidEntryOpenAndSaysWhy) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("参考标准登记"));
    const struct {
        const char* name;
        void (*spoil)(Fields&);
        const char* mentions;
    } cases[] = {
        {"no serial", [](Fields& f) { f.serial = QStringLiteral(" "); }, "编号"},
        {"due before calibrated", [](Fields& f) { f.due = QDate(2026, 2, 1); }, "晚于"},
        {"a bound not a number", [](Fields& f) { f.range[1] = QStringLiteral("7OO"); }, "7OO"},
        {"an empty accuracy", [](Fields& f) { f.range[4].clear(); }, "固定值"},
        {"upside-down range", [](Fields& f) { f.range[0] = QStringLiteral("800"); }, "下限"},
    };
    // A fresh Fields each round, so only one spoil applies at a time.
    for (const auto& c : cases) {
        Fields f;
        c.spoil(f);
        auto e = editor(f);
        // The editor is shown first, so isVisible proves that accept() did not close it.
        e->show();
        e->accept();
        EXPECT_TRUE(e->isVisible()) << c.name;
        EXPECT_EQ(e->result(), QDialog::Rejected) << c.name;
        EXPECT_TRUE(e->problem().contains(QString::fromUtf8(c.mentions)))
            << c.name << ": " << e->problem().toStdString();
    }
    // √3 for a maker's limits; the accuracy is typed in % of the reading.
    Fields good;
    // Traced values: "√3" in the last cell gives coverageFactor sqrt(3), about 1.732. The fourth
    // cell, "0.01" percent, gives ofReading 0.0001.
    good.range[5] = QStringLiteral("√3");
    auto e = editor(good);
    e->accept();
    EXPECT_EQ(e->result(), QDialog::Accepted) << e->problem().toStdString();
    ASSERT_EQ(e->entry().ranges.size(), 1u);
    EXPECT_DOUBLE_EQ(e->entry().ranges[0].coverageFactor, std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(e->entry().ranges[0].ofReading, 0.0001);
    EXPECT_EQ(e->entry().serial, QStringLiteral("SN-7"));
}

// A pressure entry (kind 0) and a meter entry (kind 2) are added. Each combo box offers a leading
// none item plus only the entries of its own kind, so each box holds two items.
TEST_F(ReferenceRegisterTest, EntriesAddedEditedAndRetiredAreOfferedByKind) {
    Fields pressure;
    Fields meter;
    meter.kind = 2;
    meter.serial = QStringLiteral("MTR-1");
    meter.range = {"0", "24", "mA", "0.005", "0.001", "2"};
    // Each accepted entry goes to the dialog through addEntry. settle lets the table, status label
    // and combo boxes refresh before they are checked.
    for (const Fields& f : {pressure, meter}) {
        auto e = editor(f);
        e->accept();
        ASSERT_EQ(e->result(), QDialog::Accepted) << e->problem().toStdString();
        dialog->addEntry(e->entry());
        settle();
    }
    auto* table = find<QTableWidget>("Table_references");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(find<QLabel>("Label_references_status")->text(), QStringLiteral("共 2 个参考标准。"));
    EXPECT_EQ(comboItems("Combo_reference_source").size(), 2);
    EXPECT_EQ(comboItems("Combo_reference_source")[0], QStringLiteral("无"));
    EXPECT_TRUE(comboItems("Combo_reference_source")[1].contains(QStringLiteral("SN-7")));
    EXPECT_EQ(comboItems("Combo_reference_meter").size(), 2);
    EXPECT_TRUE(comboItems("Combo_reference_meter")[1].contains(QStringLiteral("MTR-1")));

    // The chosen source fills the free-text reference the records keep, and is remembered.
    auto* source = find<QComboBox>("Combo_reference_source");
    // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the test
    // emits it itself.
    source->setCurrentIndex(1);
    emit source->activated(1);
    EXPECT_EQ(find<QLineEdit>("Text_reference_description")->text(),
              QStringLiteral("Druck DPI 620"));
    EXPECT_EQ(find<QLineEdit>("Text_reference_serial")->text(), QStringLiteral("SN-7"));
    EXPECT_EQ(find<QDateEdit>("Date_reference_due")->date(), QDate(2027, 3, 1));
    // Reloading the settings, and building a new ReferenceChoice on the same service and settings,
    // both give back SN-7's choice. This shows the choice is stored, not only held by the window.
    EXPECT_EQ(records::loadRecordSettings(settings.get()).reference.serial, QStringLiteral("SN-7"));
    const QUuid chosen = recordsWindow->referenceChoice().sourceId();
    EXPECT_EQ(ui::ReferenceChoice(*service, settings.get()).sourceId(), chosen);

    // A change goes to the store and comes back in the list.
    table->selectRow(table->findItems(QStringLiteral("SN-7"), Qt::MatchExactly).front()->row());
    // selectedEntry reads the row chosen by selectRow just above; it is dereferenced without a
    // check.
    records::ReferenceEntry changed = *dialog->selectedEntry();
    changed.due = QDate(2028, 3, 1);
    dialog->updateEntry(changed);
    settle();
    // The window's chosen source shows the 2028 due date, so it is reread after updateEntry rather
    // than kept as a copy.
    EXPECT_EQ(recordsWindow->chosenSource()->due, QDate(2028, 3, 1));

    // Retired: no longer listed nor offered; the choice falls back to none.
    table->selectRow(table->findItems(QStringLiteral("SN-7"), Qt::MatchExactly).front()->row());
    // Retiring the selected SN-7 row leaves one row and only the none item in the source box,
    // clears the chosen source, and prompts nothing.
    find<QPushButton>("Command_reference_retire")->click();
    settle();
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(comboItems("Combo_reference_source"), QStringList{QStringLiteral("无")});
    EXPECT_FALSE(recordsWindow->chosenSource());
    EXPECT_EQ(prompter.messages(), std::vector<std::string>{});

    // Nothing selected: a message, nothing retired.
    table->clearSelection();
    find<QPushButton>("Command_reference_retire")->click();
    settle();
    EXPECT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(table->rowCount(), 1);
}

}  // namespace
}  // namespace vantor::testing
