#pragma once
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextBrowser>
#include <QWidget>
#include <ostream>
#include <vector>

#include "shell/text_fit.h"
#include "support/chinese_text.h"

// What a window shows in words, for the tests of its languages (link vantor_shell).
namespace vantor::testing {

// One text a window shows, named by where it is.
struct Shown {
    QString where;
    QString text;
    bool operator==(const Shown&) const = default;
};
inline void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.where.toStdString() << ": " << shown.text.toStdString();
}

// Every text of the window and its visible controls set by the program: titles, captions,
// placeholders of empty boxes, list items, headers, cells, tool tips and the detail view.
inline std::vector<Shown> shownTexts(const QWidget& window) {
    std::vector<Shown> out{{QStringLiteral("title"), window.windowTitle()}};
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className())
                                 : w->objectName();
        const auto add = [&](const QString& what, const QString& text) {
            if (!text.isEmpty()) out.push_back({name + QLatin1Char(' ') + what, text});
        };
        add(QStringLiteral("tooltip"), w->toolTip());
        if (auto* label = qobject_cast<const QLabel*>(w))
            add(QStringLiteral("text"), label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            add(QStringLiteral("text"), button->text());
        if (auto* box = qobject_cast<const QGroupBox*>(w))
            add(QStringLiteral("title"), box->title());
        if (auto* edit = qobject_cast<const QLineEdit*>(w); edit && edit->text().isEmpty())
            add(QStringLiteral("placeholder"), edit->placeholderText());
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(QStringLiteral("item"), combo->itemText(i));
        if (auto* list = qobject_cast<const QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                add(QStringLiteral("item"), list->item(i)->text());
        if (auto* table = qobject_cast<const QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c)
                add(QStringLiteral("header"), table->horizontalHeaderItem(c)->text());
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    add(QStringLiteral("cell"), table->item(r, c)->text());
        }
        if (auto* view = qobject_cast<const QTextBrowser*>(w)) {
            add(QStringLiteral("placeholder"), view->placeholderText());
            add(QStringLiteral("document"), view->toPlainText());
        }
    }
    return out;
}

// The controls of the window whose text, or an item or placeholder of it, shows cut off.
inline std::vector<QString> clippedControls(const QWidget& window) {
    std::vector<QString> out;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        // A date or number box shows a value in either language, not a text of the program.
        if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget())) continue;
        bool clipped = shell::textClipped(*w).value_or(false);
        if (auto* check = qobject_cast<const QCheckBox*>(w))
            clipped = check->width() < check->sizeHint().width();
        if (auto* edit = qobject_cast<const QLineEdit*>(w); edit && edit->text().isEmpty())
            clipped = clipped || !shell::showsWhole(*edit, edit->placeholderText(), edit->font());
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                clipped = clipped || !shell::showsWhole(*combo, combo->itemText(i), combo->font());
        if (clipped)
            out.push_back(w->objectName() + QLatin1Char(' ') + w->metaObject()->className());
    }
    return out;
}

}  // namespace vantor::testing
