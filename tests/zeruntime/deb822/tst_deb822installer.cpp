#include "deb822/deb822installer.h"
#include "zemetatype.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using zemo::Deb822Installer;
using zemo::ZeMetaType;

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// dpkg itself decides: one shell reads all pairs so that thousands of comparisons cost one
// process start plus one dpkg run per pair.
QVector<int> dpkg_verdicts(const QVector<QPair<QString, QString>> &pairs)
{
    QByteArray input;
    for (const auto &p : pairs)
        input += p.first.toUtf8() + '\t' + p.second.toUtf8() + '\n';
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"),
             {QStringLiteral("-c"),
              QStringLiteral("while IFS='\t' read -r a b; do"
                             " if dpkg --compare-versions \"$a\" lt \"$b\"; then echo -1;"
                             " elif dpkg --compare-versions \"$a\" eq \"$b\"; then echo 0;"
                             " else echo 1; fi; done")});
    if (!sh.waitForStarted())
        return {};
    sh.write(input);
    sh.closeWriteChannel();
    sh.waitForFinished(-1);
    QVector<int> verdicts;
    const QList<QByteArray> lines = sh.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.isEmpty())
            verdicts.append(line.toInt());
    }
    return verdicts;
}

// Versions built from the pieces where orderings disagree most: zeros and leading zeros,
// tildes, letters beside digits and punctuation, and ":" and "-" inside the upstream part.
QString random_version(QRandomGenerator &rng)
{
    static const char *const pieces[] = {"0", "1", "9", "10", "00", "01", "007", "a", "b", "z", "A", "Z",
                                         ".", "+", "~", "~~", "1a", "b2", "10.1"};
    const int pieceCount = int(sizeof(pieces) / sizeof(pieces[0]));
    const auto token = [&](bool upstream, bool epoch, bool revision) {
        const int roll = rng.bounded(pieceCount + 2);
        if (roll == pieceCount)
            return QString(upstream && epoch ? ":" : ".");
        if (roll == pieceCount + 1)
            return QString(upstream && revision ? "-" : "+");
        return QString::fromLatin1(pieces[roll]);
    };
    const bool epoch = rng.bounded(4) == 0;
    const bool revision = rng.bounded(2) == 0;
    QString v;
    if (epoch)
        v += QString::number(rng.bounded(3)) + (rng.bounded(4) == 0 ? "0:" : ":");
    v += QString::number(rng.bounded(12));
    for (int i = rng.bounded(5); i > 0; --i)
        v += token(true, epoch, revision);
    if (revision) {
        v += '-';
        v += QString::number(rng.bounded(3));
        for (int i = rng.bounded(3); i > 0; --i)
            v += token(false, false, false);
    }
    return v;
}

// A near copy of v with one character changed, dropped or added, so that many pairs differ
// only late in the text.
QString mutated(const QString &v, QRandomGenerator &rng)
{
    static const QString alphabet = QStringLiteral("0159az.+~");
    QString m = v;
    // dpkg refuses an epoch that is not a number, so the epoch is never touched.
    const int epochEnd = m.indexOf(':') + 1;
    const int pos = epochEnd + rng.bounded(m.size() - epochEnd);
    const QChar c = alphabet[rng.bounded(alphabet.size())];
    switch (rng.bounded(3)) {
    case 0:
        if (m[pos] != ':' && m[pos] != '-')
            m[pos] = c;
        break;
    case 1:
        m.insert(m.size() - rng.bounded(2), c);
        break;
    default:
        if (pos > epochEnd && m[pos] != ':' && m[pos] != '-' && m[pos - 1] != ':' && m[pos - 1] != '-' && pos + 1 < m.size())
            m.remove(pos, 1);
        break;
    }
    return m;
}

}

class TestDeb822Installer : public QObject
{
    Q_OBJECT

private slots:
    void comparesLikeDpkg_data();
    void comparesLikeDpkg();
    void generatedPairsAgreeWithDpkg();
    void makerWordsCompareAsUbuntu_data();
    void makerWordsCompareAsUbuntu();
    void makerWordsAnywhereCompareAsUbuntu();
    void emptyVersionsAndPartsDefault();
    void splitsEpochUpstreamAndRevision_data();
    void splitsEpochUpstreamAndRevision();
    void charactersBeyondAsciiHaveWeights_data();
    void charactersBeyondAsciiHaveWeights();
    void checkVersionAppliesTheRelation_data();
    void checkVersionAppliesTheRelation();
};

void TestDeb822Installer::comparesLikeDpkg_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("same") << "1.0" << "1.0" << 0;
    QTest::newRow("tilde before end") << "1.0~rc1" << "1.0" << -1;
    QTest::newRow("tilde before tilde tilde") << "1.0~~" << "1.0~" << -1;
    QTest::newRow("tilde before letter") << "1.0~a" << "1.0a" << -1;
    QTest::newRow("plus after end") << "1.0" << "1.0+b1" << -1;
    QTest::newRow("letter after end") << "1.0" << "1.0a" << -1;
    QTest::newRow("letter before plus") << "1.0a" << "1.0+b1" << -1;
    QTest::newRow("upper before lower") << "1.0A" << "1.0a" << -1;
    QTest::newRow("epoch decides") << "1:0.9" << "2.0" << 1;
    QTest::newRow("epoch zero is default") << "0:2.0" << "2.0" << 0;
    QTest::newRow("epoch leading zero") << "01:2.0" << "1:2.0" << 0;
    QTest::newRow("epoch numeric") << "10:1" << "9:1" << 1;
    QTest::newRow("missing revision is zero") << "1.0" << "1.0-0" << 0;
    QTest::newRow("leading zeros") << "1.010" << "1.10" << 0;
    QTest::newRow("numbers not text") << "1.9" << "1.10" << -1;
    QTest::newRow("long numbers") << "1.123456789012345678901" << "1.123456789012345678902" << -1;
    QTest::newRow("digit run longer") << "1.01a" << "1.001" << 1;
    QTest::newRow("hyphen in upstream") << "2.0-1-3" << "2.0-1-10" << -1;
    QTest::newRow("revision after upstream") << "2.0-1-3" << "2.0-2" << 1;
    QTest::newRow("colon in upstream") << "1:2.0:3-1" << "1:2.0:10-1" << -1;
    QTest::newRow("revision tilde") << "1.0-1~bpo1" << "1.0-1" << -1;
    QTest::newRow("revision plus") << "1.0-1+deb12u1" << "1.0-1" << 1;
    QTest::newRow("dot before digit") << "1.0.1" << "1.0a" << 1;
    QTest::newRow("letters then digits") << "1a1" << "1a01" << 0;
    QTest::newRow("revision zero padded") << "1.0-00" << "1.0" << 0;
    QTest::newRow("ubuntu plain") << "1.0-1ubuntu1" << "1.0-1ubuntu2" << -1;
}

void TestDeb822Installer::comparesLikeDpkg()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(sign(Deb822Installer::compare_version(a, b)), expected);
    QCOMPARE(sign(Deb822Installer::compare_version(b, a)), -expected);
    QCOMPARE(dpkg_verdicts({{a, b}}), QVector<int>{expected});
}

void TestDeb822Installer::generatedPairsAgreeWithDpkg()
{
    QRandomGenerator rng(20261214);
    QVector<QPair<QString, QString>> pairs;
    for (int i = 0; i < 3000; ++i) {
        const QString a = random_version(rng);
        pairs.append({a, rng.bounded(2) ? mutated(a, rng) : random_version(rng)});
    }
    const QVector<int> verdicts = dpkg_verdicts(pairs);
    QCOMPARE(verdicts.size(), pairs.size());
    int equalPairs = 0;
    for (int i = 0; i < pairs.size(); ++i) {
        const int ours = sign(Deb822Installer::compare_version(pairs[i].first, pairs[i].second));
        if (ours != verdicts[i])
            QFAIL(qPrintable(QStringLiteral("%1 vs %2: ours %3, dpkg %4")
                                 .arg(pairs[i].first, pairs[i].second)
                                 .arg(ours)
                                 .arg(verdicts[i])));
        equalPairs += ours == 0;
    }
    // The generator must also produce equal versions written differently.
    QVERIFY(equalPairs > 20);
}

void TestDeb822Installer::makerWordsCompareAsUbuntu_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("dravi equals ubuntu") << "1.0-1dravi1" << "1.0-1ubuntu1" << 0;
    QTest::newRow("tirn newer than ubuntu1") << "1.0-1tirn2" << "1.0-1ubuntu1" << 1;
    QTest::newRow("tirn equals dravi") << "2.3-0tirn1" << "2.3-0dravi1" << 0;
    QTest::newRow("dravi in upstream") << "1.0dravi" << "1.0ubuntu" << 0;
    QTest::newRow("dravi after debian word") << "1.0-1dravi1" << "1.0-1debian1" << 1;
    QTest::newRow("word where the walk decides") << "1dravi" << "1e" << 1;
    QTest::newRow("word after an equal letter") << "1xtirn" << "1xu0" << 1;
    QTest::newRow("word in both") << "2.0dravi3" << "2.0dravi10" << -1;
    QTest::newRow("word in epoch") << "dravi:1" << "ubuntu:1" << 0;
    QTest::newRow("capitalised word stays") << "1.0-1Dravi1" << "1.0-1ubuntu1" << -1;
    QTest::newRow("capitalised tirn stays") << "1.0-1Tirn1" << "1.0-1ubuntu1" << -1;
}

void TestDeb822Installer::makerWordsCompareAsUbuntu()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(sign(Deb822Installer::compare_version(a, b)), expected);
    QCOMPARE(sign(Deb822Installer::compare_version(b, a)), -expected);
}

// Maker words, their beginnings and their neighbours spliced anywhere into generated versions
// compare exactly as the versions with the words written as "ubuntu", which hold none.
void TestDeb822Installer::makerWordsAnywhereCompareAsUbuntu()
{
    static const char *const words[] = {"dravi", "tirn", "ubuntu", "d", "t", "dra", "tir", "dravidravi", "tirnd", "u", "drav1"};
    const int wordCount = int(sizeof(words) / sizeof(words[0]));
    QRandomGenerator rng(20261215);
    const auto spliced = [&](QString v) {
        for (int i = 1 + rng.bounded(3); i > 0; --i)
            v.insert(rng.bounded(v.size() + 1), QString::fromLatin1(words[rng.bounded(wordCount)]));
        return v;
    };
    const auto as_ubuntu = [](QString v) {
        return v.replace(QStringLiteral("dravi"), QStringLiteral("ubuntu")).replace(QStringLiteral("tirn"), QStringLiteral("ubuntu"));
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = spliced(random_version(rng));
        const QString b = rng.bounded(2) ? spliced(a) : as_ubuntu(a);
        const int ours = sign(Deb822Installer::compare_version(a, b));
        const int expected = sign(Deb822Installer::compare_version(as_ubuntu(a), as_ubuntu(b)));
        if (ours != expected)
            QFAIL(qPrintable(QStringLiteral("%1 vs %2: %3, as ubuntu %4").arg(a, b).arg(ours).arg(expected)));
    }
}

void TestDeb822Installer::emptyVersionsAndPartsDefault()
{
    QCOMPARE(Deb822Installer::compare_version(QString(), QString("")), 0);
    QVERIFY(Deb822Installer::compare_version(QString(), "1.0") < 0);
    QVERIFY(Deb822Installer::compare_version("1.0", QString()) > 0);
    QVERIFY(Deb822Installer::compare_version("", "~") < 0);
    // dpkg refuses these spellings; here an empty part reads as "0".
    QCOMPARE(Deb822Installer::compare_version("1.0-", "1.0"), 0);
    QCOMPARE(Deb822Installer::compare_version(":1.0", "0:1.0-0"), 0);
    QVERIFY(Deb822Installer::compare_version("1:", "0.1") > 0);
}

void TestDeb822Installer::splitsEpochUpstreamAndRevision_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("plain") << "1.0" << QStringList{"0", "1.0", "0"};
    QTest::newRow("all three") << "2:1.0-3" << QStringList{"2", "1.0", "3"};
    QTest::newRow("last hyphen") << "2.0-1-3" << QStringList{"0", "2.0-1", "3"};
    QTest::newRow("first colon") << "1:2:3" << QStringList{"1", "2:3", "0"};
    QTest::newRow("empty pieces") << ":-" << QStringList{"0", "0", "0"};
    QTest::newRow("dravi replaced") << "1.0-1dravi2" << QStringList{"0", "1.0", "1ubuntu2"};
}

void TestDeb822Installer::splitsEpochUpstreamAndRevision()
{
    QFETCH(QString, version);
    QFETCH(QStringList, parts);
    const Deb822Installer::VersionParts split = Deb822Installer::split_version(version);
    QCOMPARE((QStringList{split.epoch, split.upstream, split.revision}), parts);
}

void TestDeb822Installer::charactersBeyondAsciiHaveWeights_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected");
    QTest::newRow("latin-1 letter before plus") << QString::fromUtf8("1.0é") << "1.0+" << -1;
    QTest::newRow("latin-1 letter after ascii letter") << QString::fromUtf8("1.0é") << "1.0z" << 1;
    QTest::newRow("latin-1 symbol after letters") << QString::fromUtf8("1.0×") << "1.0z" << 1;
    QTest::newRow("greek letter after end") << QString::fromUtf8("1.0Ω") << "1.0" << 1;
    QTest::newRow("greek letter like digit separator") << QString::fromUtf8("1Ω2") << QString::fromUtf8("1Ω3") << -1;
}

void TestDeb822Installer::charactersBeyondAsciiHaveWeights()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    QCOMPARE(sign(Deb822Installer::compare_version(a, b)), expected);
    QCOMPARE(sign(Deb822Installer::compare_version(b, a)), -expected);
    QCOMPARE(Deb822Installer::char_order(QChar(0x2022)), 256);
    QCOMPARE(Deb822Installer::char_order(QChar(0x3A9)), 0);
    QCOMPARE(Deb822Installer::char_order(QChar(0x663)), 0);
}

void TestDeb822Installer::checkVersionAppliesTheRelation_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("relation");
    QTest::addColumn<bool>("expected");
    const struct
    {
        int relation;
        bool older, equal, newer;
    } relations[] = {
        {ZeMetaType::LUT_None, false, false, false},
        {ZeMetaType::LUT_LessThan_Or_EqualTo, true, true, false},
        {ZeMetaType::LUT_GreaterThan_Or_EqualTo, false, true, true},
        {ZeMetaType::LUT_LessThan, true, false, false},
        {ZeMetaType::LUT_GreaterThan, false, false, true},
        {ZeMetaType::LUT_EqualTo, false, true, false},
        {ZeMetaType::LUT_NotEqualTo, true, false, true},
        {42, false, false, false},
    };
    for (const auto &r : relations) {
        const QByteArray n = QByteArray::number(r.relation);
        QTest::newRow(n + " older") << "1.0~rc1" << "1.0" << r.relation << r.older;
        QTest::newRow(n + " equal") << "1.0" << "1.0-0" << r.relation << r.equal;
        QTest::newRow(n + " same text") << "1.0" << "1.0" << r.relation << r.equal;
        QTest::newRow(n + " newer") << "1:0.1" << "1.0" << r.relation << r.newer;
        QTest::newRow(n + " empty limit") << "1.0" << "" << r.relation << true;
        QTest::newRow(n + " both empty") << "" << "" << r.relation << true;
        QTest::newRow(n + " empty version") << "" << "1.0" << r.relation << false;
    }
}

void TestDeb822Installer::checkVersionAppliesTheRelation()
{
    QFETCH(QString, version);
    QFETCH(QString, limit);
    QFETCH(int, relation);
    QFETCH(bool, expected);
    QCOMPARE(Deb822Installer::check_version(version, limit, relation), expected);
}

QTEST_GUILESS_MAIN(TestDeb822Installer)
#include "tst_deb822installer.moc"
