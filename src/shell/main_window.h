#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "shell/layout_scaling.h"
#include "shell/skins.h"
#include "shell/tab_control.h"
#include "uikit/window_controls.h"

class QProgressBar;
class QStatusBar;
class QTableWidget;

namespace vantor::shell {

// The window frmTest: every control of the window model, the pages of
// the tab control, the proportional layout and the end of the program.
class FrmTest : public QWidget {
    Q_OBJECT
  public:
    explicit FrmTest(QWidget* parent = nullptr);

    LayoutScaler& layout() { return layout_; }
    TabControl* tabs() const { return tabs_; }
    QStatusBar* statusBar() const { return statusBar_; }
    QProgressBar* progress() const { return progress_; }
    QTableWidget* grid() const { return grid_; }
    // The controls the frames use, found once when the window was built.
    const ui::WindowControls& controls() const { return controls_; }

    // The control with this name; nullptr when there is none of that kind.
    template <class T>
    T* control(const QString& name) const {
        return findChild<T*>(name);
    }

    // What ending the program does; by default it leaves the application's event loop.
    void setEndAction(std::function<void()> action) { endAction_ = std::move(action); }
    // Asked before the program ends by "关闭软件"; false keeps it running.
    void setCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
    bool ended() const { return ended_; }

    // Page switching for the tab now current: its page box at left 0, the others far left and
    // hidden, so exactly the current tab's page is visible.
    void showPage(int tab);
    // Rescale, page fix, grid sizing; nothing before start-up has recorded the layout.
    void rescale();
    // "关闭软件" and closing the window: the program ends at once, unless the close guard
    // keeps it.
    void endProgram();

    // Marks start-up as done: resizes rescale from now on.
    void setStarted() { started_ = true; }

    static constexpr int kHiddenPageLeft = -75000;  // twips

  protected:
    // A control whose style changes (a skin, a button's colour) gets its fitted font again.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A change of language shows every text of the window in the new one, fonts fitted again.
    void changeEvent(QEvent* event) override;

  private:
    void dockStatusBar();
    void refitRestyledControls();

    LayoutScaler layout_;
    ui::WindowControls controls_;
    TabControl* tabs_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QWidget* pages_[3] = {nullptr, nullptr, nullptr};
    std::vector<QPointer<QWidget>> restyled_;  // controls waiting for their font
    std::function<void()> endAction_;
    std::function<bool()> closeGuard_;
    bool started_ = false;
    bool ended_ = false;
};

// How start-up restores and remembers the skin; without a choice file no skin is restored and
// picks are not remembered.
struct StartUpOptions {
    std::optional<SkinChoiceFile> skinFile;
    SkinSelector::Applier applySkin = shell::applySkin;
};

// The Load of the window: records the layout, fills the skin box and restores the remembered
// skin, fills the lists, sizes and labels the register grid and
// shows the main page with the raw register tab hidden and two tabs per row.
void startUp(FrmTest& window, StartUpOptions options = {});

// The items each list gets at start-up, in order (the skin box first).
struct ListItems {
    const char* box;
    QStringList items;
};
const std::vector<ListItems>& startUpLists();

}  // namespace vantor::shell
