#ifndef ZEWHOLEOUTPUT_H
#define ZEWHOLEOUTPUT_H

#include <QString>
#include <QtTest>

namespace zemo {
class ZeTask;
}

// Qt Test cuts the message of a failing QVERIFY2 at about 1 KB, which hides the part of a
// program's output or a task's log that tells why. These checks write the whole text to
// standard error before they fail.
//
//     ZE_VERIFY_OUTPUT(result.status == 0, result.out + result.err);
void print_whole_output(const char *check, const QString &output);
// A task's result code, message and every log line with its level, for such a check.
QString task_output(const zemo::ZeTask *task);

#define ZE_VERIFY_OUTPUT(condition, output)                                                                                  \
    do {                                                                                                                     \
        if (!(condition))                                                                                                    \
            print_whole_output(#condition, (output));                                                                        \
        QVERIFY2(condition, "the whole output is on standard error");                                                        \
    } while (false)

#endif // ZEWHOLEOUTPUT_H
