/*
 * Turns a list of configuration differences into the rows of a four-column, read-only table and a
 * count text. The class titles and the side titles pass through shownTitle, which translates the
 * Chinese titles that files keep. Each value passes through shownValue, which turns a list
 * parameter's numeric code into that list's translated item text. showDifferences sets the headers
 * and the row count first, then fills every row, and writes "一致" or the count into the label last.
 */
#include "config/ui/comparison_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <exception>
#include <string>

#include "editor/parameter_map.h"
#include "editor/transfer/field_texts.h"
#include "i18n/translated.h"

namespace vantor::ui {
namespace {

// A list code as the list shows it, in the window's language ("32" for the amplifier gain code
// 5, "打开" or "On" for an enabled limit); other texts as they are.
QString shownValue(const editor::Parameter& p, const std::string& text) {
    // A parameter with no list name skips the lookup, and findList may also give none; in both
    // cases the text passes through unchanged.
    const editor::ListField* list = p.list.empty() ? nullptr : editor::findList(p.list);
    if (list) {
        // stoul throws on text that is not a number, and the catch lets the raw text show. A code
        // at or past the item count, such as 7 in a list of 5 items, also falls through to the raw
        // text.
        try {
            const std::size_t code = std::stoul(text);
            if (code < list->items.size())
                return i18n::translated(i18n::kWindowContext, list->items[code]);
        } catch (const std::exception&) {
        }
    }
    return QString::fromStdString(text);
}

// The flags leave out Qt::ItemIsEditable, so a cell can be selected and copied but never edited.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

QString shownTitle(const QString& title) {
    // The sides' titles (see comparison_view.h), for the translation tools.
    static const char* const sides[] = {QT_TRANSLATE_NOOP("ConfigTexts", "板卡"),
                                        QT_TRANSLATE_NOOP("ConfigTexts", "字段"),
                                        QT_TRANSLATE_NOOP("ConfigTexts", "文件")};
    // The array exists only so the translation tools find the three titles; the cast marks it as
    // used on purpose.
    static_cast<void>(sides);
    return i18n::translated("ConfigTexts", title);
}

void showDifferences(QTableWidget& table, QLabel& result,
                     const std::vector<config::Difference>& rows, const QString& leftTitle) {
    table.setHorizontalHeaderLabels({ConfigTexts::tr("类别"), ConfigTexts::tr("参数"),
                                     shownTitle(leftTitle), shownTitle(kFileSide)});
    // The loop runs to the row count just set from rows.size(), so the index into rows stays in
    // range.
    table.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < table.rowCount(); ++r) {
        const config::Difference& d = rows[static_cast<std::size_t>(r)];
        // Each difference must carry a parameter, because it is dereferenced here without a check.
        const editor::Parameter& p = *d.parameter;
        QString name = editor::shownName(p);
        // A unit is appended in parentheses, so a name "增益" with the unit "dB" shows as "增益 (dB)".
        if (!p.unit.empty())
            name += QStringLiteral(" (%1)").arg(
                QString::fromUtf8(p.unit.data(), qsizetype(p.unit.size())));
        table.setItem(r, 0, cell(shownTitle(QString::fromStdString(config::classTitle(p.kind)))));
        table.setItem(r, 1, cell(name));
        table.setItem(r, 2, cell(shownValue(p, d.left)));
        table.setItem(r, 3, cell(shownValue(p, d.right)));
    }
    result.setText(rows.empty() ? ConfigTexts::tr("一致")
                                : ConfigTexts::tr("%1 项不同").arg(rows.size()));
}

}  // namespace vantor::ui
