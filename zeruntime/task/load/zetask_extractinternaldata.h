#ifndef ZETASK_EXTRACTINTERNALDATA_H
#define ZETASK_EXTRACTINTERNALDATA_H

#include "zetask.h"

#include <QScopedPointer>
#include <QSharedPointer>
#include <QString>

namespace zemo {

class ZeHeldDirectory;
class ZePatch;

// Writes a native patch's internal data into a new directory of a save path: its package
// files (ETT_Package), or an authoring project (ETT_Project: project file, "container" with
// the packages, and the configuration data). A protected patch is reloaded with the
// extraction key first. Construct it with all inputs, start it, and once its thread has
// finished read code(); on success the output lies at output_directory(), and message() says
// where what could not be removed of an earlier output, or of what killed runs left, was kept,
// one line each, if anything was. A failed run leaves no output directory behind; a killed one
// leaves its hidden staging directory, which the next extraction into that folder removes.
class ZeTask_ExtractInternalData : public ZeTask
{
    Q_OBJECT

public:
    ZeTask_ExtractInternalData(QSharedPointer<ZePatch> patch, const QString &savepath, ZeMetaType::ExtractTargetType target,
                               const QString &key, QObject *parent = nullptr);
    ~ZeTask_ExtractInternalData() override;

    // The save directory, canonical once the run has validated it; after a successful run,
    // where that very directory lies then (it may have been moved meanwhile).
    QString savepath() const;
    // The output directory's name: target word, patch name, version and architecture, made a
    // bare file name.
    QString dirname() const;
    // savepath() + "/" + dirname(): where the output lies on success.
    QString output_directory() const;

signals:
    void step_changed(zemo::ZeMetaType::ExtractStep step);

protected:
    void run() override;

private:
    void make_dirname();
    // The steps and the targets: each returns true on success, else leaves the texts (or has
    // finished the task itself when it was interrupted).
    bool validate_basic_data(QString &error, QString &suggestion);
    bool apply_extraction_key(QString &error, QString &suggestion);
    bool start_extracting_data(QString &error, QString &suggestion);
    bool extract_project(QString &error, QString &suggestion);
    bool extract_packages(QString &error, QString &suggestion);

    static void changed_save_path_texts(QString &error, QString &suggestion);
    static void unwritable_texts(QString &error, QString &suggestion);
    // The save path's file system does not keep root's work there root's alone.
    static void not_private_texts(const QString &refusal, QString &error, QString &suggestion);
    // The output is built in a private directory beside its place and moved there at the end.
    bool create_output_directory(QString &error, QString &suggestion);
    // What extractions that were killed left in the save folder: the staging directories that
    // their mark tells for a run that is gone, as far as they are provably that run's. What
    // cannot be told for one stays, and the result's message says so.
    void remove_leftovers();
    // Said in the log and in the result's message of a successful run.
    void add_notice(const QString &text);
    bool publish_output(QString &error, QString &suggestion);
    // Where renameat2's flags are refused: an earlier output is moved aside into a directory
    // of its own first (and back on failure). Returns 0 or the errno of the failure; replaced
    // tells whether there was an earlier output, which aside then holds.
    int publish_output_plainly(ZeHeldDirectory &aside, bool &replaced);
    // The earlier output displaced by the new one, from aside where that holds it, else from
    // under the staging name; what stays is said in the log and the result's message.
    void remove_earlier_output(ZeHeldDirectory &aside);
    bool write_project_file(QString &error, QString &suggestion);
    // The archives go into the open destination directory.
    bool unpack_sources(int destination, QString &error, QString &suggestion);
    // Unpacks root's private copy of the archive, of a package source (label) as the loading
    // verified it when verified is set; missing when there is no archive (the caller's case).
    bool unpack_patch_archive(const QString &archive, const QString &label, bool verified, int destination, bool &missing,
                              QString &error, QString &suggestion);
    // The copy of the patch's archive, named in the texts as the archive itself; why it failed
    // in refusal.
    bool unpack_archive(const QString &copy, const QString &archive, int destination, QString &refusal);
    // Root's private directory of this run, made when first asked for; empty when it cannot be.
    QString scratch_directory();
    // The patch's configuration folder, when it has one, into the output.
    bool copy_config_directory(QString &error, QString &suggestion);
    void set_output_group_and_mode();
    void pause();

    struct Private;
    QScopedPointer<Private> d;
};

}

#endif // ZETASK_EXTRACTINTERNALDATA_H
