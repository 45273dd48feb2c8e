#include "shell/language_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QSettings>
#include <QSignalBlocker>

#include "i18n/language.h"

namespace vantor::shell {

namespace {

using i18n::Language;

// The entries, in the box's order; each names its language in that language.
constexpr Language kEntries[] = {Language::Chinese, Language::English};

}  // namespace

LanguageBox::LanguageBox(QComboBox& box, std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), box_(box), settings_(std::move(settings)) {
    // A choice, not a value to type.
    box_.setEditable(false);
    {
        const QSignalBlocker quiet(&box_);
        box_.clear();
        box_.addItems({QStringLiteral("中文"), QStringLiteral("English")});
    }
    showCurrent();
    connect(&box_, &QComboBox::activated, this, &LanguageBox::choose);
    box_.installEventFilter(this);
}

LanguageBox::~LanguageBox() = default;

void LanguageBox::choose(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kEntries))) return;
    const Language language = kEntries[index];
    i18n::saveLanguage(settings_.get(), language);
    i18n::installLanguage(language);
    // Qt posts the change to every window: show the new texts before anything else happens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    showCurrent();
}

void LanguageBox::showCurrent() {
    const QSignalBlocker quiet(&box_);
    box_.setCurrentIndex(i18n::currentLanguage() == Language::English ? 1 : 0);
}

bool LanguageBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &box_ && event->type() == QEvent::LanguageChange) showCurrent();
    return QObject::eventFilter(watched, event);
}

}  // namespace vantor::shell
