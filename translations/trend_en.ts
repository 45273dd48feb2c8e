<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>vantor::ui::SettledIndicator</name>
    <message>
        <source>稳定</source>
        <translation>Steady</translation>
    </message>
    <message>
        <source>未稳定</source>
        <translation>Moving</translation>
    </message>
    <message>
        <source>输入信号在%1 mV之内保持%2秒即为稳定</source>
        <translation>Steady: the input signal held within %1 mV for %2 s</translation>
    </message>
</context>
<context>
    <name>vantor::ui::TrendWindow</name>
    <message>
        <source>趋势图</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>CSV文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>PNG图像 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>信号(mV)</source>
        <translation>Signal (mV)</translation>
    </message>
    <message>
        <source>校准值</source>
        <translation>Calibrated</translation>
    </message>
    <message>
        <source>回路电流(mA)</source>
        <translation>Loop current (mA)</translation>
    </message>
    <message>
        <source>时间(s)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>暂停时不再添加新的点</source>
        <translation>No new points are added while paused</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>导出PNG</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>导出文件路径</source>
        <translation>Export file path</translation>
    </message>
    <message>
        <source>导出CSV和PNG时使用此路径，扩展名自动添加</source>
        <translation>Path for the CSV and PNG exports; the extension is added</translation>
    </message>
    <message>
        <source>导出趋势</source>
        <translation>Export trend</translation>
    </message>
    <message>
        <source>无法写入文件“%1”：%2</source>
        <translation>Cannot write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>趋势已导出到“%1”。</source>
        <translation>Trend exported to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>趋势图已导出到“%1”。</source>
        <translation>Trend chart exported to &quot;%1&quot;.</translation>
    </message>
</context>
</TS>
