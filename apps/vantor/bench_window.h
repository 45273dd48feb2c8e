#pragma once
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace vantor::sim {
class PtyHost;
}

namespace vantor::app {

// The demo bench's companion window "模拟台": sets the simulated board's input signal and
// product type, plugs the debugger in and out, and shows the board's mode, DAC code, loop current
// and the input as they change (a verification run sets the input too). A tool window of `owner`:
// it stays above it, from its bottom right corner as near as it gets without covering a value
// box, list or button of `page` (below the main buttons when the owner fills the screen), also
// when the owner moves or changes size.
class BenchWindow : public QWidget {
    Q_OBJECT
  public:
    BenchWindow(sim::PtyHost& host, int portNumber, QWidget& owner, const QWidget& page);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Every text of the window set in code, in the current language.
    void retranslate();
    void place();
    void refresh();
    void changeProduct(int index);
    void setPlugged(bool plugged);

    sim::PtyHost& host_;
    int portNumber_;
    const QWidget& page_;
    QComboBox* product_;
    QDoubleSpinBox* input_;
    QCheckBox* plugged_;
    QLabel* port_;
    QLabel* mode_;
    QLabel* dacCode_;
    QLabel* loop_;
    std::array<QLabel*, 6> labels_{};  // the rows' names
};

}  // namespace vantor::app
