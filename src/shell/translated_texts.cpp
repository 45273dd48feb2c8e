/*
 * Shows captions, tooltips and list items through translated() and keeps each one's source inside
 * the widget, so retranslate can walk a window's widget tree and show them again in another
 * language. showCaption and showToolTip store the context, the source and the text shown as
 * dynamic properties. addListItems stores the context on the box and each source in its item's
 * data. A later retranslate re-shows only texts that still equal the stored shown text, so a text
 * the program replaced in between keeps its value. A tab control's captions travel as one text, a
 * line per tab.
 */
#include "shell/translated_texts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QVariant>

#include "uikit/list_box.h"

namespace vantor::shell {

namespace {

// Dynamic properties of a control with a kept text: its context, source and what was shown.
constexpr const char* kContext = "i18nContext";
constexpr const char* kSource = "i18nSource";
constexpr const char* kShown = "i18nShown";
constexpr const char* kTipContext = "i18nTipContext";
constexpr const char* kTipSource = "i18nTipSource";
constexpr const char* kTipShown = "i18nTipShown";
// A list item's source text.
constexpr int kSourceRole = Qt::UserRole + 0x18;

// A tab control's captions are kept as one text, a line each.
QString tabCaptions(const QTabWidget& tabs) {
    // For tabs "A" and "B" this gives "A\nB", the form that showCaption stores and that
    // retranslateCaption compares against.
    QStringList captions;
    for (int i = 0; i < tabs.count(); ++i) captions << tabs.tabText(i);
    return captions.join(QLatin1Char('\n'));
}

void setTabCaptions(QTabWidget& tabs, const QString& text) {
    const QStringList captions = text.split(QLatin1Char('\n'));
    // Lines beyond the tab count are dropped, and tabs beyond the line count keep their captions.
    for (int i = 0; i < tabs.count() && i < captions.size(); ++i) tabs.setTabText(i, captions[i]);
}

QString captionOf(const QWidget& w) {
    // The casts are tried in the same order as in setCaption, and any other widget, the window
    // included, falls back to its window title.
    if (auto* label = qobject_cast<const QLabel*>(&w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&w)) return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(&w)) return frame->title();
    if (auto* tabs = qobject_cast<const QTabWidget*>(&w)) return tabCaptions(*tabs);
    return w.windowTitle();
}

void setCaption(QWidget& w, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(&w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&w))
        button->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(&w))
        frame->setTitle(text);
    else if (auto* tabs = qobject_cast<QTabWidget*>(&w))
        setTabCaptions(*tabs, text);
    else
        w.setWindowTitle(text);
}

void retranslateCaption(QWidget& w) {
    const QVariant source = w.property(kSource);
    // No source means showCaption never ran on this widget; a caption that differs from the
    // recorded one was set by the program since, so it is left alone.
    if (!source.isValid() || captionOf(w) != w.property(kShown).toString()) return;
    // showCaption translates again and overwrites all three properties, so the next comparison
    // uses the new text.
    showCaption(w, w.property(kContext).toByteArray().constData(), source.toString());
}

void retranslateToolTip(QWidget& w) {
    const QVariant source = w.property(kTipSource);
    if (!source.isValid() || w.toolTip() != w.property(kTipShown).toString()) return;
    showToolTip(w, w.property(kTipContext).toByteArray().constData(), source.toString());
}

void retranslateList(QComboBox& box) {
    const QVariant context = box.property(kContext);
    // Only boxes filled through addListItems carry a context; items without a stored source keep
    // their text.
    if (!context.isValid()) return;
    // A changed current item puts its text into the list's box: a typed text goes back in.
    const bool typed = ui::holdsTypedText(box);
    const QString typedText = box.currentText();
    for (int i = 0; i < box.count(); ++i) {
        const QVariant source = box.itemData(i, kSourceRole);
        if (source.isValid())
            box.setItemText(i, translated(context.toByteArray().constData(), source.toString()));
    }
    // The typed text is put back only when the box held one; otherwise the current item's new
    // translation stays in the edit field.
    if (typed) box.setEditText(typedText);
}

}  // namespace

QString shownMessage(const std::string& text) {
    return translated(kMessagesContext, QString::fromStdString(text));
}

void showCaption(QWidget& control, const char* context, const QString& source) {
    QString text;
    if (qobject_cast<QTabWidget*>(&control)) {
        QStringList captions = source.split(QLatin1Char('\n'));
        // Each line is translated on its own: "A\nB" becomes the translation of "A", a line break,
        // then the translation of "B".
        for (QString& caption : captions) caption = translated(context, caption);
        text = captions.join(QLatin1Char('\n'));
    } else {
        text = translated(context, source);
    }
    setCaption(control, text);
    // QByteArray copies the context, so the caller's pointer need not outlive this call;
    // retranslate later passes the copy's data back in.
    control.setProperty(kContext, QByteArray(context));
    control.setProperty(kSource, source);
    control.setProperty(kShown, text);
}

void showToolTip(QWidget& control, const char* context, const QString& source) {
    const QString text = translated(context, source);
    control.setToolTip(text);
    control.setProperty(kTipContext, QByteArray(context));
    control.setProperty(kTipSource, source);
    control.setProperty(kTipShown, text);
}

void addListItems(QComboBox& box, const char* context, const QStringList& sources) {
    box.setProperty(kContext, QByteArray(context));
    for (const QString& source : sources) {
        box.addItem(translated(context, source));
        // count() - 1 is the item just added, so each source lands on its own translation's index.
        box.setItemData(box.count() - 1, source, kSourceRole);
    }
}

void retranslate(QWidget& root) {
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren returns every descendant but not root itself, so root is put first.
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        // A combo box has its items redone instead of a caption; every widget, combo boxes
        // included, then has its tooltip redone.
        if (auto* box = qobject_cast<QComboBox*>(w))
            retranslateList(*box);
        else
            retranslateCaption(*w);
        retranslateToolTip(*w);
    }
}

}  // namespace vantor::shell
