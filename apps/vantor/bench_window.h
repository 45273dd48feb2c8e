#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace vantor::sim {
class PtyHost;
}

namespace vantor::app {

// The demo bench's companion window "模拟台": sets the simulated board's input signal and
// product type, plugs the debugger in and out, and shows the board's mode, DAC code and loop
// current as they change.
class BenchWindow : public QWidget {
    Q_OBJECT
  public:
    BenchWindow(sim::PtyHost& host, int portNumber, QWidget* parent = nullptr);

  private:
    void refresh();
    void changeProduct(int index);
    void setPlugged(bool plugged);

    sim::PtyHost& host_;
    int portNumber_;
    QComboBox* product_;
    QDoubleSpinBox* input_;
    QCheckBox* plugged_;
    QLabel* port_;
    QLabel* mode_;
    QLabel* dacCode_;
    QLabel* loop_;
};

}  // namespace vantor::app
