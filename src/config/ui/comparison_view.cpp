#include "config/ui/comparison_view.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <exception>
#include <string>

namespace vantor::ui {
namespace {

// A list code as the list shows it ("32" for the amplifier gain code 5); other texts as they
// are.
std::string shownValue(const editor::Parameter& p, const std::string& text) {
    const editor::ListField* list = p.list.empty() ? nullptr : editor::findList(p.list);
    if (!list) return text;
    try {
        const std::size_t code = std::stoul(text);
        if (code < list->items.size()) return std::string(list->items[code]);
    } catch (const std::exception&) {
    }
    return text;
}

QTableWidgetItem* cell(const std::string& text) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A class or side title as the table shows it; files keep the Chinese one.
QString shownTitle(const QString& title) {
    // The sides' titles (see comparison_view.h), for the translation tools.
    static const char* const sides[] = {QT_TRANSLATE_NOOP("ConfigTexts", "板卡"),
                                        QT_TRANSLATE_NOOP("ConfigTexts", "字段"),
                                        QT_TRANSLATE_NOOP("ConfigTexts", "文件")};
    static_cast<void>(sides);
    return QCoreApplication::translate("ConfigTexts", title.toUtf8().constData());
}

}  // namespace

void showDifferences(QTableWidget& table, QLabel& result,
                     const std::vector<config::Difference>& rows, const QString& leftTitle) {
    table.setHorizontalHeaderLabels({ConfigTexts::tr("类别"), ConfigTexts::tr("参数"),
                                     shownTitle(leftTitle), shownTitle(kFileSide)});
    table.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < table.rowCount(); ++r) {
        const config::Difference& d = rows[static_cast<std::size_t>(r)];
        const editor::Parameter& p = *d.parameter;
        std::string name = editor::displayName(p);
        if (!p.unit.empty()) name += " (" + std::string(p.unit) + ")";
        table.setItem(
            r, 0,
            cell(shownTitle(QString::fromStdString(config::classTitle(p.kind))).toStdString()));
        table.setItem(r, 1, cell(name));
        table.setItem(r, 2, cell(shownValue(p, d.left)));
        table.setItem(r, 3, cell(shownValue(p, d.right)));
    }
    result.setText(rows.empty() ? ConfigTexts::tr("一致")
                                : ConfigTexts::tr("%1 项不同").arg(rows.size()));
}

}  // namespace vantor::ui
