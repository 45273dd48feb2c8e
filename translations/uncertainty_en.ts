<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Verification</name>
    <message>
        <source>≤允差</source>
        <translation>≤ tol.</translation>
    </message>
    <message>
        <source>&gt;允差</source>
        <translation>&gt; tol.</translation>
    </message>
    <message>
        <source>≤允差−U</source>
        <translation>≤ tol. − U</translation>
    </message>
    <message>
        <source>保护带内</source>
        <translation>in guard band</translation>
    </message>
    <message>
        <source>&gt;允差+U</source>
        <translation>&gt; tol. + U</translation>
    </message>
    <message>
        <source>未登记</source>
        <translation>not registered</translation>
    </message>
    <message>
        <source>判定规则：%1</source>
        <translation>Decision rule: %1</translation>
    </message>
    <message>
        <source>参考源：%1</source>
        <translation>Reference: %1</translation>
    </message>
    <message>
        <source>电流表：%1</source>
        <translation>Ammeter: %1</translation>
    </message>
    <message>
        <source>读数分辨力：%1</source>
        <translation>Reading resolution: %1</translation>
    </message>
    <message>
        <source>重复性：%1</source>
        <translation>Repeatability: %1</translation>
    </message>
    <message>
        <source>读数不足</source>
        <translation>too few readings</translation>
    </message>
    <message>
        <source>合成标准不确定度：%1</source>
        <translation>Combined standard uncertainty: %1</translation>
    </message>
    <message>
        <source>扩展不确定度 U (k=%1)：%2</source>
        <translation>Expanded uncertainty U (k=%1): %2</translation>
    </message>
    <message>
        <source>待定</source>
        <translation>Conditional</translation>
    </message>
    <message>
        <source>保护带接受</source>
        <translation>Guarded acceptance</translation>
    </message>
    <message>
        <source>简单接受</source>
        <translation>Simple acceptance</translation>
    </message>
    <message>
        <source>U mA (k=2)</source>
        <translation>U mA (k=2)</translation>
    </message>
    <message>
        <source>判定</source>
        <translation>Decision</translation>
    </message>
    <message>
        <source>TUR %1:1</source>
        <translation>TUR %1:1</translation>
    </message>
    <message>
        <source>（低于 4:1）</source>
        <translation> (below 4:1)</translation>
    </message>
    <message>
        <source>TUR —（参考源或电流表的不确定度未登记）</source>
        <translation>TUR — (the reference's or the ammeter's uncertainty is not registered)</translation>
    </message>
    <message>
        <source>判定规则：%1；%2</source>
        <translation>Decision rule: %1; %2</translation>
    </message>
    <message>
        <source>判定规则：</source>
        <translation>Decision rule:</translation>
    </message>
    <message>
        <source>简单接受：|误差| ≤ 允差即合格。保护带接受：|误差| ≤ 允差 − U 合格，|误差| &gt; 允差 + U 不合格，其间为待定（U 为扩展不确定度，k=2）</source>
        <translation>Simple acceptance: pass when |error| ≤ tolerance. Guarded acceptance: pass when |error| ≤ tolerance − U, fail when |error| &gt; tolerance + U, conditional in between (U is the expanded uncertainty, k=2)</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message>
        <source>合格</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>不合格</source>
        <translation>Fail</translation>
    </message>
    <message>
        <source>待定</source>
        <translation>Conditional</translation>
    </message>
    <message>
        <source>保护带接受</source>
        <translation>guarded acceptance</translation>
    </message>
    <message>
        <source>简单接受</source>
        <translation>simple acceptance</translation>
    </message>
</context>
<context>
    <name>vantor::ui::RecordsWindow</name>
    <message>
        <source>未记录不确定度</source>
        <translation>no uncertainty recorded</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
    <message>
        <source>未记录</source>
        <translation>not recorded</translation>
    </message>
    <message>
        <source>TUR %1:1</source>
        <translation>TUR %1:1</translation>
    </message>
    <message>
        <source>（低于 4:1）</source>
        <translation> (below 4:1)</translation>
    </message>
    <message>
        <source>TUR —（参考源或电流表的不确定度未登记）</source>
        <translation>TUR — (the reference's or the ammeter's uncertainty is not registered)</translation>
    </message>
    <message>
        <source>判定规则：%1</source>
        <translation>Decision rule: %1</translation>
    </message>
    <message>
        <source>%1；%2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>点</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>参考源 mA</source>
        <translation>Reference mA</translation>
    </message>
    <message>
        <source>电流表 mA</source>
        <translation>Ammeter mA</translation>
    </message>
    <message>
        <source>分辨力 mA</source>
        <translation>Resolution mA</translation>
    </message>
    <message>
        <source>重复性 mA</source>
        <translation>Repeatability mA</translation>
    </message>
    <message>
        <source>合成 u&lt;sub&gt;c&lt;/sub&gt; mA</source>
        <translation>Combined u&lt;sub&gt;c&lt;/sub&gt; mA</translation>
    </message>
    <message>
        <source>U mA</source>
        <translation>U mA</translation>
    </message>
    <message>
        <source>未登记</source>
        <translation>not registered</translation>
    </message>
    <message>
        <source>读数不足</source>
        <translation>too few readings</translation>
    </message>
    <message>
        <source>不确定度分量（标准不确定度）：</source>
        <translation>Uncertainty components (standard uncertainties):</translation>
    </message>
    <message>
        <source>U mA (k=2)</source>
        <translation>U mA (k=2)</translation>
    </message>
</context>
<context>
    <name>Certificate</name>
    <message>
        <source>保护带接受（保护带宽度 w = U）：|误差| ≤ 允差 − U 判为合格，|误差| &gt; 允差 + U 判为不合格，其间判为待定（既不能声明合格，也不能声明不合格）。</source>
        <translation>guarded acceptance (guard band w = U): a point passes when |error| ≤ tolerance − U and fails when |error| &gt; tolerance + U; in between it is conditional (neither a pass nor a fail can be stated).</translation>
    </message>
    <message>
        <source>简单接受：|误差| ≤ 允差 判为合格，否则判为不合格；判定不计入测量不确定度，其风险由下面的不确定度和 TUR 表明。</source>
        <translation>simple acceptance: a point passes when |error| ≤ tolerance and fails otherwise; the decision does not take the measurement uncertainty into account, whose size the uncertainty and the TUR below show.</translation>
    </message>
    <message>
        <source>测试不确定度比 TUR：—（参考源或电流表的不确定度未登记，无法给出）</source>
        <translation>Test uncertainty ratio TUR: — (the reference's or the ammeter's uncertainty is not registered, so none can be given)</translation>
    </message>
    <message>
        <source>测试不确定度比 TUR = 允差 / U = %1:1</source>
        <translation>Test uncertainty ratio TUR = tolerance / U = %1:1</translation>
    </message>
    <message>
        <source>（低于 4:1）</source>
        <translation>(below 4:1)</translation>
    </message>
    <message>
        <source>未登记</source>
        <translation>not registered</translation>
    </message>
    <message>
        <source>不确定度分量（第 %1 点，U 最大）</source>
        <translation>Uncertainty component (point %1, largest U)</translation>
    </message>
    <message>
        <source>标准不确定度 (mA)</source>
        <translation>Standard uncertainty (mA)</translation>
    </message>
    <message>
        <source>参考源（经灵敏度换算为电流）</source>
        <translation>Reference (converted to current by the sensitivity)</translation>
    </message>
    <message>
        <source>电流表</source>
        <translation>Ammeter</translation>
    </message>
    <message>
        <source>读数分辨力（分辨力/√12）</source>
        <translation>Reading resolution (resolution/√12)</translation>
    </message>
    <message>
        <source>重复性（s/√n）</source>
        <translation>Repeatability (s/√n)</translation>
    </message>
    <message>
        <source>读数不足</source>
        <translation>too few readings</translation>
    </message>
    <message>
        <source>合成标准不确定度 u&lt;sub&gt;c&lt;/sub&gt;</source>
        <translation>Combined standard uncertainty u&lt;sub&gt;c&lt;/sub&gt;</translation>
    </message>
    <message>
        <source>扩展不确定度 U (k=%1)</source>
        <translation>Expanded uncertainty U (k=%1)</translation>
    </message>
    <message>
        <source>未记录不确定度。</source>
        <translation>No uncertainty recorded.</translation>
    </message>
    <message>
        <source>判定规则：%1</source>
        <translation>Decision rule: %1</translation>
    </message>
    <message>
        <source>扩展不确定度 U (mA, k=2)</source>
        <translation>Expanded uncertainty U (mA, k=2)</translation>
    </message>
    <message>
        <source>测量不确定度与判定规则</source>
        <translation>Measurement uncertainty and decision rule</translation>
    </message>
</context>
</TS>
