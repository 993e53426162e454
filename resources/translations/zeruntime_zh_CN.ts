<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>FileSelector</name>
    <message>
        <source>New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Remove Folder</source>
        <translation>删除文件夹</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>接受</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
</context>
<context>
    <name>ModularViewUnit</name>
    <message>
        <source>Unknown State</source>
        <translation>未知状态</translation>
    </message>
</context>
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
        <translation>?</translation>
    </message>
    <message>
        <source>Unknown Error.</source>
        <translation>未知错误。</translation>
    </message>
    <message>
        <source>An error occurred in the dpkg program.</source>
        <translation>dpkg 程序发生错误。</translation>
    </message>
    <message>
        <source>No space left on device in %1.</source>
        <translation>%1 所在的设备上没有剩余空间。</translation>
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
        <translation>全部</translation>
    </message>
    <message>
        <source>amd64</source>
        <translation>amd64</translation>
    </message>
    <message>
        <source>arm64</source>
        <translation>arm64</translation>
    </message>
    <message>
        <source>armhf</source>
        <translation>armhf</translation>
    </message>
    <message>
        <source>i386</source>
        <translation>i386</translation>
    </message>
    <message>
        <source>loongarch64</source>
        <translation>loongarch64</translation>
    </message>
    <message>
        <source>mips64el</source>
        <translation>mips64el</translation>
    </message>
    <message>
        <source>sw64</source>
        <translation>sw64</translation>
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
        <translation>main</translation>
    </message>
    <message>
        <source>universe</source>
        <translation>universe</translation>
    </message>
    <message>
        <source>multiverse</source>
        <translation>multiverse</translation>
    </message>
    <message>
        <source>restricted</source>
        <translation>restricted</translation>
    </message>
    <message>
        <source>This rule applies to &lt;b&gt;%1&lt;/b&gt; for &lt;b&gt;%2&lt;/b&gt;, taking effect when its &lt;b&gt;%3&lt;/b&gt; is &lt;b&gt;&apos;%4&apos;&lt;/b&gt;, matched fields are %5case sensitive.</source>
        <translation>此规则适用于 &lt;b&gt;%1&lt;/b&gt; 的 &lt;b&gt;%2&lt;/b&gt;，当其 &lt;b&gt;%3&lt;/b&gt; 为 &lt;b&gt;&apos;%4&apos;&lt;/b&gt; 时生效，匹配字段%5区分大小写。</translation>
    </message>
    <message>
        <source>not </source>
        <translation>不</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>运行中</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation>发生错误</translation>
    </message>
    <message>
        <source>Rolling Back</source>
        <translation>正在回滚</translation>
    </message>
</context>
<context>
    <name>ZeLegacyPatchLoader</name>
    <message>
        <source>The patch lies in a folder that users other than its owner may change: %1</source>
        <translation>补丁所在的文件夹可被其所有者以外的用户更改：%1</translation>
    </message>
    <message>
        <source>Preparing to load PP MimeInfo data.</source>
        <translation>正在准备加载 PP MimeInfo 数据。</translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>Preparing data...</source>
        <translation>正在准备数据……</translation>
    </message>
    <message>
        <source>Unsupported file type.</source>
        <translation>不支持的文件类型。</translation>
    </message>
    <message>
        <source>Initializing metadata...</source>
        <translation>正在初始化元数据……</translation>
    </message>
    <message>
        <source>Parsing data...</source>
        <translation>正在解析数据……</translation>
    </message>
    <message>
        <source>Patch declaration component not found.</source>
        <translation>未找到补丁声明组件。</translation>
    </message>
    <message>
        <source>Failed to open the patch declaration component.</source>
        <translation>无法打开补丁声明组件。</translation>
    </message>
    <message>
        <source>Invalid patch declaration component.</source>
        <translation>补丁声明组件无效。</translation>
    </message>
    <message>
        <source>Unable to generate directory in /temp directory.</source>
        <translation>无法在 /temp 目录中创建目录。</translation>
    </message>
    <message>
        <source>Trying zaredaver 3.0 speed-up solution.</source>
        <translation>正在尝试 zaredaver 3.0 加速方案。</translation>
    </message>
    <message>
        <source>Trying zaredaver 1.0 unpacking solution.</source>
        <translation>正在尝试 zaredaver 1.0 解包方案。</translation>
    </message>
    <message>
        <source>Target file cannot be unpacked.</source>
        <translation>无法解包目标文件。</translation>
    </message>
    <message>
        <source>[%1/%2] Reading(%3%)...</source>
        <translation>[%1/%2] 正在读取（%3%）……</translation>
    </message>
    <message>
        <source>Invalid Package, Continue.</source>
        <translation>软件包无效，继续。</translation>
    </message>
    <message>
        <source>Target file cannot be unpacked: %1</source>
        <translation>无法解包目标文件：%1</translation>
    </message>
    <message>
        <source>No loop device could be set up for the image: %1</source>
        <translation>无法为该镜像设置回环设备：%1</translation>
    </message>
    <message>
        <source>%1 changed while it was copied.</source>
        <translation>%1 在复制过程中发生了变化。</translation>
    </message>
    <message>
        <source>The patch %1 does not fit into the free space of %2: it needs %3 MB there.</source>
        <translation>补丁 %1 超出 %2 的可用空间：需要 %3 MB。</translation>
    </message>
</context>
<context>
    <name>ZePatchArchive</name>
    <message>
        <source>Unable to open %1</source>
        <translation>无法打开 %1</translation>
    </message>
</context>
<context>
    <name>ZeRegularFile</name>
    <message>
        <source>%1 is not a regular file and was not read.</source>
        <translation>%1 不是普通文件，未被读取。</translation>
    </message>
    <message>
        <source>Unable to create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>Unable to write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>The copy of %1 was stopped.</source>
        <translation>复制到 %1 的操作已停止。</translation>
    </message>
    <message>
        <source>Unable to read the file copied to %1.</source>
        <translation>无法读取复制到 %1 的文件。</translation>
    </message>
</context>
<context>
    <name>ZeXlsxReader</name>
    <message>
        <source>Failed to load file &apos;%1&apos;. Make sure it is a valid Excel file.</source>
        <translation>无法加载文件“%1”。请确认它是有效的 Excel 文件。</translation>
    </message>
    <message>
        <source>Check if the file exists and is not corrupted. Try opening and re-saving it with Excel.</source>
        <translation>请检查文件是否存在且未损坏。可尝试用 Excel 打开并重新保存。</translation>
    </message>
    <message>
        <source>Worksheet &apos;%1&apos; not found.</source>
        <translation>未找到工作表“%1”。</translation>
    </message>
    <message>
        <source>Verify that you are using the correct template. Add a worksheet named &apos;%1&apos; if it is missing.</source>
        <translation>请确认使用的是正确的模板。如缺少名为“%1”的工作表，请添加。</translation>
    </message>
    <message>
        <source>The worksheet does not match the required template format.</source>
        <translation>工作表与所需的模板格式不符。</translation>
    </message>
    <message>
        <source>Please verify that the template file is valid.</source>
        <translation>请确认模板文件有效。</translation>
    </message>
    <message>
        <source>The file is damaged or is no template. Export a new template and fill it in.</source>
        <translation>文件已损坏或不是模板。请导出新模板并填写。</translation>
    </message>
    <message>
        <source>The file &apos;%1&apos; unpacks to more than %2 MB, far more than a template holds.</source>
        <translation>文件“%1”解压后超过 %2 MB，远超模板应有的大小。</translation>
    </message>
    <message>
        <source>Worksheet &apos;%1&apos; places cells beyond the last row or column a worksheet has.</source>
        <translation>工作表“%1”中的单元格超出了工作表的最后一行或最后一列。</translation>
    </message>
</context>
<context>
    <name>zemo::Deb822</name>
    <message>
        <source>Empty file path.</source>
        <translation>文件路径为空。</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>未找到文件。</translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>File Read Failure.</source>
        <translation>文件读取失败。</translation>
    </message>
    <message>
        <source>The file is invalid.</source>
        <translation>文件无效。</translation>
    </message>
    <message>
        <source>dpkg does not accept the package name &quot;%1&quot;.</source>
        <translation>dpkg 不接受软件包名称“%1”。</translation>
    </message>
    <message>
        <source>dpkg does not accept the package version &quot;%1&quot;.</source>
        <translation>dpkg 不接受软件包版本“%1”。</translation>
    </message>
    <message>
        <source>dpkg does not accept the package architecture &quot;%1&quot;.</source>
        <translation>dpkg 不接受软件包架构“%1”。</translation>
    </message>
    <message>
        <source>Unable to generate temporary cache directory.</source>
        <translation>无法创建临时缓存目录。</translation>
    </message>
    <message>
        <source>&apos;dpkg -e&apos; command returned an error: </source>
        <translation>“dpkg -e”命令返回错误：</translation>
    </message>
    <message>
        <source>&apos;dpkg -x&apos; command returned an error: </source>
        <translation>“dpkg -x”命令返回错误：</translation>
    </message>
    <message>
        <source>&apos;zcat&apos; command returned an error: </source>
        <translation>“zcat”命令返回错误：</translation>
    </message>
    <message>
        <source>Unable to generate temporary cache.</source>
        <translation>无法创建临时缓存。</translation>
    </message>
    <message>
        <source>&apos;dpkg --fsys-tarfile&apos; command returned an error: </source>
        <translation>“dpkg --fsys-tarfile”命令返回错误：</translation>
    </message>
    <message>
        <source>&apos;tar -tf&apos; command returned an error: </source>
        <translation>“tar -tf”命令返回错误：</translation>
    </message>
    <message>
        <source>File cannot be read.</source>
        <translation>无法读取文件。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeArchiveExtractor</name>
    <message>
        <source>The extraction was cancelled.</source>
        <translation>解压已取消。</translation>
    </message>
    <message>
        <source>Archive not found: %1</source>
        <translation>未找到归档：%1</translation>
    </message>
    <message>
        <source>Unable to create the directory %1</source>
        <translation>无法创建目录 %1</translation>
    </message>
    <message>
        <source>Unable to create a staging directory in %1</source>
        <translation>无法在 %1 中创建暂存目录</translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation>内存不足。</translation>
    </message>
    <message>
        <source>Unable to open the archive %1: %2</source>
        <translation>无法打开归档 %1：%2</translation>
    </message>
    <message>
        <source>Unable to move %1 into place.</source>
        <translation>无法将 %1 移动到位。</translation>
    </message>
    <message>
        <source>The archive member %1 points outside the target directory.</source>
        <translation>归档成员 %1 指向目标目录之外。</translation>
    </message>
    <message>
        <source>The archive member %1 is neither a file, a directory nor a link.</source>
        <translation>归档成员 %1 既不是文件、目录，也不是链接。</translation>
    </message>
    <message>
        <source>Unable to write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Unable to read %1 from the archive: %2</source>
        <translation>无法从归档中读取 %1：%2</translation>
    </message>
    <message>
        <source>Unable to read the archive %1: %2</source>
        <translation>无法读取归档 %1：%2</translation>
    </message>
    <message>
        <source>Unable to finish writing: %1</source>
        <translation>无法完成写入：%1</translation>
    </message>
    <message>
        <source>Unable to open the archive %1.</source>
        <translation>无法打开归档 %1。</translation>
    </message>
    <message>
        <source>The archive member %1 is not encrypted.</source>
        <translation>归档成员 %1 未加密。</translation>
    </message>
    <message>
        <source>The archive %1 expands to more than %2 times its size and was refused.</source>
        <translation>归档 %1 解压后超过其大小的 %2 倍，已被拒绝。</translation>
    </message>
    <message>
        <source>The archive %1 expands past the free space of %2.</source>
        <translation>归档 %1 解压后超出 %2 的可用空间。</translation>
    </message>
    <message>
        <source>Unable to open the directory %1</source>
        <translation>无法打开目录 %1</translation>
    </message>
    <message>
        <source>Unable to enter the staging directory in %1</source>
        <translation>无法进入 %1 中的暂存目录</translation>
    </message>
</context>
<context>
    <name>zemo::ZeControllerScript</name>
    <message>
        <source>Failed to write to the script file. Please check if the file is not read-only or disk space is available.</source>
        <translation>写入脚本文件失败。请检查文件是否为只读或磁盘空间是否充足。</translation>
    </message>
    <message>
        <source>Failed to flush the script file contents. Please check if the disk is not full or write-protected.</source>
        <translation>刷新脚本文件内容失败。请检查磁盘是否已满或处于写保护状态。</translation>
    </message>
    <message>
        <source>The script file cannot be granted executable permission.</source>
        <translation>无法为脚本文件授予可执行权限。</translation>
    </message>
    <message>
        <source>The script file could not be made executable. Please check if you have the necessary permissions to modify file permissions.</source>
        <translation>无法使脚本文件可执行。请检查您是否有修改文件权限所需的权限。</translation>
    </message>
    <message>
        <source>The script was killed or crashed.</source>
        <translation>脚本被终止或已崩溃。</translation>
    </message>
    <message>
        <source>Unable to open the script file for writing. Please check if the file path is correct and you have write permissions.</source>
        <translation>无法打开脚本文件进行写入。请检查文件路径是否正确以及您是否有写入权限。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeDpkgStates</name>
    <message>
        <source>not-installed</source>
        <translation>未安装</translation>
    </message>
    <message>
        <source>config-files</source>
        <translation>仅剩配置文件</translation>
    </message>
    <message>
        <source>half-installed</source>
        <translation>半安装</translation>
    </message>
    <message>
        <source>unpacked</source>
        <translation>已解包</translation>
    </message>
    <message>
        <source>half-configured</source>
        <translation>半配置</translation>
    </message>
    <message>
        <source>triggers-awaited</source>
        <translation>等待触发器</translation>
    </message>
    <message>
        <source>triggers-pending</source>
        <translation>触发器待处理</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>已安装</translation>
    </message>
    <message>
        <source>not installed</source>
        <translation>未安装</translation>
    </message>
</context>
<context>
    <name>zemo::ZeHistory</name>
    <message>
        <source>Unable to open the .patchinfo file for writing. Please check if the file path is correct and you have write permissions.</source>
        <translation>无法打开 .patchinfo 文件进行写入。请检查文件路径是否正确以及您是否有写入权限。</translation>
    </message>
    <message>
        <source>No such record.</source>
        <translation>无此记录。</translation>
    </message>
    <message>
        <source>The installed-patch history holds no record of this installation: nothing was removed.</source>
        <translation>已安装补丁历史中没有此次安装的记录：未删除任何内容。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeLeftovers</name>
    <message>
        <source>The installed-patch history %1 cannot be read: no backup is deleted.</source>
        <translation>无法读取已安装补丁历史 %1：不删除任何备份。</translation>
    </message>
    <message>
        <source>Kept %1: a backup that no installation record names. Delete it once it is no longer needed.</source>
        <translation>已保留 %1：没有任何安装记录指向此备份。不再需要时请将其删除。</translation>
    </message>
</context>
<context>
    <name>zemo::ZePackageFileTask</name>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>File path is empty.</source>
        <translation>文件路径为空。</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>未找到文件。</translation>
    </message>
    <message>
        <source>Creating a temporary cache directory...</source>
        <translation>正在创建临时缓存目录……</translation>
    </message>
    <message>
        <source>Unable to generate temporary cache directory.</source>
        <translation>无法创建临时缓存目录。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeProject</name>
    <message>
        <source>true</source>
        <translation>是</translation>
    </message>
    <message>
        <source>false</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>描述：</translation>
    </message>
    <message>
        <source>UUID: </source>
        <translation>UUID：</translation>
    </message>
    <message>
        <source>Datetime: </source>
        <translation>日期时间：</translation>
    </message>
    <message>
        <source>Password: </source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Arch: </source>
        <translation>架构：</translation>
    </message>
    <message>
        <source>Package Count: </source>
        <translation>软件包数量：</translation>
    </message>
    <message>
        <source>Need OS Reboot: </source>
        <translation>需要重启系统：</translation>
    </message>
    <message>
        <source>Need OS Backup: </source>
        <translation>需要备份系统：</translation>
    </message>
    <message>
        <source>Rollback Support: </source>
        <translation>支持回滚：</translation>
    </message>
    <message>
        <source>Install Mode: </source>
        <translation>安装模式：</translation>
    </message>
    <message>
        <source>Install as Many Packages as Possible: </source>
        <translation>尽可能多地安装软件包：</translation>
    </message>
    <message>
        <source>Allow Laptops to be Left Unplugged: </source>
        <translation>允许笔记本电脑不接电源：</translation>
    </message>
    <message>
        <source>Block Installation on Unhealthy Environment: </source>
        <translation>环境不健康时阻止安装：</translation>
    </message>
    <message>
        <source>Has Enabling Controller Script: </source>
        <translation>含启用控制脚本：</translation>
    </message>
    <message>
        <source>Has Pre-Installation Script: </source>
        <translation>含安装前脚本：</translation>
    </message>
    <message>
        <source>Has Post-Installation Script: </source>
        <translation>含安装后脚本：</translation>
    </message>
    <message>
        <source>OS Match: </source>
        <translation>系统匹配：</translation>
    </message>
    <message>
        <source>License: </source>
        <translation>许可协议：</translation>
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
        <source>Source</source>
        <translation>源码包</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Arch</source>
        <translation>架构</translation>
    </message>
    <message>
        <source>Valid</source>
        <translation>有效</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>强制</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>分组</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
</context>
<context>
    <name>zemo::ZeRollbackEnding</name>
    <message>
        <source>dpkg left work unfinished; finishing it once: dpkg %1</source>
        <translation>dpkg 留下了未完成的工作；执行一次以完成它：dpkg %1</translation>
    </message>
    <message>
        <source>dpkg could not finish its work (exit status %1).</source>
        <translation>dpkg 未能完成其工作（退出状态 %1）。</translation>
    </message>
    <message>
        <source>These packages are not as the rollback found them, and the backup does not hold them: %1.</source>
        <translation>这些软件包与回滚开始时不同，且备份中不包含它们：%1。</translation>
    </message>
    <message>
        <source>%1 (%2, needs to be reinstalled)</source>
        <translation>%1（%2，需要重新安装）</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1 (%2 %3, added by the installation)</source>
        <translation>%1（%2 %3，由本次安装添加）</translation>
    </message>
    <message>
        <source>%1 (the backup&apos;s package cannot be read: %2)</source>
        <translation>%1（无法读取备份中的软件包：%2）</translation>
    </message>
    <message numerus="yes">
        <source> and %n more</source>
        <translation>
            <numerusform>等另外 %n 个</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (its files cannot be compared with the backup&apos;s package: %2)</source>
        <translation>%1（其文件无法与备份中的软件包比较：%2）</translation>
    </message>
    <message>
        <source>%1 (missing files: %2)</source>
        <translation>%1（缺少文件：%2）</translation>
    </message>
    <message>
        <source>%1 (not installed, was %2)</source>
        <translation>%1（未安装，原为 %2）</translation>
    </message>
    <message>
        <source>%1 (%2 %3, was %4)</source>
        <translation>%1（%2 %3，原为 %4）</translation>
    </message>
    <message>
        <source>The record of the installation and its backup are kept, so that the rollback can be made again once dpkg&apos;s work is finished. If the problem persists, contact support for assistance.</source>
        <translation>安装记录及其备份已保留，以便在 dpkg 的工作完成后再次回滚。如果问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>dpkg&apos;s database could not be read: %1</source>
        <translation>无法读取 dpkg 数据库：%1</translation>
    </message>
    <message>
        <source>%1 (%2, was not installed)</source>
        <translation>%1（%2，原未安装）</translation>
    </message>
    <message>
        <source>%1 (%2, was %3)</source>
        <translation>%1（%2，原为 %3）</translation>
    </message>
    <message>
        <source>These packages are not as they were before the installation, and the backup does not hold them: %1.</source>
        <translation>这些软件包与安装前不同，且备份中不包含它们：%1。</translation>
    </message>
    <message>
        <source>The system is not as it was before the installation; these packages are not: %1.</source>
        <translation>系统未回到安装前的状态；这些软件包不同：%1。</translation>
    </message>
    <message>
        <source>dpkg could not configure %1: a package script fails, and the log tells why.</source>
        <translation>dpkg 无法配置 %1：软件包脚本执行失败，原因见日志。</translation>
    </message>
    <message>
        <source>dpkg refuses to configure %1 while its instances are at different versions (%2): it configures the instances of a Multi-Arch: same package only at one version.</source>
        <translation>dpkg 拒绝配置 %1，因为它的各实例版本不同（%2）：Multi-Arch: same 软件包的各实例只有在同一版本时才会被配置。</translation>
    </message>
    <message>
        <source>dpkg refuses to configure %1 while %2 is left half installed: it configures an instance of a package only once the others are unpacked.</source>
        <translation>dpkg 拒绝配置 %1，因为 %2 仍处于半安装状态：只有在软件包的其他实例都已解包后，dpkg 才会配置其中一个实例。</translation>
    </message>
    <message>
        <source>dpkg --configure -a does not finish a package left half installed: reinstall %1.</source>
        <translation>dpkg --configure -a 无法完成处于半安装状态的软件包：请重新安装 %1。</translation>
    </message>
    <message>
        <source>dpkg --configure -a does not finish a package left half installed; rolling the update back again puts the backup&apos;s package back: %1</source>
        <translation>dpkg --configure -a 无法完成处于半安装状态的软件包；再次回滚此更新会放回备份中的软件包：%1</translation>
    </message>
    <message>
        <source>dpkg --configure -a does not finish a package left half installed: reinstall %1, then roll the update back again: %2</source>
        <translation>dpkg --configure -a 无法完成处于半安装状态的软件包：请重新安装 %1，然后再次回滚此更新：%2</translation>
    </message>
    <message>
        <source>Remove what the installation added: %1</source>
        <translation>删除本次安装添加的软件包：%1</translation>
    </message>
    <message>
        <source>Remove what was installed since the installation began: %1</source>
        <translation>删除自本次安装开始以来安装的软件包：%1</translation>
    </message>
    <message>
        <source>Not every file could be told changed or not since the backup: the files are compared by their content.</source>
        <translation>无法判断每个文件自备份以来是否已更改：将按内容比较这些文件。</translation>
    </message>
    <message>
        <source>Reinstall these packages in the versions they had before: %1.</source>
        <translation>将这些软件包重新安装为之前的版本：%1。</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, let dpkg configure what it could not: %1</source>
        <translation>排除原因后，请让 dpkg 完成配置：%1</translation>
    </message>
    <message>
        <source>Then try the rollback again.</source>
        <translation>然后请再次尝试回滚。</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, try the rollback again.</source>
        <translation>排除原因后，请再次尝试回滚。</translation>
    </message>
    <message>
        <source>Try the rollback again.</source>
        <translation>请再次尝试回滚。</translation>
    </message>
    <message>
        <source>Then roll the update back again: %1</source>
        <translation>然后请再次回滚此更新：%1</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, roll the update back again: %1</source>
        <translation>排除原因后，请再次回滚此更新：%1</translation>
    </message>
    <message>
        <source>Roll the update back again: %1</source>
        <translation>请再次回滚此更新：%1</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask</name>
    <message>
        <source>File save path is empty.</source>
        <translation>文件保存路径为空。</translation>
    </message>
    <message>
        <source>No Report Found.</source>
        <translation>未找到报告。</translation>
    </message>
    <message>
        <source>Unexpectedly triggered an error and the task was not completed.</source>
        <translation>意外触发了错误，任务未完成。</translation>
    </message>
    <message>
        <source>%1:%2</source>
        <translation>%1:%2</translation>
    </message>
    <message>
        <source>Task accomplished.</source>
        <translation>任务完成。</translation>
    </message>
    <message>
        <source>Suggestion</source>
        <translation>建议</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTaskReport</name>
    <message>
        <source>File save path is empty.</source>
        <translation>文件保存路径为空。</translation>
    </message>
    <message>
        <source>Failed to convert html format</source>
        <translation>转换为 HTML 格式失败</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>基本信息</translation>
    </message>
    <message>
        <source>Task: </source>
        <translation>任务：</translation>
    </message>
    <message>
        <source>UUID: </source>
        <translation>UUID：</translation>
    </message>
    <message>
        <source>Start Time: </source>
        <translation>开始时间：</translation>
    </message>
    <message>
        <source>Finish Time: </source>
        <translation>结束时间：</translation>
    </message>
    <message>
        <source>Execution Result: </source>
        <translation>执行结果：</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Exit Code: </source>
        <translation>退出码：</translation>
    </message>
    <message>
        <source>Last Error: </source>
        <translation>最后错误：</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Failed to convert markdown format</source>
        <translation>转换为 Markdown 格式失败</translation>
    </message>
    <message>
        <source>File cannot be written: </source>
        <translation>无法写入文件：</translation>
    </message>
    <message>
        <source>An exception occurred on a file write: </source>
        <translation>写入文件时发生异常：</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_CheckEnablingController</name>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>Checking patch metadata...</source>
        <translation>正在检查补丁元数据……</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted.</source>
        <translation>补丁元数据缺失或已损坏。</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted. Please try to re-run the installation program and if the problem persists, contact a technician.</source>
        <translation>补丁元数据缺失或已损坏。请尝试重新运行安装程序，如问题仍然存在，请联系技术人员。</translation>
    </message>
    <message>
        <source>Encrypted patch metadata</source>
        <translation>加密的补丁元数据</translation>
    </message>
    <message>
        <source>The patch metadata information is still unlocked. Please try to re-run the installer and contact a technician if the problem persists.</source>
        <translation>补丁元数据仍未解锁。请尝试重新运行安装程序，如问题仍然存在，请联系技术人员。</translation>
    </message>
    <message>
        <source>Enabling Configuration Intercept Triggers.</source>
        <translation>正在启用配置拦截触发器。</translation>
    </message>
    <message>
        <source>Enabling controller script is empty and does not need to be executed.</source>
        <translation>启用控制脚本为空，无需执行。</translation>
    </message>
    <message>
        <source>Grouping directory lost.</source>
        <translation>分组目录丢失。</translation>
    </message>
    <message>
        <source>Please close the program and open it again to try again, if the problem persists contact a technician.</source>
        <translation>请关闭程序后重新打开再试，如问题仍然存在，请联系技术人员。</translation>
    </message>
    <message>
        <source>Enabling controller script being extracted...</source>
        <translation>正在提取启用控制脚本……</translation>
    </message>
    <message>
        <source>The enabling controller script could not be run.</source>
        <translation>无法运行启用控制脚本。</translation>
    </message>
    <message>
        <source>This update does not apply to the current operating system.</source>
        <translation>此更新不适用于当前操作系统。</translation>
    </message>
    <message>
        <source>Passed the Enable Controller Check task.</source>
        <translation>已通过启用控制检查任务。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_CheckGroupState</name>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>Checking patch metadata...</source>
        <translation>正在检查补丁元数据……</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted.</source>
        <translation>补丁元数据缺失或已损坏。</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted. Please try to re-run the installation program and if the problem persists, contact a technician.</source>
        <translation>补丁元数据缺失或已损坏。请尝试重新运行安装程序，如问题仍然存在，请联系技术人员。</translation>
    </message>
    <message>
        <source>Encrypted patch metadata</source>
        <translation>加密的补丁元数据</translation>
    </message>
    <message>
        <source>The patch metadata information is still unlocked. Please try to re-run the installer and contact a technician if the problem persists.</source>
        <translation>补丁元数据仍未解锁。请尝试重新运行安装程序，如问题仍然存在，请联系技术人员。</translation>
    </message>
    <message>
        <source>The patch/expansion disk does not contain groupings and does not need to perform status determination.</source>
        <translation>补丁/扩展盘不含分组，无需进行状态判定。</translation>
    </message>
    <message>
        <source>Enabling Configuration Intercept Triggers.</source>
        <translation>正在启用配置拦截触发器。</translation>
    </message>
    <message>
        <source>Acquiring System Information</source>
        <translation>正在获取系统信息</translation>
    </message>
    <message>
        <source>Grouping status check tasks were completed.</source>
        <translation>分组状态检查任务已完成。</translation>
    </message>
    <message>
        <source>Verification controller script for group &quot;%1&quot; is being prepared for execution...</source>
        <translation>正在准备执行分组“%1”的验证控制脚本……</translation>
    </message>
    <message>
        <source>The verification controller script of group &quot;%1&quot; could not be run.</source>
        <translation>无法运行分组“%1”的验证控制脚本。</translation>
    </message>
    <message>
        <source>Enabling controller script is empty and does not need to be executed.</source>
        <translation>启用控制脚本为空，无需执行。</translation>
    </message>
    <message>
        <source>Grouping directory lost.</source>
        <translation>分组目录丢失。</translation>
    </message>
    <message>
        <source>Please close the program and open it again to try again, if the problem persists contact a technician.</source>
        <translation>请关闭程序后重新打开再试，如问题仍然存在，请联系技术人员。</translation>
    </message>
    <message>
        <source>Enabling controller script for group &quot;%1&quot; is being prepared for execution...</source>
        <translation>正在准备执行分组“%1”的启用控制脚本……</translation>
    </message>
    <message>
        <source>The enabling controller script of group &quot;%1&quot; could not be run.</source>
        <translation>无法运行分组“%1”的启用控制脚本。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_Deb822DependencyFitting</name>
    <message>
        <source>About to start acquiring the operating system software package environment.</source>
        <translation>即将开始获取操作系统软件包环境。</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information: </source>
        <translation>无法获取系统信息：</translation>
    </message>
    <message>
        <source>Please confirm once again whether the current environment has read and write permissions, and attempt to check the integrity of the operating system.</source>
        <translation>请再次确认当前环境是否具有读写权限，并尝试检查操作系统的完整性。</translation>
    </message>
    <message>
        <source>Initializing package environment lookup table...</source>
        <translation>正在初始化软件包环境查询表……</translation>
    </message>
    <message>
        <source>Some packages cannot be fitted.</source>
        <translation>部分软件包无法适配。</translation>
    </message>
    <message>
        <source>Due to dependency issues, some packages did not pass the fitting determination.</source>
        <translation>由于依赖问题，部分软件包未通过适配判定。</translation>
    </message>
    <message>
        <source>Initializing the software package query table for fitting.</source>
        <translation>正在初始化用于适配的软件包查询表。</translation>
    </message>
    <message>
        <source>Start fitting package dependencies...</source>
        <translation>开始适配软件包依赖……</translation>
    </message>
    <message>
        <source>Compiling the environment...</source>
        <translation>正在编译环境……</translation>
    </message>
    <message>
        <source>Attempting initial full fitting...</source>
        <translation>正在尝试首次完整适配……</translation>
    </message>
    <message>
        <source>Starting the %1 round of the fitting process, the number of remaining packages to be fitted %2.</source>
        <translation>开始第 %1 轮适配，剩余待适配的软件包数量为 %2。</translation>
    </message>
    <message>
        <source>Determining whether a circular dependency.</source>
        <translation>正在判定是否存在循环依赖。</translation>
    </message>
    <message>
        <source>Discover cyclic dependencies.</source>
        <translation>发现循环依赖。</translation>
    </message>
    <message>
        <source>Circular Dependency Package Group</source>
        <translation>循环依赖软件包组</translation>
    </message>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>Internal data anomalies or corruption</source>
        <translation>内部数据异常或损坏</translation>
    </message>
    <message>
        <source>Restart the program and try installing it again. If the problem persists, contact technical support for assistance.</source>
        <translation>请重新启动程序并再次尝试安装。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Checking the self-consistency of package environment...</source>
        <translation>正在检查软件包环境的自洽性……</translation>
    </message>
    <message>
        <source>The target environment is not self-consistent.</source>
        <translation>目标环境不自洽。</translation>
    </message>
    <message>
        <source>The current system software package environment has detected existing faults or issues, and the installation program cannot proceed. You may attempt to repair package dependencies, for instance, by using the sudo apt-get install -f command to fix the broken dependencies, or you can update the package list and then try to install the patch again.</source>
        <translation>检测到当前系统软件包环境已存在故障或问题，安装程序无法继续。您可以尝试修复软件包依赖，例如使用 sudo apt-get install -f 命令修复损坏的依赖，或者更新软件包列表后再尝试安装补丁。</translation>
    </message>
    <message>
        <source>The fitting process was completed.</source>
        <translation>适配过程已完成。</translation>
    </message>
    <message>
        <source>Invalid Package</source>
        <translation>无效的软件包</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_Deb822DependencyFittingV2</name>
    <message>
        <source>dpkg left its work on this package unfinished; let dpkg finish it first: dpkg --configure -a</source>
        <translation>dpkg 对此软件包的操作尚未完成；请先让 dpkg 完成：dpkg --configure -a</translation>
    </message>
    <message>
        <source>No order of unpacking and configuring meets the pre-dependencies and conflicts among: %1</source>
        <translation>没有任何解包与配置顺序能满足以下软件包之间的预依赖与冲突：%1</translation>
    </message>
    <message>
        <source>Planning the unpacking and configuration of the packages...</source>
        <translation>正在规划软件包的解包与配置……</translation>
    </message>
    <message>
        <source>Invalid Package</source>
        <translation>无效的软件包</translation>
    </message>
    <message>
        <source>Dependency not found: </source>
        <translation>未找到依赖：</translation>
    </message>
    <message>
        <source>Multi-Arch: same instances must be at one version; dpkg configures none of them otherwise. Also needed: </source>
        <translation>Multi-Arch: same 的各实例必须为同一版本，否则 dpkg 一个也不会配置。还需要：</translation>
    </message>
    <message>
        <source>Conflict detected: </source>
        <translation>检测到冲突：</translation>
    </message>
    <message>
        <source>Located in an unselected group or not depended upon by other components, no installation required</source>
        <translation>位于未选中的分组中或未被其他组件依赖，无需安装</translation>
    </message>
    <message>
        <source>Redundant packages, no installation required</source>
        <translation>冗余软件包，无需安装</translation>
    </message>
    <message>
        <source>Version lower than or equal to the target environment, no installation required (%1)</source>
        <translation>版本低于或等于目标环境，无需安装（%1）</translation>
    </message>
    <message>
        <source>Internal data anomalies or corruption</source>
        <translation>内部数据异常或损坏</translation>
    </message>
    <message>
        <source>Restart the program and try installing it again. If the problem persists, contact technical support for assistance.</source>
        <translation>请重新启动程序并再次尝试安装。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Reading system environment anchor data...</source>
        <translation>正在读取系统环境锚点数据……</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information: </source>
        <translation>无法获取系统信息：</translation>
    </message>
    <message>
        <source>Please confirm once again whether the current environment has read and write permissions, and attempt to check the integrity of the operating system.</source>
        <translation>请再次确认当前环境是否具有读写权限，并尝试检查操作系统的完整性。</translation>
    </message>
    <message>
        <source>Initializing package environment lookup table...</source>
        <translation>正在初始化软件包环境查询表……</translation>
    </message>
    <message>
        <source>Checking the self-consistency of package environment...</source>
        <translation>正在检查软件包环境的自洽性……</translation>
    </message>
    <message>
        <source>The target environment is not self-consistent.</source>
        <translation>目标环境不自洽。</translation>
    </message>
    <message>
        <source>The current system software package environment has detected existing faults or issues, and the installation program cannot proceed. You may attempt to repair package dependencies, for instance, by using the sudo apt-get install -f command to fix the broken dependencies, or you can update the package list and then try to install the patch again.</source>
        <translation>检测到当前系统软件包环境已存在故障或问题，安装程序无法继续。您可以尝试修复软件包依赖，例如使用 sudo apt-get install -f 命令修复损坏的依赖，或者更新软件包列表后再尝试安装补丁。</translation>
    </message>
    <message>
        <source>The fitting process was completed.</source>
        <translation>适配过程已完成。</translation>
    </message>
    <message>
        <source>Reasoning about dependency chains...</source>
        <translation>正在推导依赖链……</translation>
    </message>
    <message>
        <source>Start fitting package dependencies...</source>
        <translation>开始适配软件包依赖……</translation>
    </message>
    <message>
        <source>Attempting initial full fitting...</source>
        <translation>正在尝试首次完整适配……</translation>
    </message>
    <message>
        <source>Some packages cannot be fitted.</source>
        <translation>部分软件包无法适配。</translation>
    </message>
    <message>
        <source>Due to dependency issues, some packages did not pass the fitting determination.</source>
        <translation>由于依赖问题，部分软件包未通过适配判定。</translation>
    </message>
    <message>
        <source>Starting the %1 round of the fitting process with %2 groups of source packages remaining to be fitted.</source>
        <translation>开始第 %1 轮适配，剩余 %2 组源码包待适配。</translation>
    </message>
    <message>
        <source>Determining whether a circular dependency.</source>
        <translation>正在判定是否存在循环依赖。</translation>
    </message>
    <message>
        <source>Discover cyclic dependencies.</source>
        <translation>发现循环依赖。</translation>
    </message>
    <message>
        <source>Circular Dependency Package Group</source>
        <translation>循环依赖软件包组</translation>
    </message>
    <message>
        <source>Not installed: it can only be installed together with packages whose dependencies cannot be met</source>
        <translation>未安装：它只能与依赖关系无法满足的软件包一起安装</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_DiffProject</name>
    <message>
        <source>true</source>
        <translation>是</translation>
    </message>
    <message>
        <source>false</source>
        <translation>否</translation>
    </message>
    <message>
        <source>====== Basic ======
</source>
        <translation>====== 基本信息 ======
</translation>
    </message>
    <message>
        <source>name: </source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>version: </source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>whatsnew: </source>
        <translation>更新内容：</translation>
    </message>
    <message>
        <source>uuid: </source>
        <translation>uuid：</translation>
    </message>
    <message>
        <source>datetime: </source>
        <translation>日期时间：</translation>
    </message>
    <message>
        <source>arch: </source>
        <translation>架构：</translation>
    </message>
    <message>
        <source>need os reboot: </source>
        <translation>需要重启系统：</translation>
    </message>
    <message>
        <source>need os backup: </source>
        <translation>需要备份系统：</translation>
    </message>
    <message>
        <source>rollback support: </source>
        <translation>支持回滚：</translation>
    </message>
    <message>
        <source>allow laptops tobe left unplugged: </source>
        <translation>允许笔记本电脑不接电源：</translation>
    </message>
    <message>
        <source>allow multiple installations: </source>
        <translation>允许多次安装：</translation>
    </message>
    <message>
        <source>generate patchinfo content: </source>
        <translation>生成补丁信息内容：</translation>
    </message>
    <message>
        <source>block installation on unhealthy environment: </source>
        <translation>环境不健康时阻止安装：</translation>
    </message>
    <message>
        <source>install as many packages as possible: </source>
        <translation>尽可能多地安装软件包：</translation>
    </message>
    <message>
        <source>allow user to view report: </source>
        <translation>允许用户查看报告：</translation>
    </message>
    <message>
        <source>install mode: </source>
        <translation>安装模式：</translation>
    </message>
    <message>
        <source>passwd: </source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>default savepath: </source>
        <translation>默认保存路径：</translation>
    </message>
    <message>
        <source>alternate savepath: </source>
        <translation>备用保存路径：</translation>
    </message>
    <message>
        <source>strategy: </source>
        <translation>策略：</translation>
    </message>
    <message>
        <source>allow user change backup location: </source>
        <translation>允许用户更改备份位置：</translation>
    </message>
    <message>
        <source>cleanup outdate backups after installation: </source>
        <translation>安装后清理过期备份：</translation>
    </message>
    <message>
        <source>enabling alternate backup location: </source>
        <translation>启用备用备份位置：</translation>
    </message>
    <message>
        <source>allow user skip backup process: </source>
        <translation>允许用户跳过备份过程：</translation>
    </message>
    <message>
        <source>extra filepath: </source>
        <translation>额外文件路径：</translation>
    </message>
    <message>
        <source>====== Backup Config ======
</source>
        <translation>====== 备份配置 ======
</translation>
    </message>
    <message>
        <source>====== OS Match ======
</source>
        <translation>====== 系统匹配 ======
</translation>
    </message>
    <message>
        <source>--- enabling controller ---
</source>
        <translation>--- 启用控制脚本 ---
</translation>
    </message>
    <message>
        <source>--- initialization controller ---
</source>
        <translation>--- 初始化控制脚本 ---
</translation>
    </message>
    <message>
        <source>--- pre-installation controller ---
</source>
        <translation>--- 安装前控制脚本 ---
</translation>
    </message>
    <message>
        <source>--- post-installation controller ---
</source>
        <translation>--- 安装后控制脚本 ---
</translation>
    </message>
    <message>
        <source>--- verification controller ---
</source>
        <translation>--- 验证控制脚本 ---
</translation>
    </message>
    <message>
        <source>====== Controller ======
</source>
        <translation>====== 控制脚本 ======
</translation>
    </message>
    <message>
        <source>====== License ======
</source>
        <translation>====== 许可协议 ======
</translation>
    </message>
    <message>
        <source>====== Packages ======
</source>
        <translation>====== 软件包 ======
</translation>
    </message>
    <message>
        <source>Damaged data.</source>
        <translation>数据已损坏。</translation>
    </message>
    <message>
        <source>Unknown Error.</source>
        <translation>未知错误。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_ExtractInternalData</name>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>The extract is complete, located at </source>
        <translation>提取完成，位于 </translation>
    </message>
    <message>
        <source>Unable to remove the incomplete output directory: </source>
        <translation>无法删除不完整的输出目录：</translation>
    </message>
    <message>
        <source>Checking data integrity...</source>
        <translation>正在检查数据完整性……</translation>
    </message>
    <message>
        <source>Unexpected loss of internal data.</source>
        <translation>内部数据意外丢失。</translation>
    </message>
    <message>
        <source>No pointer metadata found, this is an internal error, please contact the developer team for technical support.</source>
        <translation>未找到指针元数据，这是一个内部错误，请联系开发团队获取技术支持。</translation>
    </message>
    <message>
        <source>Unexpected loss of patch source files.</source>
        <translation>补丁源文件意外丢失。</translation>
    </message>
    <message>
        <source>No patch source file found, it may have been accidentally deleted, please reopen the patch and try again to extract the internal data, contact the developer team for technical support if needed.</source>
        <translation>未找到补丁源文件，可能已被意外删除，请重新打开补丁后再次尝试提取内部数据，如有需要请联系开发团队获取技术支持。</translation>
    </message>
    <message>
        <source>Internal data cannot be extracted from a legacy patch.</source>
        <translation>无法从旧式补丁中提取内部数据。</translation>
    </message>
    <message>
        <source>Only patches in the native format carry internal data that can be extracted.</source>
        <translation>只有原生格式的补丁才包含可提取的内部数据。</translation>
    </message>
    <message>
        <source>Checking if the target location exists...</source>
        <translation>正在检查目标位置是否存在……</translation>
    </message>
    <message>
        <source>The save path for extracted data does not exist.</source>
        <translation>提取数据的保存路径不存在。</translation>
    </message>
    <message>
        <source>Need to set a location that already exists to store the internal data to be exported.</source>
        <translation>需要设置一个已存在的位置来存放要导出的内部数据。</translation>
    </message>
    <message>
        <source>Checking if the target location is writable...</source>
        <translation>正在检查目标位置是否可写……</translation>
    </message>
    <message>
        <source>The save path is not writable.</source>
        <translation>保存路径不可写。</translation>
    </message>
    <message>
        <source>Need to set up a location with write access to store internal data to be exported.</source>
        <translation>需要设置一个具有写入权限的位置来存放要导出的内部数据。</translation>
    </message>
    <message>
        <source>The save path is a system directory.</source>
        <translation>保存路径是系统目录。</translation>
    </message>
    <message>
        <source>Need to set up a location of your own, such as a folder in your home directory, to store the internal data to be exported.</source>
        <translation>需要设置一个属于您自己的位置（例如主目录中的文件夹）来存放要导出的内部数据。</translation>
    </message>
    <message>
        <source>Incorrect extraction key or corrupted file</source>
        <translation>提取密钥错误或文件已损坏</translation>
    </message>
    <message>
        <source>Please contact the development team to obtain the extraction key</source>
        <translation>请联系开发团队获取提取密钥</translation>
    </message>
    <message>
        <source>Internal error: program to which the process points is missing.</source>
        <translation>内部错误：进程指向的程序缺失。</translation>
    </message>
    <message>
        <source>An internal error has occurred. Please restart the application and try the operation again. If the problem persists, contact support for assistance.</source>
        <translation>发生内部错误。请重新启动应用程序后再试。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Start exporting data to the target location.</source>
        <translation>开始将数据导出到目标位置。</translation>
    </message>
    <message>
        <source>Create target directory.</source>
        <translation>创建目标目录。</translation>
    </message>
    <message>
        <source>The save path cannot be written.</source>
        <translation>无法写入保存路径。</translation>
    </message>
    <message>
        <source>Start unpacking...</source>
        <translation>开始解包……</translation>
    </message>
    <message>
        <source>No package found in patch.</source>
        <translation>补丁中未找到软件包。</translation>
    </message>
    <message>
        <source>Uncompressing: </source>
        <translation>正在解压：</translation>
    </message>
    <message>
        <source>Patch metadata file missing: </source>
        <translation>补丁元数据文件缺失：</translation>
    </message>
    <message>
        <source>Please ensure the patch metadata file is present and try again.</source>
        <translation>请确保补丁元数据文件存在后重试。</translation>
    </message>
    <message>
        <source>Failed to decode patch metadata</source>
        <translation>补丁元数据解码失败</translation>
    </message>
    <message>
        <source>Please check the integrity of the patch file and try the extraction again.</source>
        <translation>请检查补丁文件的完整性后再次尝试提取。</translation>
    </message>
    <message>
        <source>Please check the patch extraction process and ensure all files were extracted correctly.</source>
        <translation>请检查补丁提取过程，确保所有文件均已正确提取。</translation>
    </message>
    <message>
        <source>Unable to modify file permissions.</source>
        <translation>无法修改文件权限。</translation>
    </message>
    <message>
        <source>Create container directory.</source>
        <translation>创建容器目录。</translation>
    </message>
    <message>
        <source>Generate Project File.</source>
        <translation>生成项目文件。</translation>
    </message>
    <message>
        <source>Extract configuration file...</source>
        <translation>正在提取配置文件……</translation>
    </message>
    <message>
        <source>Data is being extracted...</source>
        <translation>正在提取数据……</translation>
    </message>
    <message>
        <source>The earlier output directory could not be put back; it lies at </source>
        <translation>无法恢复先前的输出目录；它位于 </translation>
    </message>
    <message>
        <source>The save path changed during the extraction.</source>
        <translation>保存路径在提取期间发生了变化。</translation>
    </message>
    <message>
        <source>Please make sure that nothing renames or replaces the save path or the entries in it during the extraction, then try again.</source>
        <translation>请确保提取期间没有任何程序重命名或替换保存路径及其中的条目，然后重试。</translation>
    </message>
    <message>
        <source>The patch data changed after it was verified: </source>
        <translation>补丁数据在校验后被更改：</translation>
    </message>
    <message>
        <source>Please make sure that nothing changes the patch files during the extraction and try again.</source>
        <translation>请确保提取期间没有任何程序更改补丁文件，然后重试。</translation>
    </message>
    <message>
        <source>%1 does not fit into the free space of %2.</source>
        <translation>%1 超出 %2 的可用空间。</translation>
    </message>
    <message>
        <source>Please free some space there and try the extraction again.</source>
        <translation>请在该处释放一些空间，然后重新提取。</translation>
    </message>
    <message>
        <source>Unable to copy the patch data into a private temporary directory: </source>
        <translation>无法将补丁数据复制到私有临时目录：</translation>
    </message>
    <message>
        <source>Please check the disk space and directory permissions and try again.</source>
        <translation>请检查磁盘空间和目录权限后重试。</translation>
    </message>
    <message>
        <source>Part of the configuration folder could not be read with its owner&apos;s rights and was left out: </source>
        <translation>配置文件夹中有部分内容无法以其所有者的权限读取，已略过：</translation>
    </message>
    <message>
        <source>Unable to copy the configuration folder: </source>
        <translation>无法复制配置文件夹：</translation>
    </message>
    <message>
        <source>Please check the free space of the save path and try the extraction again. If the issue continues, contact technology support for further assistance.</source>
        <translation>请检查保存路径的可用空间，然后重新提取。如问题仍然存在，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>The earlier output was kept in part at %1: not all of it could be removed with the rights of the save folder&apos;s owner.</source>
        <translation>先前的输出有部分保留在 %1：以保存文件夹所有者的权限无法将其全部删除。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_ImportOrExportGroupingSchemeTemplate</name>
    <message>
        <source>Category Name</source>
        <translation>类别名称</translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation>分组名称</translation>
    </message>
    <message>
        <source>Source Package</source>
        <translation>源码包</translation>
    </message>
    <message>
        <source>Binary Package</source>
        <translation>二进制包</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Default Select</source>
        <translation>默认选中</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_ImportOrExportPackageConfigTemplate</name>
    <message>
        <source>Source</source>
        <translation>源码包</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>软件包</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Md5sum</source>
        <translation>Md5sum</translation>
    </message>
    <message>
        <source>Force Installation</source>
        <translation>强制安装</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_InstallPPPatch</name>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>The patch is not a legacy patch that can be installed.</source>
        <translation>该补丁不是可安装的旧式补丁。</translation>
    </message>
    <message>
        <source>Patch metadata is null.</source>
        <translation>补丁元数据为空。</translation>
    </message>
    <message>
        <source>Please reopen the installer and try the installation again, if the problem persists please contact a technician.</source>
        <translation>请重新打开安装程序并再次尝试安装，如问题仍然存在，请联系技术人员。</translation>
    </message>
    <message>
        <source>Verifying package %1(%2)</source>
        <translation>正在验证软件包 %1（%2）</translation>
    </message>
    <message>
        <source>Package %1(%2) failed to pass validation</source>
        <translation>软件包 %1（%2）未通过验证</translation>
    </message>
    <message>
        <source>Installation of failed packages:</source>
        <translation>安装失败的软件包：</translation>
    </message>
    <message>
        <source>Please try installing the failed packages again or check the installation log for more details. If the issue persists, contact support for assistance.</source>
        <translation>请尝试重新安装失败的软件包，或查看安装日志了解详情。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Cleaning up outdate backup nodes...</source>
        <translation>正在清理过期的备份节点……</translation>
    </message>
    <message>
        <source>Build save location...</source>
        <translation>正在建立保存位置……</translation>
    </message>
    <message>
        <source>Failed to create a backup save directory.</source>
        <translation>创建备份保存目录失败。</translation>
    </message>
    <message>
        <source>Please check the provided backup path and ensure it is correct and writable. If the directory cannot be created, contact support for further assistance.</source>
        <translation>请检查提供的备份路径，确保其正确且可写。如果无法创建该目录，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>An error occurred in the dpkg program.</source>
        <translation>dpkg 程序发生错误。</translation>
    </message>
    <message>
        <source>dpkg frontend lock is locked by another process.</source>
        <translation>dpkg 前端锁被另一个进程占用。</translation>
    </message>
    <message>
        <source>Please try running the installation again. If the issue persists, you may need to check the installation log for more details or contact support for assistance.</source>
        <translation>请再次运行安装。如问题仍然存在，您可能需要查看安装日志了解详情或联系技术支持。</translation>
    </message>
    <message>
        <source>Preparing to install modules: %1</source>
        <translation>正在准备安装模块：%1</translation>
    </message>
    <message>
        <source>Module component data unit missing.</source>
        <translation>模块组件数据单元缺失。</translation>
    </message>
    <message>
        <source>Module component data catalog missing.</source>
        <translation>模块组件数据目录缺失。</translation>
    </message>
    <message>
        <source>Analyzing list of backup software packages...</source>
        <translation>正在分析备份软件包列表……</translation>
    </message>
    <message>
        <source>Package component data unit missing.</source>
        <translation>软件包组件数据单元缺失。</translation>
    </message>
    <message>
        <source>Package component data file missing.</source>
        <translation>软件包组件数据文件缺失。</translation>
    </message>
    <message>
        <source>Initialize the deb-repack process...</source>
        <translation>正在初始化 deb-repack 过程……</translation>
    </message>
    <message>
        <source>Processing linear packaging...</source>
        <translation>正在进行线性打包……</translation>
    </message>
    <message>
        <source>[%1%] Backing up software package: %2</source>
        <translation>[%1%] 正在备份软件包：%2</translation>
    </message>
    <message>
        <source>An error occurred in the deb-repack program.</source>
        <translation>deb-repack 程序发生错误。</translation>
    </message>
    <message>
        <source>Recording new software packages...</source>
        <translation>正在记录新的软件包……</translation>
    </message>
    <message>
        <source>File cannot be opened: </source>
        <translation>无法打开文件：</translation>
    </message>
    <message>
        <source>The installer could not write to the file at the target location, please check the file read/write permissions at this location and try to build again.</source>
        <translation>安装程序无法写入目标位置的文件，请检查该位置的文件读写权限后再次尝试构建。</translation>
    </message>
    <message>
        <source>Unable to refresh file contents. Please check if the disk is full or write-protected.</source>
        <translation>无法刷新文件内容。请检查磁盘是否已满或处于写保护状态。</translation>
    </message>
    <message>
        <source>Execute pre-installed controllers...</source>
        <translation>正在执行安装前控制脚本……</translation>
    </message>
    <message>
        <source>Execute deb package installation process...</source>
        <translation>正在执行 deb 软件包安装过程……</translation>
    </message>
    <message>
        <source>Execute post-installed controllers...</source>
        <translation>正在执行安装后控制脚本……</translation>
    </message>
    <message>
        <source>No available installation packages found, skip.</source>
        <translation>未找到可安装的软件包，跳过。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_InstallPatch</name>
    <message>
        <source>Remove: a package of the patch replaces it</source>
        <translation>移除：补丁中的一个软件包取代了它</translation>
    </message>
    <message>
        <source>dpkg could not process the pending triggers.</source>
        <translation>dpkg 无法处理待处理的触发器。</translation>
    </message>
    <message>
        <source>Processing the triggers the configured packages activated...</source>
        <translation>正在处理已配置软件包激活的触发器……</translation>
    </message>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>The patch is locked: its patch key is missing or wrong.</source>
        <translation>补丁已锁定：补丁密钥缺失或错误。</translation>
    </message>
    <message>
        <source>Patch metadata is null.</source>
        <translation>补丁元数据为空。</translation>
    </message>
    <message>
        <source>The patch install fails to be installed because: </source>
        <translation>补丁安装失败，原因：</translation>
    </message>
    <message>
        <source>Please provide the correct patch key and try the installation again.</source>
        <translation>请提供正确的补丁密钥后再次尝试安装。</translation>
    </message>
    <message>
        <source>Rollback: </source>
        <translation>回滚：</translation>
    </message>
    <message>
        <source>Unknown Error.</source>
        <translation>未知错误。</translation>
    </message>
    <message>
        <source>No suggest.</source>
        <translation>无建议。</translation>
    </message>
    <message>
        <source>Internal error: program to which the process points is missing.</source>
        <translation>内部错误：进程指向的程序缺失。</translation>
    </message>
    <message>
        <source>Internal component units are missing. If the problem persists after re-attempting installation, please report to the development team.</source>
        <translation>内部组件单元缺失。如重新尝试安装后问题仍然存在，请向开发团队报告。</translation>
    </message>
    <message>
        <source>An error occurred during installation and is being rolled back.</source>
        <translation>安装过程中发生错误，正在回滚。</translation>
    </message>
    <message>
        <source>Cleaning up residual files generated during the backup process...</source>
        <translation>正在清理备份过程中生成的残留文件……</translation>
    </message>
    <message>
        <source>Installation of the patch has been completed.</source>
        <translation>补丁安装已完成。</translation>
    </message>
    <message>
        <source>The patch rollback fails to be installed because: </source>
        <translation>补丁回滚失败，原因：</translation>
    </message>
    <message>
        <source>The system has been rolled back to the state before installation. It is recommended that you restart as soon as possible to ensure the normal activation of system functions.</source>
        <translation>系统已回滚到安装前的状态。建议您尽快重新启动，以确保系统功能正常生效。</translation>
    </message>
    <message>
        <source>No need to backup system data</source>
        <translation>无需备份系统数据</translation>
    </message>
    <message>
        <source>No system data is backed up, skip the cleanup step.</source>
        <translation>未备份任何系统数据，跳过清理步骤。</translation>
    </message>
    <message>
        <source>No system data is backed up, skip the restore step.</source>
        <translation>未备份任何系统数据，跳过恢复步骤。</translation>
    </message>
    <message>
        <source>Acquiring System Information</source>
        <translation>正在获取系统信息</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information: </source>
        <translation>无法获取系统信息：</translation>
    </message>
    <message>
        <source>Checking the local engine version.</source>
        <translation>正在检查本地引擎版本。</translation>
    </message>
    <message>
        <source>Current Version: %1 | Local version: %2</source>
        <translation>当前版本：%1 | 本地版本：%2</translation>
    </message>
    <message>
        <source>Loss or corruption of the local engine.</source>
        <translation>本地引擎丢失或已损坏。</translation>
    </message>
    <message>
        <source>Updating local patch engine in progress...</source>
        <translation>正在更新本地补丁引擎……</translation>
    </message>
    <message>
        <source>Unable to update local patch engine, files cannot be written: </source>
        <translation>无法更新本地补丁引擎，无法写入文件：</translation>
    </message>
    <message>
        <source>Please check file permissions or disk space and try installation again.</source>
        <translation>请检查文件权限或磁盘空间后再次尝试安装。</translation>
    </message>
    <message>
        <source>Unable to update local patch engine desktop-file, files cannot be written.</source>
        <translation>无法更新本地补丁引擎的桌面文件，无法写入文件。</translation>
    </message>
    <message>
        <source>Please check file permissions and ensure the application has the necessary rights to modify the desktop file.</source>
        <translation>请检查文件权限，确保应用程序具有修改桌面文件的必要权限。</translation>
    </message>
    <message>
        <source>Please check the file permissions and make sure the application has the required permissions to modify the xml file.</source>
        <translation>请检查文件权限，确保应用程序具有修改 xml 文件所需的权限。</translation>
    </message>
    <message>
        <source>[1/2] Updating local patch engine desktop-file in progress...</source>
        <translation>[1/2] 正在更新本地补丁引擎的桌面文件……</translation>
    </message>
    <message>
        <source>[2/2] Updating local patch engine desktop-file in progress...</source>
        <translation>[2/2] 正在更新本地补丁引擎的桌面文件……</translation>
    </message>
    <message>
        <source>Updating of the pp format compatibility layer association file is in progress...</source>
        <translation>正在更新 pp 格式兼容层关联文件……</translation>
    </message>
    <message>
        <source>Unable to update the update pp format compatibility layer association file, the file cannot be written.</source>
        <translation>无法更新 pp 格式兼容层关联文件，无法写入该文件。</translation>
    </message>
    <message>
        <source>Updating of the pprom format compatibility layer association file is in progress...</source>
        <translation>正在更新 pprom 格式兼容层关联文件……</translation>
    </message>
    <message>
        <source>Unable to update the update pprom format compatibility layer association file, the file cannot be written.</source>
        <translation>无法更新 pprom 格式兼容层关联文件，无法写入该文件。</translation>
    </message>
    <message>
        <source>Loading program element data...</source>
        <translation>正在加载程序元素数据……</translation>
    </message>
    <message>
        <source>Loss of internal element data.</source>
        <translation>内部元素数据丢失。</translation>
    </message>
    <message>
        <source>Please try reinstalling this update or contact technical support for assistance.</source>
        <translation>请尝试重新安装此更新或联系技术支持。</translation>
    </message>
    <message>
        <source>Updating local patch engine icon in progress...</source>
        <translation>正在更新本地补丁引擎图标……</translation>
    </message>
    <message>
        <source>Unable to update local patch engine icon, files cannot be written: </source>
        <translation>无法更新本地补丁引擎图标，无法写入文件：</translation>
    </message>
    <message>
        <source>Please check file permissions and ensure the application has the necessary rights to write to the directory.</source>
        <translation>请检查文件权限，确保应用程序具有写入该目录的必要权限。</translation>
    </message>
    <message>
        <source>Refreshing mime database...</source>
        <translation>正在刷新 MIME 数据库……</translation>
    </message>
    <message>
        <source>Refreshing desktop database...</source>
        <translation>正在刷新桌面数据库……</translation>
    </message>
    <message>
        <source>Refreshing icon caches...</source>
        <translation>正在刷新图标缓存……</translation>
    </message>
    <message>
        <source>Checking for older patch components...</source>
        <translation>正在检查旧的补丁组件……</translation>
    </message>
    <message>
        <source>Cleaning up old patch components...</source>
        <translation>正在清理旧的补丁组件……</translation>
    </message>
    <message>
        <source>An error occurred in the dpkg program.</source>
        <translation>dpkg 程序发生错误。</translation>
    </message>
    <message>
        <source>dpkg frontend lock is locked by another process.</source>
        <translation>dpkg 前端锁被另一个进程占用。</translation>
    </message>
    <message>
        <source>Please try running the installation again. If the issue persists, you may need to check the installation log for more details or contact support for assistance.</source>
        <translation>请再次运行安装。如问题仍然存在，您可能需要查看安装日志了解详情或联系技术支持。</translation>
    </message>
    <message>
        <source>Cleaning up old backup nodes...</source>
        <translation>正在清理旧的备份节点……</translation>
    </message>
    <message>
        <source>Cleaning up outdate backup nodes...</source>
        <translation>正在清理过期的备份节点……</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>软件包</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>源码包</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Pre-check of system package environment</source>
        <translation>系统软件包环境预检</translation>
    </message>
    <message>
        <source>No available installation packages found, skip.</source>
        <translation>未找到可安装的软件包，跳过。</translation>
    </message>
    <message>
        <source>Post-installation system software package environment failure</source>
        <translation>安装后系统软件包环境故障</translation>
    </message>
    <message>
        <source>Strategy</source>
        <translation>策略</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安装</translation>
    </message>
    <message>
        <source>Skip: </source>
        <translation>跳过：</translation>
    </message>
    <message>
        <source>Package List</source>
        <translation>软件包列表</translation>
    </message>
    <message>
        <source>Preparing Installation Program...</source>
        <translation>正在准备安装程序……</translation>
    </message>
    <message>
        <source>The cache path cannot be written: </source>
        <translation>无法写入缓存路径：</translation>
    </message>
    <message>
        <source>Prepare to execute verification controller scripts...</source>
        <translation>准备执行验证控制脚本……</translation>
    </message>
    <message>
        <source>The verification controller script returns an error.</source>
        <translation>验证控制脚本返回错误。</translation>
    </message>
    <message>
        <source>There was an issue with the verification controller script. Please try running the installer again or contact support if the problem persists.</source>
        <translation>验证控制脚本出现问题。请再次运行安装程序，如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Verifying package %1(%2)</source>
        <translation>正在验证软件包 %1（%2）</translation>
    </message>
    <message>
        <source>Package %1(%2) failed to pass validation</source>
        <translation>软件包 %1（%2）未通过验证</translation>
    </message>
    <message>
        <source>Installation of failed packages:</source>
        <translation>安装失败的软件包：</translation>
    </message>
    <message>
        <source>Please try installing the failed packages again or check the installation log for more details. If the issue persists, contact support for assistance.</source>
        <translation>请尝试重新安装失败的软件包，或查看安装日志了解详情。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Analyzing list of backup software packages...</source>
        <translation>正在分析备份软件包列表……</translation>
    </message>
    <message>
        <source>Build save location...</source>
        <translation>正在建立保存位置……</translation>
    </message>
    <message>
        <source>Failed to create a backup save directory.</source>
        <translation>创建备份保存目录失败。</translation>
    </message>
    <message>
        <source>Please check the provided backup path and ensure it is correct and writable. If the directory cannot be created, contact support for further assistance.</source>
        <translation>请检查提供的备份路径，确保其正确且可写。如果无法创建该目录，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>Initialize the deb-repack process...</source>
        <translation>正在初始化 deb-repack 过程……</translation>
    </message>
    <message>
        <source>Processing linear packaging...</source>
        <translation>正在进行线性打包……</translation>
    </message>
    <message>
        <source>[%1%] Backing up software package: %2</source>
        <translation>[%1%] 正在备份软件包：%2</translation>
    </message>
    <message>
        <source>An error occurred in the deb-repack program.</source>
        <translation>deb-repack 程序发生错误。</translation>
    </message>
    <message>
        <source>Backing up extra packages...</source>
        <translation>正在备份额外的软件包……</translation>
    </message>
    <message>
        <source>Not a package name, skipped: %1</source>
        <translation>不是软件包名称，已跳过：%1</translation>
    </message>
    <message>
        <source>Recording new software packages...</source>
        <translation>正在记录新的软件包……</translation>
    </message>
    <message>
        <source>File cannot be opened: </source>
        <translation>无法打开文件：</translation>
    </message>
    <message>
        <source>The installer could not write to the file at the target location, please check the file read/write permissions at this location and try to build again.</source>
        <translation>安装程序无法写入目标位置的文件，请检查该位置的文件读写权限后再次尝试构建。</translation>
    </message>
    <message>
        <source>Unable to refresh file contents. Please check if the disk is full or write-protected.</source>
        <translation>无法刷新文件内容。请检查磁盘是否已满或处于写保护状态。</translation>
    </message>
    <message>
        <source>Packing zeimage backup files...</source>
        <translation>正在打包 zeimage 备份文件……</translation>
    </message>
    <message>
        <source>Unable to write the system version file: </source>
        <translation>无法写入系统版本文件：</translation>
    </message>
    <message>
        <source>Preparing to execute the initialization controller script...</source>
        <translation>正在准备执行初始化控制脚本……</translation>
    </message>
    <message>
        <source>Empty content, skipped.</source>
        <translation>内容为空，已跳过。</translation>
    </message>
    <message>
        <source>Initialization controller script returns an error.</source>
        <translation>初始化控制脚本返回错误。</translation>
    </message>
    <message>
        <source>There was a problem with the initialization controller script. Please try re-running the installer and if the problem persists, contact support.</source>
        <translation>初始化控制脚本出现问题。请尝试重新运行安装程序，如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Metadata missing, group not found: %1</source>
        <translation>元数据缺失，未找到分组：%1</translation>
    </message>
    <message>
        <source>Metadata missing, please close the installer completely and then reopen and try the installation again, if the problem persists, please contact support.</source>
        <translation>元数据缺失，请完全关闭安装程序后重新打开并再次尝试安装，如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>The post-installation script returns an error.</source>
        <translation>安装后脚本返回错误。</translation>
    </message>
    <message>
        <source>Please try restarting the installation process. If the problem persists, contact support for further assistance.</source>
        <translation>请尝试重新开始安装过程。如问题仍然存在，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>The pre-installation script returns an error.</source>
        <translation>安装前脚本返回错误。</translation>
    </message>
    <message>
        <source>There was an issue with the pre-installation script. Please try running the installer again or contact support if the problem persists.</source>
        <translation>安装前脚本出现问题。请再次运行安装程序，如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Unable to initialize patch cache directory: </source>
        <translation>无法初始化补丁缓存目录：</translation>
    </message>
    <message>
        <source>Please check the directory permissions and try again.</source>
        <translation>请检查目录权限后重试。</translation>
    </message>
    <message>
        <source>Unable to create patch cache directory: </source>
        <translation>无法创建补丁缓存目录：</translation>
    </message>
    <message>
        <source>Please check the disk space and directory permissions and try again.</source>
        <translation>请检查磁盘空间和目录权限后重试。</translation>
    </message>
    <message>
        <source>Decoding the configuration file...</source>
        <translation>正在解码配置文件……</translation>
    </message>
    <message>
        <source>Patch profile decoding failure</source>
        <translation>补丁配置文件解码失败</translation>
    </message>
    <message>
        <source>Please check the integrity of the patch file and try reinstalling it.</source>
        <translation>请检查补丁文件的完整性后尝试重新安装。</translation>
    </message>
    <message>
        <source>Unable to modify file permissions.</source>
        <translation>无法修改文件权限。</translation>
    </message>
    <message>
        <source>No package found in patch.</source>
        <translation>补丁中未找到软件包。</translation>
    </message>
    <message>
        <source>Invalid source package name in the patch: </source>
        <translation>补丁中的源码包名称无效：</translation>
    </message>
    <message>
        <source>Uncompressing: </source>
        <translation>正在解压：</translation>
    </message>
    <message>
        <source>Patch metadata file missing: </source>
        <translation>补丁元数据文件缺失：</translation>
    </message>
    <message>
        <source>Please ensure the patch metadata file is present and try again.</source>
        <translation>请确保补丁元数据文件存在后重试。</translation>
    </message>
    <message>
        <source>Failed to decode patch metadata</source>
        <translation>补丁元数据解码失败</translation>
    </message>
    <message>
        <source>Please check the integrity of the patch file and try the extraction again.</source>
        <translation>请检查补丁文件的完整性后再次尝试提取。</translation>
    </message>
    <message>
        <source>Please check the patch extraction process and ensure all files were extracted correctly.</source>
        <translation>请检查补丁提取过程，确保所有文件均已正确提取。</translation>
    </message>
    <message>
        <source>Nothing was changed: the installation stopped before it installed a package or ran a script of the patch.</source>
        <translation>未做任何更改：安装在安装补丁的软件包或运行其脚本之前已停止。</translation>
    </message>
    <message>
        <source>The packages and files changed by this installation were not restored: there was no backup to go back to.</source>
        <translation>未恢复此次安装更改的软件包和文件：没有可供回退的备份。</translation>
    </message>
    <message>
        <source>The packages and files changed by this installation were not restored from its backup.</source>
        <translation>未从备份中恢复此次安装更改的软件包和文件。</translation>
    </message>
    <message>
        <source>The system has been rolled back to its backup, but what the patch&apos;s initialization script changed was not taken back: it ran before the backup was made.</source>
        <translation>系统已回退到其备份，但补丁初始化脚本所做的更改未被撤销：该脚本在创建备份之前运行。</translation>
    </message>
    <message>
        <source>The paths in the backup were restored, but the packages installed or changed by this installation were not: its backup holds no packages.</source>
        <translation>备份中的路径已恢复，但此次安装所安装或更改的软件包未恢复：其备份不包含软件包。</translation>
    </message>
    <message>
        <source>The backup is kept, as the system could not be restored from it: %1</source>
        <translation>备份已保留，因为无法从中恢复系统：%1</translation>
    </message>
    <message>
        <source>The backup is kept, as the record of the unfinished installation still names it: %1</source>
        <translation>备份已保留，因为未完成安装的记录仍指向它：%1</translation>
    </message>
    <message>
        <source>Unable to read the system version file: </source>
        <translation>无法读取系统版本文件：</translation>
    </message>
    <message>
        <source>Skipping a system version key that cannot be written: %1</source>
        <translation>跳过无法写入的系统版本键：%1</translation>
    </message>
    <message>
        <source>There was an issue with the post-installation script. Please try running the installer again or contact support if the problem persists.</source>
        <translation>安装后脚本出现问题。请再次运行安装程序，如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>File cannot be written: </source>
        <translation>无法写入文件：</translation>
    </message>
    <message>
        <source>The patch data changed after it was verified: </source>
        <translation>补丁数据在校验后被更改：</translation>
    </message>
    <message>
        <source>Please make sure that nothing changes the patch files during the installation and try again.</source>
        <translation>请确保安装期间没有任何程序更改补丁文件，然后重试。</translation>
    </message>
    <message>
        <source>Unable to copy the patch data into its cache: </source>
        <translation>无法将补丁数据复制到其缓存：</translation>
    </message>
    <message>
        <source>The package file does not match its record: </source>
        <translation>软件包文件与其记录不符：</translation>
    </message>
    <message>
        <source>%1 does not fit into the free space of the patch cache.</source>
        <translation>%1 超出补丁缓存的可用空间。</translation>
    </message>
    <message>
        <source>An earlier installation of this patch, started %1, was interrupted and the system has not been rolled back yet. Roll it back first, with &quot;Rollback this update&quot; in the window&apos;s overview or from the console: %2</source>
        <translation>此补丁之前的一次安装（开始于 %1）已中断，系统尚未回滚。请先回滚：使用窗口概览中的“回滚此更新”，或在控制台中执行：%2</translation>
    </message>
    <message>
        <source>Nothing was changed. Roll the system back to the state before that installation first (or use &quot;Rollback this update&quot; in the overview), then install the patch again.</source>
        <translation>未做任何更改。请先将系统回滚到那次安装之前的状态（或在概览中使用“回滚此更新”），然后重新安装补丁。</translation>
    </message>
    <message>
        <source>Unable to record the unfinished installation in %1.</source>
        <translation>无法在 %1 中记录未完成的安装。</translation>
    </message>
    <message>
        <source>Nothing of the system was changed. Please check that the directory belongs to root and the disk is writable, then try the installation again.</source>
        <translation>系统未做任何更改。请检查该目录是否属于 root 且磁盘可写，然后再次尝试安装。</translation>
    </message>
    <message>
        <source>The package store could not be written to the disk: %1</source>
        <translation>软件包存储无法写入磁盘：%1</translation>
    </message>
    <message>
        <source>Nothing of the system was changed. Please check that the backup disk is connected and writable, then try the installation again.</source>
        <translation>系统未做任何更改。请检查备份磁盘已连接且可写，然后重新安装。</translation>
    </message>
    <message>
        <source>Unable to remove the record of the unfinished installation from %1.</source>
        <translation>无法从 %1 中删除未完成安装的记录。</translation>
    </message>
    <message>
        <source>The system can still be rolled back from its backup: %1</source>
        <translation>仍可从备份回滚系统：%1</translation>
    </message>
    <message>
        <source>Storing the debconf answers of the packages...</source>
        <translation>正在保存软件包的 debconf 应答……</translation>
    </message>
    <message>
        <source>The debconf answers of the patch could not be stored.</source>
        <translation>无法保存补丁的 debconf 应答。</translation>
    </message>
    <message>
        <source>Package %1(%2) of %3 failed to unpack.</source>
        <translation>%3 的软件包 %1（%2）解包失败。</translation>
    </message>
    <message>
        <source>Package %1(%2) of %3 failed to configure.</source>
        <translation>%3 的软件包 %1（%2）配置失败。</translation>
    </message>
    <message>
        <source>Unpacking failed</source>
        <translation>解包失败</translation>
    </message>
    <message>
        <source>Configuration failed</source>
        <translation>配置失败</translation>
    </message>
    <message>
        <source>Failed packages</source>
        <translation>失败的软件包</translation>
    </message>
    <message>
        <source>An earlier installation of this patch, started %1, was interrupted and its backup cannot be restored; it is kept: %2</source>
        <translation>此补丁之前的一次安装（开始于 %1）已中断，其备份无法恢复，已保留：%2</translation>
    </message>
    <message>
        <source>dpkg&apos;s work on these packages was left unfinished, and they stay as they are: %1. Let dpkg finish it (dpkg --configure -a) or remove them.</source>
        <translation>dpkg 对以下软件包的操作未完成，它们保持原样：%1。请让 dpkg 完成操作（dpkg --configure -a）或删除这些软件包。</translation>
    </message>
    <message>
        <source>dpkg&apos;s database could not be read: %1</source>
        <translation>无法读取 dpkg 数据库：%1</translation>
    </message>
    <message>
        <source>Prepare to execute the global post-installation scripts...</source>
        <translation>准备执行全局安装后脚本……</translation>
    </message>
    <message>
        <source>Prepare to execute the global pre-installation scripts...</source>
        <translation>准备执行全局安装前脚本……</translation>
    </message>
    <message>
        <source>Prepare to execute the post-installation scripts of module %1...</source>
        <translation>准备执行模块 %1 的安装后脚本……</translation>
    </message>
    <message>
        <source>Prepare to execute the pre-installation scripts of module %1...</source>
        <translation>准备执行模块 %1 的安装前脚本……</translation>
    </message>
    <message>
        <source>needs to be reinstalled</source>
        <translation>需要重新安装</translation>
    </message>
    <message>
        <source>What the patch&apos;s initialization script changed was not taken back: the installation stopped before it made its backup.</source>
        <translation>补丁初始化脚本所做的更改未被撤销：安装在创建备份之前就已停止。</translation>
    </message>
    <message>
        <source>The packages installed or changed by this installation were rolled back, but no file: its backup holds no files, so the changes made by the patch&apos;s scripts stay as they are. It is recommended that you restart as soon as possible to ensure the normal activation of system functions.</source>
        <translation>此次安装所安装或更改的软件包已回滚，但文件未回滚：其备份不包含任何文件，因此补丁脚本所做的更改保持不变。建议尽快重启，以确保系统功能正常启用。</translation>
    </message>
    <message>
        <source>package &quot;%1&quot;</source>
        <translation>软件包“%1”</translation>
    </message>
    <message>
        <source>debconf question &quot;%1&quot; of %2</source>
        <translation>%2 的 debconf 问题“%1”</translation>
    </message>
    <message>
        <source>The patch names packages or debconf questions in a way Debian does not allow: %1.</source>
        <translation>补丁中软件包或 debconf 问题的名称不符合 Debian 的规则：%1。</translation>
    </message>
    <message>
        <source>Nothing was changed. The patch is damaged or was built wrongly; ask its publisher for a corrected patch.</source>
        <translation>未做任何更改。补丁已损坏或构建有误，请向其发布者索取修正后的补丁。</translation>
    </message>
    <message>
        <source>dpkg&apos;s work on these packages was left unfinished: %1. %2</source>
        <translation>dpkg 对以下软件包的操作未完成：%1。%2</translation>
    </message>
    <message>
        <source>Nothing was changed. Bring dpkg&apos;s work to an end as said, then install the patch again.</source>
        <translation>未做任何更改。请按上述说明完成 dpkg 的操作，然后重新安装补丁。</translation>
    </message>
    <message>
        <source>An installation of %1, started %2, was interrupted and left them so; roll it back first, with &quot;Rollback this update&quot; in the window&apos;s overview or from the console: %3</source>
        <translation>%1 的一次安装（开始于 %2）被中断并使其处于此状态；请先回滚：使用窗口概览中的“回滚此更新”，或在控制台中执行：%3</translation>
    </message>
    <message>
        <source>Let dpkg finish its work first: dpkg --configure -a</source>
        <translation>请先让 dpkg 完成其操作：dpkg --configure -a</translation>
    </message>
    <message>
        <source>The debconf database could not be read.</source>
        <translation>无法读取 debconf 数据库。</translation>
    </message>
    <message>
        <source>Keeping the answer debconf already holds for %1.</source>
        <translation>保留 debconf 中已有的 %1 的答案。</translation>
    </message>
    <message>
        <source>To roll this installation back: %1</source>
        <translation>如需回滚此次安装，请执行：%1</translation>
    </message>
    <message>
        <source>Rollback</source>
        <translation>回滚</translation>
    </message>
    <message>
        <source>A package of the system is not in order: %1</source>
        <translation>系统中的一个软件包状态异常：%1</translation>
    </message>
    <message>
        <source>A package of the patch cannot be installed: %1</source>
        <translation>补丁中的一个软件包无法安装：%1</translation>
    </message>
    <message>
        <source>The package %1 (%2) could not be installed: its installation script failed.</source>
        <translation>软件包 %1（%2）无法安装：其安装脚本执行失败。</translation>
    </message>
    <message>
        <source>dpkg could not unpack the package %1 (%2).</source>
        <translation>dpkg 无法解包软件包 %1（%2）。</translation>
    </message>
    <message>
        <source>dpkg could not configure the package %1 (%2).</source>
        <translation>dpkg 无法配置软件包 %1（%2）。</translation>
    </message>
    <message>
        <source>Free some space in %1, then run the installation again.</source>
        <translation>请释放 %1 中的空间，然后重新运行安装。</translation>
    </message>
    <message>
        <source>dpkg&apos;s states before the installation could not be read: %1</source>
        <translation>无法读取安装前 dpkg 中的软件包状态：%1</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_LoadPackageChangeLog</name>
    <message>
        <source>Acquiring package base information.</source>
        <translation>正在获取软件包基本信息。</translation>
    </message>
    <message>
        <source>&apos;dpkg -f&apos; command returned an error.</source>
        <translation>“dpkg -f”命令返回错误。</translation>
    </message>
    <message>
        <source>Unpacking package metadata.</source>
        <translation>正在解包软件包元数据。</translation>
    </message>
    <message>
        <source>&apos;dpkg -x&apos; command returned an error.</source>
        <translation>“dpkg -x”命令返回错误。</translation>
    </message>
    <message>
        <source>Changelog file not found in package.</source>
        <translation>软件包中未找到变更日志文件。</translation>
    </message>
    <message>
        <source>Parsing ChangeLog contents.</source>
        <translation>正在解析变更日志内容。</translation>
    </message>
    <message>
        <source>&apos;zcat&apos; command returned an error.</source>
        <translation>“zcat”命令返回错误。</translation>
    </message>
    <message>
        <source>Changelog file content is empty.</source>
        <translation>变更日志文件内容为空。</translation>
    </message>
    <message>
        <source>Task completion.</source>
        <translation>任务完成。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_LoadPackageTemplates</name>
    <message>
        <source>Reading </source>
        <translation>正在读取 </translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>Unpacking package control data.</source>
        <translation>正在解包软件包控制数据。</translation>
    </message>
    <message>
        <source>&apos;dpkg -e&apos; command returned an error.</source>
        <translation>“dpkg -e”命令返回错误。</translation>
    </message>
    <message>
        <source>Query templates data.</source>
        <translation>正在查询模板数据。</translation>
    </message>
    <message>
        <source>Serializing configuration content.</source>
        <translation>正在序列化配置内容。</translation>
    </message>
    <message>
        <source>Task completion.</source>
        <translation>任务完成。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_LoadPatch</name>
    <message>
        <source>Unknown file types.</source>
        <translation>未知的文件类型。</translation>
    </message>
    <message>
        <source>Zemo MimeInfo Data Load Complete.</source>
        <translation>Zemo MimeInfo 数据加载完成。</translation>
    </message>
    <message>
        <source>Failed to open target file.</source>
        <translation>无法打开目标文件。</translation>
    </message>
    <message>
        <source>Preparing to load Zemo MimeInfo data.</source>
        <translation>正在准备加载 Zemo MimeInfo 数据。</translation>
    </message>
    <message>
        <source>Initialize the buffer.</source>
        <translation>正在初始化缓冲区。</translation>
    </message>
    <message>
        <source>Preparing to open Zemo MimeInfo binaries.</source>
        <translation>正在准备打开 Zemo MimeInfo 二进制文件。</translation>
    </message>
    <message>
        <source>File not found.</source>
        <translation>未找到文件。</translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>Parsing the binary into the buffer.</source>
        <translation>正在将二进制文件解析到缓冲区。</translation>
    </message>
    <message>
        <source>Deserializing external datasets.</source>
        <translation>正在反序列化外部数据集。</translation>
    </message>
    <message>
        <source>External data that has been corrupted.</source>
        <translation>外部数据已损坏。</translation>
    </message>
    <message>
        <source>Deserialization of external dataset failed.</source>
        <translation>外部数据集反序列化失败。</translation>
    </message>
    <message>
        <source>The basic information is decoded.</source>
        <translation>基本信息已解码。</translation>
    </message>
    <message>
        <source>Perform AES decryption process.</source>
        <translation>正在执行 AES 解密过程。</translation>
    </message>
    <message>
        <source>Incorrect password or corrupted external data.</source>
        <translation>密码错误或外部数据已损坏。</translation>
    </message>
    <message>
        <source>Deserialization of dataset failed.</source>
        <translation>数据集反序列化失败。</translation>
    </message>
    <message>
        <source>The patch data holds an invalid file name: &quot;%1&quot;.</source>
        <translation>补丁数据含有无效的文件名：“%1”。</translation>
    </message>
    <message>
        <source>Data integrity is being verified.</source>
        <translation>正在验证数据完整性。</translation>
    </message>
    <message>
        <source>Reading </source>
        <translation>正在读取 </translation>
    </message>
    <message>
        <source>Finalizing hash: </source>
        <translation>最终哈希值：</translation>
    </message>
    <message>
        <source>The hashes do not match and the files may be corrupted or altered.</source>
        <translation>哈希值不匹配，文件可能已损坏或被篡改。</translation>
    </message>
    <message>
        <source>The patch information is larger than any patch holds and was not read.</source>
        <translation>补丁信息超出任何实际补丁的大小，未被读取。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_MakeAnchor</name>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>Determine whether the power-down protection environment.</source>
        <translation>正在判定是否处于断电保护环境。</translation>
    </message>
    <message>
        <source>&apos;df -h&apos; command returned an error: </source>
        <translation>“df -h”命令返回错误：</translation>
    </message>
    <message>
        <source>Checking the status of the backup partition.</source>
        <translation>正在检查备份分区的状态。</translation>
    </message>
    <message>
        <source>Determine processor architecture.</source>
        <translation>正在确定处理器架构。</translation>
    </message>
    <message>
        <source>&apos;uname -p&apos; command returned an error: </source>
        <translation>“uname -p”命令返回错误：</translation>
    </message>
    <message>
        <source>&apos;uname -m&apos; command returned an error: </source>
        <translation>“uname -m”命令返回错误：</translation>
    </message>
    <message>
        <source>Check dpkg platform support.</source>
        <translation>正在检查 dpkg 平台支持。</translation>
    </message>
    <message>
        <source>Check rpm platform support.</source>
        <translation>正在检查 rpm 平台支持。</translation>
    </message>
    <message>
        <source>Check for Prandel Software Package Support.</source>
        <translation>正在检查 Prandel 软件包支持。</translation>
    </message>
    <message>
        <source>Check whether the file exists.</source>
        <translation>正在检查文件是否存在。</translation>
    </message>
    <message>
        <source>File not fount.</source>
        <translation>未找到文件。</translation>
    </message>
    <message>
        <source>Loading OS Name: </source>
        <translation>正在加载系统名称：</translation>
    </message>
    <message>
        <source>Reading OS Name...</source>
        <translation>正在读取系统名称……</translation>
    </message>
    <message>
        <source>Loading Dravi DistID: </source>
        <translation>正在加载 Dravi DistID：</translation>
    </message>
    <message>
        <source>Reading Dravi DistID...</source>
        <translation>正在读取 Dravi DistID……</translation>
    </message>
    <message>
        <source>Loading Dravi BuildID: </source>
        <translation>正在加载 Dravi BuildID：</translation>
    </message>
    <message>
        <source>Reading Dravi BuildID...</source>
        <translation>正在读取 Dravi BuildID……</translation>
    </message>
    <message>
        <source>File open failed.</source>
        <translation>文件打开失败。</translation>
    </message>
    <message>
        <source>Dravi BuildID match failed.</source>
        <translation>Dravi BuildID 匹配失败。</translation>
    </message>
    <message>
        <source>Loading OS Kernel Information: </source>
        <translation>正在加载系统内核信息：</translation>
    </message>
    <message>
        <source>Reading OS Kernel Information...</source>
        <translation>正在读取系统内核信息……</translation>
    </message>
    <message>
        <source>Loading Cmdline: </source>
        <translation>正在加载 Cmdline：</translation>
    </message>
    <message>
        <source>Reading Cmdline...</source>
        <translation>正在读取 Cmdline……</translation>
    </message>
    <message>
        <source>File cannot be opened.</source>
        <translation>无法打开文件。</translation>
    </message>
    <message>
        <source>Skip checking the dpkg database.</source>
        <translation>跳过检查 dpkg 数据库。</translation>
    </message>
    <message>
        <source>Loading Dpkg Database: </source>
        <translation>正在加载 dpkg 数据库：</translation>
    </message>
    <message>
        <source>Reading Dpkg Database...</source>
        <translation>正在读取 dpkg 数据库……</translation>
    </message>
    <message>
        <source>Loading PatchInfo: </source>
        <translation>正在加载补丁信息：</translation>
    </message>
    <message>
        <source>Reading PatchInfo...</source>
        <translation>正在读取补丁信息……</translation>
    </message>
    <message>
        <source>Anchor data collection complete.</source>
        <translation>锚点数据收集完成。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_OsBackup</name>
    <message>
        <source>Reinstalling packages with missing files: %1</source>
        <translation>正在重新安装缺少文件的软件包：%1</translation>
    </message>
    <message>
        <source>Unable to write to the temporary cache in %1.</source>
        <translation>无法写入 %1 中的临时缓存。</translation>
    </message>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>Initializing system default backup partition...</source>
        <translation>正在初始化系统默认备份分区……</translation>
    </message>
    <message>
        <source>Unable to initialize system default backup partition: </source>
        <translation>无法初始化系统默认备份分区：</translation>
    </message>
    <message>
        <source>Internal error: program to which the process points is missing.</source>
        <translation>内部错误：进程指向的程序缺失。</translation>
    </message>
    <message>
        <source>An internal error has occurred. Please restart the application and try the operation again. If the problem persists, contact support for assistance.</source>
        <translation>发生内部错误。请重新启动应用程序后再试。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>The backup path must not contain &quot;..&quot;.</source>
        <translation>备份路径不得包含“..”。</translation>
    </message>
    <message>
        <source>Please specify the backup location as a plain absolute path and try again.</source>
        <translation>请将备份位置指定为普通的绝对路径后重试。</translation>
    </message>
    <message>
        <source>Temporarily disable Dravi Security&apos;s file protection.</source>
        <translation>暂时关闭 Dravi 安全的文件保护。</translation>
    </message>
    <message>
        <source>Restore Dravi Security File Protection Configuration.</source>
        <translation>恢复 Dravi 安全的文件保护配置。</translation>
    </message>
    <message>
        <source>Releasing the rsync backup tool...</source>
        <translation>正在释放 rsync 备份工具……</translation>
    </message>
    <message>
        <source>Please check if you have the necessary permissions to write to the target location. If the problem persists, please contact support for assistance.</source>
        <translation>请检查您是否有写入目标位置的必要权限。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>mksquashfs builder fails to copy to target location.</source>
        <translation>mksquashfs 构建工具无法复制到目标位置。</translation>
    </message>
    <message>
        <source>rsync backup tool fails to copy to target location.</source>
        <translation>rsync 备份工具无法复制到目标位置。</translation>
    </message>
    <message>
        <source>Unable to grant executable permissions to the mksquashfs builder.</source>
        <translation>无法为 mksquashfs 构建工具授予可执行权限。</translation>
    </message>
    <message>
        <source>Unable to grant executable permissions to the rsync backup tool.</source>
        <translation>无法为 rsync 备份工具授予可执行权限。</translation>
    </message>
    <message>
        <source>Please check the file permissions to ensure that the process has the necessary permissions to modify the file. If the problem persists, please contact support for further assistance.</source>
        <translation>请检查文件权限，确保进程具有修改该文件的必要权限。如问题仍然存在，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>No default backup partition in the system or other errors.</source>
        <translation>系统中没有默认备份分区或发生其他错误。</translation>
    </message>
    <message>
        <source>The system is unable to locate a default backup partition. Please contact support for assistance with this issue.</source>
        <translation>系统无法找到默认备份分区。请联系技术支持处理此问题。</translation>
    </message>
    <message>
        <source>Backup partition is not properly configured.</source>
        <translation>备份分区配置不正确。</translation>
    </message>
    <message>
        <source>The backup partition configuration appears to be incorrect. Please contact support for further assistance.</source>
        <translation>备份分区的配置似乎有误。请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>Unable to create system default backup partition directory.</source>
        <translation>无法创建系统默认备份分区目录。</translation>
    </message>
    <message>
        <source>The system is unable to create the backup partition directory. Please contact support for help with this issue.</source>
        <translation>系统无法创建备份分区目录。请联系技术支持处理此问题。</translation>
    </message>
    <message>
        <source>&apos;mount&apos; returns an error: </source>
        <translation>“mount”返回错误：</translation>
    </message>
    <message>
        <source>The mount operation failed. Please contact support for assistance as there may be an issue with the backup partition or system configuration.</source>
        <translation>挂载操作失败。备份分区或系统配置可能存在问题，请联系技术支持。</translation>
    </message>
    <message>
        <source>Please restart the system and try to install again. If the problem persists, please contact support for assistance.</source>
        <translation>请重新启动系统后再次尝试安装。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>The temporary mount directory cannot be created.</source>
        <translation>无法创建临时挂载目录。</translation>
    </message>
    <message>
        <source>The mount operation failed. Please contact support for assistance.</source>
        <translation>挂载操作失败。请联系技术支持。</translation>
    </message>
    <message>
        <source>&apos;umount&apos; returns an error: </source>
        <translation>“umount”返回错误：</translation>
    </message>
    <message>
        <source>The umount operation failed. Please contact support for assistance.</source>
        <translation>卸载操作失败。请联系技术支持。</translation>
    </message>
    <message>
        <source>The old temporary mount directory cannot be deleted.</source>
        <translation>无法删除旧的临时挂载目录。</translation>
    </message>
    <message>
        <source>&apos;sync&apos; returns an error: </source>
        <translation>“sync”返回错误：</translation>
    </message>
    <message>
        <source>The sync command failed to complete successfully. Please try running the &apos;sync&apos; command manually or contact support for further assistance.</source>
        <translation>sync 命令未能成功完成。请尝试手动运行“sync”命令，或联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>[%1%] Backing up... (%2 / %3)</source>
        <translation>[%1%] 正在备份……（%2 / %3）</translation>
    </message>
    <message>
        <source>Initializing the capacity probing process...</source>
        <translation>正在初始化容量探测过程……</translation>
    </message>
    <message>
        <source>Backup path is empty</source>
        <translation>备份路径为空</translation>
    </message>
    <message>
        <source>Please specify a backup path and try again.</source>
        <translation>请指定备份路径后重试。</translation>
    </message>
    <message>
        <source>Catalog does not exist or device is not ready</source>
        <translation>目录不存在或设备未就绪</translation>
    </message>
    <message>
        <source>Please check if the selected directory exists, or if the device where the directory is located is mounted correctly, and then retry this procedure.</source>
        <translation>请检查所选目录是否存在，或该目录所在的设备是否已正确挂载，然后重试此过程。</translation>
    </message>
    <message>
        <source>The selected catalog is read-only</source>
        <translation>所选目录为只读</translation>
    </message>
    <message>
        <source>Make sure that the selected directory is writable, and then retry this procedure.</source>
        <translation>请确保所选目录可写，然后重试此过程。</translation>
    </message>
    <message>
        <source>The file system type of the device on which the directory resides is not supported</source>
        <translation>目录所在设备的文件系统类型不受支持</translation>
    </message>
    <message>
        <source>The device where the catalog is located uses %1 and cannot perform or complete the backup process. Please replace the storage device with a %2 format.</source>
        <translation>目录所在的设备使用 %1，无法执行或完成备份过程。请更换为 %2 格式的存储设备。</translation>
    </message>
    <message>
        <source>Please ensure there is enough disk space and try the operation again.</source>
        <translation>请确保有足够的磁盘空间后再试。</translation>
    </message>
    <message>
        <source>Calculating the amount of space needed.</source>
        <translation>正在计算所需空间。</translation>
    </message>
    <message>
        <source>The rsync process encountered an error. Please check the error message and ensure that rsync is properly installed and configured on your system. If the problem persists, contact support for further assistance.</source>
        <translation>rsync 进程出错。请查看错误信息，并确保系统中已正确安装和配置 rsync。如问题仍然存在，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>rsync returned unexpected results.</source>
        <translation>rsync 返回了意外结果。</translation>
    </message>
    <message>
        <source>Please check the rsync command and its arguments to ensure they are correct. If the issue persists, consider reinstalling rsync or contacting support for help.</source>
        <translation>请检查 rsync 命令及其参数是否正确。如问题仍然存在，请考虑重新安装 rsync 或联系技术支持。</translation>
    </message>
    <message>
        <source>The space needed for backup is: </source>
        <translation>备份所需空间为：</translation>
    </message>
    <message>
        <source>Calculating the remaining space on the target partition path.</source>
        <translation>正在计算目标分区路径的剩余空间。</translation>
    </message>
    <message>
        <source>Please try the operation again. If the issue persists, it may be due to a system configuration issue. Contact support for further assistance.</source>
        <translation>请再试一次。如问题仍然存在，可能是系统配置问题，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>The space left in the partition is: </source>
        <translation>分区剩余空间为：</translation>
    </message>
    <message>
        <source>There is not enough backup space in the current location, please select another backup location</source>
        <translation>当前位置的备份空间不足，请选择其他备份位置</translation>
    </message>
    <message>
        <source>The backup path&apos;s partition has sufficient capacity to complete the backup.</source>
        <translation>备份路径所在分区的容量足以完成备份。</translation>
    </message>
    <message>
        <source>Failed to create a backup save directory.</source>
        <translation>创建备份保存目录失败。</translation>
    </message>
    <message>
        <source>Please check the provided backup path and ensure it is correct and writable. If the directory cannot be created, contact support for further assistance.</source>
        <translation>请检查提供的备份路径，确保其正确且可写。如果无法创建该目录，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>Begin the backup process for critical system data.</source>
        <translation>开始备份关键系统数据。</translation>
    </message>
    <message>
        <source>Please ensure there is enough disk space and proper permissions to create temporary files. If the issue persists, contact support for further assistance.</source>
        <translation>请确保有足够的磁盘空间和创建临时文件的适当权限。如问题仍然存在，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>Data backup in progress...</source>
        <translation>正在备份数据……</translation>
    </message>
    <message>
        <source>The rsync process did not complete successfully. Please try running the backup process again. If the problem continues, contact support for assistance.</source>
        <translation>rsync 进程未能成功完成。请再次运行备份过程，如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Backup is complete.</source>
        <translation>备份已完成。</translation>
    </message>
    <message>
        <source>Generating mksquashfs builder...</source>
        <translation>正在生成 mksquashfs 构建工具……</translation>
    </message>
    <message>
        <source>The backup image name must end with &quot;%1&quot;.</source>
        <translation>备份映像的名称必须以“%1”结尾。</translation>
    </message>
    <message>
        <source>Please choose a file name ending with &quot;%1&quot; for the backup image and try again.</source>
        <translation>请为备份映像选择以“%1”结尾的文件名后重试。</translation>
    </message>
    <message>
        <source>The existing backup image cannot be replaced: %1</source>
        <translation>无法替换现有的备份映像：%1</translation>
    </message>
    <message>
        <source>Please remove the file or choose another backup location, and then retry this procedure.</source>
        <translation>请删除该文件或选择其他备份位置，然后重试此过程。</translation>
    </message>
    <message>
        <source>Unable to remove the incomplete backup image: %1</source>
        <translation>无法删除不完整的备份映像：%1</translation>
    </message>
    <message>
        <source>The mksquashfs process did not complete successfully. Please try running the backup process again. If the problem continues, contact support for assistance.</source>
        <translation>mksquashfs 进程未能成功完成。请再次运行备份过程，如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Checking the backup: %1</source>
        <translation>正在检查备份：%1</translation>
    </message>
    <message>
        <source>Missing Backup Data.</source>
        <translation>备份数据缺失。</translation>
    </message>
    <message>
        <source>The backup data is missing. This could be due to accidental deletion or disk removal. Please check if the backup disk is properly connected or if the backup data was accidentally deleted. If you are unsure, contact support for assistance.</source>
        <translation>备份数据缺失。这可能是由于误删除或磁盘被移除所致。请检查备份磁盘是否已正确连接，或备份数据是否被误删除。如不确定，请联系技术支持。</translation>
    </message>
    <message>
        <source>The backup directory is missing. This could be due to accidental deletion or disk removal. Please check if the backup disk is properly connected or if the backup directory was accidentally deleted. If you are unsure, contact support for assistance.</source>
        <translation>备份目录缺失。这可能是由于误删除或磁盘被移除所致。请检查备份磁盘是否已正确连接，或备份目录是否被误删除。如不确定，请联系技术支持。</translation>
    </message>
    <message>
        <source>Begin the restore process for critical system data.</source>
        <translation>开始恢复关键系统数据。</translation>
    </message>
    <message>
        <source>Unable to write to the temporary cache. This could be due to insufficient disk space or permission issues. Please ensure that your disk has enough free space and that you have the necessary permissions. If the problem continues, contact support for further assistance.</source>
        <translation>无法写入临时缓存。这可能是由于磁盘空间不足或权限问题所致。请确保磁盘有足够的可用空间且您具有必要的权限。如问题仍然存在，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>Data restoration in progress...</source>
        <translation>正在恢复数据……</translation>
    </message>
    <message>
        <source>The rsync process encountered an error. Please try running the backup or restore process again. If the issue continues, contact support for further assistance.</source>
        <translation>rsync 进程出错。请再次运行备份或恢复过程。如问题仍然存在，请联系技术支持以获取进一步帮助。</translation>
    </message>
    <message>
        <source>Restore is complete, please restart the operating system as soon as possible for the changes to take effect.</source>
        <translation>恢复已完成，请尽快重新启动操作系统以使更改生效。</translation>
    </message>
    <message>
        <source>Begin restoring the package environment.</source>
        <translation>开始恢复软件包环境。</translation>
    </message>
    <message>
        <source>Initialize the dpkg process...</source>
        <translation>正在初始化 dpkg 进程……</translation>
    </message>
    <message>
        <source>An error occurred in the dpkg program.</source>
        <translation>dpkg 程序发生错误。</translation>
    </message>
    <message>
        <source>dpkg frontend lock is locked by another process.</source>
        <translation>dpkg 前端锁被另一个进程占用。</translation>
    </message>
    <message>
        <source>Uninstalling newly added software packages...</source>
        <translation>正在卸载新增的软件包……</translation>
    </message>
    <message>
        <source>File cannot be opened: </source>
        <translation>无法打开文件：</translation>
    </message>
    <message>
        <source>Installation program cannot read the target location file. Please check the read/write permissions for this location file and try rebuilding.</source>
        <translation>安装程序无法读取目标位置的文件。请检查该位置文件的读写权限后重新构建。</translation>
    </message>
    <message>
        <source>Skipping a line of the package list that is not a package name: %1</source>
        <translation>跳过软件包列表中不是软件包名称的一行：%1</translation>
    </message>
    <message>
        <source>No newly installed software packages found.</source>
        <translation>未找到新安装的软件包。</translation>
    </message>
    <message>
        <source>Execute uninstallation...</source>
        <translation>正在执行卸载……</translation>
    </message>
    <message>
        <source>[%1%] Uninstalling software package: %2</source>
        <translation>[%1%] 正在卸载软件包：%2</translation>
    </message>
    <message>
        <source>Please try running the installation again. If the issue persists, you may need to check the installation log for more details or contact support for assistance.</source>
        <translation>请再次运行安装。如问题仍然存在，您可能需要查看安装日志了解详情或联系技术支持。</translation>
    </message>
    <message>
        <source>Reinstalling changed packages...</source>
        <translation>正在重新安装有变动的软件包……</translation>
    </message>
    <message>
        <source>No deb record.</source>
        <translation>没有 deb 记录。</translation>
    </message>
    <message>
        <source>Refusing to delete %1: it is neither a backup image nor a backup snapshot.</source>
        <translation>拒绝删除 %1：它既不是备份映像，也不是备份快照。</translation>
    </message>
    <message>
        <source>Nothing was deleted. Please check the backup path and try again. If the problem persists, contact support for assistance.</source>
        <translation>未删除任何内容。请检查备份路径后重试。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Cleaning up useless backup data...</source>
        <translation>正在清理无用的备份数据……</translation>
    </message>
    <message>
        <source>Remove </source>
        <translation>删除 </translation>
    </message>
    <message>
        <source>The backup could not be deleted completely: %1</source>
        <translation>无法完全删除备份：%1</translation>
    </message>
    <message>
        <source>Please check that the backup medium is writable and delete the backup manually. If the problem persists, contact support for assistance.</source>
        <translation>请检查备份介质是否可写，并手动删除该备份。如问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Skipping an extra backup path that is not a plain absolute path: %1</source>
        <translation>跳过不是普通绝对路径的额外备份路径：%1</translation>
    </message>
    <message>
        <source>Unable to write the backup&apos;s record of its contents: %1</source>
        <translation>无法写入备份内容记录：%1</translation>
    </message>
    <message>
        <source>The backup&apos;s record of its contents cannot be read: %1</source>
        <translation>无法读取备份内容记录：%1</translation>
    </message>
    <message>
        <source>Nothing was restored. The backup may be damaged or may not have been made by this program. Please contact support for assistance.</source>
        <translation>未恢复任何内容。备份可能已损坏，或并非由本程序创建。请联系技术支持。</translation>
    </message>
    <message>
        <source>These packages added by the installation could not be removed: %1</source>
        <translation>无法移除此次安装添加的以下软件包：%1</translation>
    </message>
    <message>
        <source>The files and the other packages were restored. Please remove these packages with dpkg and try the restore again, or contact support for assistance.</source>
        <translation>文件和其他软件包已恢复。请使用 dpkg 移除这些软件包后重试恢复，或联系技术支持。</translation>
    </message>
    <message>
        <source>The software package could not be uninstalled: %1</source>
        <translation>无法卸载软件包：%1</translation>
    </message>
    <message>
        <source>Unable to read the free space of the backup location: %1</source>
        <translation>无法读取备份位置的可用空间：%1</translation>
    </message>
    <message>
        <source>Files, directories and links the backup creates: %1; the partition has room for: %2</source>
        <translation>备份将创建的文件、目录和链接：%1；分区可容纳：%2</translation>
    </message>
    <message>
        <source>The backup location cannot hold as many files as the backup needs (too few free inodes), please select another backup location</source>
        <translation>备份位置无法容纳备份所需数量的文件（可用 inode 不足），请选择其他备份位置</translation>
    </message>
    <message>
        <source>The backup cannot be read back: %1</source>
        <translation>无法回读备份：%1</translation>
    </message>
    <message>
        <source>Please check the backup location and its device, and then retry this procedure.</source>
        <translation>请检查备份位置及其所在设备，然后重试此过程。</translation>
    </message>
    <message>
        <source>Please check that the backup location is writable, has enough free space and keeps the owners and permissions of files (ext4, for one), and then retry this procedure.</source>
        <translation>请检查备份位置是否可写、是否有足够的可用空间，以及是否保留文件的所有者和权限（例如 ext4），然后重试此过程。</translation>
    </message>
    <message>
        <source>The backup is incomplete: the backup location has run out of inodes and can hold no more files.</source>
        <translation>备份不完整：备份位置的 inode 已用尽，无法再容纳更多文件。</translation>
    </message>
    <message>
        <source>The backup is incomplete: the backup location has run out of free space.</source>
        <translation>备份不完整：备份位置的可用空间已用尽。</translation>
    </message>
    <message>
        <source>The backup is incomplete: some files could not be copied. %1</source>
        <translation>备份不完整：部分文件无法复制。%1</translation>
    </message>
    <message>
        <source>Nothing was changed on the system. Please free some room on the backup location or choose another one, and then retry this procedure.</source>
        <translation>系统未做任何更改。请释放备份位置的空间或选择其他备份位置，然后重试此过程。</translation>
    </message>
    <message>
        <source>The backup location cannot keep the backup image private to root: %1</source>
        <translation>备份位置无法使备份映像仅供 root 访问：%1</translation>
    </message>
    <message>
        <source>Please choose a backup location on a file system that keeps the owners and permissions of files (ext4, for one), and then retry this procedure.</source>
        <translation>请选择位于保留文件所有者和权限的文件系统（例如 ext4）上的备份位置，然后重试此过程。</translation>
    </message>
    <message>
        <source>The backup image may have been changed by someone other than root: %1</source>
        <translation>备份映像可能已被 root 以外的用户更改：%1</translation>
    </message>
    <message>
        <source>Nothing was restored. A backup image must belong to root and be writable by root alone. Please contact support for assistance.</source>
        <translation>未恢复任何内容。备份映像必须属于 root，且只有 root 可以写入。请联系技术支持。</translation>
    </message>
    <message>
        <source>The backup was never completed: %1</source>
        <translation>备份从未完成：%1</translation>
    </message>
    <message>
        <source>Nothing was restored. The backup was cut short while it was being made and holds only part of what it was to hold. Please contact support for assistance.</source>
        <translation>未恢复任何内容。备份在创建过程中被中断，只包含应有内容的一部分。请联系技术支持。</translation>
    </message>
    <message>
        <source>The backup does not hold all that its record names: %1</source>
        <translation>备份未包含其记录中列出的全部内容：%1</translation>
    </message>
    <message>
        <source>The backup carries no record of its contents: everything it holds is restored, and nothing is deleted.</source>
        <translation>备份没有内容记录：其中的全部内容都会被恢复，且不会删除任何内容。</translation>
    </message>
    <message>
        <source>The backup holds no software packages: the packages installed or changed by this update stay as they are.</source>
        <translation>备份不包含软件包：此更新所安装或更改的软件包保持原样。</translation>
    </message>
    <message>
        <source>The backup carries no record of what it copied: everything it holds was brought back, but files added since it was taken were kept.</source>
        <translation>备份没有其所复制内容的记录：其中的全部内容均已恢复，但备份之后新增的文件被保留。</translation>
    </message>
    <message>
        <source>Warning: these installed packages are left with unmet dependencies, and stay as they are: %1</source>
        <translation>警告：以下已安装的软件包存在未满足的依赖关系，并保持原样：%1</translation>
    </message>
    <message>
        <source>%1 (needs %2)</source>
        <translation>%1（需要 %2）</translation>
    </message>
    <message>
        <source>The software packages installed or changed by this update were taken back, but no file: the backup holds no files, so the changes made by the update&apos;s scripts stay as they are.</source>
        <translation>此次更新所安装或更改的软件包已恢复，但文件未恢复：备份不包含任何文件，因此更新脚本所做的更改保持不变。</translation>
    </message>
    <message>
        <source>The backup holds no files: the changes made by the update&apos;s scripts stay as they are.</source>
        <translation>备份不包含任何文件：更新脚本所做的更改保持不变。</translation>
    </message>
    <message>
        <source>Unable to make the backup private to root: %1</source>
        <translation>无法将备份设为仅 root 可访问：%1</translation>
    </message>
    <message>
        <source>The backup folder is not root&apos;s alone: %1</source>
        <translation>备份文件夹并非仅属于 root：%1</translation>
    </message>
    <message>
        <source>Nothing was changed. Backups are made, restored and deleted only in folders that belong to root and that no other user may write to, and never through a link. Please choose such a location, or give this folder to root and take other users&apos; write permission away, and then retry this procedure.</source>
        <translation>未做任何更改。备份只会在属于 root 且其他用户不可写入的文件夹中创建、恢复和删除，且从不经过链接。请选择这样的位置，或将此文件夹交给 root 并取消其他用户的写权限，然后重试。</translation>
    </message>
    <message>
        <source>Nothing was restored. A backup is used only from folders that belong to root and that no other user may write to. Please contact support for assistance.</source>
        <translation>未恢复任何内容。只会使用属于 root 且其他用户不可写入的文件夹中的备份。请联系技术支持。</translation>
    </message>
    <message>
        <source>The dependencies of the installed packages could not be checked: %1</source>
        <translation>无法检查已安装软件包的依赖关系：%1</translation>
    </message>
    <message>
        <source>These packages are left with unmet dependencies: %1</source>
        <translation>以下软件包的依赖关系未被满足：%1</translation>
    </message>
    <message>
        <source>Unable to mark the backup as being deleted: %1</source>
        <translation>无法将备份标记为正在删除：%1</translation>
    </message>
    <message>
        <source>The temporary mount directory cannot be created: %1: %2</source>
        <translation>无法创建临时挂载目录：%1：%2</translation>
    </message>
    <message>
        <source>The backup could not be written to the disk: %1 (%2)</source>
        <translation>无法将备份写入磁盘：%1（%2）</translation>
    </message>
    <message>
        <source>Please check that the backup disk is connected and works, and then retry this procedure.</source>
        <translation>请检查备份磁盘是否已连接并正常工作，然后重试此过程。</translation>
    </message>
    <message>
        <source>The backup&apos;s package cannot be read: %1 (%2)</source>
        <translation>无法读取备份中的软件包：%1（%2）</translation>
    </message>
    <message>
        <source>Nothing was restored. The backup may be damaged. Please contact support for assistance.</source>
        <translation>未恢复任何内容。备份可能已损坏。请联系技术支持。</translation>
    </message>
    <message>
        <source>The questions of the packages&apos; scripts cannot be answered: no socket could be made in %1.</source>
        <translation>无法回答软件包脚本的提问：无法在 %1 中创建套接字。</translation>
    </message>
    <message>
        <source>The room the restore needs could not be measured: the backup %1 or the system could not be read whole.</source>
        <translation>无法测算恢复所需的空间：无法完整读取备份 %1 或系统。</translation>
    </message>
    <message>
        <source>The program %1 that the restore runs cannot be found.</source>
        <translation>找不到恢复过程要运行的程序 %1。</translation>
    </message>
    <message>
        <source>The room on %1 could not be measured: %2.</source>
        <translation>无法测算 %1 上的空间：%2。</translation>
    </message>
    <message>
        <source>No space left to restore the system in %1: the restore makes up to %2 files there, and %3 more fit.</source>
        <translation>%1 中没有足够的空间来恢复系统：恢复会在其中创建最多 %2 个文件，而只能再容纳 %3 个。</translation>
    </message>
    <message>
        <source>No space left to restore the system in %1: the restore writes up to %2 there, and %3 are free.</source>
        <translation>%1 中没有足够的空间来恢复系统：恢复会在其中写入最多 %2，而可用空间为 %3。</translation>
    </message>
    <message>
        <source>The list of what to restore could not be handed to rsync: %1</source>
        <translation>无法将待恢复内容的列表传递给 rsync：%1</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, try the rollback again.</source>
        <translation>排除原因后，请再次尝试回滚。</translation>
    </message>
    <message>
        <source>Free room in %1, then try the rollback again.</source>
        <translation>请释放 %1 中的空间，然后再次尝试回滚。</translation>
    </message>
    <message>
        <source>Once the cause is dealt with, roll the update back again: %1</source>
        <translation>排除原因后，请再次回滚此更新：%1</translation>
    </message>
    <message>
        <source>Free room in %1, then roll the update back again: %2</source>
        <translation>请释放 %1 中的空间，然后再次回滚此更新：%2</translation>
    </message>
    <message>
        <source>%1 Nothing was changed. %2</source>
        <translation>%1 未做任何更改。%2</translation>
    </message>
    <message>
        <source>The record of the update and its backup are kept, so that the rollback can be made again. If the problem persists, contact support for assistance.</source>
        <translation>此更新的记录及其备份已保留，以便可以再次回滚。如果问题仍然存在，请联系技术支持。</translation>
    </message>
    <message>
        <source>Nothing was changed.</source>
        <translation>未做任何更改。</translation>
    </message>
    <message>
        <source>The software packages were put back; the files were not, or not all.</source>
        <translation>软件包已恢复；文件未恢复，或未全部恢复。</translation>
    </message>
    <message>
        <source>The files were not put back, or not all.</source>
        <translation>文件未恢复，或未全部恢复。</translation>
    </message>
    <message>
        <source>The software packages were put back, but may not all be on the disk yet.</source>
        <translation>软件包已恢复，但可能尚未全部写入磁盘。</translation>
    </message>
    <message>
        <source>The software packages and the files were put back, but may not all be on the disk yet.</source>
        <translation>软件包和文件已恢复，但可能尚未全部写入磁盘。</translation>
    </message>
    <message>
        <source>The files were put back, but may not all be on the disk yet.</source>
        <translation>文件已恢复，但可能尚未全部写入磁盘。</translation>
    </message>
    <message>
        <source>The files were put back.</source>
        <translation>文件已恢复。</translation>
    </message>
    <message>
        <source>No space left in %1.</source>
        <translation>%1 中没有剩余空间。</translation>
    </message>
    <message>
        <source>dpkg&apos;s states before the restore could not be read: %1</source>
        <translation>无法读取恢复前 dpkg 中的软件包状态：%1</translation>
    </message>
    <message>
        <source>The software packages were put back.</source>
        <translation>软件包已放回。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_ParsePackage</name>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>Empty FilePaths.</source>
        <translation>文件路径为空。</translation>
    </message>
    <message>
        <source>Processing: </source>
        <translation>正在处理：</translation>
    </message>
    <message>
        <source>Check whether the file exists.</source>
        <translation>正在检查文件是否存在。</translation>
    </message>
    <message>
        <source>File Not Found, Continue.</source>
        <translation>未找到文件，继续。</translation>
    </message>
    <message>
        <source>File Not Found</source>
        <translation>未找到文件</translation>
    </message>
    <message>
        <source>Decode the software installation package.</source>
        <translation>正在解码软件安装包。</translation>
    </message>
    <message>
        <source>Invalid Package, Continue.</source>
        <translation>软件包无效，继续。</translation>
    </message>
    <message>
        <source>Invalid Package</source>
        <translation>无效的软件包</translation>
    </message>
    <message>
        <source>Package:%1(%2)</source>
        <translation>软件包：%1（%2）</translation>
    </message>
    <message>
        <source>Continue...</source>
        <translation>继续……</translation>
    </message>
    <message>
        <source>%1 target files, %2 successfully decoded.</source>
        <translation>%1 个目标文件，成功解码 %2 个。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_SaveProject</name>
    <message>
        <source>Initialize task...</source>
        <translation>正在初始化任务……</translation>
    </message>
    <message>
        <source>Project data is null.</source>
        <translation>项目数据为空。</translation>
    </message>
    <message>
        <source>Project save path is: </source>
        <translation>项目保存路径为：</translation>
    </message>
    <message>
        <source>Save path is empty.</source>
        <translation>保存路径为空。</translation>
    </message>
    <message>
        <source>Opening project file for writing...</source>
        <translation>正在打开项目文件进行写入……</translation>
    </message>
    <message>
        <source>Failed to open project file for writing.</source>
        <translation>无法打开项目文件进行写入。</translation>
    </message>
    <message>
        <source>Writing project data to file...</source>
        <translation>正在将项目数据写入文件……</translation>
    </message>
    <message>
        <source>Failed to write or flush project data to file.</source>
        <translation>写入或刷新项目数据到文件失败。</translation>
    </message>
    <message>
        <source>Project data saved successfully.</source>
        <translation>项目数据保存成功。</translation>
    </message>
</context>
<context>
    <name>zemo::ZeTask_TestMatches</name>
    <message>
        <source>Initializing match verification task...</source>
        <translation>正在初始化匹配验证任务……</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted.</source>
        <translation>补丁元数据缺失或已损坏。</translation>
    </message>
    <message>
        <source>Patch metadata is missing or corrupted. Please try to re-run the installation program and if the problem persists, contact a technician.</source>
        <translation>补丁元数据缺失或已损坏。请尝试重新运行安装程序，如问题仍然存在，请联系技术人员。</translation>
    </message>
    <message>
        <source>Reading system environment anchor data...</source>
        <translation>正在读取系统环境锚点数据……</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information: </source>
        <translation>无法获取系统信息：</translation>
    </message>
    <message>
        <source>Reading matching rules...</source>
        <translation>正在读取匹配规则……</translation>
    </message>
    <message>
        <source>No matching rules found, verification not required.</source>
        <translation>未找到匹配规则，无需验证。</translation>
    </message>
    <message>
        <source>Starting verification of matching rules...</source>
        <translation>开始验证匹配规则……</translation>
    </message>
    <message>
        <source>Verification complete, the current system environment %1 the match.</source>
        <translation>验证完成，当前系统环境%1匹配。</translation>
    </message>
    <message>
        <source>passed</source>
        <translation>通过了</translation>
    </message>
    <message>
        <source>did not pass</source>
        <translation>未通过</translation>
    </message>
</context>
<context>
    <name>zemo::ZeXlsxTemplateTask</name>
    <message>
        <source>Damaged data.</source>
        <translation>数据已损坏。</translation>
    </message>
    <message>
        <source>File save failed</source>
        <translation>文件保存失败</translation>
    </message>
    <message>
        <source>Check if the save location is writable</source>
        <translation>请检查保存位置是否可写</translation>
    </message>
</context>
<context>
    <name>ZeRootDirectory</name>
    <message>
        <source>Left %1 as it is: another file system is mounted there.</source>
        <translation>已保留 %1 原样：其中挂载了另一个文件系统。</translation>
    </message>
    <message>
        <source>The temporary directory %1 is not root&apos;s alone (%2 may be changed by other users): using %3 instead.</source>
        <translation>临时目录 %1 并非仅属于 root（其他用户可以更改 %2）：改用 %3。</translation>
    </message>
    <message>
        <source>No temporary directory is root&apos;s alone (%1 may be changed by other users): nothing is done.</source>
        <translation>没有仅属于 root 的临时目录（其他用户可以更改 %1）：不执行任何操作。</translation>
    </message>
</context>
</TS>
