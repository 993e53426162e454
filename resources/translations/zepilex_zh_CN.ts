<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Disable the Graphical User Interface (No-GUI).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable log debugging output (No-GUI).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;patch&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display patch information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extract all packages in the patch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracting patch internal data as project.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;key&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[extract only] Set extract key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;path&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[extract only] Set extract save path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install patch file to local system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[install only] Set patch key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[install only] Set patch backup home.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[install only] Skip all check items.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[install only] Skip system environment checks (LiveCD | powerdown protection).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[install only] Skip match-rule checks (distid | buildid | other).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[install only] Skip enable-controller checks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display patch installation history.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;uuid&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore to the most recent system state.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display version information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display help information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[gui only] GUI mode command line startup actively detaches from the terminal marker, circumventing the problem that the terminal is always present when the self-contained patch is double-clicked to run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;directory path&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure the current run path to avoid the problem that relative paths cannot be opened after the “pkexec” command is authorized.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No graphical display environment detected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try running &quot;%1 --help&quot; for more information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal error: The current working directory cannot be set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The windowed mode is not available yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zemo::ZePilex_NoGUI</name>
    <message>
        <source>Name: </source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>UUID: </source>
        <translation>UUID：</translation>
    </message>
    <message>
        <source>Type: </source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Format: </source>
        <translation>格式：</translation>
    </message>
    <message>
        <source>Size: </source>
        <translation>大小：</translation>
    </message>
    <message>
        <source>Backup Save Path: </source>
        <translation>备份保存路径：</translation>
    </message>
    <message>
        <source>Log Save Path: </source>
        <translation>日志保存路径：</translation>
    </message>
    <message>
        <source>Report Save Path: </source>
        <translation>报告保存路径：</translation>
    </message>
    <message>
        <source>Publish Datetime: </source>
        <translation>发布时间：</translation>
    </message>
    <message>
        <source>Install Datetime: </source>
        <translation>安装时间：</translation>
    </message>
    <message>
        <source>Last Error: </source>
        <translation>最后错误：</translation>
    </message>
    <message>
        <source>What&apos;s New: </source>
        <translation>更新内容：</translation>
    </message>
    <message>
        <source>Patch metadata is null.</source>
        <translation>补丁元数据为空。</translation>
    </message>
    <message>
        <source>Uuid: </source>
        <translation>UUID：</translation>
    </message>
    <message>
        <source>Publish Time: </source>
        <translation>发布时间：</translation>
    </message>
    <message>
        <source>Arch: </source>
        <translation>架构：</translation>
    </message>
    <message>
        <source>Encrypted: </source>
        <translation>已加密：</translation>
    </message>
    <message>
        <source>no</source>
        <translation>否</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>描述：</translation>
    </message>
    <message>
        <source>History of updates is empty.</source>
        <translation>更新历史为空。</translation>
    </message>
    <message>
        <source>Installing a patch from the console is not available in this version.</source>
        <translation>此版本尚不支持在控制台安装补丁。</translation>
    </message>
    <message>
        <source>Extracting a patch&apos;s internal data from the console is not available in this version.</source>
        <translation>此版本尚不支持在控制台提取补丁内部数据。</translation>
    </message>
    <message>
        <source>Restoring the system from the console is not available in this version.</source>
        <translation>此版本尚不支持在控制台还原系统。</translation>
    </message>
</context>
</TS>
