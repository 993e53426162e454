#ifndef ZEGONEINSTALLER_H
#define ZEGONEINSTALLER_H

#include "task/zeinstalljournal.h"

// An entry among the unfinished installations as a killed installer leaves it: a copy of the
// test program writes it and ends, so the installer it names no longer runs. A test program
// that uses it hands its main() over first:
//
//     int main(int argc, char *argv[])
//     {
//         if (zegone::is_writer())
//             return zegone::write_entry(argc, argv);
//         ...
//     }
//     QVERIFY(zegone::write_entry_of_a_gone_installer(entry));
namespace zegone {

bool write_entry_of_a_gone_installer(const zemo::ZeInstallJournal::Entry &entry);
bool is_writer();
int write_entry(int argc, char *argv[]);

}

#endif // ZEGONEINSTALLER_H
