#pragma once
#include <QObject>
#include <optional>
#include <vector>

#include "config/config_file.h"
#include "editor/transfer/parameter_transfer.h"
#include "uikit/window_context.h"

namespace vantor::ui {

class ReadWriteAll;

// One board after another from a template: read all (as its button does), the template's
// configuration into the fields (as a load does), write all (as its button does), where the
// template changes the reference voltage the hardware parameters as "应用参数" writes them, the
// board read back and compared with what the fields told it. Each step is a job of the bench
// session; the next starts as soon as the one before ended, so the window never waits on the board.
// A board that fails a step, or reads back other values, counts as failed with a message that names
// what failed.
class BatchRun : public QObject {
    Q_OBJECT
  public:
    BatchRun(WindowContext& context, ReadWriteAll& readWrite, QObject* parent = nullptr);

    void setTemplate(config::BoardConfiguration configuration);
    bool hasTemplate() const { return template_.has_value(); }
    // Starts the next board; does nothing while a board or any other operation is on its way.
    void next();
    bool running() const { return step_ != Step::Idle; }
    int done() const { return done_; }
    int failed() const { return failed_; }

  signals:
    void countsChanged();

  private:
    enum class Step { Idle, Reading, Writing, Applying, Verifying };
    void stepEnded();
    void written();
    void applyHardware();
    void readBack();
    void verify(const registers::RegisterImage& board);
    void fail(const QString& what);

    WindowContext& context_;
    ReadWriteAll& readWrite_;
    std::optional<config::BoardConfiguration> template_;
    Step step_ = Step::Idle;
    bool wentThrough_ = false;
    config::ParameterTexts expected_;            // what the board must hold after the write (its
                                                 // configuration is compared)
    std::vector<editor::PlannedWrite> applied_;  // the hardware parameters; empty when the board
                                                 // has the template's reference voltage
    int done_ = 0;
    int failed_ = 0;
};

}  // namespace vantor::ui
