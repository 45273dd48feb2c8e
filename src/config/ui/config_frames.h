#pragma once
#include "uikit/window_context.h"

namespace vantor::ui {

class ChangedFields;
class ConfigWindow;
class ReadWriteAll;

// The question before the program ends while changed fields are neither on the board nor in a
// file. Watches the window's close (ahead of the handlers that end the bench) and answers for
// "关闭软件"; once the engineer said yes it does not ask again.
class CloseQuestion : public QObject {
    Q_OBJECT
  public:
    CloseQuestion(WindowContext& context, ChangedFields& changed, QObject* parent = nullptr);

    // True when the program may end: nothing unsaved, or the engineer said yes.
    bool confirm();

    // The question as asked in Chinese; in English it goes through tr().
    static inline const char* const kQuestionSource =
        QT_TR_NOOP("有修改过的参数还没有写入板卡，确定要关闭吗？");
    static inline const QString kQuestion = QString::fromUtf8(kQuestionSource);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Not the context: the window may close while it goes, after the context.
    QWidget& window_;
    session::BenchSession& session_;
    Prompter& prompter_;
    ChangedFields& changed_;
    bool confirmed_ = false;
};

struct ConfigFrames {
    ChangedFields* changed;
    ConfigWindow* window;
    CloseQuestion* closeQuestion;
};

// The marks of changed fields, the configuration file window behind "配置文件" and the question
// before closing, on the window of `context`.
ConfigFrames installConfigFrames(WindowContext& context, ReadWriteAll& readWrite);

}  // namespace vantor::ui
