#include "uikit/text_limit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

#include "uikit/window_context.h"

namespace vantor::ui {
namespace {

// The texts, in the language installed now (Chinese is the source).
class TextLimitTexts {
    Q_DECLARE_TR_FUNCTIONS(TextLimit)
};

// Gives the box its tooltip again when the language changes.
class LimitTooltip : public QObject {
  public:
    LimitTooltip(QLineEdit& box, int most) : QObject(&box), box_(box), most_(most) { show(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &box_ && event->type() == QEvent::LanguageChange) show();
        return QObject::eventFilter(watched, event);
    }

  private:
    void show() { box_.setToolTip(TextLimitTexts::tr("最多%1个字符").arg(most_)); }

    QLineEdit& box_;
    int most_;
};

}  // namespace

void limitTextLength(QLineEdit& box, int most, WindowContext& context) {
    box.setMaxLength(most);
    box.installEventFilter(new LimitTooltip(box, most));
    QObject::connect(&box, &QLineEdit::textEdited, &box, [most, &context](const QString& text) {
        if (text.size() >= most)
            context.setStatus(TextLimitTexts::tr("此处最多%1个字符，多出的没有输入。").arg(most));
    });
}

}  // namespace vantor::ui
