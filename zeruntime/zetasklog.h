#ifndef ZETASKLOG_H
#define ZETASKLOG_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace zemo {

// One entry of a task's log. A value type, so it travels through queued and blocking-queued
// connections to the views; a child's entry re-logged by its parent keeps the child's name.
struct ZeTaskLog
{
    QString name;
    int level = 1; // a ZeMetaType::LogLevel value
    QDateTime time;
    double progress = 0;
    QString text;
};

}

Q_DECLARE_METATYPE(zemo::ZeTaskLog)

#endif
