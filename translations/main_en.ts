<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Messages</name>
    <message>
        <source>激活板卡。</source>
        <translation>Activating the board.</translation>
    </message>
    <message>
        <source>读取失败，不能连接变送器！</source>
        <translation>Read failed: cannot reach the transmitter!</translation>
    </message>
    <message>
        <source>读取正常。</source>
        <translation>Read OK.</translation>
    </message>
    <message>
        <source>计算使能。</source>
        <translation>Compute enabled.</translation>
    </message>
    <message>
        <source>保存数据。</source>
        <translation>Saving data.</translation>
    </message>
    <message>
        <source>无法读取板卡数据，请检查板卡接线。本次操作将停止执行。</source>
        <translation>Cannot read the board. Check its wiring. This operation stops.</translation>
    </message>
    <message>
        <source>写入数据出错了</source>
        <translation>Writing the data failed</translation>
    </message>
    <message>
        <source>板卡没有确认保存命令，参数可能没有保存到板卡，请重新写入。</source>
        <translation>The board did not confirm the save: the parameters may not be saved. Write them again.</translation>
    </message>
    <message>
        <source>通信超时！</source>
        <translation>Communication timed out!</translation>
    </message>
    <message>
        <source>接受数据不符合规范。</source>
        <translation>Received data is malformed.</translation>
    </message>
    <message>
        <source>与PX27调试器的连接已断开，请检查连接后重新点击 找端口 。</source>
        <translation>The link to the PX27 debugger is lost. Check the connection, then click Scan again.</translation>
    </message>
    <message>
        <source>重新打开的端口上没有找到PX27调试器，本次操作没有发送任何命令。</source>
        <translation>No PX27 debugger on the reopened port; nothing was sent.</translation>
    </message>
    <message>
        <source>不是列表中的选项</source>
        <translation>is not an item of the list</translation>
    </message>
    <message>
        <source>不是有效的数字</source>
        <translation>is not a valid number</translation>
    </message>
    <message>
        <source>超出范围</source>
        <translation>is out of range</translation>
    </message>
    <message>
        <source>超出范围0-255</source>
        <translation>is outside 0-255</translation>
    </message>
    <message>
        <source>超出范围0-65535</source>
        <translation>is outside 0-65535</translation>
    </message>
    <message>
        <source>超出范围0.000-65.535</source>
        <translation>is outside 0.000-65.535</translation>
    </message>
    <message>
        <source>超出范围-2147483648-2147483647</source>
        <translation>is outside -2147483648 to 2147483647</translation>
    </message>
    <message>
        <source>超出单精度浮点数范围</source>
        <translation>is beyond single precision</translation>
    </message>
    <message>
        <source>数据超范围</source>
        <translation>Value out of range</translation>
    </message>
    <message>
        <source>数据在0-50之间</source>
        <translation>The value must lie within 0-50</translation>
    </message>
    <message>
        <source>“%1”的值“%2”%3，写入已停止。</source>
        <translation>%1: the value &quot;%2&quot; %3. Writing stopped.</translation>
    </message>
    <message>
        <source>读取全部数据，请等待。</source>
        <translation>Reading all data, please wait.</translation>
    </message>
    <message>
        <source>数据读取更新完毕。</source>
        <translation>All data read.</translation>
    </message>
    <message>
        <source>全部读取已停止，字段保持原样。</source>
        <translation>Read all stopped; the fields are unchanged.</translation>
    </message>
    <message>
        <source>校准全写已停止：板卡已重新上电，保存的参数没有改变。</source>
        <translation>Write all stopped: the board was powered off and on; its saved parameters are unchanged.</translation>
    </message>
    <message>
        <source>请先读取数据，在进行写入操作。</source>
        <translation>Read the data first, then write.</translation>
    </message>
    <message>
        <source>先读取全部数据，在进行本次操作。</source>
        <translation>Read all data first, then try again.</translation>
    </message>
    <message>
        <source>读取数据。</source>
        <translation>Reading data.</translation>
    </message>
    <message>
        <source>写入零位DAC值。</source>
        <translation>Writing the zero DAC code.</translation>
    </message>
    <message>
        <source>写入满度DAC值。</source>
        <translation>Writing the full-scale DAC code.</translation>
    </message>
    <message>
        <source>计算校准值。</source>
        <translation>Computing the calibration.</translation>
    </message>
    <message>
        <source>当前板卡DAC基准电流校准成功。</source>
        <translation>DAC current calibration of this board succeeded.</translation>
    </message>
    <message>
        <source>DAC校准已停止：板卡已退出DAC直接输出，保存的参数没有改变。</source>
        <translation>DAC calibration stopped: the board left direct DAC output; its saved parameters are unchanged.</translation>
    </message>
    <message>
        <source>板卡没有确认DAC输出命令，DAC校准停止，未写入任何数据。</source>
        <translation>The board did not confirm the DAC output command: DAC calibration stopped, nothing was written.</translation>
    </message>
    <message>
        <source>“%1”的值“%2”不是有效的数字，DAC校准没有开始。</source>
        <translation>%1: the value &quot;%2&quot; is not a valid number. DAC calibration did not start.</translation>
    </message>
    <message>
        <source> 请先点击校准使能，再开始采集。</source>
        <translation>Click Cal mode first, then capture.</translation>
    </message>
    <message>
        <source>归一化值不是有效数字，本次采集没有写入板卡。</source>
        <translation>The normalised value is not a valid number; nothing was written to the board.</translation>
    </message>
    <message>
        <source>地址超出范围，请输入0到65535之间的十进制数。</source>
        <translation>Address out of range: enter a decimal number from 0 to 65535.</translation>
    </message>
    <message>
        <source>数量超出范围，请输入0到255之间的十进制数。</source>
        <translation>Count out of range: enter a decimal number from 0 to 255.</translation>
    </message>
    <message>
        <source>操作已停止。</source>
        <translation>Operation stopped.</translation>
    </message>
    <message>
        <source>“%1”与“%2”的值相同（%3），输出范围为零，板卡无法换算输出电流。请改正其中一个再写入，本次没有写入任何参数。</source>
        <translation>%1 and %2 hold the same value (%3): the output range is zero and the board cannot scale its output current. Correct one of them and write again; nothing was written.</translation>
    </message>
    <message>
        <source>采集%1读到的值%2与第%3点的采集值相同，两点相同会使线性化除以零，本次采集没有写入板卡。请把输入设为第%1点的标准值，等读数稳定后再采集；若第%3点还是旧值，请先重新采集第%3点。</source>
        <translation>Capture %1 read %2, the value point %3 holds: two equal points make the linearisation divide by zero, so this capture was not written to the board. Set the input to the reference value of point %1, wait until the reading settles and capture again; if point %3 holds an old value, capture point %3 again first.</translation>
    </message>
    <message>
        <source>采集L读到的值%1与满度采集相同，两端相同会使归一化除以零，本次采集没有写入板卡。请把输入设到零位，等读数稳定后再点“采集L”；若满度采集还是旧值，请先点“采集H”。</source>
        <translation>Get L read %1, the same as the full-scale acquisition: with both ends equal the normalisation divides by zero, so this capture was not written to the board. Set the input to the zero, wait until the reading settles and press Get L again; if the full-scale acquisition is an old value, press Get H first.</translation>
    </message>
    <message>
        <source>采集H读到的值%1与零位采集相同，两端相同会使归一化除以零，本次采集没有写入板卡。请把输入设到满度，等读数稳定后再点“采集H”；若零位采集还是旧值，请先点“采集L”。</source>
        <translation>Get H read %1, the same as the zero acquisition: with both ends equal the normalisation divides by zero, so this capture was not written to the board. Set the input to the full scale, wait until the reading settles and press Get H again; if the zero acquisition is an old value, press Get L first.</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>压力类型</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>温度类型</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>串口选择       第1步</source>
        <translation>Serial port    Step 1</translation>
    </message>
    <message>
        <source>找端口</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>连接PX27</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>搜索端口，自动连接调试工具。</source>
        <translation>Searches the ports and connects to the debugger.</translation>
    </message>
    <message>
        <source>产品类型</source>
        <translation>Product type</translation>
    </message>
    <message>
        <source>板卡DAC校准    第2步</source>
        <translation>Board DAC      Step 2</translation>
    </message>
    <message>
        <source>电流L</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>电流H</source>
        <translation>High</translation>
    </message>
    <message>
        <source>DAC自动校准</source>
        <translation>DAC auto calibration</translation>
    </message>
    <message>
        <source>每一个板卡只需要做一次校准即可，这是板卡的基础电流校准。校准完立即保存。</source>
        <translation>Each board needs this once: it calibrates the board&apos;s base current and saves at once.</translation>
    </message>
    <message>
        <source>输出查看</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>板卡硬件参数   第3步</source>
        <translation>Hardware       Step 3</translation>
    </message>
    <message>
        <source>放大倍数:</source>
        <translation>PGA gain:</translation>
    </message>
    <message>
        <source>采集速率:</source>
        <translation>Rate:</translation>
    </message>
    <message>
        <source>恒 流 源:</source>
        <translation>I source:</translation>
    </message>
    <message>
        <source>基准电压:</source>
        <translation>Vref:</translation>
    </message>
    <message>
        <source>应用参数</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>变送范围设置   第4步</source>
        <translation>Output range   Step 4</translation>
    </message>
    <message>
        <source>变送零位:</source>
        <translation>Out zero:</translation>
    </message>
    <message>
        <source>变送满度:</source>
        <translation>Out full:</translation>
    </message>
    <message>
        <source>变送反向</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>校准量程设置     第5步</source>
        <translation>Cal range   Step 5</translation>
    </message>
    <message>
        <source>校准零位:</source>
        <translation>Cal zero:</translation>
    </message>
    <message>
        <source>校准满度:</source>
        <translation>Cal full:</translation>
    </message>
    <message>
        <source>工厂小数点:</source>
        <translation>Decimals:</translation>
    </message>
    <message>
        <source>高级用户功能    第6步</source>
        <translation>Advanced    Step 6</translation>
    </message>
    <message>
        <source>增益系数:</source>
        <translation>Gain:</translation>
    </message>
    <message>
        <source>测参数的意义=工厂校准值*增效益系数</source>
        <translation>Measured value = factory calibrated value × gain</translation>
    </message>
    <message>
        <source>偏移值:</source>
        <translation>Offset:</translation>
    </message>
    <message>
        <source>测量值=工厂假期准直+偏移值</source>
        <translation>Measured value = factory calibrated value + offset</translation>
    </message>
    <message>
        <source>清零值:</source>
        <translation>Zero clear:</translation>
    </message>
    <message>
        <source>测量值=工厂假期准直+清零值</source>
        <translation>Measured value = factory calibrated value + zero clear</translation>
    </message>
    <message>
        <source>小信号切除:</source>
        <translation>Cutoff:</translation>
    </message>
    <message>
        <source>切除范围=小信号*测量值</source>
        <translation>Cut-off band = small signal × measured value</translation>
    </message>
    <message>
        <source>限幅使能:</source>
        <translation>Limit:</translation>
    </message>
    <message>
        <source>限幅零位:</source>
        <translation>Limit lo:</translation>
    </message>
    <message>
        <source>单位mA</source>
        <translation>In mA</translation>
    </message>
    <message>
        <source>限幅满度:</source>
        <translation>Limit hi:</translation>
    </message>
    <message>
        <source>滤波系数:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>0为关闭，1位开启</source>
        <translation>0 off, 1 on</translation>
    </message>
    <message>
        <source>校准设置   第7步</source>
        <translation>Calibration   Step 7</translation>
    </message>
    <message>
        <source>归一化校准  按需使用，一般温度变送器建议使用</source>
        <translation>Normalisation  optional, advised for temperature boards</translation>
    </message>
    <message>
        <source>零位采集:</source>
        <translation>Zero acq:</translation>
    </message>
    <message>
        <source>采集L</source>
        <translation>Get L</translation>
    </message>
    <message>
        <source>零位标准值:</source>
        <translation>Zero ref:</translation>
    </message>
    <message>
        <source>满度采集:</source>
        <translation>Full acq:</translation>
    </message>
    <message>
        <source>采集H</source>
        <translation>Get H</translation>
    </message>
    <message>
        <source>满度标准值:</source>
        <translation>Full ref:</translation>
    </message>
    <message>
        <source>一般就填个0-10万即可。不能太大。也不能太小。</source>
        <translation>Usually 0 to 100000: neither too large nor too small.</translation>
    </message>
    <message>
        <source>校准点数</source>
        <translation>Cal points</translation>
    </message>
    <message>
        <source>校准使能</source>
        <translation>Cal mode</translation>
    </message>
    <message>
        <source>均分点</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>采集点数:</source>
        <translation>Points:</translation>
    </message>
    <message>
        <source>压力类型至少2点，温度至少3点</source>
        <translation>Pressure: at least 2 points; temperature: at least 3</translation>
    </message>
    <message>
        <source>线性化校准采集数据  第7.1步</source>
        <translation>Linearisation points  Step 7.1</translation>
    </message>
    <message>
        <source>标准值：</source>
        <translation>Ref:</translation>
    </message>
    <message>
        <source>采集值：</source>
        <translation>Acq:</translation>
    </message>
    <message>
        <source>采集1</source>
        <translation>Capture 1</translation>
    </message>
    <message>
        <source>采集2</source>
        <translation>Capture 2</translation>
    </message>
    <message>
        <source>采集3</source>
        <translation>Capture 3</translation>
    </message>
    <message>
        <source>采集4</source>
        <translation>Capture 4</translation>
    </message>
    <message>
        <source>采集5</source>
        <translation>Capture 5</translation>
    </message>
    <message>
        <source>输出信息</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>校准值:</source>
        <translation>Cal value:</translation>
    </message>
    <message>
        <source>归一化:</source>
        <translation>Norm.:</translation>
    </message>
    <message>
        <source>信号mV值:</source>
        <translation>Signal mV:</translation>
    </message>
    <message>
        <source>压力ADC:</source>
        <translation>ADC:</translation>
    </message>
    <message>
        <source>全部读取更新</source>
        <translation>Read all</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>Verify</translation>
    </message>
    <message>
        <source>校准全写并保存</source>
        <translation>Write/save</translation>
    </message>
    <message>
        <source>配置文件</source>
        <translation>Config</translation>
    </message>
    <message>
        <source>关闭软件</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>停止正在进行的操作</source>
        <translation>Stops the running operation</translation>
    </message>
    <message>
        <source>校准记录</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>趋势图</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>电流ADC:</source>
        <translation>ADC:</translation>
    </message>
    <message>
        <source>零位采集ADL:</source>
        <translation>Zero ADL:</translation>
    </message>
    <message>
        <source>满度采集ADH:</source>
        <translation>Full ADH:</translation>
    </message>
    <message>
        <source>零位显示DSL:</source>
        <translation>Zero DSL:</translation>
    </message>
    <message>
        <source>满度显示DSH:</source>
        <translation>Full DSH:</translation>
    </message>
    <message>
        <source>实时电流值:</source>
        <translation>Current:</translation>
    </message>
    <message>
        <source>实时电压值:</source>
        <translation>Voltage:</translation>
    </message>
    <message>
        <source>写入L</source>
        <translation>Set L</translation>
    </message>
    <message>
        <source>写入H</source>
        <translation>Set H</translation>
    </message>
    <message>
        <source>写入零位电流值</source>
        <translation>Write zero</translation>
    </message>
    <message>
        <source>写入满位电流值</source>
        <translation>Write full</translation>
    </message>
    <message>
        <source>全读</source>
        <translation>Read all</translation>
    </message>
    <message>
        <source>全写/保存</source>
        <translation>Write all</translation>
    </message>
    <message>
        <source>调试器内部电流表校准</source>
        <translation>Debugger ammeter calibration</translation>
    </message>
    <message>
        <source>调试器内部电压表校准</source>
        <translation>Debugger voltmeter calibration</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>    调试器内部的电压表和电流表是锁定的，如果确实需要校准时，请联系Orvane。错误的数据修改会导致调试器无法工作。</source>
        <translation>    The debugger&apos;s voltmeter and ammeter are locked. If they really need calibrating, contact Orvane. Wrong values stop the debugger from working.</translation>
    </message>
    <message>
        <source>界面换肤:</source>
        <translation>Skin:</translation>
    </message>
    <message>
        <source>语言:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>调试器单指令收发测试</source>
        <translation>Debugger single command test</translation>
    </message>
    <message>
        <source>发送缓冲区:</source>
        <translation>Send:</translation>
    </message>
    <message>
        <source>发送指令</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>接受缓冲区:</source>
        <translation>Received:</translation>
    </message>
    <message>
        <source>板卡读数据</source>
        <translation>Read board data</translation>
    </message>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>数量</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>激活</source>
        <translation>Activate</translation>
    </message>
    <message>
        <source>激死</source>
        <translation>Release</translation>
    </message>
    <message>
        <source>读取全部数据</source>
        <translation>Read all data</translation>
    </message>
    <message>
        <source>调试器电流/电压表校准</source>
        <translation>Debugger meter calibration</translation>
    </message>
    <message>
        <source>变送器校准(用户操作)</source>
        <translation>Transmitter calibration (user)</translation>
    </message>
    <message>
        <source>Vantor校准软件</source>
        <translation>Vantor Calibration</translation>
    </message>
</context>
</TS>
