<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Unknown Type.</source>
        <translation>未知类型。</translation>
    </message>
    <message>
        <source>unknown condition</source>
        <translation>未知条件</translation>
    </message>
    <message>
        <source>?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Error.</source>
        <translation>未知错误。</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>No help.</source>
        <translation>暂无帮助。</translation>
    </message>
    <message>
        <source>Unknown Mode</source>
        <translation>未知模式</translation>
    </message>
    <message>
        <source>Dravi Security Update Pilex</source>
        <translation>德拉维安全更新引擎</translation>
    </message>
    <message>
        <source>Package Config</source>
        <translation>软件包配置</translation>
    </message>
    <message>
        <source>Group Config</source>
        <translation>模块配置</translation>
    </message>
    <message>
        <source>The task has been terminated intentionally.</source>
        <translation>任务已被主动终止。</translation>
    </message>
    <message>
        <source>dpkg frontend lock is locked by another process, waiting...</source>
        <translation>dpkg 前端锁被其他进程占用，正在等待...</translation>
    </message>
    <message>
        <source>Dravi Security Patch Build Morda</source>
        <translation>德拉维安全补丁构建工具</translation>
    </message>
    <message>
        <source>Zemo Online Upgrade</source>
        <translation>Zemo 在线升级</translation>
    </message>
    <message>
        <source>all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>amd64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arm64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>armhf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>i386</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loongarch64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mips64el</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sw64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Any OS</source>
        <translation>任意系统</translation>
    </message>
    <message>
        <source>Dravi V4</source>
        <translation>德拉维 V4</translation>
    </message>
    <message>
        <source>Dravi V10</source>
        <translation>德拉维 V10</translation>
    </message>
    <message>
        <source>DistId</source>
        <translation>发行版标识</translation>
    </message>
    <message>
        <source>BuildId</source>
        <translation>构建标识</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>EqualTo</source>
        <translation>等于</translation>
    </message>
    <message>
        <source>NotEqualTo</source>
        <translation>不等于</translation>
    </message>
    <message>
        <source>Contains</source>
        <translation>包含</translation>
    </message>
    <message>
        <source>NotContains</source>
        <translation>不包含</translation>
    </message>
    <message>
        <source>matches</source>
        <translation>匹配</translation>
    </message>
    <message>
        <source>does not match</source>
        <translation>不匹配</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>包含</translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation>不包含</translation>
    </message>
    <message>
        <source>String</source>
        <translation>字符串</translation>
    </message>
    <message>
        <source>Boolean</source>
        <translation>布尔值</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>单选</translation>
    </message>
    <message>
        <source>MultiSelect</source>
        <translation>多选</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>必需</translation>
    </message>
    <message>
        <source>Important</source>
        <translation>重要</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>可选</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>额外</translation>
    </message>
    <message>
        <source>None Error.</source>
        <translation>无错误。</translation>
    </message>
    <message>
        <source>The file already exists.</source>
        <translation>文件已存在。</translation>
    </message>
    <message>
        <source>The project name is empty.</source>
        <translation>项目名称为空。</translation>
    </message>
    <message>
        <source>The project path is empty.</source>
        <translation>项目路径为空。</translation>
    </message>
    <message>
        <source>No read and write permissions.</source>
        <translation>没有读写权限。</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>文件未找到。</translation>
    </message>
    <message>
        <source>File open failed.</source>
        <translation>文件打开失败。</translation>
    </message>
    <message>
        <source>Project description file parsing failed.</source>
        <translation>项目描述文件解析失败。</translation>
    </message>
    <message>
        <source>General Dependency</source>
        <translation>一般依赖</translation>
    </message>
    <message>
        <source>Previous Dependency</source>
        <translation>前置依赖</translation>
    </message>
    <message>
        <source>Suggests Dependency</source>
        <translation>建议依赖</translation>
    </message>
    <message>
        <source>Recommends Dependency</source>
        <translation>推荐依赖</translation>
    </message>
    <message>
        <source>Enhances Dependency</source>
        <translation>增强依赖</translation>
    </message>
    <message>
        <source>Conflicts Dependency</source>
        <translation>冲突依赖</translation>
    </message>
    <message>
        <source>Replaces Dependency</source>
        <translation>替换依赖</translation>
    </message>
    <message>
        <source>Obsoletes Dependency</source>
        <translation>废弃依赖</translation>
    </message>
    <message>
        <source>Breaks Dependency</source>
        <translation>破坏依赖</translation>
    </message>
    <message>
        <source>Provides</source>
        <translation>提供</translation>
    </message>
    <message>
        <source>Kernel</source>
        <translation>内核</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>数据库</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>游戏</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>多媒体</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>邮件</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Office</source>
        <translation>办公</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>安全</translation>
    </message>
    <message>
        <source>VirtualMachine</source>
        <translation>虚拟机</translation>
    </message>
    <message>
        <source>Graphics</source>
        <translation>图形</translation>
    </message>
    <message>
        <source>System Environmant</source>
        <translation>系统环境</translation>
    </message>
    <message>
        <source>Desktop Environmant</source>
        <translation>桌面环境</translation>
    </message>
    <message>
        <source>Development Library</source>
        <translation>开发库</translation>
    </message>
    <message>
        <source>Development Environmant</source>
        <translation>开发环境</translation>
    </message>
    <message>
        <source>Development Document</source>
        <translation>开发文档</translation>
    </message>
    <message>
        <source>Runtime</source>
        <translation>运行时</translation>
    </message>
    <message>
        <source>Runtime with Debug-Info</source>
        <translation>带调试信息的运行时</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>应用程序</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Daemon</source>
        <translation>守护进程</translation>
    </message>
    <message>
        <source>Developed by Dravi</source>
        <translation>德拉维自研</translation>
    </message>
    <message>
        <source>Maintained by Dravi</source>
        <translation>德拉维维护</translation>
    </message>
    <message>
        <source>Operating system kernel and related modules/drivers</source>
        <translation>操作系统内核及相关模块/驱动</translation>
    </message>
    <message>
        <source>Database management systems and related utilities</source>
        <translation>数据库管理系统及相关工具</translation>
    </message>
    <message>
        <source>Entertainment software including games and simulations</source>
        <translation>包括游戏和模拟在内的娱乐软件</translation>
    </message>
    <message>
        <source>Tools for playing, recording, or processing multimedia content</source>
        <translation>用于播放、录制或处理多媒体内容的工具</translation>
    </message>
    <message>
        <source>Email clients and related utilities for message handling</source>
        <translation>电子邮件客户端及相关消息处理工具</translation>
    </message>
    <message>
        <source>Network services, protocols, and management tools</source>
        <translation>网络服务、协议及管理工具</translation>
    </message>
    <message>
        <source>Productivity software for document creation and management</source>
        <translation>用于文档创建和管理的办公软件</translation>
    </message>
    <message>
        <source>Security-related tools for system protection and data encryption</source>
        <translation>用于系统防护和数据加密的安全工具</translation>
    </message>
    <message>
        <source>Virtualization software for creating and managing virtual environments</source>
        <translation>用于创建和管理虚拟环境的虚拟化软件</translation>
    </message>
    <message>
        <source>Software for creating, editing, or processing visual content</source>
        <translation>用于创建、编辑或处理视觉内容的软件</translation>
    </message>
    <message>
        <source>Core system components and utilities for basic system operation</source>
        <translation>系统基本运行所需的核心组件和工具</translation>
    </message>
    <message>
        <source>Graphical desktop environment and associated components</source>
        <translation>图形桌面环境及相关组件</translation>
    </message>
    <message>
        <source>Libraries required for software development and compilation</source>
        <translation>软件开发和编译所需的库</translation>
    </message>
    <message>
        <source>Complete development toolchain including compilers and build tools</source>
        <translation>包括编译器和构建工具在内的完整开发工具链</translation>
    </message>
    <message>
        <source>Technical documentation including API references and development guides</source>
        <translation>包括 API 参考和开发指南在内的技术文档</translation>
    </message>
    <message>
        <source>Runtime libraries and dependencies required for program execution</source>
        <translation>程序运行所需的运行库和依赖</translation>
    </message>
    <message>
        <source>Runtime environment with debugging symbols for troubleshooting</source>
        <translation>带有调试符号、便于排查问题的运行环境</translation>
    </message>
    <message>
        <source>User-oriented application software for various tasks</source>
        <translation>面向用户、满足各类任务的应用软件</translation>
    </message>
    <message>
        <source>Utility tools for system administration or specific tasks</source>
        <translation>用于系统管理或特定任务的实用工具</translation>
    </message>
    <message>
        <source>Background services that run continuously to provide system functionality</source>
        <translation>持续运行以提供系统功能的后台服务</translation>
    </message>
    <message>
        <source>Software packages developed by Dravi operating system team</source>
        <translation>由德拉维操作系统团队开发的软件包</translation>
    </message>
    <message>
        <source>Third-party software maintained by Dravi operating system team</source>
        <translation>由德拉维操作系统团队维护的第三方软件</translation>
    </message>
    <message>
        <source>Probe Backup Location Capacity</source>
        <translation>探测备份位置容量</translation>
    </message>
    <message>
        <source>Backup System Data</source>
        <translation>备份系统数据</translation>
    </message>
    <message>
        <source>Backup System Data to Custom Location</source>
        <translation>备份系统数据到自定义位置</translation>
    </message>
    <message>
        <source>Restore System Data</source>
        <translation>还原系统数据</translation>
    </message>
    <message>
        <source>Restore System Skip Sensitive Files</source>
        <translation>还原系统并跳过敏感文件</translation>
    </message>
    <message>
        <source>Clean Invalid Backup</source>
        <translation>清理无效备份</translation>
    </message>
    <message>
        <source>Mount Backup Partition</source>
        <translation>挂载备份分区</translation>
    </message>
    <message>
        <source>Full Backup</source>
        <translation>完整备份</translation>
    </message>
    <message>
        <source>Minimum Backup</source>
        <translation>最小备份</translation>
    </message>
    <message>
        <source>Extra Only Backup</source>
        <translation>仅额外内容备份</translation>
    </message>
    <message>
        <source>Backup full disk data to a specified location (default located at %1). Uses the rsync incremental scheme, a mode that takes up a lot of storage space but ensures data integrity and fast recoverability.</source>
        <translation>将整盘数据备份到指定位置（默认位于 %1）。采用 rsync 增量方案，该模式占用较多存储空间，但能确保数据完整性和快速恢复。</translation>
    </message>
    <message>
        <source>Backs up the packages for this change to a specified location (default is at %1). Use the deb-repack scheme, this mode is relatively time-consuming as it involves the compression process of a large number of fine-grained files.</source>
        <translation>将本次变更涉及的软件包备份到指定位置（默认位于 %1）。采用 deb-repack 方案，由于涉及大量细粒度文件的压缩过程，该模式相对耗时。</translation>
    </message>
    <message>
        <source>Backup only additional set content collections.</source>
        <translation>仅备份额外设置的内容集合。</translation>
    </message>
    <message>
        <source>Self-Decompressing Component Set (*.run)</source>
        <translation>自解压组件集 (*.run)</translation>
    </message>
    <message>
        <source>ISO9660 Component Set (*.iso)</source>
        <translation>ISO9660 组件集 (*.iso)</translation>
    </message>
    <message>
        <source>Debian Format Component Set (*.deb)</source>
        <translation>Debian 格式组件集 (*.deb)</translation>
    </message>
    <message>
        <source>Zaredaver Patch Package Component Set (*.pp *.pprom)</source>
        <translation>Zaredaver 补丁包组件集 (*.pp *.pprom)</translation>
    </message>
    <message>
        <source>Self-extracting component set solution, which is designed for rapid deployment, allows users to run the file directly for system component updates.</source>
        <translation>为快速部署而设计的自解压组件集方案，用户可直接运行该文件完成系统组件更新。</translation>
    </message>
    <message>
        <source>Deployment scheme based on the ISO9660 standard for easy creation of physical media media (e.g. CD/DVD or USB drives, etc.).</source>
        <translation>基于 ISO9660 标准的部署方案，便于制作物理介质（如 CD/DVD 或 U 盘等）。</translation>
    </message>
    <message>
        <source>A deployment solution based on the Deb822 format standard that allows distribution via Debian repositories.</source>
        <translation>基于 Deb822 格式标准的部署方案，可通过 Debian 软件仓库分发。</translation>
    </message>
    <message>
        <source>Security Fix Patch</source>
        <translation>安全修复补丁</translation>
    </message>
    <message>
        <source>Feature Extension Packs</source>
        <translation>功能扩展包</translation>
    </message>
    <message>
        <source>Patch</source>
        <translation>补丁</translation>
    </message>
    <message>
        <source>Expansion CD-ROM</source>
        <translation>扩展光盘</translation>
    </message>
    <message>
        <source>Used to release fixes for CVE vulnerabilities and updated patches for features or components, users can use this file to fix security vulnerabilities and update their systems in time for security threats.</source>
        <translation>用于发布 CVE 漏洞修复以及功能或组件的更新补丁，用户可使用该文件及时修复安全漏洞、更新系统以应对安全威胁。</translation>
    </message>
    <message>
        <source>Used to distribute software updates containing additional features and components. Ideal for bulk software upgrades and deployments or offline upgrades of operating systems to ensure that systems have the latest features and functionality.</source>
        <translation>用于分发包含附加功能和组件的软件更新。适用于批量软件升级与部署或操作系统的离线升级，确保系统拥有最新的特性和功能。</translation>
    </message>
    <message>
        <source>Initializing the build process</source>
        <translation>正在初始化构建过程</translation>
    </message>
    <message>
        <source>Checking basic information</source>
        <translation>正在检查基本信息</translation>
    </message>
    <message>
        <source>Verifying Package File Data</source>
        <translation>正在校验软件包文件数据</translation>
    </message>
    <message>
        <source>Generating Checksum Data</source>
        <translation>正在生成校验数据</translation>
    </message>
    <message>
        <source>Packaging Metadata</source>
        <translation>正在打包元数据</translation>
    </message>
    <message>
        <source>Complete the build task</source>
        <translation>完成构建任务</translation>
    </message>
    <message>
        <source>Overwrite Installation</source>
        <translation>覆盖安装</translation>
    </message>
    <message>
        <source>Upgrade Only</source>
        <translation>仅升级</translation>
    </message>
    <message>
        <source>Full Upgrade</source>
        <translation>完全升级</translation>
    </message>
    <message>
        <source>Unconditionally replaces existing packages on the system and installs missing packages ignoring version number differences.</source>
        <translation>无条件替换系统中已有的软件包并安装缺失的软件包，忽略版本号差异。</translation>
    </message>
    <message>
        <source>Upgrade packages that already exist on the system does not involve the installation of new packages, and skipped packages are not treated as failures. The version number comparison rules follow the Deb822 specification.</source>
        <translation>仅升级系统中已存在的软件包，不涉及新软件包的安装，跳过的软件包不视为失败。版本号比较规则遵循 Deb822 规范。</translation>
    </message>
    <message>
        <source>Upgrades all installed packages on the system to the latest version and installs those new packages that have not yet been installed. The version number comparison rules follow the Deb822 specification.</source>
        <translation>将系统中所有已安装的软件包升级到最新版本，并安装尚未安装的新软件包。版本号比较规则遵循 Deb822 规范。</translation>
    </message>
    <message>
        <source>Deploying engine environment</source>
        <translation>正在部署引擎环境</translation>
    </message>
    <message>
        <source>Probing system package environment</source>
        <translation>正在探测系统软件包环境</translation>
    </message>
    <message>
        <source>Unpacking package data</source>
        <translation>正在解包软件包数据</translation>
    </message>
    <message>
        <source>Executing initialization script</source>
        <translation>正在执行初始化脚本</translation>
    </message>
    <message>
        <source>Executing os backup</source>
        <translation>正在执行系统备份</translation>
    </message>
    <message>
        <source>Capturing package snapshot</source>
        <translation>正在捕获软件包快照</translation>
    </message>
    <message>
        <source>Executing pre-configuration script</source>
        <translation>正在执行预配置脚本</translation>
    </message>
    <message>
        <source>Fitting dependency compatibility</source>
        <translation>正在拟合依赖兼容性</translation>
    </message>
    <message>
        <source>Repackaging Software Package Queue</source>
        <translation>正在重新打包软件包队列</translation>
    </message>
    <message>
        <source>Executing package installation process</source>
        <translation>正在执行软件包安装过程</translation>
    </message>
    <message>
        <source>Executing post-configuration script</source>
        <translation>正在执行后配置脚本</translation>
    </message>
    <message>
        <source>Checking installation result</source>
        <translation>正在检查安装结果</translation>
    </message>
    <message>
        <source>Committing system version</source>
        <translation>正在提交系统版本</translation>
    </message>
    <message>
        <source>Generating report</source>
        <translation>正在生成报告</translation>
    </message>
    <message>
        <source>Cleaning up fragmented data</source>
        <translation>正在清理碎片数据</translation>
    </message>
    <message>
        <source>Complete the install task</source>
        <translation>完成安装任务</translation>
    </message>
    <message>
        <source>Deploy Environment</source>
        <translation>部署环境</translation>
    </message>
    <message>
        <source>Unpack Data</source>
        <translation>解包数据</translation>
    </message>
    <message>
        <source>Capture Snapshot</source>
        <translation>捕获快照</translation>
    </message>
    <message>
        <source>Install Patch</source>
        <translation>安装补丁</translation>
    </message>
    <message>
        <source>Check Result</source>
        <translation>检查结果</translation>
    </message>
    <message>
        <source>Generat Report</source>
        <translation>生成报告</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>软件包</translation>
    </message>
    <message>
        <source>Validating Basic Data</source>
        <translation>正在验证基本数据</translation>
    </message>
    <message>
        <source>Apply Extraction Key</source>
        <translation>应用提取密钥</translation>
    </message>
    <message>
        <source>Start Extracting Data</source>
        <translation>开始提取数据</translation>
    </message>
    <message>
        <source>Install by Zemo</source>
        <translation>由 Zemo 安装</translation>
    </message>
    <message>
        <source>Restore by Zemo</source>
        <translation>由 Zemo 还原</translation>
    </message>
    <message>
        <source>Install by Zaredaver</source>
        <translation>由 Zaredaver 安装</translation>
    </message>
    <message>
        <source>Restore by Zaredaver</source>
        <translation>由 Zaredaver 还原</translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>universe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>multiverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>restricted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This rule applies to &lt;b&gt;%1&lt;/b&gt; for &lt;b&gt;%2&lt;/b&gt;, taking effect when its &lt;b&gt;%3&lt;/b&gt; is &lt;b&gt;&apos;%4&apos;&lt;/b&gt;, matched fields are %5case sensitive.</source>
        <translation>此规则适用于 &lt;b&gt;%1&lt;/b&gt; 的 &lt;b&gt;%2&lt;/b&gt;，当其 &lt;b&gt;%3&lt;/b&gt; 为 &lt;b&gt;&apos;%4&apos;&lt;/b&gt; 时生效，匹配字段%5区分大小写。</translation>
    </message>
    <message>
        <source>not </source>
        <translation>不</translation>
    </message>
</context>
</TS>
