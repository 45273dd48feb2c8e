<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Certificate</name>
    <message>
        <source>签字</source>
        <translation>Signatures</translation>
    </message>
    <message>
        <source>附录：%1</source>
        <translation>Annex: %1</translation>
    </message>
    <message>
        <source>批准人签字：</source>
        <translation>Approved by: </translation>
    </message>
    <message>
        <source>待分配（记录尚未存入记录库）</source>
        <translation>pending (the record is not in the records store yet)</translation>
    </message>
    <message>
        <source>—（本记录没有证书编号）</source>
        <translation>— (this record has no certificate number)</translation>
    </message>
    <message>
        <source>版本 %1</source>
        <translation>version %1</translation>
    </message>
    <message>
        <source>校准方法与条件</source>
        <translation>Method and conditions</translation>
    </message>
    <message>
        <source>校准方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>环境温度</source>
        <translation>Ambient temperature</translation>
    </message>
    <message>
        <source>相对湿度</source>
        <translation>Relative humidity</translation>
    </message>
    <message>
        <source>姓名：%1</source>
        <translation>Name: %1</translation>
    </message>
    <message>
        <source>日期：%1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>批准</source>
        <translation>Approval</translation>
    </message>
    <message>
        <source>证书编号 %1</source>
        <translation>Certificate No. %1</translation>
    </message>
    <message>
        <source>本证书结果仅对所校准的物品有效。</source>
        <translation>The results relate only to the item calibrated.</translation>
    </message>
    <message>
        <source>— 证书结束 —</source>
        <translation>— End of certificate —</translation>
    </message>
    <message>
        <source>校准证书 · 证书编号 %1</source>
        <translation>Calibration certificate · No. %1</translation>
    </message>
    <message>
        <source>草稿（未批准）</source>
        <translation>Draft (not approved)</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>出厂校验</source>
        <translation>As left</translation>
    </message>
    <message>
        <source>来料校验</source>
        <translation>As found</translation>
    </message>
    <message>
        <source>误差曲线</source>
        <translation>Error plot</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>输入 (%1)</source>
        <translation>Input (%1)</translation>
    </message>
    <message>
        <source>误差 (% 量程)</source>
        <translation>Error (% of span)</translation>
    </message>
    <message>
        <source>允差 ±%1 %</source>
        <translation>Tolerance ±%1 %</translation>
    </message>
    <message>
        <source>（校准时已过期）</source>
        <translation> (expired at calibration)</translation>
    </message>
    <message>
        <source>低端 %1，高端 %2</source>
        <translation>low %1, high %2</translation>
    </message>
    <message>
        <source>—（未记录）</source>
        <translation>— (not recorded)</translation>
    </message>
    <message>
        <source>被校准器具与校准条件</source>
        <translation>Instrument and calibration conditions</translation>
    </message>
    <message>
        <source>板卡编号</source>
        <translation>Board ID</translation>
    </message>
    <message>
        <source>产品类型</source>
        <translation>Product type</translation>
    </message>
    <message>
        <source>输出范围</source>
        <translation>Output range</translation>
    </message>
    <message>
        <source>结论</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>工位</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>时间 (UTC)</source>
        <translation>Time (UTC)</translation>
    </message>
    <message>
        <source>时间 (当地)</source>
        <translation>Time (local)</translation>
    </message>
    <message>
        <source>程序版本</source>
        <translation>Program version</translation>
    </message>
    <message>
        <source>调试器版本</source>
        <translation>Debugger version</translation>
    </message>
    <message>
        <source>参考标准</source>
        <translation>Reference standard</translation>
    </message>
    <message>
        <source>参考标准编号</source>
        <translation>Reference serial no.</translation>
    </message>
    <message>
        <source>证书有效期</source>
        <translation>Certificate due</translation>
    </message>
    <message>
        <source>DAC码</source>
        <translation>DAC codes</translation>
    </message>
    <message>
        <source>参数集哈希 (SHA-256)</source>
        <translation>Parameter set hash (SHA-256)</translation>
    </message>
    <message>
        <source>（第 %1 次）</source>
        <translation> (run %1)</translation>
    </message>
    <message>
        <source>开始时间 %1&#x3000;&#x3000;允差 ±%2 % 量程（16 mA 量程，±%3 mA）&#x3000;&#x3000;结果 %4</source>
        <translation>Started %1&#xa0;&#xa0;&#xa0;&#xa0;Tolerance ±%2 % of span (16 mA span, ±%3 mA)&#xa0;&#xa0;&#xa0;&#xa0;Result %4</translation>
    </message>
    <message>
        <source>无测量点。</source>
        <translation>No points measured.</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>参考标准施加值</source>
        <translation>Reference applied</translation>
    </message>
    <message>
        <source>期望值 (mA)</source>
        <translation>Expected (mA)</translation>
    </message>
    <message>
        <source>实测值 (mA)</source>
        <translation>Measured (mA)</translation>
    </message>
    <message>
        <source>误差 (mA)</source>
        <translation>Error (mA)</translation>
    </message>
    <message>
        <source>判定</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>写入记录（审计追踪）</source>
        <translation>Writes to the board (audit trail)</translation>
    </message>
    <message>
        <source>无写入记录。</source>
        <translation>No writes.</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>原值</source>
        <translation>Old value</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>New value</translation>
    </message>
    <message>
        <source>校准证书</source>
        <translation>Calibration Certificate</translation>
    </message>
    <message>
        <source>4-20 mA 变送器板卡校准</source>
        <translation>Calibration of a 4-20 mA transmitter board</translation>
    </message>
    <message>
        <source>记录编号 %1</source>
        <translation>Record ID %1</translation>
    </message>
    <message>
        <source>校验结果</source>
        <translation>Verification results</translation>
    </message>
    <message>
        <source>无校验记录。</source>
        <translation>No verification runs.</translation>
    </message>
    <message>
        <source>结论：%1&#x3000;</source>
        <translation>Result: %1&#xa0;&#xa0;</translation>
    </message>
    <message>
        <source>（以最后一次出厂校验为准；误差以 16 mA 量程的百分数计）</source>
        <translation>(by the last as-left run; errors in % of the 16 mA span)</translation>
    </message>
    <message>
        <source>校准员签字：</source>
        <translation>Calibrated by: </translation>
    </message>
    <message>
        <source>核验员签字：</source>
        <translation>Checked by: </translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>校准证书 %1</source>
        <translation>Calibration certificate %1</translation>
    </message>
    <message>
        <source>校准证书 · 记录编号 %1</source>
        <translation>Calibration certificate · record ID %1</translation>
    </message>
    <message>
        <source>第 %1 页，共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>未校验</source>
        <translation>Not verified</translation>
    </message>
    <message>
        <source>（已写入板卡，没有校验）</source>
        <translation>(written to the board, not verified)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>类别</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>制造商</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Serial no.</translation>
    </message>
    <message>
        <source>证书编号</source>
        <translation>Certificate no.</translation>
    </message>
    <message>
        <source>有效期至</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>超期使用原因</source>
        <translation>Used past due date because</translation>
    </message>
</context>
<context>
    <name>ConfigFile</name>
    <message>
        <source>不是整数</source>
        <translation>not a whole number</translation>
    </message>
    <message>
        <source>不是列表中的选项</source>
        <translation>not one of the list&apos;s items</translation>
    </message>
    <message>
        <source>不是有效的数字</source>
        <translation>not a valid number</translation>
    </message>
    <message>
        <source>超出范围</source>
        <translation>out of range</translation>
    </message>
    <message>
        <source>“%1”的值“%2”不是有效的值，没有保存。</source>
        <translation>“%1” holds “%2”, which is not a valid value; nothing was saved.</translation>
    </message>
    <message>
        <source>文件不是有效的JSON：%1（第%2个字符处）。</source>
        <translation>The file is not valid JSON: %1 (at character %2).</translation>
    </message>
    <message>
        <source>文件不是板卡配置文件：JSON的最外层不是对象。</source>
        <translation>The file is not a board configuration file: its JSON is not an object.</translation>
    </message>
    <message>
        <source>文件不是板卡配置文件：%1不是“%2”。</source>
        <translation>The file is not a board configuration file: %1 is not “%2”.</translation>
    </message>
    <message>
        <source>配置文件中%1的值无效。</source>
        <translation>The configuration file holds an invalid %1.</translation>
    </message>
    <message>
        <source>配置文件的版本%1比本程序能读的版本%2新，请使用新版程序。</source>
        <translation>The configuration file&apos;s version %1 is newer than %2, the newest this program reads; use a newer program.</translation>
    </message>
    <message>
        <source>配置文件中有未知的键%1。</source>
        <translation>The configuration file has an unknown key %1.</translation>
    </message>
    <message>
        <source>配置文件缺少键%1。</source>
        <translation>The configuration file lacks the key %1.</translation>
    </message>
    <message>
        <source>配置文件中%1的值不是文本。</source>
        <translation>In the configuration file, %1 is not a text.</translation>
    </message>
    <message>
        <source>配置文件中%1的值不是有效的时间。</source>
        <translation>In the configuration file, %1 is not a valid time.</translation>
    </message>
    <message>
        <source>配置文件中%1的值无效：应为9行、每行16个两位十六进制字节。</source>
        <translation>In the configuration file, %1 is invalid: it must be 9 rows of 16 two-digit hex bytes.</translation>
    </message>
    <message>
        <source>配置文件中%1的值不是对象。</source>
        <translation>In the configuration file, %1 is not an object.</translation>
    </message>
    <message>
        <source>配置文件中有未知的参数%1。</source>
        <translation>The configuration file has an unknown parameter %1.</translation>
    </message>
    <message>
        <source>配置文件缺少参数%1。</source>
        <translation>The configuration file lacks the parameter %1.</translation>
    </message>
    <message>
        <source>配置文件中参数%1不是对象。</source>
        <translation>In the configuration file, the parameter %1 is not an object.</translation>
    </message>
    <message>
        <source>配置文件中参数%1有未知的键%2。</source>
        <translation>In the configuration file, the parameter %1 has an unknown key %2.</translation>
    </message>
    <message>
        <source>配置文件中参数%1缺少键%2。</source>
        <translation>In the configuration file, the parameter %1 lacks the key %2.</translation>
    </message>
    <message>
        <source>配置文件中参数%1的单位%2不对，应为“%3”。</source>
        <translation>In the configuration file, the parameter %1 has the unit %2; it must be “%3”.</translation>
    </message>
    <message>
        <source>配置文件中参数%1的类别%2不对，应为“%3”。</source>
        <translation>In the configuration file, the parameter %1 has the class %2; it must be “%3”.</translation>
    </message>
    <message>
        <source>配置文件中参数%1的值不是数字。</source>
        <translation>In the configuration file, the value of the parameter %1 is not a number.</translation>
    </message>
    <message>
        <source>配置文件中参数%1（%2）的值%3无效：%4。</source>
        <translation>In the configuration file, the value %3 of the parameter %1 (%2) is invalid: %4.</translation>
    </message>
    <message>
        <source>配置文件中%1与参数%2的值不一致。</source>
        <translation>In the configuration file, %1 does not agree with the parameter %2.</translation>
    </message>
</context>
<context>
    <name>ConfigTexts</name>
    <message>
        <source>配置</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>身份</source>
        <translation>Identity</translation>
    </message>
    <message>
        <source>板卡</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>字段</source>
        <translation>Fields</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>类别</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>一致</source>
        <translation>Identical</translation>
    </message>
    <message>
        <source>%1 项不同</source>
        <translation>Differences: %1</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message>
        <source>手动验证</source>
        <translation>manual verification</translation>
    </message>
    <message>
        <source>未稳定</source>
        <translation>not settled</translation>
    </message>
</context>
<context>
    <name>Verification</name>
    <message>
        <source>来料校验</source>
        <translation>As found</translation>
    </message>
    <message>
        <source>出厂校验</source>
        <translation>As left</translation>
    </message>
    <message>
        <source>%1 第%2/%3点：请施加 %4</source>
        <translation>%1 point %2/%3: apply %4</translation>
    </message>
    <message>
        <source>%1。施加好后选“是”开始测量，选“否”停止校验。</source>
        <translation>%1. Once applied, choose “Yes” to measure, “No” to stop the run.</translation>
    </message>
    <message>
        <source>%1。</source>
        <translation>%1.</translation>
    </message>
    <message>
        <source>标准器实际读数（%1，可不填）</source>
        <translation>Reference reading (%1, optional)</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>实际读数：</source>
        <translation>Reading:</translation>
    </message>
    <message>
        <source>实际读数不是有效的数字。</source>
        <translation>The reading is not a valid number.</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>施加值</source>
        <translation>Applied</translation>
    </message>
    <message>
        <source>期望 mA</source>
        <translation>Expected mA</translation>
    </message>
    <message>
        <source>实测 mA</source>
        <translation>Measured mA</translation>
    </message>
    <message>
        <source>误差 mA</source>
        <translation>Error mA</translation>
    </message>
    <message>
        <source>误差 %</source>
        <translation>Error %</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>先读取全部数据，在进行本次操作。</source>
        <translation>Read all first, then do this.</translation>
    </message>
    <message>
        <source>校验点必须是0到100之间的百分数，用逗号分开，校验没有开始。</source>
        <translation>The test points must be percents from 0 to 100, separated by commas; the run did not start.</translation>
    </message>
    <message>
        <source>允差必须是大于0的百分数，校验没有开始。</source>
        <translation>The tolerance must be a percent above 0; the run did not start.</translation>
    </message>
    <message>
        <source>稳定带宽必须是0到1 mA之间的数字，校验没有开始。</source>
        <translation>The settling band must be a number from 0 to 1 mA; the run did not start.</translation>
    </message>
    <message>
        <source>稳定时间必须是0到600秒之间的数字，校验没有开始。</source>
        <translation>The hold time must be a number from 0 to 600 s; the run did not start.</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Verification</translation>
    </message>
    <message>
        <source>变送零位到变送满度之间的百分数，用逗号分开</source>
        <translation>Percents between output zero and full scale, separated by commas</translation>
    </message>
    <message>
        <source>调整之前的校验（as found）</source>
        <translation>Verification before any adjustment (as found)</translation>
    </message>
    <message>
        <source>校准之后的校验（as left）</source>
        <translation>Verification after calibration (as left)</translation>
    </message>
    <message>
        <source>保存记录</source>
        <translation>Save record</translation>
    </message>
    <message>
        <source>把本次校准（校验、写入板卡的数据）保存为一条校准记录</source>
        <translation>Saves this calibration (runs, writes to the board) as a calibration record</translation>
    </message>
    <message>
        <source>校验点与允差</source>
        <translation>Test points and tolerance</translation>
    </message>
    <message>
        <source>校验点（量程%）：</source>
        <translation>Points (% of range):</translation>
    </message>
    <message>
        <source>允差（±%量程16mA）：</source>
        <translation>Tolerance (±% of 16 mA):</translation>
    </message>
    <message>
        <source>稳定判据</source>
        <translation>Settling</translation>
    </message>
    <message>
        <source>波动带宽（mA）：</source>
        <translation>Band (mA):</translation>
    </message>
    <message>
        <source>保持时间（秒）：</source>
        <translation>Hold time (s):</translation>
    </message>
    <message>
        <source>本次校准的校验记录：</source>
        <translation>Runs of this calibration:</translation>
    </message>
    <message>
        <source>%1进行中…</source>
        <translation>%1 running…</translation>
    </message>
    <message>
        <source>%1进行中… 实测 %2 mA</source>
        <translation>%1 running… measured %2 mA</translation>
    </message>
    <message>
        <source>%1已停止，没有写入板卡。</source>
        <translation>%1 stopped; nothing was written to the board.</translation>
    </message>
    <message>
        <source>%1 第%2/%3点：等待电流稳定…</source>
        <translation>%1 point %2/%3: waiting for the current to settle…</translation>
    </message>
    <message>
        <source>调试器的电流表没有应答，%1停止。请检查调试器的连接。</source>
        <translation>The debugger&apos;s ammeter does not answer; %1 stopped. Check the debugger&apos;s connection.</translation>
    </message>
    <message>
        <source>电流%1秒内没有稳定在%2 mA以内</source>
        <translation>the current did not settle within %2 mA in %1 s</translation>
    </message>
    <message>
        <source>%1完成：%2。</source>
        <translation>%1 done: %2.</translation>
    </message>
    <message>
        <source>校准模式还开着，板卡的输出不跟随输入，校验没有开始。请先点击“%1”写入校准数据（或点击“%2”结束校准模式），再开始校验。</source>
        <translation>Calibration mode is still on: the board&apos;s output does not follow its input, so the run did not start. Click “%1” first to write the calibration (or “%2” to end calibration mode), then start the run.</translation>
    </message>
    <message>
        <source>校验前板卡已重新上电，以正常运行状态（保存的参数）测量。</source>
        <translation>Before the run the board was powered off and on, to be measured running normally (on its saved parameters).</translation>
    </message>
    <message>
        <source>%1完成：%2。%3</source>
        <translation>%1 done: %2. %3</translation>
    </message>
    <message>
        <source>调试器没有应答重新上电命令，%1没有开始。请检查调试器的连接。</source>
        <translation>The debugger does not answer the power cycle; %1 did not start. Check the debugger&apos;s connection.</translation>
    </message>
    <message>
        <source>“%1”的值“%2”%3，校验没有开始。</source>
        <translation>%1: the value &quot;%2&quot; %3. The run did not start.</translation>
    </message>
    <message>
        <source>“%1”和“%2”都是%3：量程为零，无法计算期望电流。请改为两个不同的值，校验没有开始。</source>
        <translation>“%1” and “%2” are both %3: the range has no span, so no current can be expected. Make them two different values; the run did not start.</translation>
    </message>
    <message>
        <source>未稳定</source>
        <translation>not settled</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Vantor校准软件</source>
        <translation>Vantor calibration tool</translation>
    </message>
    <message>
        <source>记录库地址无效，程序没有启动。
%1</source>
        <translation>The records store address is invalid; the program did not start.
%1</translation>
    </message>
    <message>
        <source>本次校准还没有保存为校准记录，现在保存吗？</source>
        <translation>This calibration is not saved as a record yet. Save it now?</translation>
    </message>
</context>
<context>
    <name>vantor::app::BenchWindow</name>
    <message>
        <source>运行</source>
        <translation>Running</translation>
    </message>
    <message>
        <source>配置（已激活）</source>
        <translation>Configuration (active)</translation>
    </message>
    <message>
        <source>DAC直接输出</source>
        <translation>Direct DAC output</translation>
    </message>
    <message>
        <source>模拟台</source>
        <translation>Simulated bench</translation>
    </message>
    <message>
        <source>压力类型</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>温度类型</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>调试器已接上</source>
        <translation>Debugger plugged in</translation>
    </message>
    <message>
        <source>产品类型:</source>
        <translation>Product type:</translation>
    </message>
    <message>
        <source>输入信号:</source>
        <translation>Input signal:</translation>
    </message>
    <message>
        <source>端口:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>板卡模式:</source>
        <translation>Board mode:</translation>
    </message>
    <message>
        <source>DAC码:</source>
        <translation>DAC code:</translation>
    </message>
    <message>
        <source>回路电流:</source>
        <translation>Loop current:</translation>
    </message>
    <message>
        <source>PT100探头的温度</source>
        <translation>Temperature of the PT100 probe</translation>
    </message>
    <message>
        <source>压力传感器量程的百分比</source>
        <translation>Percent of the pressure sensor&apos;s span</translation>
    </message>
    <message>
        <source>COM%1 (已拔下)</source>
        <translation>COM%1 (unplugged)</translation>
    </message>
    <message>
        <source>板卡未连接</source>
        <translation>No board</translation>
    </message>
</context>
<context>
    <name>vantor::ui::BatchRun</name>
    <message>
        <source>读取板卡没有开始</source>
        <translation>reading the board did not start</translation>
    </message>
    <message>
        <source>读取板卡没有完成</source>
        <translation>reading the board did not finish</translation>
    </message>
    <message>
        <source>写入板卡没有完成</source>
        <translation>writing the board did not finish</translation>
    </message>
    <message>
        <source>写入板卡没有开始</source>
        <translation>writing the board did not start</translation>
    </message>
    <message>
        <source>应用参数没有完成</source>
        <translation>applying the hardware parameters did not finish</translation>
    </message>
    <message>
        <source>应用参数没有开始</source>
        <translation>applying the hardware parameters did not start</translation>
    </message>
    <message>
        <source>回读板卡没有完成</source>
        <translation>reading the board back did not finish</translation>
    </message>
    <message>
        <source>回读板卡没有开始</source>
        <translation>reading the board back did not start</translation>
    </message>
    <message>
        <source>回读的参数与模板不同：%1</source>
        <translation>parameters read back differ from the template: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>批量模板：板卡已写入并核对无误（完成 %1 块）。</source>
        <translation>Batch: board written and checked (%1 done).</translation>
    </message>
    <message>
        <source>批量模板：这块板卡失败——%1。</source>
        <translation>Batch: this board failed: %1.</translation>
    </message>
</context>
<context>
    <name>vantor::ui::CloseQuestion</name>
    <message>
        <source>有修改过的参数还没有写入板卡，确定要关闭吗？</source>
        <translation>Changed parameters are not written to the board yet. Close anyway?</translation>
    </message>
</context>
<context>
    <name>vantor::ui::ConfigWindow</name>
    <message>
        <source>配置文件 (*.json)</source>
        <translation>Configuration files (*.json)</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>Configuration file</translation>
    </message>
    <message>
        <source>请先载入模板。</source>
        <translation>Load a template first.</translation>
    </message>
    <message>
        <source>配置文件路径（*.json）</source>
        <translation>Configuration file path (*.json)</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>保存字段到文件</source>
        <translation>Save fields</translation>
    </message>
    <message>
        <source>从文件载入字段</source>
        <translation>Load fields</translation>
    </message>
    <message>
        <source>含校准数据</source>
        <translation>With calibration</translation>
    </message>
    <message>
        <source>含板卡ID</source>
        <translation>With board ID</translation>
    </message>
    <message>
        <source>字段与文件比较</source>
        <translation>Compare fields</translation>
    </message>
    <message>
        <source>板卡与文件比较</source>
        <translation>Compare board</translation>
    </message>
    <message>
        <source>CSV 文件路径（*.csv）</source>
        <translation>CSV file path (*.csv)</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>批量模板</source>
        <translation>Batch template</translation>
    </message>
    <message>
        <source>载入模板</source>
        <translation>Load template</translation>
    </message>
    <message>
        <source>下一块板卡</source>
        <translation>Next board</translation>
    </message>
    <message>
        <source>文件：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>CSV：</source>
        <translation>CSV:</translation>
    </message>
    <message>
        <source>模板：未载入</source>
        <translation>Template: none</translation>
    </message>
    <message>
        <source>模板：%1</source>
        <translation>Template: %1</translation>
    </message>
    <message>
        <source>板卡/字段</source>
        <translation>Board/fields</translation>
    </message>
    <message>
        <source>板卡读取没有完成</source>
        <translation>Reading the board did not finish</translation>
    </message>
    <message>
        <source>无法读取文件：%1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message>
        <source>无法写入文件：%1</source>
        <translation>Cannot write the file: %1</translation>
    </message>
    <message>
        <source>字段已保存到配置文件 %1。</source>
        <translation>Fields saved to the configuration file %1.</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>the configuration</translation>
    </message>
    <message>
        <source>、校准数据</source>
        <translation>, calibration</translation>
    </message>
    <message>
        <source>、板卡ID</source>
        <translation>, board ID</translation>
    </message>
    <message>
        <source>已从配置文件 %1 载入%2（尚未写入板卡）。</source>
        <translation>Loaded %2 from the configuration file %1 (not written to the board yet).</translation>
    </message>
    <message>
        <source>没有可导出的比较结果，请先比较。</source>
        <translation>No comparison to export; compare first.</translation>
    </message>
    <message>
        <source>比较结果已导出到 %1。</source>
        <translation>Comparison exported to %1.</translation>
    </message>
    <message>
        <source>完成：%1</source>
        <translation>Done: %1</translation>
    </message>
    <message>
        <source>失败：%1</source>
        <translation>Failed: %1</translation>
    </message>
</context>
<context>
    <name>vantor::ui::EventRecorder</name>
    <message>
        <source>本次校准还没有可保存的内容（校验或写入板卡）。</source>
        <translation>Nothing of this calibration to save yet (runs or writes to the board).</translation>
    </message>
    <message>
        <source>没有填写操作员，校准记录没有保存。</source>
        <translation>No operator given; the calibration record was not saved.</translation>
    </message>
    <message>
        <source>校准记录已保存：板卡 %1，%2。</source>
        <translation>Calibration record saved: board %1, %2.</translation>
    </message>
    <message>
        <source>校准记录已保存在本机，记录服务器恢复后自动发送：板卡 %1，%2。</source>
        <translation>Calibration record kept on this machine; it is sent when the records server is back: board %1, %2.</translation>
    </message>
    <message numerus="yes">
        <source>本机等待的%n条校准记录已发送到记录服务器。</source>
        <translation>
            <numerusform>%n waiting calibration record sent to the records server.</numerusform>
            <numerusform>%n waiting calibration records sent to the records server.</numerusform>
        </translation>
    </message>
    <message>
        <source>校准记录没有保存：%1
本次校准的数据仍保留，可以再次保存。</source>
        <translation>The calibration record was not saved: %1
This calibration&apos;s data is kept; you can save it again.</translation>
    </message>
    <message>
        <source>校准记录</source>
        <translation>Calibration record</translation>
    </message>
    <message>
        <source>操作员：</source>
        <translation>Operator:</translation>
    </message>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>未校验</source>
        <translation>Not verified</translation>
    </message>
    <message>
        <source>这些数据也无法存放到本机文件（%1），请在关闭程序之前再次保存。</source>
        <translation>It cannot be kept in a file on this machine either (%1): save it again before closing the program.</translation>
    </message>
    <message>
        <source>有%1条校准记录还没有保存（%2），点击“保存记录”再次保存。</source>
        <translation>%1 calibration records are not saved yet (%2); click “Save record” to save them again.</translation>
    </message>
    <message>
        <source>未保存的校准记录文件无法读取：%1</source>
        <translation>The file of unsaved calibration records cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>vantor::ui::RecordsWindow</name>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>CSV 文件 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1（本机，%2）；工位当地 %3</source>
        <translation>%1 (this machine, %2); station local time %3</translation>
    </message>
    <message>
        <source>来料校验（as found）</source>
        <translation>As found</translation>
    </message>
    <message>
        <source>出厂校验（as left）</source>
        <translation>As left</translation>
    </message>
    <message>
        <source>板卡</source>
        <translation>Board</translation>
    </message>
    <message>
        <source>记录时间</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>输出范围</source>
        <translation>Output range</translation>
    </message>
    <message>
        <source>4 mA = %1%3，20 mA = %2%3</source>
        <translation>4 mA = %1%3, 20 mA = %2%3</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>工位</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>标准器</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>%1；编号 %2；证书有效期至 %3</source>
        <translation>%1; serial %2; certificate due %3</translation>
    </message>
    <message>
        <source>DAC码</source>
        <translation>DAC codes</translation>
    </message>
    <message>
        <source>4 mA：%1；20 mA：%2</source>
        <translation>4 mA: %1; 20 mA: %2</translation>
    </message>
    <message>
        <source>参数集 SHA-256</source>
        <translation>Parameter set SHA-256</translation>
    </message>
    <message>
        <source>程序版本</source>
        <translation>Program version</translation>
    </message>
    <message>
        <source>调试器版本</source>
        <translation>Debugger version</translation>
    </message>
    <message>
        <source>记录编号</source>
        <translation>Record ID</translation>
    </message>
    <message>
        <source>%1：</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Verification</translation>
    </message>
    <message>
        <source>没有校验记录。</source>
        <translation>No verification runs.</translation>
    </message>
    <message>
        <source>允差 ±%1%</source>
        <translation>tolerance ±%1%</translation>
    </message>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>标准值</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>期望 mA</source>
        <translation>Expected mA</translation>
    </message>
    <message>
        <source>实测 mA</source>
        <translation>Measured mA</translation>
    </message>
    <message>
        <source>误差 mA</source>
        <translation>Error mA</translation>
    </message>
    <message>
        <source>误差 %</source>
        <translation>Error %</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>写入记录（审计）</source>
        <translation>Writes to the board (audit)</translation>
    </message>
    <message>
        <source>没有写入记录。</source>
        <translation>No writes.</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>原值</source>
        <translation>Old value</translation>
    </message>
    <message>
        <source>新值</source>
        <translation>New value</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>记录设置已保存。</source>
        <translation>Record settings saved.</translation>
    </message>
    <message>
        <source>校准记录</source>
        <translation>Calibration records</translation>
    </message>
    <message>
        <source>全部板卡</source>
        <translation>All boards</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Dates</translation>
    </message>
    <message>
        <source>不勾选：不限日期</source>
        <translation>Unticked: any date</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>板卡ID：</source>
        <translation>Board ID:</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>结果：</source>
        <translation>Result:</translation>
    </message>
    <message>
        <source>板卡ID</source>
        <translation>Board ID</translation>
    </message>
    <message>
        <source>产品类型</source>
        <translation>Product type</translation>
    </message>
    <message>
        <source>双击列表中的记录（或选中后点“打开记录”）查看详情。</source>
        <translation>Double-click a record (or select it and click “Open record”) to see it whole.</translation>
    </message>
    <message>
        <source>打开记录</source>
        <translation>Open record</translation>
    </message>
    <message>
        <source>输出文件路径（*.csv 或 *.pdf）</source>
        <translation>Output file (*.csv or *.pdf)</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>把列表中的记录导出为 CSV 文件</source>
        <translation>Exports the listed records as a CSV file</translation>
    </message>
    <message>
        <source>打印证书</source>
        <translation>Certificate</translation>
    </message>
    <message>
        <source>把选中记录的校准证书写成 PDF 文件</source>
        <translation>Writes the selected record&apos;s calibration certificate as a PDF file</translation>
    </message>
    <message>
        <source>文件：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>记录设置</source>
        <translation>Record settings</translation>
    </message>
    <message>
        <source>空：本机名 %1</source>
        <translation>Empty: host name %1</translation>
    </message>
    <message>
        <source>如 Druck DPI 620</source>
        <translation>e.g. Druck DPI 620</translation>
    </message>
    <message>
        <source>证书有效期至</source>
        <translation>Certificate due</translation>
    </message>
    <message>
        <source>记录保存的位置（命令行 --records 或设置 records/url）</source>
        <translation>Where the records are kept (option --records or setting records/url)</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>工位：</source>
        <translation>Station:</translation>
    </message>
    <message>
        <source>标准器：</source>
        <translation>Reference:</translation>
    </message>
    <message>
        <source>标准器编号：</source>
        <translation>Serial no.:</translation>
    </message>
    <message>
        <source>记录库：</source>
        <translation>Records store:</translation>
    </message>
    <message>
        <source>没有可用的设置文件：记录设置不能保存。</source>
        <translation>No settings file: the record settings cannot be saved.</translation>
    </message>
    <message>
        <source>起始日期晚于结束日期，请改正日期。</source>
        <translation>The start date is after the end date; correct the dates.</translation>
    </message>
    <message>
        <source>正在查询…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>无法读取记录库 %1。（%2）</source>
        <translation>Cannot read the records store %1. (%2)</translation>
    </message>
    <message>
        <source>没有符合条件的记录。</source>
        <translation>No matching records.</translation>
    </message>
    <message numerus="yes">
        <source>共 %n 条记录。</source>
        <translation>
            <numerusform>%n record.</numerusform>
            <numerusform>%n records.</numerusform>
        </translation>
    </message>
    <message>
        <source>请先在列表中选择一条记录。</source>
        <translation>Select a record in the list first.</translation>
    </message>
    <message>
        <source>文件 %1 不是 .%2 文件，没有写入。请在“文件”框中填写 .%2 文件的路径。</source>
        <translation>%1 is not a .%2 file and was not written. Enter the path of a .%2 file in the “File” box.</translation>
    </message>
    <message>
        <source>列表中没有记录可导出，请先查询。</source>
        <translation>No records listed to export; search first.</translation>
    </message>
    <message>
        <source>无法写入文件：%1</source>
        <translation>Cannot write the file: %1</translation>
    </message>
    <message numerus="yes">
        <source>已把 %n 条记录导出到 %1。</source>
        <translation>
            <numerusform>Exported %n record to %1.</numerusform>
            <numerusform>Exported %n records to %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>校准证书没有写出：%1</source>
        <translation>The certificate was not written: %1</translation>
    </message>
    <message>
        <source>板卡 %1 的校准证书已写到 %2。</source>
        <translation>Certificate of board %1 written to %2.</translation>
    </message>
    <message>
        <source>未校验</source>
        <translation>Not verified</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>寄存器 %1</source>
        <translation>register %1</translation>
    </message>
    <message>
        <source>没有改变参数值的写入。</source>
        <translation>No write changed a value.</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 次写入没有改变参数值，未显示。</source>
        <translation>
            <numerusform>%n more write left its value as it was (not shown).</numerusform>
            <numerusform>%n more writes left their values as they were (not shown).</numerusform>
        </translation>
    </message>
    <message>
        <source>显示未改变的写入</source>
        <translation>Show unchanged writes</translation>
    </message>
    <message>
        <source>审计记录中也列出写入前后值相同的写入</source>
        <translation>The audit trail also lists the writes that left a value as it was</translation>
    </message>
    <message numerus="yes">
        <source>%n 条记录在本机等待发送到记录库服务器（%1）。</source>
        <translation>
            <numerusform>%n record waits on this machine for the records server (%1).</numerusform>
            <numerusform>%n records wait on this machine for the records server (%1).</numerusform>
        </translation>
    </message>
    <message>
        <source>从未合格，现在到期</source>
        <translation>Never passed: due now</translation>
    </message>
    <message>
        <source>%1（今天到期）</source>
        <translation>%1 (due today)</translation>
    </message>
    <message>
        <source>到期板卡：</source>
        <translation>Boards due within</translation>
    </message>
    <message>
        <source>按到期日列出到期或已逾期的板卡及其最近一次合格记录。校准周期按产品类型在设置文件中设定（records/calibrationIntervalMonths），默认 12 个月；从未合格的板卡现在到期。</source>
        <translation>Lists the boards due or overdue by due date, each with its latest passing record. The calibration interval is set for each product type in the settings file (records/calibrationIntervalMonths), 12 months unless set; a board that never passed is due now.</translation>
    </message>
    <message>
        <source>天内到期或已逾期</source>
        <translation>days, or overdue</translation>
    </message>
    <message>
        <source>上次合格</source>
        <translation>Last passed</translation>
    </message>
    <message>
        <source>到期</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>请在“到期板卡”框中填写天数（0 至 %1）。</source>
        <translation>Enter a number of days (0 to %1) in the &quot;Boards due within&quot; box.</translation>
    </message>
    <message numerus="yes">
        <source>%1（已逾期 %n 天）</source>
        <translation>
            <numerusform>%1 (overdue by %n day)</numerusform>
            <numerusform>%1 (overdue by %n days)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1（还有 %n 天）</source>
        <translation>
            <numerusform>%1 (%n day left)</numerusform>
            <numerusform>%1 (%n days left)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>没有 %n 天内到期或已逾期的板卡。</source>
        <translation>
            <numerusform>No board is due within %n day or overdue.</numerusform>
            <numerusform>No board is due within %n days or overdue.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 块板卡到期或已逾期（%1 天内）。</source>
        <translation>
            <numerusform>%n board due within %1 days or overdue.</numerusform>
            <numerusform>%n boards due within %1 days or overdue.</numerusform>
        </translation>
    </message>
    <message>
        <source>超期使用参考标准（编号 → 原因）</source>
        <translation>Reference used past its due date (serial → reason)</translation>
    </message>
    <message>
        <source>参考标准</source>
        <translation>References</translation>
    </message>
    <message>
        <source>类别</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>证书编号</source>
        <translation>Certificate no.</translation>
    </message>
    <message>
        <source>有效期至</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>超期使用原因</source>
        <translation>Used past due date because</translation>
    </message>
</context>
<context>
    <name>References</name>
    <message>
        <source>编号 %1</source>
        <translation>serial %1</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>压力源</source>
        <translation>pressure source</translation>
    </message>
    <message>
        <source>电阻标准</source>
        <translation>resistance standard</translation>
    </message>
    <message>
        <source>电流表</source>
        <translation>current meter</translation>
    </message>
    <message>
        <source>请选择参考标准的类别。</source>
        <translation>Choose the kind of the reference.</translation>
    </message>
    <message>
        <source>请填写参考标准的编号。</source>
        <translation>Enter the reference's serial number.</translation>
    </message>
    <message>
        <source>有效期至（%1）必须晚于校准日期（%2）。</source>
        <translation>The due date (%1) must be after the calibration date (%2).</translation>
    </message>
    <message>
        <source>第 %1 个量程没有单位。</source>
        <translation>Range %1 has no unit.</translation>
    </message>
    <message>
        <source>第 %1 个量程的下限必须小于上限。</source>
        <translation>The low end of range %1 must be below its high end.</translation>
    </message>
    <message>
        <source>第 %1 个量程的准确度不能为负数。</source>
        <translation>The accuracy of range %1 cannot be negative.</translation>
    </message>
    <message>
        <source>第 %1 个量程的包含因子必须大于 0。</source>
        <translation>The coverage factor of range %1 must be greater than 0.</translation>
    </message>
</context>
<context>
    <name>vantor::ui::ReferenceRegisterDialog</name>
    <message>
        <source>无有效期</source>
        <translation>no due date</translation>
    </message>
    <message numerus="yes">
        <source>已过期 %n 天</source>
        <translation>
            <numerusform>overdue by %n day</numerusform>
            <numerusform>overdue by %n days</numerusform>
        </translation>
    </message>
    <message>
        <source>今天到期</source>
        <translation>due today</translation>
    </message>
    <message numerus="yes">
        <source>还有 %n 天到期</source>
        <translation>
            <numerusform>due in %n day</numerusform>
            <numerusform>due in %n days</numerusform>
        </translation>
    </message>
    <message>
        <source>有效</source>
        <translation>valid</translation>
    </message>
    <message>
        <source>参考标准登记</source>
        <translation>Reference register</translation>
    </message>
    <message>
        <source>类别</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>制造商</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>编号</source>
        <translation>Serial no.</translation>
    </message>
    <message>
        <source>证书编号</source>
        <translation>Certificate no.</translation>
    </message>
    <message>
        <source>校准日期</source>
        <translation>Calibrated</translation>
    </message>
    <message>
        <source>有效期至</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>State</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>停用</source>
        <translation>Retire</translation>
    </message>
    <message>
        <source>停用的参考标准不再供选择；用它做的记录保留它的副本</source>
        <translation>A retired reference is no longer offered; the records made with it keep their copy of it</translation>
    </message>
    <message>
        <source>正在读取参考标准登记…</source>
        <translation>Reading the reference register…</translation>
    </message>
    <message>
        <source>无法读取参考标准登记。（%1）</source>
        <translation>Cannot read the reference register. (%1)</translation>
    </message>
    <message>
        <source>登记中还没有参考标准。</source>
        <translation>The register holds no reference yet.</translation>
    </message>
    <message numerus="yes">
        <source>共 %n 个参考标准。</source>
        <translation>
            <numerusform>%n reference.</numerusform>
            <numerusform>%n references.</numerusform>
        </translation>
    </message>
    <message>
        <source>请先在列表中选择一个参考标准。</source>
        <translation>Select a reference in the list first.</translation>
    </message>
    <message>
        <source>参考标准登记没有改变：%1</source>
        <translation>The reference register was not changed: %1</translation>
    </message>
    <message>
        <source>参考标准 %1 已登记。</source>
        <translation>Reference %1 registered.</translation>
    </message>
    <message>
        <source>参考标准 %1 已修改。</source>
        <translation>Reference %1 changed.</translation>
    </message>
    <message>
        <source>参考标准 %1 已停用。</source>
        <translation>Reference %1 retired.</translation>
    </message>
</context>
<context>
    <name>vantor::ui::ReferenceEditor</name>
    <message>
        <source>参考标准</source>
        <translation>Reference standard</translation>
    </message>
    <message>
        <source>压力源（压力控制器）</source>
        <translation>Pressure source (pressure controller)</translation>
    </message>
    <message>
        <source>电阻标准（电阻箱、RTD 校验仪）</source>
        <translation>Resistance standard (decade box, RTD calibrator)</translation>
    </message>
    <message>
        <source>电流表（万用表或调试器电流表）</source>
        <translation>Current meter (multimeter or the debugger's ammeter)</translation>
    </message>
    <message>
        <source>类别：</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>制造商：</source>
        <translation>Maker:</translation>
    </message>
    <message>
        <source>型号：</source>
        <translation>Model:</translation>
    </message>
    <message>
        <source>编号：</source>
        <translation>Serial no.:</translation>
    </message>
    <message>
        <source>证书编号：</source>
        <translation>Certificate no.:</translation>
    </message>
    <message>
        <source>校准日期：</source>
        <translation>Calibrated:</translation>
    </message>
    <message>
        <source>有效期至：</source>
        <translation>Due:</translation>
    </message>
    <message>
        <source>量程与准确度：±(读数的% × |值| + 固定值)，按包含因子 k 给出</source>
        <translation>Ranges and accuracy: ±(% of reading × |value| + fixed), stated at coverage factor k</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>High</translation>
    </message>
    <message>
        <source>单位</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>读数的 %</source>
        <translation>% of reading</translation>
    </message>
    <message>
        <source>固定值</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>包含因子 k</source>
        <translation>Coverage k</translation>
    </message>
    <message>
        <source>证书给出的扩展不确定度：k = 2；制造商给出的允许误差限：k = √3</source>
        <translation>A certificate's expanded uncertainty: k = 2; a maker's error limits: k = √3</translation>
    </message>
    <message>
        <source>添加量程</source>
        <translation>Add range</translation>
    </message>
    <message>
        <source>删除量程</source>
        <translation>Remove range</translation>
    </message>
    <message>
        <source>第 %1 个量程的“%2”不是数字：“%3”。</source>
        <translation>The “%2” of range %1 is not a number: “%3”.</translation>
    </message>
</context>
<context>
    <name>vantor::ui::ReferenceSelector</name>
    <message>
        <source>参考源：</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>电流表：</source>
        <translation>Meter:</translation>
    </message>
    <message>
        <source>参考标准登记…</source>
        <translation>Reference register…</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>本次校准使用的压力源或电阻标准（来自参考标准登记）</source>
        <translation>The pressure source or resistance standard of this calibration (from the reference register)</translation>
    </message>
    <message>
        <source>本次校准使用的电流表（来自参考标准登记）</source>
        <translation>The current meter of this calibration (from the reference register)</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
</context>
<context>
    <name>vantor::ui::ReferenceGate</name>
    <message>
        <source>参考标准已过期</source>
        <translation>Reference past its due date</translation>
    </message>
    <message>
        <source>参考标准 %1 的有效期至 %2，已经过期。如仍要使用它进行校验，请填写原因（记入校准记录和证书）：</source>
        <translation>Reference %1 was due on %2 and is past its due date. To use it for this verification all the same, give the reason (kept in the calibration record and on the certificate):</translation>
    </message>
    <message>
        <source>仍然使用</source>
        <translation>Use it</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>请填写超期使用的原因。</source>
        <translation>Give the reason for using it past its due date.</translation>
    </message>
    <message numerus="yes">
        <source>参考标准 %1 将于 %2 到期（还有 %n 天）。</source>
        <translation>
            <numerusform>Reference %1 is due on %2 (in %n day).</numerusform>
            <numerusform>Reference %1 is due on %2 (in %n days).</numerusform>
        </translation>
    </message>
    <message>
        <source>参考标准 %1 的有效期至 %2，已经过期，校验没有开始。请在“校准记录”中选择有效的参考标准，或填写原因后仍然使用。</source>
        <translation>Reference %1 was due on %2 and is past its due date; the verification did not start. Choose a valid reference in “Calibration records”, or give a reason to use it all the same.</translation>
    </message>
</context>
<context>
    <name>vantor::ui::CertificateControls</name>
    <message>
        <source>证书编号前缀：</source>
        <translation>Certificate prefix:</translation>
    </message>
    <message>
        <source>空：%1</source>
        <translation>Empty: %1</translation>
    </message>
    <message>
        <source>本工位证书编号的前缀：1 到 %1 个大写字母或数字</source>
        <translation>The prefix of this station's certificate numbers: 1 to %1 capital letters or digits</translation>
    </message>
    <message>
        <source>环境温度 (°C)：</source>
        <translation>Temperature (°C):</translation>
    </message>
    <message>
        <source>相对湿度 (%)：</source>
        <translation>Humidity (%):</translation>
    </message>
    <message>
        <source>本次校准时的环境温度，%1 到 %2 °C；空：不记录</source>
        <translation>The ambient temperature of this session, %1 to %2 °C; empty: not recorded</translation>
    </message>
    <message>
        <source>本次校准时的相对湿度，0 到 100 %；空：不记录</source>
        <translation>The relative humidity of this session, 0 to 100 %; empty: not recorded</translation>
    </message>
    <message>
        <source>批准人：</source>
        <translation>Approver:</translation>
    </message>
    <message>
        <source>批准人姓名</source>
        <translation>Approver's name</translation>
    </message>
    <message>
        <source>批准记录</source>
        <translation>Approve</translation>
    </message>
    <message>
        <source>由操作员以外的另一人批准选中的记录；批准后证书不再是草稿</source>
        <translation>A person other than its operator approves the selected record; its certificate is then no longer a draft</translation>
    </message>
    <message>
        <source>证书编号前缀只能是 1 到 %1 个字母 A-Z 或数字，现在是“%2”。</source>
        <translation>The certificate prefix takes 1 to %1 letters A-Z or digits, not &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>环境温度必须是 %1 到 %2 之间的数（°C），或留空；现在是“%3”。</source>
        <translation>The temperature must be a number from %1 to %2 (°C), or empty; not &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>相对湿度必须是 0 到 100 之间的数（%），或留空；现在是“%1”。</source>
        <translation>The relative humidity must be a number from 0 to 100 (%), or empty; not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>记录设置没有保存：设置文件会超过%1字节，程序下次启动将无法读取它。</source>
        <translation>The records settings were not saved: the settings file would be larger than %1 bytes, and the program could not read it at its next start.</translation>
    </message>
    <message>
        <source>请先在列表中选择要批准的记录。</source>
        <translation>Select the record to approve in the list first.</translation>
    </message>
    <message>
        <source>请在“批准人”框中填写批准人的姓名。</source>
        <translation>Enter the approver's name in the &quot;Approver&quot; box.</translation>
    </message>
    <message>
        <source>板卡 %1 的这条记录已由 %2 批准，不能再次批准。</source>
        <translation>This record of board %1 was approved by %2 already; it cannot be approved again.</translation>
    </message>
    <message>
        <source>%1 是这条记录的操作员，不能批准自己的记录：记录须由另一人批准。</source>
        <translation>%1 is the operator of this record and cannot approve it: a second person approves a record.</translation>
    </message>
    <message>
        <source>板卡 %1 的记录已由 %2 批准。</source>
        <translation>The record of board %1 was approved by %2.</translation>
    </message>
    <message>
        <source>记录没有批准：%1</source>
        <translation>The record was not approved: %1</translation>
    </message>
    <message>
        <source>证书编号</source>
        <translation>Certificate number</translation>
    </message>
    <message>
        <source>待分配</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>环境条件</source>
        <translation>Conditions</translation>
    </message>
    <message>
        <source>%1，相对湿度 %2</source>
        <translation>%1, relative humidity %2</translation>
    </message>
    <message>
        <source>校准方法</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>%1（版本 %2）</source>
        <translation>%1 (version %2)</translation>
    </message>
    <message>
        <source>批准</source>
        <translation>Approval</translation>
    </message>
    <message>
        <source>%1，%2 (UTC)</source>
        <translation>%1, %2 (UTC)</translation>
    </message>
    <message>
        <source>未批准（证书为草稿）</source>
        <translation>Not approved (the certificate is a draft)</translation>
    </message>
</context>
</TS>
