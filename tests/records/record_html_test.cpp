#include "records/record_html.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The tables both views of a record are made of, written exactly as the records window and the
// certificate lay them out.
namespace vantor::records {
namespace {

HtmlCell cell(const char* attributes, const char* html) {
    return {QString::fromUtf8(attributes), QString::fromUtf8(html)};
}

HtmlTable table(const char* headerStart, const char* headerEnd, HtmlRow headers,
                std::vector<HtmlRow> rows) {
    return {QStringLiteral("<table border=\"1\">"), QString::fromUtf8(headerStart),
            QString::fromUtf8(headerEnd), std::move(headers), std::move(rows)};
}

TEST(RecordHtml, TablesAreWrittenCellByCellWithTheirAttributes) {
    const struct {
        const char* what;
        HtmlTable table;
        const char* html;
    } cases[] = {
        {"no rows, no header", table("<tr>", "</tr>", {}, {}), "<table border=\"1\"></table>"},
        {"a header row and rows with aligned cells",
         table("<tr>", "</tr>", {cell("", "输入"), cell(" width=\"6%\"", "结果")},
               {{cell(" align=\"right\"", "0.5"), cell("", "<b>合格</b>")},
                {cell(" align=\"right\"", "%1"), cell("", "")}}),
         "<table border=\"1\"><tr><th>输入</th><th width=\"6%\">结果</th></tr>"
         "<tr><td align=\"right\">0.5</td><td><b>合格</b></td></tr>"
         "<tr><td align=\"right\">%1</td><td></td></tr></table>"},
        {"a header row of its own tags",
         table("<thead><tr bgcolor=\"#dde3ea\">", "</tr></thead>", {cell("", "序号")},
               {{cell(" align=\"center\"", "1")}}),
         "<table border=\"1\"><thead><tr bgcolor=\"#dde3ea\"><th>序号</th></tr></thead>"
         "<tr><td align=\"center\">1</td></tr></table>"},
        {"rows without header",
         table("<tr>", "</tr>", {},
               {{cell(" bgcolor=\"#eef1f5\" width=\"20%\"", "板卡编号"),
                 cell(" colspan=\"3\"", "B-1")}}),
         "<table border=\"1\"><tr><td bgcolor=\"#eef1f5\" width=\"20%\">板卡编号</td>"
         "<td colspan=\"3\">B-1</td></tr></table>"},
    };
    for (const auto& c : cases) EXPECT_EQ(tableHtml(c.table), QString::fromUtf8(c.html)) << c.what;
}

TEST(RecordHtml, OffsetsFromUtcInHoursAndMinutes) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "UTC+00:00"},     {8 * 3600, "UTC+08:00"}, {-12600, "UTC-03:30"},
                 {20700, "UTC+05:45"}, {-43200, "UTC-12:00"},   {50400, "UTC+14:00"},
                 {-59, "UTC-00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(utcOffsetText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

}  // namespace
}  // namespace vantor::records
