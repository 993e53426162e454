<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BackupWarningConfirmation</name>
    <message>
        <source>Regarding the Risks of No Backup</source>
        <translation>关于不备份的风险</translation>
    </message>
    <message>
        <source>Dear user, you have chosen not to make backups during this system upgrade. Here, we strongly recommend that you understand the possible risks associated with this choice:&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;Risk of Data Loss&lt;/span&gt; If something unexpected happens during the system upgrade process, such as power failure, upgrade program error, software compatibility issues, etc., it may cause your current system files, settings, application data and other important information to be lost or damaged. Since you do not choose to backup, you will not be able to recover these data through the backup file, which may cause irreparable damage to you.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;Difficulty in system rollback&lt;/span&gt; Usually, if there is any problem with the system after upgrade, we can roll back the system to the state before upgrade by using the backup file to ensure the stability and normal use of the system. However, without backup, system rollback will become very complicated and difficult to realize, you may need to spend a lot of time and effort to reinstall the system and recover data, which may cause great inconvenience to your work and life.&lt;/p&gt;&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;Responsibility&lt;/span&gt; Once you choose not to backup and any subsequent problems caused by not backing up, you will be responsible for it. We will try our best to provide you with technical support and assistance, but the consequences of not being able to recover your data or roll back your system due to lack of backup files are beyond our control.&lt;/p&gt;&lt;p&gt;We understand that the backup operation may take up some of your time and storage space, but in order to protect your data security and system stability, we still strongly recommend that you take a backup before upgrading your system. If you have questions or need help with the backup operation, please feel free to consult our help documentation or contact our customer service.&lt;/p&gt;</source>
        <translation>尊敬的用户，您选择在本次系统升级中不进行备份。在此，我们强烈建议您了解这一选择可能带来的风险：&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;数据丢失风险&lt;/span&gt; 如果系统升级过程中发生意外，例如断电、升级程序出错、软件兼容性问题等，可能导致您当前的系统文件、设置、应用数据等重要信息丢失或损坏。由于您未选择备份，您将无法通过备份文件恢复这些数据，这可能给您造成无法挽回的损失。&lt;/p&gt;&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;系统回滚困难&lt;/span&gt; 通常，如果升级后系统出现问题，我们可以通过备份文件将系统回滚到升级前的状态，以确保系统的稳定和正常使用。但如果没有备份，系统回滚将变得非常复杂且难以实现，您可能需要花费大量时间和精力重新安装系统并恢复数据，这可能给您的工作和生活带来极大不便。&lt;/p&gt;&lt;p&gt;&lt;span style=&quot;color:white;background:rgba(255,128,0,180);&quot;&gt;责任承担&lt;/span&gt; 一旦您选择不备份，因未备份而引起的任何后续问题都将由您自行承担。我们会尽力为您提供技术支持和帮助，但因缺少备份文件而无法恢复数据或回滚系统的后果超出了我们的控制范围。&lt;/p&gt;&lt;p&gt;我们理解备份操作可能会占用您的一些时间和存储空间，但为了保护您的数据安全和系统稳定，我们仍强烈建议您在升级系统前进行备份。如您对备份操作有疑问或需要帮助，请随时查阅我们的帮助文档或联系我们的客服。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>I have read the above, am aware of the consequences and voluntarily accept the risk</source>
        <translation>我已阅读上述内容，知晓其后果并自愿承担风险</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Attention Please</source>
        <translation>请注意</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>If you wish to proceed, please read and confirm the content above first.</source>
        <translation>如要继续，请先阅读并确认上述内容。</translation>
    </message>
</context>
<context>
    <name>ExtractInternalData</name>
    <message>
        <source>Extract Internal Data</source>
        <translation>提取内部数据</translation>
    </message>
    <message>
        <source>Saved Location</source>
        <translation>保存位置</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览……</translation>
    </message>
    <message>
        <source>Extract Passsword</source>
        <translation>提取密码</translation>
    </message>
    <message>
        <source>Extarct Target</source>
        <translation>提取目标</translation>
    </message>
    <message>
        <source>Start Extract</source>
        <translation>开始提取</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Choose Directory</source>
        <translation>选择目录</translation>
    </message>
    <message>
        <source> - The extraction target location is not set.</source>
        <translation> - 未设置提取目标位置。</translation>
    </message>
    <message>
        <source> - No extraction key entered.</source>
        <translation> - 未输入提取密钥。</translation>
    </message>
    <message>
        <source>Attention Please</source>
        <translation>请注意</translation>
    </message>
    <message>
        <source>There are some errors in the form</source>
        <translation>表单中有一些错误</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Hide Password</source>
        <translation>隐藏密码</translation>
    </message>
    <message>
        <source>Show Password</source>
        <translation>显示密码</translation>
    </message>
</context>
<context>
    <name>FileViewer</name>
    <message>
        <source>The viewer ended abnormally.</source>
        <translation>查看器异常退出。</translation>
    </message>
    <message>
        <source>The viewer ended with the exit status %1.</source>
        <translation>查看器退出，退出状态为 %1。</translation>
    </message>
    <message>
        <source>The viewer could not open this file, you can check this file yourself.</source>
        <translation>查看器无法打开此文件，您可以自行查看此文件。</translation>
    </message>
    <message>
        <source>The program was started by the administrator without a desktop user, and no viewer is ever run with administrator rights, you can check this file yourself.</source>
        <translation>程序由管理员在没有桌面用户的情况下启动，而查看器从不以管理员权限运行，您可以自行查看此文件。</translation>
    </message>
    <message>
        <source>The viewer could not be started, you can check this file yourself.</source>
        <translation>无法启动查看器，您可以自行查看此文件。</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Copy File Path</source>
        <translation>复制文件路径</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>Installer</name>
    <message>
        <source>Initializing Dravi Security Update installer...</source>
        <translation>正在初始化 Dravi 安全更新安装程序……</translation>
    </message>
    <message>
        <source>System Update Installation Wizard</source>
        <translation>系统更新安装向导</translation>
    </message>
    <message>
        <source>Technical Details</source>
        <translation>技术详情</translation>
    </message>
    <message>
        <source>Technical Details.</source>
        <translation>技术详情。</translation>
    </message>
    <message>
        <source>Prepare for Installation</source>
        <translation>准备安装</translation>
    </message>
    <message>
        <source>Prepare for Installation.</source>
        <translation>准备安装。</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Start Installation</source>
        <translation>开始安装</translation>
    </message>
    <message>
        <source>Retry Installation</source>
        <translation>重试安装</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>View Report</source>
        <translation>查看报告</translation>
    </message>
    <message>
        <source>View Log</source>
        <translation>查看日志</translation>
    </message>
    <message>
        <source>Installation Completed</source>
        <translation>安装完成</translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation>发生错误</translation>
    </message>
    <message>
        <source>License</source>
        <translation>许可协议</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模块</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>备份</translation>
    </message>
    <message>
        <source>Power</source>
        <translation>电源</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>注意事项</translation>
    </message>
    <message>
        <source>No Category</source>
        <translation>无类别</translation>
    </message>
    <message>
        <source>No Group</source>
        <translation>无分组</translation>
    </message>
    <message>
        <source>This process does not allow interruptions</source>
        <translation>此过程不允许中断</translation>
    </message>
    <message>
        <source>This is an atomic process, if interruption occurs, it will cause unpredictable results (e.g., the system can not be used normally, data corruption or loss, etc.), please do not use your computer until the upgrade is completed. In case of failure or problem, please contact Dravi Software technical team.</source>
        <translation>这是一个原子过程，如发生中断，将导致不可预知的后果（例如系统无法正常使用、数据损坏或丢失等），升级完成前请勿使用计算机。如遇故障或问题，请联系 Dravi 软件技术团队。</translation>
    </message>
    <message>
        <source>I already know</source>
        <translation>我已知晓</translation>
    </message>
    <message>
        <source>Attention Please</source>
        <translation>请注意</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Missing Backup Save Location</source>
        <translation>缺少备份保存位置</translation>
    </message>
    <message>
        <source>You chose to customize the backup save location, but did not set a directory to save to.</source>
        <translation>您选择了自定义备份保存位置，但未设置保存目录。</translation>
    </message>
    <message>
        <source>Select Backup Save Location</source>
        <translation>选择备份保存位置</translation>
    </message>
    <message>
        <source>Checking Backup Save Loaction Status</source>
        <translation>正在检查备份保存位置状态</translation>
    </message>
    <message>
        <source>just a moment...</source>
        <translation>请稍候……</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Copy Detail</source>
        <translation>复制详情</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>The information has been copied to the clipboard</source>
        <translation>信息已复制到剪贴板</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Selecting the backup save path</source>
        <translation>正在选择备份保存路径</translation>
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
        <source>The selected path is located on an external device</source>
        <translation>所选路径位于外部设备上</translation>
    </message>
    <message>
        <source>The custom location only supports backup to local disk, please reselect the backup location.</source>
        <translation>自定义位置仅支持备份到本地磁盘，请重新选择备份位置。</translation>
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
        <source>Power adapter is connected.</source>
        <translation>电源适配器已连接。</translation>
    </message>
    <message>
        <source>Please plug in the power adapter for your device.</source>
        <translation>请为您的设备接上电源适配器。</translation>
    </message>
    <message>
        <source>Before continuing with the installation process, check the button at the bottom of the page to agree to the Installation License Agreement.</source>
        <translation>继续安装前，请勾选页面底部的按钮以同意安装许可协议。</translation>
    </message>
    <message>
        <source>All available modules have been installed in the current system environment.</source>
        <translation>当前系统环境中已安装所有可用模块。</translation>
    </message>
    <message>
        <source>Select at least one group to continue installation.</source>
        <translation>请至少选择一个分组以继续安装。</translation>
    </message>
    <message>
        <source>Metadata Exception.</source>
        <translation>元数据异常。</translation>
    </message>
    <message>
        <source>This update cannot be installed on the current system, please reboot to a normal environment and try the installation again.</source>
        <translation>此更新无法安装到当前系统，请重新启动到正常环境后再次尝试安装。</translation>
    </message>
    <message>
        <source>Currently in LiveCD environment</source>
        <translation>当前处于 LiveCD 环境</translation>
    </message>
    <message>
        <source>Currently in Power Down Protection environment</source>
        <translation>当前处于断电保护环境</translation>
    </message>
    <message>
        <source>This update has been installed on the current system.</source>
        <translation>此更新已安装在当前系统上。</translation>
    </message>
    <message>
        <source>Installation Time: </source>
        <translation>安装时间：</translation>
    </message>
    <message>
        <source>%1 Architecture Mismatch</source>
        <translation>%1架构不匹配</translation>
    </message>
    <message>
        <source>It has been detected that your device is not connected to the power adapter. This might cause the installation process to be interrupted due to insufficient battery power. Please confirm whether you want to continue?</source>
        <translation>检测到您的设备未连接电源适配器，可能因电池电量不足而导致安装过程中断。请确认是否继续？</translation>
    </message>
    <message>
        <source>Please connect the power adapter for this device.</source>
        <translation>请为此设备连接电源适配器。</translation>
    </message>
    <message>
        <source>Acquiring System Information</source>
        <translation>正在获取系统信息</translation>
    </message>
    <message>
        <source>Unable to Acquire System Information</source>
        <translation>无法获取系统信息</translation>
    </message>
    <message>
        <source>Cpoy Detail</source>
        <translation>复制详情</translation>
    </message>
    <message>
        <source>Checking the system version and status...</source>
        <translation>正在检查系统版本和状态……</translation>
    </message>
    <message>
        <source>Checking the basic installation conditions is underway...</source>
        <translation>正在检查基本安装条件……</translation>
    </message>
    <message>
        <source>Just a moment...</source>
        <translation>请稍候……</translation>
    </message>
    <message>
        <source>Loading %1 Data</source>
        <translation>正在加载%1数据</translation>
    </message>
    <message>
        <source>File Open Failed</source>
        <translation>文件打开失败</translation>
    </message>
    <message>
        <source>Secret Key Error or Corrupted File</source>
        <translation>密钥错误或文件已损坏</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Protected %1</source>
        <translation>受保护的%1</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>提交</translation>
    </message>
    <message>
        <source>Enter the secret key to unlock.</source>
        <translation>输入密钥以解锁。</translation>
    </message>
    <message>
        <source>Show Password</source>
        <translation>显示密码</translation>
    </message>
    <message>
        <source>Hide Password</source>
        <translation>隐藏密码</translation>
    </message>
    <message>
        <source>Loading Data</source>
        <translation>正在加载数据</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The log has been copied to the clipboard</source>
        <translation>日志已复制到剪贴板</translation>
    </message>
    <message>
        <source>[Installed] </source>
        <translation>[已安装] </translation>
    </message>
    <message>
        <source>Select all module</source>
        <translation>全选模块</translation>
    </message>
    <message>
        <source>No modules to check</source>
        <translation>没有可勾选的模块</translation>
    </message>
    <message>
        <source>This module does not require installation</source>
        <translation>此模块无需安装</translation>
    </message>
    <message>
        <source>This module is already installed on your computer, no need to install it again</source>
        <translation>此模块已安装在您的计算机上，无需再次安装</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Size: </source>
        <translation>大小：</translation>
    </message>
    <message>
        <source>Installed Size: </source>
        <translation>安装后大小：</translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>描述：</translation>
    </message>
    <message>
        <source>Package List: </source>
        <translation>软件包列表：</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>The component information has been copied to the clipboard.</source>
        <translation>组件信息已复制到剪贴板。</translation>
    </message>
    <message>
        <source>Patch</source>
        <translation>补丁</translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation>更新内容</translation>
    </message>
    <message>
        <source>I have read and agree to the Installation License</source>
        <translation>我已阅读并同意安装许可协议</translation>
    </message>
    <message>
        <source>Now, let&apos;s select the components that need to be installed.</source>
        <translation>现在，让我们选择需要安装的组件。</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Reverse Selection</source>
        <translation>反选</translation>
    </message>
    <message>
        <source>Select All/No Selection</source>
        <translation>全选/全不选</translation>
    </message>
    <message>
        <source>Before installation, we will walk you through the creation of a DraviOS snapshot. This step is essential to keep your data safe and prevent possible surprises during the installation process. Backup will help you quickly restore your system to a stable state when needed to maximize the security of your data.</source>
        <translation>安装前，我们将引导您创建 DraviOS 快照。此步骤对于保护您的数据安全、防止安装过程中可能出现的意外至关重要。备份有助于您在需要时将系统快速恢复到稳定状态，最大限度地保障数据安全。</translation>
    </message>
    <message>
        <source>Backup Options</source>
        <translation>备份选项</translation>
    </message>
    <message>
        <source>Default Backup Location</source>
        <translation>默认备份位置</translation>
    </message>
    <message>
        <source>Customize the Backup Save Location</source>
        <translation>自定义备份保存位置</translation>
    </message>
    <message>
        <source>No backup</source>
        <translation>不备份</translation>
    </message>
    <message>
        <source>Current system does not have a backup partition</source>
        <translation>当前系统没有备份分区</translation>
    </message>
    <message>
        <source>Backup Save Location</source>
        <translation>备份保存位置</translation>
    </message>
    <message>
        <source>Custom location backup only supports backup to local disk, please make sure to save the backup file properly in order to roll back this upgrade if needed.</source>
        <translation>自定义位置备份仅支持备份到本地磁盘，请务必妥善保存备份文件，以便在需要时回滚本次升级。</translation>
    </message>
    <message>
        <source>You have chosen not to back up, please be aware that this may result in the inability to roll back the upgrade or restore data if the system upgrade fails.</source>
        <translation>您已选择不备份，请注意，如果系统升级失败，可能导致无法回滚升级或恢复数据。</translation>
    </message>
    <message>
        <source>To ensure smooth completion of the installation and to avoid installation failures or unplanned interruptions due to insufficient power, be sure to plug the device into the power adapter and keep it plugged in throughout.</source>
        <translation>为确保安装顺利完成，避免因电量不足导致安装失败或意外中断，请务必将设备接上电源适配器，并在整个过程中保持连接。</translation>
    </message>
    <message>
        <source>Everything is ready</source>
        <translation>一切准备就绪</translation>
    </message>
    <message>
        <source>Click the &lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;&quot;Start Installation&quot;&amp;nbsp;&lt;/span&gt; button to start the installation process.</source>
        <translation>点击&lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;“开始安装”&amp;nbsp;&lt;/span&gt;按钮开始安装过程。</translation>
    </message>
    <message>
        <source>Map View</source>
        <comment>installing</comment>
        <translation>地图视图</translation>
    </message>
    <message>
        <source>Log View</source>
        <comment>installing</comment>
        <translation>日志视图</translation>
    </message>
    <message>
        <source>Click the &lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;&quot;View Report&quot;&amp;nbsp;&lt;/span&gt; button to view the installation report.</source>
        <translation>点击&lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;“查看报告”&amp;nbsp;&lt;/span&gt;按钮查看安装报告。</translation>
    </message>
    <message>
        <source>Click the &lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;&quot;View Log&quot;&amp;nbsp;&lt;/span&gt; button to view the installation log.</source>
        <translation>点击&lt;span style=&quot;font-weight:bold;color:rgb(70,70,70);&quot;&gt;&amp;nbsp;“查看日志”&amp;nbsp;&lt;/span&gt;按钮查看安装日志。</translation>
    </message>
    <message>
        <source>Detection of other processes performing system update installation actions</source>
        <translation>检测到其他进程正在执行系统更新安装操作</translation>
    </message>
    <message>
        <source>There is another system update task currently in progress, to avoid inconsistent system status or file corruption, please wait for its completion first.</source>
        <translation>当前有另一个系统更新任务正在进行，为避免系统状态不一致或文件损坏，请先等待其完成。</translation>
    </message>
    <message>
        <source>Important Reminder</source>
        <translation>重要提醒</translation>
    </message>
    <message>
        <source>It is very important that you read and understand the following.</source>
        <translation>请务必阅读并理解以下内容。</translation>
    </message>
    <message>
        <source>Before installation, please make sure to close all applications running in the background to avoid potential conflicts or interference. Please also check and make sure that all files, workspaces, etc. that you are currently editing or working on have been saved to prevent data loss due to unexpected device interruptions during installation.</source>
        <translation>安装前，请务必关闭所有在后台运行的应用程序，以避免潜在的冲突或干扰。同时请检查并确保您当前正在编辑或处理的所有文件、工作区等均已保存，以防安装过程中设备意外中断导致数据丢失。</translation>
    </message>
    <message>
        <source>Rollback: </source>
        <translation>回滚：</translation>
    </message>
    <message>
        <source>Installation Successful</source>
        <translation>安装成功</translation>
    </message>
    <message>
        <source>Installation Failure</source>
        <translation>安装失败</translation>
    </message>
    <message>
        <source>Installation successful</source>
        <translation>安装成功</translation>
    </message>
    <message>
        <source>Update requires a reboot to take effect.</source>
        <translation>更新需要重新启动才能生效。</translation>
    </message>
    <message>
        <source>Installation failed</source>
        <translation>安装失败</translation>
    </message>
    <message>
        <source>Reboot Later</source>
        <translation>稍后重启</translation>
    </message>
    <message>
        <source>Reboot Now</source>
        <translation>立即重启</translation>
    </message>
    <message>
        <source>Unable to initialize update report directory.
</source>
        <translation>无法初始化更新报告目录。
</translation>
    </message>
    <message>
        <source>Report Export Failed.</source>
        <translation>报告导出失败。</translation>
    </message>
    <message>
        <source>There is no HTML viewer available on the current system, you can check this file yourself.</source>
        <translation>当前系统中没有可用的 HTML 查看器，您可以自行查看此文件。</translation>
    </message>
    <message>
        <source>The report path has been copied to the clipboard.</source>
        <translation>报告路径已复制到剪贴板。</translation>
    </message>
    <message>
        <source>Internal Error</source>
        <translation>内部错误</translation>
    </message>
    <message>
        <source>Corrupted or lost installation data</source>
        <translation>安装数据已损坏或丢失</translation>
    </message>
    <message>
        <source>There is no text viewer available on the current system, you can check this file yourself.</source>
        <translation>当前系统中没有可用的文本查看器，您可以自行查看此文件。</translation>
    </message>
    <message>
        <source>The log path has been copied to the clipboard.</source>
        <translation>日志路径已复制到剪贴板。</translation>
    </message>
    <message>
        <source>Rebooting</source>
        <translation>正在重启</translation>
    </message>
    <message>
        <source>Direct installation without backup may involve the following risks: 
If the patch is installed abnormally, it cannot be automatically restored to the system state before the patch is installed; 
If the system runs abnormally after the patch is installed, it cannot be manually restored to the system state before the patch is installed.</source>
        <translation>不备份直接安装可能存在以下风险：
如果补丁安装异常，将无法自动恢复到安装补丁之前的系统状态；
如果安装补丁后系统运行异常，将无法手动恢复到安装补丁之前的系统状态。</translation>
    </message>
    <message>
        <source>Direct installation without backup may involve the following risks: 
If the expansion CD-ROM is installed abnormally, it cannot be automatically restored to the system state before the expansion CD-ROM is installed; 
If the system runs abnormally after the expansion CD-ROM is installed, it cannot be manually restored to the system state before the expansion CD-ROM is installed.</source>
        <translation>不备份直接安装可能存在以下风险：
如果扩展光盘安装异常，将无法自动恢复到安装扩展光盘之前的系统状态；
如果安装扩展光盘后系统运行异常，将无法手动恢复到安装扩展光盘之前的系统状态。</translation>
    </message>
    <message>
        <source>This patch cannot be installed on the current system environment.</source>
        <translation>此补丁无法安装在当前系统环境中。</translation>
    </message>
    <message>
        <source>This expansion CD-ROM cannot be installed on the current system environment.</source>
        <translation>此扩展光盘无法安装在当前系统环境中。</translation>
    </message>
    <message>
        <source>This patch is not applicable to current system, please contact Dravi Software for the correct patch!</source>
        <translation>此补丁不适用于当前系统，请联系 Dravi 软件获取正确的补丁！</translation>
    </message>
    <message>
        <source>This expansion CD-ROM is not applicable to current system, please contact Dravi Software for the correct expansion CD-ROM!</source>
        <translation>此扩展光盘不适用于当前系统，请联系 Dravi 软件获取正确的扩展光盘！</translation>
    </message>
    <message>
        <source>Cause: %1</source>
        <translation>原因：%1</translation>
    </message>
</context>
<context>
    <name>Overview</name>
    <message>
        <source>System Update Management Tool</source>
        <translation>系统更新管理工具</translation>
    </message>
    <message>
        <source>Installed Patches</source>
        <translation>已安装的补丁</translation>
    </message>
    <message>
        <source>Rollback this update</source>
        <translation>回滚此更新</translation>
    </message>
    <message>
        <source>View report</source>
        <translation>查看报告</translation>
    </message>
    <message>
        <source>Publish on</source>
        <translation>发布于</translation>
    </message>
    <message>
        <source>Installed on</source>
        <translation>安装于</translation>
    </message>
    <message>
        <source>Operation Logs</source>
        <translation>操作日志</translation>
    </message>
    <message>
        <source>[Install]</source>
        <translation>[安装]</translation>
    </message>
    <message>
        <source>[Restore]</source>
        <translation>[恢复]</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>This update was installed by an older version of the tool and does not support viewing reports.</source>
        <translation>此更新由旧版本工具安装，不支持查看报告。</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>This report is not supported for viewing.</source>
        <translation>不支持查看此报告。</translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation>发生错误</translation>
    </message>
    <message>
        <source>No report document found for this update.</source>
        <translation>未找到此更新的报告文档。</translation>
    </message>
    <message>
        <source>There is no HTML viewer available on the current system, you can check this file yourself.</source>
        <translation>当前系统中没有可用的 HTML 查看器，您可以自行查看此文件。</translation>
    </message>
    <message>
        <source>The report path has been copied to the clipboard.</source>
        <translation>报告路径已复制到剪贴板。</translation>
    </message>
    <message>
        <source>This update was installed by an older version of the tool and does not support viewing logs.</source>
        <translation>此更新由旧版本工具安装，不支持查看日志。</translation>
    </message>
    <message>
        <source>No logs found.</source>
        <translation>未找到日志。</translation>
    </message>
    <message>
        <source>There is no TXT viewer available on your current system, you can view this file yourself.</source>
        <translation>当前系统中没有可用的 TXT 查看器，您可以自行查看此文件。</translation>
    </message>
    <message>
        <source>The log file path has been copied to the clipboard.</source>
        <translation>日志文件路径已复制到剪贴板。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>No Record</source>
        <translation>无记录</translation>
    </message>
    <message>
        <source>No Description</source>
        <translation>无描述</translation>
    </message>
    <message>
        <source>This update does not support rollback.</source>
        <translation>此更新不支持回滚。</translation>
    </message>
    <message>
        <source>This installation cannot be rolled back because: it was made without a backup.</source>
        <translation>此次安装无法回滚，原因：安装时未进行备份。</translation>
    </message>
    <message>
        <source>Please roll back &quot;%1&quot; (%2) first: it was installed after this update.</source>
        <translation>请先回滚“%1”（%2）：它是在此更新之后安装的。</translation>
    </message>
    <message>
        <source>Attention please</source>
        <translation>请注意</translation>
    </message>
    <message>
        <source>This operation will restore the system to the state before this update, your personal user data will not be restored, do you want to continue?</source>
        <translation>此操作会将系统恢复到本次更新之前的状态，您的个人用户数据不会被恢复，是否继续？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Restoring</source>
        <translation>正在恢复</translation>
    </message>
    <message>
        <source>Just a moment...</source>
        <translation>请稍候……</translation>
    </message>
    <message>
        <source>Rollback Successful</source>
        <translation>回滚成功</translation>
    </message>
    <message>
        <source>The rollback could not be recorded in the installed-patch history: %1 (%2)</source>
        <translation>无法将回滚记录到已安装补丁历史中：%1（%2）</translation>
    </message>
    <message>
        <source>System will reboot in 5 seconds.</source>
        <translation>系统将在 5 秒后重新启动。</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <source>The information has been copied to the clipboard</source>
        <translation>信息已复制到剪贴板</translation>
    </message>
    <message>
        <source>%1 (installation interrupted)</source>
        <translation>%1（安装已中断）</translation>
    </message>
    <message>
        <source>The record of the interrupted installation could not be removed from %1.</source>
        <translation>无法从 %1 中删除已中断安装的记录。</translation>
    </message>
    <message>
        <source>Detection of other processes performing system update installation actions</source>
        <translation>检测到其他进程正在执行系统更新安装操作</translation>
    </message>
    <message>
        <source>There is another system update task currently in progress, to avoid inconsistent system status or file corruption, please wait for its completion first.</source>
        <translation>当前有另一个系统更新任务正在进行，为避免系统状态不一致或文件损坏，请先等待其完成。</translation>
    </message>
    <message>
        <source>The system cannot be rolled back from this backup, and nothing was changed. The backup is kept where it is: %1. The patch may now be installed again: that installation backs up the system as the interrupted one left it.</source>
        <translation>无法使用此备份回滚系统，未做任何更改。备份保留在原位置：%1。现在可以重新安装此补丁：该安装将按中断的安装留下的状态备份系统。</translation>
    </message>
    <message>
        <source>The backup could not be deleted: %1</source>
        <translation>无法删除备份：%1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has already been rolled back: it is no longer listed.</source>
        <translation>“%1”已被回滚，不再列出。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer listed: the records of installed patches have changed.</source>
        <translation>“%1”不再列出：已安装补丁的记录已发生变化。</translation>
    </message>
    <message>
        <source>The installation of this update, started %1, was interrupted before it finished: the system may be left half changed. Roll it back with &quot;Rollback this update&quot;, or from the console: %2</source>
        <translation>此更新的安装（开始于 %1）在完成前被中断：系统可能处于部分更改的状态。请使用“回滚此更新”将其回滚，或在控制台中执行：%2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Disable the Graphical User Interface (No-GUI).</source>
        <translation>禁用图形用户界面（无界面模式）。</translation>
    </message>
    <message>
        <source>Enable log debugging output (No-GUI).</source>
        <translation>启用日志调试输出（无界面模式）。</translation>
    </message>
    <message>
        <source>&lt;patch&gt;</source>
        <translation>&lt;补丁&gt;</translation>
    </message>
    <message>
        <source>Display patch information.</source>
        <translation>显示补丁信息。</translation>
    </message>
    <message>
        <source>Extract all packages in the patch.</source>
        <translation>提取补丁中的所有软件包。</translation>
    </message>
    <message>
        <source>Extracting patch internal data as project.</source>
        <translation>将补丁内部数据提取为项目。</translation>
    </message>
    <message>
        <source>&lt;key&gt;</source>
        <translation>&lt;密钥&gt;</translation>
    </message>
    <message>
        <source>[extract only] Set extract key.</source>
        <translation>[仅提取] 设置提取密钥。</translation>
    </message>
    <message>
        <source>&lt;path&gt;</source>
        <translation>&lt;路径&gt;</translation>
    </message>
    <message>
        <source>[extract only] Set extract save path.</source>
        <translation>[仅提取] 设置提取保存路径。</translation>
    </message>
    <message>
        <source>Install patch file to local system.</source>
        <translation>将补丁文件安装到本地系统。</translation>
    </message>
    <message>
        <source>[install only] Set patch backup home.</source>
        <translation>[仅安装] 设置补丁备份目录。</translation>
    </message>
    <message>
        <source>[install only] Skip all check items.</source>
        <translation>[仅安装] 跳过所有检查项。</translation>
    </message>
    <message>
        <source>[install only] Skip system environment checks (LiveCD | powerdown protection).</source>
        <translation>[仅安装] 跳过系统环境检查（LiveCD | 断电保护）。</translation>
    </message>
    <message>
        <source>[install only] Skip match-rule checks (distid | buildid | other).</source>
        <translation>[仅安装] 跳过匹配规则检查（distid | buildid | 其他）。</translation>
    </message>
    <message>
        <source>[install only] Skip enable-controller checks.</source>
        <translation>[仅安装] 跳过启用控制检查。</translation>
    </message>
    <message>
        <source>Display patch installation history.</source>
        <translation>显示补丁安装历史。</translation>
    </message>
    <message>
        <source>&lt;uuid&gt;</source>
        <translation>&lt;uuid&gt;</translation>
    </message>
    <message>
        <source>Restore to the most recent system state.</source>
        <translation>恢复到最近的系统状态。</translation>
    </message>
    <message>
        <source>Display version information.</source>
        <translation>显示版本信息。</translation>
    </message>
    <message>
        <source>Display help information.</source>
        <translation>显示帮助信息。</translation>
    </message>
    <message>
        <source>[gui only] GUI mode command line startup actively detaches from the terminal marker, circumventing the problem that the terminal is always present when the self-contained patch is double-clicked to run.</source>
        <translation>[仅图形界面] 图形界面模式的命令行启动会主动脱离终端标记，以避免双击运行自包含补丁时终端一直存在的问题。</translation>
    </message>
    <message>
        <source>&lt;directory path&gt;</source>
        <translation>&lt;目录路径&gt;</translation>
    </message>
    <message>
        <source>Configure the current run path to avoid the problem that relative paths cannot be opened after the “pkexec” command is authorized.</source>
        <translation>配置当前运行路径，以避免“pkexec”命令授权后无法打开相对路径的问题。</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>用法：%1 [选项]</translation>
    </message>
    <message>
        <source>Options: </source>
        <translation>选项：</translation>
    </message>
    <message>
        <source>No graphical display environment detected.</source>
        <translation>未检测到图形显示环境。</translation>
    </message>
    <message>
        <source>Try running &quot;%1 --help&quot; for more information.</source>
        <translation>请运行“%1 --help”以获取更多信息。</translation>
    </message>
    <message>
        <source>Internal error: The current working directory cannot be set.</source>
        <translation>内部错误：无法设置当前工作目录。</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>正在加载……</translation>
    </message>
    <message>
        <source>Administrator rights are required</source>
        <translation>需要管理员权限</translation>
    </message>
    <message>
        <source>The program needs administrator rights and was not started: the authorization was refused or cancelled.</source>
        <translation>程序需要管理员权限，未能启动：授权被拒绝或已取消。</translation>
    </message>
    <message>
        <source>The program needs administrator rights and was not started: they could not be requested, since pkexec or the system&apos;s authorization service (polkit) cannot be reached.</source>
        <translation>程序需要管理员权限，未能启动：无法请求该权限，因为 pkexec 或系统的授权服务（polkit）无法访问。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Only key options can be read from standard input.</source>
        <translation>只能从标准输入读取密钥选项。</translation>
    </message>
    <message>
        <source>[install only] Set patch key. Other local users can read it on the command line while the program starts: use --keys-on-stdin instead.</source>
        <translation>[仅安装] 设置补丁密钥。程序启动期间，本机其他用户可以在命令行上看到该密钥：请改用 --keys-on-stdin。</translation>
    </message>
    <message>
        <source>Read --patch-key and --extract-key from standard input, each argument ended by a NUL byte, so that no key shows on a command line.</source>
        <translation>从标准输入读取 --patch-key 和 --extract-key，每个参数以 NUL 字节结尾，这样命令行上不会出现任何密钥。</translation>
    </message>
    <message>
        <source>Warning: %1 was kept in part: not all of it could be removed with the rights of its owner.</source>
        <translation>警告：%1 有部分被保留：以其所有者的权限无法将其全部删除。</translation>
    </message>
</context>
<context>
    <name>RebootWatch</name>
    <message>
        <source>The system has not restarted: please restart it yourself.</source>
        <translation>系统没有重新启动：请您自行重新启动。</translation>
    </message>
    <message>
        <source>The reboot could not be started, please restart the device yourself.</source>
        <translation>无法启动重启，请自行重新启动设备。</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Restart by hand</source>
        <translation>需要手动重启</translation>
    </message>
</context>
<context>
    <name>TechnicalDetails</name>
    <message>
        <source>Technical Details</source>
        <translation>技术详情</translation>
    </message>
    <message>
        <source>OS</source>
        <translation>操作系统</translation>
    </message>
    <message>
        <source>Arch</source>
        <translation>架构</translation>
    </message>
    <message>
        <source>Build ID</source>
        <translation>Build ID</translation>
    </message>
    <message>
        <source>Dist ID</source>
        <translation>Dist ID</translation>
    </message>
    <message>
        <source>Kernel</source>
        <translation>内核</translation>
    </message>
    <message>
        <source>Zemo Pilex</source>
        <translation>Zemo Pilex</translation>
    </message>
    <message>
        <source>UUID</source>
        <translation>UUID</translation>
    </message>
    <message>
        <source>File Version</source>
        <translation>文件版本</translation>
    </message>
    <message>
        <source>Rollback Support</source>
        <translation>支持回滚</translation>
    </message>
    <message>
        <source>Install Mode</source>
        <translation>安装模式</translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>--</source>
        <translation>--</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>支持</translation>
    </message>
    <message>
        <source>Not Support</source>
        <translation>不支持</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>The information has been copied to the clipboard</source>
        <translation>信息已复制到剪贴板</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>The pp/pprom format does not support extraction of internal data</source>
        <translation>pp/pprom 格式不支持提取内部数据</translation>
    </message>
    <message>
        <source>Extracting Internal Data</source>
        <translation>正在提取内部数据</translation>
    </message>
    <message>
        <source>just a moment...</source>
        <translation>请稍候……</translation>
    </message>
    <message>
        <source>Extract Internal Data</source>
        <translation>提取内部数据</translation>
    </message>
    <message>
        <source>Extracted Successfully</source>
        <translation>提取成功</translation>
    </message>
    <message>
        <source>Error Occurred</source>
        <translation>发生错误</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>复制路径</translation>
    </message>
    <message>
        <source>Copy Detail</source>
        <translation>复制详情</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>The output path has been copied to the clipboard</source>
        <translation>输出路径已复制到剪贴板</translation>
    </message>
</context>
<context>
    <name>ZePilex</name>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>还原</translation>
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
        <source>Checking the current system environment...</source>
        <translation>正在检查当前系统环境……</translation>
    </message>
    <message>
        <source>The patch cannot be installed on the current system, please reboot to a normal environment and try the installation again.</source>
        <translation>该补丁无法安装到当前系统，请重新启动到正常环境后再次尝试安装。</translation>
    </message>
    <message>
        <source>Currently in LiveCD environment</source>
        <translation>当前处于 LiveCD 环境</translation>
    </message>
    <message>
        <source>Currently in Power Down Protection environment</source>
        <translation>当前处于断电保护环境</translation>
    </message>
    <message>
        <source>Tip: </source>
        <translation>提示：</translation>
    </message>
    <message>
        <source>This update has been installed on the current system.</source>
        <translation>此更新已安装在当前系统上。</translation>
    </message>
    <message>
        <source>Installation Time: </source>
        <translation>安装时间：</translation>
    </message>
    <message>
        <source>Patch Architecture Mismatch</source>
        <translation>补丁架构不匹配</translation>
    </message>
    <message>
        <source>This patch cannot be installed on the current system environment.</source>
        <translation>此补丁无法安装到当前系统环境。</translation>
    </message>
    <message>
        <source>Checking the system version and status...</source>
        <translation>正在检查系统版本和状态……</translation>
    </message>
    <message>
        <source>This patch does not apply to current operating systems</source>
        <translation>此补丁不适用于当前操作系统</translation>
    </message>
    <message>
        <source>Checking the state of the modules...</source>
        <translation>正在检查各模块的状态……</translation>
    </message>
    <message>
        <source>All available modules have been installed in the current system environment.</source>
        <translation>当前系统环境中已安装所有可用模块。</translation>
    </message>
    <message>
        <source>Checking for free space in backup directory.</source>
        <translation>正在检查备份目录的可用空间。</translation>
    </message>
    <message>
        <source>Power adapter is connected.</source>
        <translation>电源适配器已连接。</translation>
    </message>
    <message>
        <source>Please plug in the power adapter for your device.</source>
        <translation>请为您的设备接上电源适配器。</translation>
    </message>
    <message>
        <source>
--- Attention Please ---</source>
        <translation>
--- 请注意 ---</translation>
    </message>
    <message>
        <source>It is strongly recommended to connect a power adapter to this device. Interrupting the power supply during the installation process is highly likely to cause abnormal behavior in the operating system and may even prevent the system from powering on again.

</source>
        <translation>强烈建议为此设备连接电源适配器。安装过程中中断供电极有可能导致操作系统行为异常，甚至导致系统无法再次开机。

</translation>
    </message>
    <message>
        <source>
--- It is very important that you read and understand the following. ---</source>
        <translation>
--- 请务必阅读并理解以下内容。 ---</translation>
    </message>
    <message>
        <source>Before installation, please make sure to close all applications running in the background to avoid potential conflicts or interference. Please also check and make sure that all files, workspaces, etc. that you are currently editing or working on have been saved to prevent data loss due to unexpected device interruptions during installation.

</source>
        <translation>安装前，请务必关闭所有在后台运行的应用程序，以避免潜在的冲突或干扰。同时请检查并确保您当前正在编辑或处理的所有文件、工作区等均已保存，以防安装过程中设备意外中断导致数据丢失。

</translation>
    </message>
    <message>
        <source>[ROLLBACK] </source>
        <translation>[回滚] </translation>
    </message>
    <message>
        <source>Dravi Zemo Patch Installer Engine </source>
        <translation>Dravi Zemo 补丁安装引擎 </translation>
    </message>
    <message>
        <source>Warning: Unable to initialize patch report directory.
</source>
        <translation>警告：无法初始化补丁报告目录。
</translation>
    </message>
    <message>
        <source>The report has been generated and located: </source>
        <translation>报告已生成，位于：</translation>
    </message>
    <message>
        <source>Failed to generate report: </source>
        <translation>生成报告失败：</translation>
    </message>
    <message>
        <source>The patch has been installed on your system.</source>
        <translation>补丁已安装到您的系统。</translation>
    </message>
    <message>
        <source>The update requires a reboot to take effect, so it is recommended to reboot your device immediately.</source>
        <translation>更新需要重新启动才能生效，建议您立即重新启动设备。</translation>
    </message>
    <message>
        <source>Extracting internal data.</source>
        <translation>正在提取内部数据。</translation>
    </message>
    <message>
        <source>The extract is complete, located at: </source>
        <translation>提取完成，位于：</translation>
    </message>
    <message>
        <source>No Update Record Found.</source>
        <translation>未找到更新记录。</translation>
    </message>
    <message>
        <source>No corresponding backup found.</source>
        <translation>未找到对应的备份。</translation>
    </message>
    <message>
        <source>Tip: This update does not support rollback.</source>
        <translation>提示：此更新不支持回滚。</translation>
    </message>
    <message>
        <source>Before restoring, please make sure to close all applications running in the background to avoid potential conflicts or interference. Please also check and make sure that all files, workspaces, etc. that you are currently editing or working on have been saved to prevent data loss due to unexpected device interruptions during restore.</source>
        <translation>恢复前，请务必关闭所有在后台运行的应用程序，以避免潜在的冲突或干扰。同时请检查并确保您当前正在编辑或处理的所有文件、工作区等均已保存，以防恢复过程中设备意外中断导致数据丢失。</translation>
    </message>
    <message>
        <source>This operation will restore critical system data to the state it was in before this update (your personal data will not be affected).

</source>
        <translation>此操作会将关键系统数据恢复到本次更新之前的状态（您的个人数据不会受到影响）。

</translation>
    </message>
    <message>
        <source>Restoring, Just a moment...</source>
        <translation>正在恢复，请稍候……</translation>
    </message>
    <message>
        <source>The reboot could not be scheduled: please restart the system yourself.</source>
        <translation>无法安排重启：请自行重新启动系统。</translation>
    </message>
    <message>
        <source>Another installation or restore is running.</source>
        <translation>另一个安装或恢复操作正在进行。</translation>
    </message>
    <message>
        <source>Nothing was changed. Please wait until it has finished and try again.</source>
        <translation>未做任何更改。请等待其完成后重试。</translation>
    </message>
    <message>
        <source>The installation of this update was interrupted before it finished.</source>
        <translation>此更新的安装在完成前被中断。</translation>
    </message>
    <message>
        <source>Warning: the record of the interrupted installation could not be removed from %1.</source>
        <translation>警告：无法从 %1 中删除已中断安装的记录。</translation>
    </message>
    <message>
        <source>Please roll back &quot;%1&quot; (%2) first: it was installed after this update.</source>
        <translation>请先回滚“%1”（%2）：它是在此更新之后安装的。</translation>
    </message>
    <message>
        <source>This update has already been rolled back.</source>
        <translation>此更新已回滚。</translation>
    </message>
    <message>
        <source>This installation cannot be rolled back because: it was made without a backup.</source>
        <translation>此次安装无法回滚，原因：安装时未进行备份。</translation>
    </message>
    <message>
        <source>Warning: the rollback could not be recorded in the installed-patch history: %1 (%2)</source>
        <translation>警告：无法将回滚记录到已安装补丁历史中：%1（%2）</translation>
    </message>
    <message>
        <source>The system cannot be rolled back from this backup, and nothing was changed. The backup is kept where it is: %1
The patch may now be installed again: that installation backs up the system as the interrupted one left it.</source>
        <translation>无法使用此备份回滚系统，未做任何更改。备份保留在原位置：%1
现在可以重新安装此补丁：该安装将按中断的安装留下的状态备份系统。</translation>
    </message>
    <message>
        <source>The backup is kept: %1</source>
        <translation>备份已保留：%1</translation>
    </message>
    <message>
        <source>Warning: the backup could not be deleted: %1</source>
        <translation>警告：无法删除备份：%1</translation>
    </message>
    <message>
        <source>This update has already been rolled back: the system was restored from its backup before, and that rollback was cut short while it deleted the backup.</source>
        <translation>此更新已被回滚：系统此前已从其备份恢复，而该回滚在删除备份时被中断。</translation>
    </message>
    <message>
        <source>The installation of this update was interrupted before its backup was complete, and so before it changed the system: nothing was changed, and there is nothing to roll back. What it had begun of its backup has been removed.</source>
        <translation>此更新的安装在其备份完成之前被中断，因此在更改系统之前就已停止：系统未做任何更改，没有需要回滚的内容。其已开始的备份已被删除。</translation>
    </message>
    <message>
        <source>The installation of this update was interrupted before its backup was complete, and so before it installed a package: there is nothing to roll back, and nothing was changed now. What the patch&apos;s initialization script changed stays as it is. What the installation had begun of its backup has been removed.</source>
        <translation>此更新的安装在其备份完成之前被中断，因此在安装任何软件包之前就已停止：没有需要回滚的内容，此次也未做任何更改。补丁初始化脚本所做的更改保持不变。安装已开始的备份已被删除。</translation>
    </message>
    <message>
        <source>What was left of the backup has been deleted. Please restart the operating system as soon as possible if it has not been restarted since.</source>
        <translation>备份的剩余部分已删除。如果此后尚未重启操作系统，请尽快重启。</translation>
    </message>
    <message>
        <source>Warning: the record of the interrupted installation could not be updated in %1; the backup is kept: %2</source>
        <translation>警告：无法在 %1 中更新被中断安装的记录；备份已保留：%2</translation>
    </message>
    <message>
        <source>Warning: </source>
        <translation>警告：</translation>
    </message>
</context>
</TS>
