#pragma once
#include <QObject>
#include <QString>
#include <array>

#include "session/job.h"
#include "uikit/window_context.h"

class QLineEdit;
class QTabWidget;
class QTimer;

namespace vantor::ui {

// The two meter frames of the service page: the debugger's ammeter and voltmeter with their
// calibration points, the live readings of `Timer_amp` and `Timer_VOT`, and the loop-current
// display of the main page. Every value is plain text: what the debugger replied or what the
// user typed. Each operation is a job of the bench session; each tick a live reading, skipped
// while any job is on its way.
class MetersFrame : public QObject {
    Q_OBJECT
  public:
    enum Meter { Ammeter, Voltmeter };
    // The four calibration values of a meter, in the order they are read and written.
    enum Point { ADL, ADH, DSL, DSH };

    explicit MetersFrame(WindowContext& context, QObject* parent = nullptr);

    void readAll(Meter meter);
    // Writes the four values, then makes the debugger save them.
    void writeAll(Meter meter);
    // Puts a raw reading into the zero (ADL) or full-scale (ADH) capture box.
    void capture(Meter meter, Point point);
    void writeOne(Meter meter, Point point);
    void ammeterTick();
    void voltmeterTick();

    // The read all as the work of a job, for the connect that runs it inside its own.
    void readAllWork(session::Job& job, Meter meter);

  private:
    struct Boxes {
        QString prefix;  // "A" or "V": the letter of the meter's commands and controls
        std::array<QLineEdit*, 4> points;
        QLineEdit* adc;
        QLineEdit* adp;
        QTimer* timer;
        int interval;
    };

    // On the worker: sends a command and shows its reply (or "Err") in a box.
    static QString send(session::Job& job, const QString& command, int timeoutMs);
    void show(session::Job& job, QLineEdit* box, const QString& text);
    void writePoint(session::Job& job, Meter meter, Point point, const QString& value);
    bool onServicePage() const;
    void connectButtons(Meter meter, const MeterControls& controls);

    WindowContext& context_;
    std::array<Boxes, 2> meters_;
    QLineEdit* amp_;
    QTabWidget* tabs_;
};

// Creates the meter frames' handlers for the window; the window owns the returned object.
MetersFrame* installMetersFrame(WindowContext& context);

}  // namespace vantor::ui
