/*
 * Checks the window's proportional layout. Each control keeps a text record of its design left,
 * top, width and height in twips, plus an optional font in points. On a resize, the geometry comes
 * from that record times the ratio of the current client size to the design one, and the font
 * follows the smaller ratio. The first three tests call the pure helpers. The Layout fixture then
 * resizes a real window and compares geometry, fonts, hidden pages, tab widths and grid cells with
 * the records.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "shell/grid_setup.h"
#include "shell/layout_scaling.h"
#include "shell/skins.h"
#include "window_fixture.h"

namespace vantor::shell::testing {
namespace {

// The fields are joined by single blanks in their shortest decimal form (9, not 9.0). A record
// without a font still ends with the blank after the height, so every text holds four blanks.
TEST(LayoutRecord, FormatsPlainDecimals) {
    const struct {
        LayoutRecord record;
        const char* text;
    } cases[] = {
        {{120, 420, 1095, 255, 10.5}, "120 420 1095 255 10.5"},
        {{-74520, 480, 14175, 7815, 9}, "-74520 480 14175 7815 9"},
        {{0, 8805, 14925, 375, std::nullopt}, "0 8805 14925 375 "},
        {{15, 30, 2190.5, 382.5, 15.75}, "15 30 2190.5 382.5 15.75"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatRecord(c.record), QString::fromLatin1(c.text));
}

// Left and width are multiplied by rx, top and height by ry, and the font by the smaller of the
// two. For the first case that gives 120×2=240, 420×1.5=630, 255×1.5=382.5 and 10.5×min(2,
// 1.5)=15.75. Empty text gives all zeros and no font.
TEST(LayoutRecord, ScalesFromTheRecordText) {
    const struct {
        const char* record;
        double rx, ry;
        LayoutRecord expected;
    } cases[] = {
        // The label of the worked example.
        {"120 420 1095 255 10.5", 2, 1.5, {240, 630, 2190, 382.5, 15.75}},
        {"120 420 1095 255 10.5", 1, 1, {120, 420, 1095, 255, 10.5}},
        // Fonts follow the smaller ratio: a taller but not wider box keeps its font.
        {"120 420 1095 255 10.5", 1, 1.5, {120, 630, 1095, 382.5, 10.5}},
        {"120 420 1095 255 10", 0.8, 1.25, {96, 525, 876, 318.75, 8}},
        {"-74520 480 14175 7815 9", 2, 2, {-149040, 960, 28350, 15630, 18}},
        // No font: the fourth field is still closed by a blank.
        {"10 20 30 40 ", 2, 3, {20, 60, 60, 120, std::nullopt}},
        // A fourth field without a blank after it counts as 0.
        {"10 20 30 40", 2, 3, {20, 60, 60, 0, std::nullopt}},
        // A fifth field that is not a number leaves the font alone.
        {"10 20 30 40 x", 1, 1, {10, 20, 30, 40, std::nullopt}},
        {"", 2, 2, {0, 0, 0, 0, std::nullopt}},
    };
    for (const auto& c : cases) {
        const LayoutRecord got = scaleRecord(QString::fromLatin1(c.record), c.rx, c.ry);
        EXPECT_DOUBLE_EQ(got.left, c.expected.left) << c.record;
        EXPECT_DOUBLE_EQ(got.top, c.expected.top) << c.record;
        EXPECT_DOUBLE_EQ(got.width, c.expected.width) << c.record;
        EXPECT_DOUBLE_EQ(got.height, c.expected.height) << c.record;
        // ASSERT stops the test at the first case whose font presence differs, so the dereference
        // below runs only when both sides hold a font.
        ASSERT_EQ(got.fontPt.has_value(), c.expected.fontPt.has_value()) << c.record;
        if (got.fontPt) {
            EXPECT_DOUBLE_EQ(*got.fontPt, *c.expected.fontPt) << c.record;
        }
    }
}

// Each case spreads a grid's twips over 17 columns and rows. The start-up and resize formulas
// differ for the same size, and on the tiny grid the start-up pair reaches 0 while the resize pair
// still gives 4 and 5.
TEST(GridCellSizes, StartUpAndResizeFormulas) {
    const struct {
        int width, height;
        int startColumn, startRow, resizedColumn, resizedRow;
    } cases[] = {
        {10935, 5415, 621, 305, 636, 315},  // the grid's design size
        {21870, 10830, 1246, 614, 1273, 630},
        {68, 84, 0, 0, 4, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startupColumnWidth(c.width, 17), c.startColumn) << c.width;
        EXPECT_EQ(startupRowHeight(c.height, 17), c.startRow) << c.height;
        EXPECT_EQ(resizedColumnWidth(c.width, 17), c.resizedColumn) << c.width;
        EXPECT_EQ(resizedRowHeight(c.height, 17), c.resizedRow) << c.height;
    }
}

// What the layout record says a control should be, read back from the control.
struct Snapshot {
    QRect geometry;
    double fontPt;
    bool operator==(const Snapshot&) const = default;
};

// Entries follow the order of scaledControls, and the tests pair them by index, so that order must
// be the same on every call.
std::vector<Snapshot> snapshot(QWidget& window) {
    std::vector<Snapshot> out;
    for (QWidget* w : scaledControls(window))
        out.push_back({w->geometry(), w->font().pointSizeF()});
    return out;
}

class Layout : public StartedWindow {
  protected:
    // Every test starts from a shown window at the design client size, where both ratios are 1.
    void SetUp() override {
        start();
        window->show();
        resizeAndSettle(*window, baseWidth, baseHeight);
    }
    // Design twips are turned into whole pixels. The 918 pixels for 1.5 times the height in the
    // taller test put baseHeight at 612.
    static constexpr int baseWidth = kDesignClientWidth / kTwipsPerPixel;
    static constexpr int baseHeight = kDesignClientHeight / kTwipsPerPixel;
};

// At start-up the window stores its design client size in twips and writes each control's record
// into kRecordProperty, in formatRecord's form.
TEST_F(Layout, RecordsTakenAtStartUp) {
    EXPECT_EQ(window->layout().baseWidthTwips, 14925);
    EXPECT_EQ(window->layout().baseHeightTwips, 9180);
    const struct {
        const char* name;
        const char* record;
    } cases[] = {
        {"SSTab1", "0 120 15615 8520 9"},         {"Picture0", "-74520 480 14175 7815 9"},
        {"Picture2", "-74880 360 14895 7815 9"},  {"Picture1", "0 480 14895 7815 9"},
        {"Frame0(2)", "960 4560 12375 1215 9"},   {"ComboBox_pifu", "10800 600 1455 375 12"},
        {"Label8", "120 270 1095 345 10.5"},      {"Text_AMP", "4920 270 3615 1170 42"},
        {"MSFlexGrid2", "3840 240 10935 5415 9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find<QWidget>(c.name)->property(kRecordProperty).toString(),
                  QString::fromLatin1(c.record))
            << c.name;
}

// Three round trips show that no rounding builds up. At ratio 2, Label8's 10.5 pt becomes 21 and
// Text_AMP's 42 becomes 84, and the way back must give the first snapshot exactly.
TEST_F(Layout, DoubleSizeDoublesEverythingAndBackRestoresExactly) {
    const std::vector<Snapshot> design = snapshot(*window);
    // Pages are put back by the page fix, so compare them apart.
    auto* label = find<QLabel>("Label8");
    const QRect labelDesign = label->geometry();
    for (int round = 0; round < 3; ++round) {
        resizeAndSettle(*window, 2 * baseWidth, 2 * baseHeight);
        EXPECT_DOUBLE_EQ(window->layout().ratioX, 2.0);
        EXPECT_DOUBLE_EQ(window->layout().ratioY, 2.0);
        // Each of Label8's record values is a multiple of 15 twips (one pixel), so its pixel
        // rectangle doubles exactly.
        EXPECT_EQ(label->geometry(), QRect(2 * labelDesign.x(), 2 * labelDesign.y(),
                                           2 * labelDesign.width(), 2 * labelDesign.height()));
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 21.0);
        EXPECT_DOUBLE_EQ(find<QWidget>("Text_AMP")->font().pointSizeF(), 84.0);
        // A list's text field follows its list.
        EXPECT_DOUBLE_EQ(find<QComboBox>("ComboBox_pga")->lineEdit()->font().pointSizeF(), 24.0);
        // At ratio 2 these mean a recorded left of 6000 and width of 8895.
        EXPECT_EQ(twips(find<QWidget>("Frame7")->x()), 12000);
        EXPECT_EQ(twips(find<QWidget>("Frame7")->width()), 17790);
        resizeAndSettle(*window, baseWidth, baseHeight);
        EXPECT_EQ(snapshot(*window), design) << "round " << round;
    }
}

// Only the height grows by 1.5, so tops and heights are multiplied while lefts and widths stay at
// their records. Label8's top goes from 270 to 405, and its height from 345 to 517.5, expected as
// 518.
TEST_F(Layout, TallerOnlyScalesTopsAndHeightsButNotFonts) {
    const std::vector<Snapshot> design = snapshot(*window);
    const int tall = baseHeight * 3 / 2;  // 918 pixels, 1.5 times
    resizeAndSettle(*window, baseWidth, tall);
    EXPECT_DOUBLE_EQ(window->layout().ratioX, 1.0);
    EXPECT_DOUBLE_EQ(window->layout().ratioY, 1.5);
    const struct {
        const char* name;
        int left, top, width, height;  // twips at 1.5 x height
    } cases[] = {
        {"Frame_0(0)", 120, 180, 3375, 1463},  // 975 x 1.5 = 1462.5
        {"Label8", 120, 405, 1095, 518},
        {"ComboBox_pifu", 10800, 900, 1455, 563},
        {"Command_end", 12600, 9360, 1575, 2003},
        {"Text_AMP", 4920, 405, 3615, 1755},
        {"Command_config", 11040, 9360, 1335, 2003},
        {"Command_verify", 7800, 9360, 1335, 2003},
    };
    for (const auto& c : cases) {
        QWidget* w = find<QWidget>(c.name);
        // Pixels are whole: allow the one pixel (15 twips) that rounding may give.
        EXPECT_NEAR(twips(w->x()), c.left, 8) << c.name;
        EXPECT_NEAR(twips(w->y()), c.top, 8) << c.name;
        EXPECT_NEAR(twips(w->width()), c.width, 15) << c.name;
        EXPECT_NEAR(twips(w->height()), c.height, 15) << c.name;
    }
    // Boxes as wide as before: no font grows beyond its recorded size, which would push text
    // out of its box; one that had to shrink to fit the design height may take more room.
    const std::vector<QWidget*> controls = scaledControls(*window);
    const std::vector<Snapshot> taller = snapshot(*window);
    ASSERT_EQ(taller.size(), design.size());
    // scaleRecord with ratios of 1 only parses the record text. Controls whose record has no font
    // are skipped.
    for (std::size_t i = 0; i < design.size(); ++i) {
        const auto recorded = scaleRecord(controls[i]->property(kRecordProperty).toString(), 1, 1);
        if (!recorded.fontPt) continue;
        const std::string name = controls[i]->objectName().toStdString();
        EXPECT_LE(taller[i].fontPt, *recorded.fontPt) << name;
        EXPECT_GE(taller[i].fontPt, design[i].fontPt) << name;
    }
}

// The width alone doubles Label8's 1095 twips to 2190, but the smaller ratio is 1, so both fonts
// stay at their records.
TEST_F(Layout, WiderOnlyKeepsFonts) {
    resizeAndSettle(*window, baseWidth * 2, baseHeight);
    EXPECT_DOUBLE_EQ(find<QWidget>("Label8")->font().pointSizeF(), 10.5);
    EXPECT_DOUBLE_EQ(find<QWidget>("Text_AMP")->font().pointSizeF(), 42);
    EXPECT_EQ(twips(find<QWidget>("Label8")->width()), 2190);
}

// At double size the bar must still span the full width and end on the window's last pixel row.
TEST_F(Layout, StatusBarStaysDockedAtTheBottom) {
    resizeAndSettle(*window, 2 * baseWidth, 2 * baseHeight);
    const QRect bar = window->statusBar()->geometry();
    EXPECT_EQ(bar.left(), 0);
    EXPECT_EQ(bar.width(), window->width());
    EXPECT_EQ(bar.bottom(), window->height() - 1);
}

// The page not shown sits at kHiddenPageLeft and the shown one at left 0. The steps mix tab
// switches and resizes, and after each one exactly one of Picture0 and Picture1 is at 0 and
// visible, while Picture2 stays hidden.
TEST_F(Layout, PageSwitchingAndResizeKeepTheArrangement) {
    auto left = [this](const char* page) { return twips(find<QWidget>(page)->x()); };
    auto visible = [this](const char* page) {
        return find<QWidget>(page)->isVisibleTo(window.get());
    };
    EXPECT_EQ(left("Picture1"), 0);
    EXPECT_EQ(left("Picture0"), FrmTest::kHiddenPageLeft);
    EXPECT_EQ(left("Picture2"), FrmTest::kHiddenPageLeft);

    const struct {
        int tab;
        QSize size;
    } steps[] = {
        {kServiceTab, {baseWidth, baseHeight}},
        {kServiceTab, {2 * baseWidth, 2 * baseHeight}},
        {kMainTab, {2 * baseWidth, 2 * baseHeight}},
        {kMainTab, {baseWidth, baseHeight * 3 / 2}},
        {kServiceTab, {baseWidth, baseHeight * 3 / 2}},
        {kMainTab, {baseWidth, baseHeight}},
    };
    for (const auto& s : steps) {
        window->tabs()->setCurrentIndex(s.tab);
        resizeAndSettle(*window, s.size.width(), s.size.height());
        const bool service = s.tab == kServiceTab;
        EXPECT_EQ(left("Picture0"), service ? 0 : FrmTest::kHiddenPageLeft);
        EXPECT_EQ(left("Picture1"), service ? FrmTest::kHiddenPageLeft : 0);
        EXPECT_EQ(left("Picture2"), FrmTest::kHiddenPageLeft);
        EXPECT_EQ(visible("Picture0"), service);
        EXPECT_EQ(visible("Picture1"), !service);
        EXPECT_FALSE(visible("Picture2"));
        // Tops follow the scaling; the page fix moves only the left.
        EXPECT_NEAR(twips(find<QWidget>("Picture0")->y()), 480 * window->layout().ratioY, 15);
    }
}

// Each tab must take half the tab widget, within a pixel, and the two must meet edge to edge from
// its first column to its last.
TEST_F(Layout, TwoTabsPerRowEachTakeHalfTheTabControl) {
    const struct {
        const char* skin;
        QSize size;
    } steps[] = {
        {"", {baseWidth, baseHeight}},
        {"", {2 * baseWidth, 2 * baseHeight}},
        {"", {baseWidth * 3 / 2, baseHeight}},
        {"", {baseWidth * 2 / 3, baseHeight * 2 / 3}},
        {"aero.she", {baseWidth * 2 / 3, baseHeight * 2 / 3}},
        {"aero.she", {baseWidth, baseHeight}},
        {"china.she", {2 * baseWidth, baseHeight * 3 / 2}},
        {"", {baseWidth, baseHeight}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message()
                     << s.skin << " " << s.size.width() << "x" << s.size.height());
        // Clearing the style sheet first keeps an earlier skin's rules from adding to the next
        // one.
        qApp->setStyleSheet(QString());
        applySkin(QString::fromLatin1(s.skin));
        window->setMinimumSize(0, 0);  // also below the smallest size a user can give it
        resizeAndSettle(*window, s.size.width(), s.size.height());
        const QTabWidget* tabs = window->tabs();
        const QTabBar* bar = tabs->tabBar();
        const QRect service = bar->tabRect(kServiceTab);
        const QRect main = bar->tabRect(kMainTab);
        EXPECT_NEAR(service.width(), tabs->width() / 2.0, 1);
        EXPECT_NEAR(main.width(), tabs->width() / 2.0, 1);
        // Side by side across the whole row.
        EXPECT_EQ(bar->mapTo(tabs, service.topLeft()).x(), 0);
        EXPECT_EQ(main.left(), service.right() + 1);
        EXPECT_EQ(bar->mapTo(tabs, main.topRight()).x(), tabs->width() - 1);
    }
    // qApp is shared, so the last skin would otherwise reach the tests that run after this one.
    qApp->setStyleSheet(QString());
}

// The values 636 by 315, and 1273 by 630 at double size, are GridCellSizes' resize results for
// 10935 by 5415 twips. The start-up values 621 and 305 must be gone once the window has been
// shown.
TEST_F(Layout, GridSizedByTheResizeFormulas) {
    // The window was shown at its design size: the resize formulas have run.
    QTableWidget* grid = window->grid();
    EXPECT_EQ(gridColumnWidthsTwips(*grid), QList<int>(17, 636));
    EXPECT_EQ(gridRowHeightsTwips(*grid), QList<int>(17, 315));
    // 636 twips is 42.4 pixels, which the column holds as 42.
    EXPECT_EQ(grid->columnWidth(3), 42);  // 636 twips in whole pixels
    resizeAndSettle(*window, 2 * baseWidth, 2 * baseHeight);
    EXPECT_EQ(gridColumnWidthsTwips(*grid), QList<int>(17, 1273));
    EXPECT_EQ(gridRowHeightsTwips(*grid), QList<int>(17, 630));
    // Headers are labelled again; body cells keep their texts.
    grid->item(0, 0)->setText(QString());
    grid->item(3, 4)->setText(QStringLiteral("FF"));
    resizeAndSettle(*window, baseWidth, baseHeight);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Addr"));
    EXPECT_EQ(grid->item(3, 4)->text(), QStringLiteral("FF"));
}

// A zero client area would give ratios of 0. rescale must leave every control as it was at the
// design size.
TEST_F(Layout, EmptyClientAreaSkipsTheRescale) {
    const std::vector<Snapshot> design = snapshot(*window);
    window->setMinimumSize(0, 0);  // as a minimised window has it
    window->resize(0, 0);
    window->rescale();
    EXPECT_EQ(snapshot(*window), design);
}

}  // namespace
}  // namespace vantor::shell::testing
