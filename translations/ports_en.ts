<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>PortFrame</name>
    <message>
        <source>Vantor调试软件   V1.0  D220924</source>
        <translation>Vantor Debug Tool   V1.0  D220924</translation>
    </message>
    <message>
        <source>Vantor校准软件/</source>
        <translation>Vantor Calibration/</translation>
    </message>
    <message>
        <source>/已建立连接!</source>
        <translation>/Connected!</translation>
    </message>
    <message>
        <source>扫描结束，已列举在COM列表框。</source>
        <translation>Scan finished; ports listed in the COM list.</translation>
    </message>
    <message>
        <source>正在扫描本机所有可用端口，正在扫描第：%1</source>
        <translation>Scanning the ports: %1</translation>
    </message>
    <message>
        <source>没有找见可用端口和PX27调试工具，本次操作退出。</source>
        <translation>No port with a PX27 debugger found.</translation>
    </message>
    <message>
        <source>连接失败，请检查端口是否正确，调试器是否正常！</source>
        <translation>Connection failed: check the port and the debugger.</translation>
    </message>
    <message>
        <source>请继续点击 全部读取更新 </source>
        <translation>Now click Read all.</translation>
    </message>
    <message>
        <source>操作已停止。</source>
        <translation>Stopped.</translation>
    </message>
    <message>
        <source>当前端口%1与调试器连接成功！</source>
        <translation>Connected to the debugger on port %1. </translation>
    </message>
    <message>
        <source>端口%1无法打开，该端口不存在或已被其他程序占用。</source>
        <translation>Port %1 cannot be opened: missing or in use.</translation>
    </message>
    <message>
        <source>（未接入）</source>
        <translation> (unplugged)</translation>
    </message>
</context>
</TS>
