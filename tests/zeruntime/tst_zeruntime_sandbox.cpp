#include "zedefine.h"
#include "zeruntime.h"

#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using zemo::ZeMetaType;
using zemo::ZeRuntime;

namespace {

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Set in a copy of this program that only tries the single-installation guard and reports
// the outcome through its exit status (0 taken, 1 refused).
const char *const guard_probe_variable = "ZE_TEST_GUARD_PROBE";

int guard_probe_in_another_process()
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(guard_probe_variable), QStringLiteral("1"));
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
        return -1;
    return probe.exitCode();
}

void touch(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
}

// The number of a process that has ended.
qint64 gone_pid()
{
    QProcess process;
    process.start(QStringLiteral("true"), QStringList());
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

}

// Mounts a loop image: runs only in the throwaway root.
class TestZeRuntimeSandbox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mountInsideADeclaredDirectoryKeepsItsFiles();
    void singleInstanceGuardRefusesASecondProcess();
    void guardListensDespiteAStaleSocketFile();
    void guardIsNotKeptByWhatOthersLeft_data();
    void guardIsNotKeptByWhatOthersLeft();
};

void TestZeRuntimeSandbox::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("ZE_IN_SANDBOX"), "mounts file systems: run through tests/sandbox.sh");
}

void TestZeRuntimeSandbox::mountInsideADeclaredDirectoryKeepsItsFiles()
{
    QTemporaryDir base(QStringLiteral("/var/tmp/zeruntime-XXXXXX"));
    const QString image = base.filePath(QStringLiteral("legacy.img"));
    const QString work = base.filePath(QStringLiteral("work"));
    const QString mount_point = work + QStringLiteral("/mnt");
    const QString check = base.filePath(QStringLiteral("check"));
    QVERIFY(run(QStringLiteral("truncate"), {QStringLiteral("-s"), QStringLiteral("8M"), image}));
    QVERIFY(run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image}));
    QVERIFY(QDir().mkpath(mount_point));
    QVERIFY(QDir().mkpath(check));
    QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, mount_point}));
    QVERIFY(run(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("echo patch data > \"$1\"/keep.txt; echo scratch > \"$2\"/scratch.txt"),
                                         QStringLiteral("-"), mount_point, work}));

    // The directory sorts before the mount point inside it, yet must be removed after it.
    ZeRuntime *runtime = ZeRuntime::instance();
    runtime->declare_temporary_resource(work, ZeMetaType::TRT_DIR);
    runtime->declare_temporary_resource(mount_point, ZeMetaType::TRT_MOUNT);
    runtime->clean_temporary_resources();
    runtime->withdraw_temporary_resource(work);
    runtime->withdraw_temporary_resource(mount_point);

    QVERIFY(!QFile::exists(work));
    QVERIFY(run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, check}));
    QFile kept(check + QStringLiteral("/keep.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("patch data\n"));
    kept.close();
    QVERIFY(run(QStringLiteral("umount"), {check}));
}

void TestZeRuntimeSandbox::singleInstanceGuardRefusesASecondProcess()
{
    ZeRuntime *runtime = ZeRuntime::instance();
    QVERIFY(runtime->acquire_single_instance());
    QCOMPARE(guard_probe_in_another_process(), 1);
    // Asking again from the holder is refused but keeps the hold.
    QVERIFY(!runtime->acquire_single_instance());
    QCOMPARE(guard_probe_in_another_process(), 1);
    // Its lock lies where only root may write.
    const QString directory = QFileInfo(zemo::ZeDefine::instance()->engine_lock_path()).path();
    QVERIFY(!directory.startsWith(QDir::tempPath()));
    struct stat status {};
    QCOMPARE(lstat(QFile::encodeName(directory).constData(), &status), 0);
    QVERIFY(S_ISDIR(status.st_mode) && status.st_uid == 0 && (status.st_mode & 0077) == 0);
    runtime->release_single_instance();
    QCOMPARE(guard_probe_in_another_process(), 0);
    QVERIFY(runtime->acquire_single_instance());
    runtime->release_single_instance();
}

void TestZeRuntimeSandbox::guardListensDespiteAStaleSocketFile()
{
    ZeRuntime *runtime = ZeRuntime::instance();
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    touch(QDir(QDir::tempPath()).filePath(define->single_instance_name()));
    touch(QDir(QDir::tempPath()).filePath(define->single_instance_name_2()));
    QVERIFY(runtime->acquire_single_instance());
    // Take the lock file away: only the listening names still refuse the other process.
    QVERIFY(QFile::remove(define->engine_lock_path()));
    QCOMPARE(guard_probe_in_another_process(), 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Could not remove our own lock file")));
    runtime->release_single_instance();
}

void TestZeRuntimeSandbox::guardIsNotKeptByWhatOthersLeft_data()
{
    QTest::addColumn<QString>("left");
    QTest::newRow("lock of a process that is gone, naming another host") << "gone";
    QTest::newRow("lock naming a process of another program") << "reused";
    QTest::newRow("name answered by an ordinary user") << "user";
}

// Neither a lock file whose holder no longer runs (whatever host it names) nor a local name
// that an ordinary user listens on keeps the guard from root for good.
void TestZeRuntimeSandbox::guardIsNotKeptByWhatOthersLeft()
{
    QFETCH(QString, left);
    const zemo::ZeDefine *define = zemo::ZeDefine::instance();
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (left == "user") {
        other.start(QStringLiteral("setpriv"),
                    {"--reuid=65534", "--regid=65534", "--clear-groups", "--", "/usr/bin/python3", "-c",
                     "import socket, sys\n"
                     "s = socket.socket(socket.AF_UNIX)\n"
                     "s.bind(sys.argv[1])\n"
                     "s.listen(5)\n"
                     "print('listening', flush=True)\n"
                     "sys.stdin.read()\n",
                     QDir(QDir::tempPath()).filePath(define->single_instance_name())});
        QVERIFY(other.waitForReadyRead(10000));
    } else {
        qint64 pid = gone_pid();
        if (left == "reused") {
            other.start(QStringLiteral("sleep"), {"60"});
            QVERIFY(other.waitForStarted());
            pid = other.processId();
        }
        QVERIFY(QDir().mkpath(QFileInfo(define->engine_lock_path()).path()));
        QFile lock(define->engine_lock_path());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(pid) + "\nzepilex\nanother-host.example\n");
        lock.close();
    }

    ZeRuntime *runtime = ZeRuntime::instance();
    const bool taken = runtime->acquire_single_instance();
    runtime->release_single_instance();
    other.kill();
    other.waitForFinished();
    QFile::remove(QDir(QDir::tempPath()).filePath(define->single_instance_name()));
    QVERIFY(taken);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(guard_probe_variable)) {
        QCoreApplication application(argc, argv);
        return ZeRuntime::instance()->acquire_single_instance() ? 0 : 1;
    }
    QCoreApplication application(argc, argv);
    TestZeRuntimeSandbox test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_zeruntime_sandbox.moc"
