#pragma once
#include <QString>
#include <QStringList>
#include <string>

#include "i18n/translated.h"

class QComboBox;
class QWidget;

// The window's texts in the language chosen. Chinese texts are the sources; a control keeps the
// source of what it shows, so a change of language shows it again in the new one.
namespace vantor::shell {

using i18n::kMessagesContext;
using i18n::kWindowContext;
using i18n::translated;

// A status text or message as shown: its translation when it is one of the marked texts, else
// as it is (texts made with values are translated where they are made).
QString shownMessage(const std::string& text);

// Shows the translation of `source` as the control's caption (a label, button or frame; a tab
// control's captions, one a line; else the window title) or tooltip, and keeps the source.
void showCaption(QWidget& control, const char* context, const QString& source);
void showToolTip(QWidget& control, const char* context, const QString& source);
// Fills the list with the translations of `sources`, keeping each source in its item.
void addListItems(QComboBox& box, const char* context, const QStringList& sources);

// Shows every kept text of `root` and its children in the current language: captions and
// tooltips the program has changed since it showed them stay as they are; list items keep
// their positions, and a list's typed text stays.
void retranslate(QWidget& root);

}  // namespace vantor::shell
