#ifndef ZELEGACYPATCHTREE_H
#define ZELEGACYPATCHTREE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes legacy patch trees for the tests: the declaration, module directories with real
// packages built by dpkg-deb, scripts and marker files, and packs a tree the ways a ".pp"
// file comes (a squashfs or ext4 image, a gzip tar archive).
//
//     ZeLegacyPatchTree tree(dir.filePath("tree"));
//     tree.write("info", "Demo\n1.0\nFixes.");
//     tree.add_package("core", "hello", "1.0");
//     ZeLegacyPatchTree::pack(ZeLegacyPatchTree::Squashfs, tree.root(), dir.filePath("demo.pp"), &error);
class ZeLegacyPatchTree
{
public:
    // PlainSquashfs: a squashfs image without compression or times, whose layout depends on
    // the tree's names and sizes alone: trees alike but in some bytes give images alike but in
    // those bytes.
    enum Packing { Squashfs, PlainSquashfs, Ext4, TarGz };

    explicit ZeLegacyPatchTree(const QString &root);

    QString root() const { return m_root; }
    QString path(const QString &relative) const;

    // Writes a file below the root (directories made as needed); mode as in chmod.
    bool write(const QString &relative, const QByteArray &content, int mode = 0644) const;
    // Builds name_version_arch.deb into the module directory; its path, or empty on failure.
    QString add_package(const QString &module, const QString &name, const QString &version,
                        const QString &arch = QStringLiteral("all"), const QStringList &extra_control = QStringList()) const;

    static bool pack(Packing packing, const QString &tree, const QString &file, QString *error = nullptr);
    // A patch "Bulky" 1.0 whose module holds megabytes of random data (which no packing
    // shrinks), as a ".pprom" beside its tree in directory/bulky, or packed as a gzip tar
    // archive or a squashfs image into directory/bulky.pp; its path, empty when it could not be
    // made.
    enum Form { Declaration, Archive, Image };
    static QString make_bulky(const QString &directory, Form form, int megabytes);

private:
    QString m_root;
};

#endif // ZELEGACYPATCHTREE_H
