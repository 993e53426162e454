#include "zewholeoutput.h"

#include "zedefine.h"
#include "zetask.h"

#include <cstdio>

void print_whole_output(const char *check, const QString &output)
{
    const QByteArray text = output.toUtf8();
    std::fprintf(stderr, "--- %s failed; the whole output follows ---\n", check);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fprintf(stderr, "\n--- end of the output ---\n");
    std::fflush(stderr);
}

QString task_output(const zemo::ZeTask *task)
{
    QString text = QStringLiteral("code %1: %2\n").arg(task->code()).arg(task->message());
    for (const zemo::ZeTaskLog &entry : task->logs())
        text += zemo::ZeDefine::instance()->log_level_text(entry.level) + QLatin1Char(' ') + entry.text + QLatin1Char('\n');
    return text;
}
