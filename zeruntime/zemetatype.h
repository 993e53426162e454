#ifndef ZEMETATYPE_H
#define ZEMETATYPE_H

#include <QObject>

namespace zemo {

// Holder of every enumeration that crosses a subsystem border. Never instantiated: it derives
// from QObject only so that its meta-object publishes each enumeration with its keys in
// declaration order. Code walks flows, steps and extraction targets through that publication,
// and some records store key texts ("BAT_SecurityFixPatch"), so the keys are stored data and
// keep their spelling, misspellings included.
class ZeMetaType : public QObject
{
    Q_OBJECT

public:
    enum ArchType { AT_Any, AT_Amd64, AT_Arm64, AT_Armhf, AT_I386, AT_Loongarch64, AT_Mips64el, AT_Sw64, AT_Other };
    Q_ENUM(ArchType)

    enum OsType { OST_Any, OST_DraviOSV4, OST_DraviOSV10 };
    Q_ENUM(OsType)

    enum OsIdType { OIT_DistId, OIT_BuildId, OIT_CustomId };
    Q_ENUM(OsIdType)

    enum OsMatchType { OMT_EqualTo, OMT_NotEqualTo, OMT_Contains, OMT_NotContains };
    Q_ENUM(OsMatchType)

    enum TemplateType { TTT_String, TTT_Boolean, TTT_Select, TTT_MultiSelect, TTT_Note, TTT_Text, TTT_Password, TTT_Unknown };
    Q_ENUM(TemplateType)

    enum PriorityType { PT_Required, PT_Important, PT_Standard, PT_Optional, PT_Extra };
    Q_ENUM(PriorityType)

    // The numbers are libapt-pkg's relation operator codes, so a parsed operator is stored as it comes.
    enum LimitType {
        LUT_None,
        LUT_LessThan_Or_EqualTo,
        LUT_GreaterThan_Or_EqualTo,
        LUT_LessThan,
        LUT_GreaterThan,
        LUT_EqualTo,
        LUT_NotEqualTo
    };
    Q_ENUM(LimitType)

    enum PackagePlatform { PP_Dpkg, PP_Rpm, PP_Prandel };
    Q_ENUM(PackagePlatform)

    enum CreateErrorType { CET_None, CET_AlreadyExists, CET_EmptyName, CET_EmptyRoot, CET_UnableReadOrWrite, CET_Unknown };
    Q_ENUM(CreateErrorType)

    enum OpenErrorType { OET_None, OET_NotFound, OET_Open, OET_Parse, OET_Unknown };
    Q_ENUM(OpenErrorType)

    enum LogLevel { Debug, Info, Warning, Error };
    Q_ENUM(LogLevel)

    enum TemporaryResourcesType { TRT_FILE, TRT_DIR, TRT_MOUNT };
    Q_ENUM(TemporaryResourcesType)

    // The ten relation lists of a package record follow this order.
    enum Deb822DependencyType {
        DDT_General,
        DDT_Previous,
        DDT_Suggests,
        DDT_Recommends,
        DDT_Enhances,
        DDT_Conflicts,
        DDT_Replaces,
        DDT_Obsoletes,
        DDT_Breaks,
        DDT_Provides
    };
    Q_ENUM(Deb822DependencyType)

    enum Deb822FeatureTag {
        DFT_Kernel,
        DFT_Database,
        DFT_Game,
        DFT_Media,
        DFT_Mail,
        DFT_Network,
        DFT_Office,
        DFT_Security,
        DFT_VirtualMachine,
        DFT_Graphics,
        DFT_SystemEnvironmant,
        DFT_DesktopEnvironmant,
        DFT_DevelopmentLibrary,
        DFT_DevelopmentEnvironmant,
        DFT_DevelopmentDocument,
        DFT_Runtime,
        DFT_RuntimeWithDebug,
        DFT_Application,
        DFT_Tool,
        DFT_Daemon,
        DFT_DevelopedByDravi,
        DFT_MaintainedByDravi
    };
    Q_ENUM(Deb822FeatureTag)

    enum BackupAction { BA_Probe, BA_Backup, BA_CustomBackup, BA_Restore, BA_RestoreSkipSensitiveFiles, BA_Clean, BA_MountBackupPartition };
    Q_ENUM(BackupAction)

    enum BackupStrategy { BS_Full, BS_Minimum, BS_ExtraOnly };
    Q_ENUM(BackupStrategy)

    enum BuildTargetType { BTT_SelfDecompressionComponentSet, BTT_ISO9660ComponentSet, BTT_Debian822ComponentSet, BTT_PPFormat };
    Q_ENUM(BuildTargetType)

    enum BuildAsType { BAT_SecurityFixPatch, BAT_FeatureExtensionPacks };
    Q_ENUM(BuildAsType)

    enum BuildStep {
        BS_Initialize,
        BS_CheckingBasicInformation,
        BS_VerifyingPackageFileData,
        BS_GeneratingTargetData,
        BS_WarpingMetadata,
        BS_Accomplished
    };
    Q_ENUM(BuildStep)

    enum InstallMode { IM_OverwriteInstallation, IM_UpgradeOnly, IM_FullUpgrade };
    Q_ENUM(InstallMode)

    // Run in numeric order by the installation tasks.
    enum InstallFlow {
        IF_DeployingEngineEnvironment,
        IF_ProbingSystemPackageEnvironment,
        IF_UnpackingPackageData,
        IF_ExecutingInitializationScript,
        IF_ExecutingOSBackup,
        IF_CapturingPackageSnapshot,
        IF_ExecutingPreConfigurationScript,
        IF_FitDependencyCompatibility,
        IF_RepackagingSoftwarePackageQueue,
        IF_ExecutingPackageInstallationProcess,
        IF_ExecutingPostConfigurationScript,
        IF_CheckingInstallationResult,
        IF_CommittingSystemVersion,
        IF_GeneratingReport,
        IF_CleaningUpFragmentedData,
        IF_Accomplished
    };
    Q_ENUM(InstallFlow)

    enum InstallStep { IS_DeployEnvironment, IS_UnpackData, IS_CaptureSnapshot, IS_InstallPatch, IS_CheckResult, IS_GeneratReport };
    Q_ENUM(InstallStep)

    enum MarkdownItemType {
        MIT_H1,
        MIT_H2,
        MIT_H3,
        MIT_H4,
        MIT_H5,
        MIT_H6,
        MIT_Paragraph,
        MIT_Code,
        MIT_BlockQuote,
        MIT_OrderedList,
        MIT_UnorderedList
    };
    Q_ENUM(MarkdownItemType)

    enum MarkdownFormatType { MFT_Bold, MFT_Italic, MFT_Underline, MFT_InlineCode, MFT_Strikethrough };
    Q_ENUM(MarkdownFormatType)

    enum ExtractTargetType { ETT_Project, ETT_Package };
    Q_ENUM(ExtractTargetType)

    enum ExtractStep { EST_ValidatingBasicData, EST_ApplyUnpackingSecretKey, EST_StartExtractingData };
    Q_ENUM(ExtractStep)

    enum HistoryAction { HAT_InstallByZemo, HAT_RestoreByZemo, HAT_InstallByZaredaver, HAT_RestoreByZaredaver };
    Q_ENUM(HistoryAction)

    enum AptComponent { ACT_Main, ACT_Universe, ACT_Multiverse, ACT_Restricted };
    Q_ENUM(AptComponent)

    // Not published in the meta-object: registered by name with the meta-type system only.
    Q_DECLARE_FLAGS(PackagePlatforms, PackagePlatform)

    enum ZeTaskLogPrintingPipeType { TLPPT_LogFile = 1, TLPPT_StandardOutput = 2 };
    Q_DECLARE_FLAGS(ZeTaskLogPrintingPipeTypes, ZeTaskLogPrintingPipeType)

    ZeMetaType() = delete;
};

}

Q_DECLARE_OPERATORS_FOR_FLAGS(zemo::ZeMetaType::PackagePlatforms)
Q_DECLARE_OPERATORS_FOR_FLAGS(zemo::ZeMetaType::ZeTaskLogPrintingPipeTypes)

#endif
