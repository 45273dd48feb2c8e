/*
 * Builds the main test window and keeps it laid out. The constructor builds the controls and looks
 * up the ones it drives. startUp then records the layout, fills the lists, sets up the register
 * grid and tabs, and marks the window started. Rescaling on resize or language change, and
 * refitting fonts after a restyle, run only once started. Both the end button and closing the
 * window pass through one guarded end.
 */
#include "shell/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableWidget>
#include <utility>

#include "shell/grid_setup.h"
#include "shell/translated_texts.h"
#include "shell/window_controls.h"
#include "shell/window_icon.h"
#include "shell/window_model.h"

namespace vantor::shell {

FrmTest::FrmTest(QWidget* parent) : QWidget(parent) {
    buildControls(*this);
    controls_ = findWindowControls(*this);
    // Below its design size the narrowest value boxes would need fonts too small to read.
    setMinimumSize(kDesignClientWidth / kTwipsPerPixel, kDesignClientHeight / kTwipsPerPixel);
    setWindowIcon(windowIcon());
    tabs_ = control<TabControl>(QStringLiteral("SSTab1"));
    statusBar_ = control<QStatusBar>(QStringLiteral("StatusBar1"));
    progress_ = control<QProgressBar>(QStringLiteral("ProgressBar"));
    grid_ = control<QTableWidget>(QStringLiteral("MSFlexGrid2"));
    for (int i = 0; i < 3; ++i) pages_[i] = control<QWidget>(QStringLiteral("Picture%1").arg(i));
    connect(tabs_, &QTabWidget::currentChanged, this, &FrmTest::showPage);
    connect(control<QPushButton>(QStringLiteral("Command_end")), &QPushButton::clicked, this,
            &FrmTest::endProgram);
    // Each scaled control is watched for style changes, which eventFilter gathers into one refit.
    for (QWidget* w : scaledControls(*this)) w->installEventFilter(this);
}

bool FrmTest::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::StyleChange && started_) {
        // A skin restyles every control one by one: the fonts go in once all are done.
        if (restyled_.empty())
            QMetaObject::invokeMethod(this, &FrmTest::refitRestyledControls, Qt::QueuedConnection);
        restyled_.emplace_back(static_cast<QWidget*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

void FrmTest::refitRestyledControls() {
    // std::exchange empties the list before the loop, so a style change during refitting starts a
    // new batch; QPointer skips controls deleted meanwhile.
    for (const QPointer<QWidget>& w : std::exchange(restyled_, {}))
        if (w) layout_.refitFont(*w);
}

void FrmTest::showPage(int tab) {
    const int hiddenLeft = kHiddenPageLeft / kTwipsPerPixel;
    for (int i = 0; i < 3; ++i) {
        QWidget* page = pages_[i];
        if (i == tab) {
            // A page left of the window is brought back to x 0; its y is kept, since only its
            // horizontal place changes.
            if (page->x() < 0) page->move(0, page->y());
            page->show();
        } else {
            page->move(hiddenLeft, page->y());
            page->hide();
        }
    }
}

void FrmTest::rescale() {
    if (!started_ || width() <= 0 || height() <= 0) return;
    layout_.scale(*this);
    // The status bar is pinned to the bottom edge across the full width once the controls are
    // scaled.
    dockStatusBar();
    showPage(tabs_->currentIndex());
    sizeGridAfterResize(*grid_);
}

void FrmTest::dockStatusBar() {
    const int h = statusBar_->height();
    statusBar_->setGeometry(0, height() - h, width(), h);
}

void FrmTest::endProgram() {
    if (ended_) return;
    // ended_ makes the end run once. A guard answering false leaves ended_ unset, so a later try
    // asks again.
    if (closeGuard_ && !closeGuard_()) return;
    ended_ = true;
    if (endAction_)
        endAction_();
    else
        QCoreApplication::exit(0);
}

void FrmTest::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rescale();
}

void FrmTest::closeEvent(QCloseEvent* event) {
    endProgram();
    // The close is accepted only once the program has ended, so a refused guard keeps the window
    // open.
    event->setAccepted(ended_);
}

void FrmTest::paintEvent(QPaintEvent*) {
    // Lets a skin's style sheet paint the window's background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void FrmTest::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange) return;
    retranslate(*this);
    // Rescaling after retranslation fits the fonts to the new texts.
    rescale();
}

const std::vector<ListItems>& startUpLists() {
    static const std::vector<ListItems> lists = {
        {"ComboBox_pifu", skinNames()},
        {"ComboBox_num", {"1", "2", "3", "4", "5"}},
        {"ComboBox_pga", {"1", "2", "4", "8", "16", "32", "64", "128", "256"}},
        {"ComboBox_odr", {"2.5Hz", "5Hz", "10Hz", "20Hz", "40Hz", "80Hz", "160Hz", "320Hz"}},
        {"ComboBox_si", {"0.5mA", "0.3mA"}},
        {"ComboBox_vref", {"3", "1.5", "2.0", "2.4", "3.0"}},
        {"ComboBox_fdp", {"0", "0.0", "0.00", "0.000"}},
        {"ComboBox_type",
         {QT_TRANSLATE_NOOP("Window", "压力类型"), QT_TRANSLATE_NOOP("Window", "温度类型")}},
        {"ComboBox_xfe",
         {QT_TRANSLATE_NOOP("Window", "关闭"), QT_TRANSLATE_NOOP("Window", "打开")}},
    };
    return lists;
}

namespace {

void fillList(FrmTest& window, const ListItems& list) {
    auto* box = window.control<QComboBox>(QString::fromLatin1(list.box));
    const QSignalBlocker quiet(box);  // filling is not a pick
    addListItems(*box, kWindowContext, list.items);
    // Leaves the list with no choice until something restores or picks one.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

}  // namespace

void startUp(FrmTest& window, StartUpOptions options) {
    // The record is taken first, before anything below can change a control's size or font.
    window.layout().record(window);

    const auto& lists = startUpLists();
    // The skin list is filled before the others so that the selector can restore the saved skin
    // into it.
    fillList(window, lists.front());
    if (options.skinFile) {
        auto* box = window.control<QComboBox>(QStringLiteral("ComboBox_pifu"));
        auto* selector =
            new SkinSelector(*box, *options.skinFile, std::move(options.applySkin), &window);
        selector->restore();
    }
    // The link's tables are constants of the link; nothing to fill here.
    for (std::size_t i = 1; i < lists.size(); ++i) fillList(window, lists[i]);
    setUpGridAtStartup(*window.grid());

    window.tabs()->setCurrentIndex(kMainTab);
    window.showPage(kMainTab);
    window.tabs()->setTabVisible(kRawTab, false);
    window.tabs()->setTabsPerRow(2);
    // Comes last, so resize, language and style events rescale only once everything above is in
    // place.
    window.setStarted();
}

}  // namespace vantor::shell
