<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>FileAccess</name>
    <message>
        <source>文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>命名管道（FIFO）</source>
        <translation>a named pipe (FIFO)</translation>
    </message>
    <message>
        <source>设备</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>特殊文件</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>“%1”是%2，不是普通文件，没有读取。</source>
        <translation>“%1” is %2, not a regular file; it was not read.</translation>
    </message>
    <message>
        <source>“%1”是%2，不是普通文件，没有写入。</source>
        <translation>“%1” is %2, not a regular file; nothing was written.</translation>
    </message>
    <message>
        <source>无法读取文件：%1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message>
        <source>文件“%1”大于%2字节，没有读取。</source>
        <translation>The file “%1” is larger than %2 bytes; it was not read.</translation>
    </message>
    <message>
        <source>无法写入文件：%1</source>
        <translation>Cannot write the file: %1</translation>
    </message>
</context>
<context>
    <name>TextLimit</name>
    <message>
        <source>最多%1个字符</source>
        <translation>At most %1 characters</translation>
    </message>
    <message>
        <source>此处最多%1个字符，多出的没有输入。</source>
        <translation>This box takes at most %1 characters; the rest was not entered.</translation>
    </message>
</context>
<context>
    <name>ConfigFile</name>
    <message>
        <source>配置文件中的键%1出现了不止一次。</source>
        <translation>The key %1 appears more than once in the configuration file.</translation>
    </message>
    <message>
        <source>板卡只能存为%1</source>
        <translation>the board can only keep it as %1</translation>
    </message>
</context>
<context>
    <name>vantor::ui::RecordsWindow</name>
    <message>
        <source>记录设置没有保存：设置文件会超过%1字节，程序下次启动将无法读取它。</source>
        <translation>The records settings were not saved: the settings file would grow beyond %1 bytes, which the program could not read at its next start.</translation>
    </message>
</context>
</TS>
