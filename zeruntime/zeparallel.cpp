#include "zeparallel.h"

#include <QThread>
#include <QThreadPool>

namespace zemo {

void ZeParallel::for_each_index(int count, const std::function<void(int)> &work)
{
    if (count <= 1 || QThread::idealThreadCount() <= 1) {
        for (int index = 0; index < count; ++index)
            work(index);
        return;
    }
    QThreadPool pool;
    pool.setMaxThreadCount(qMin(count, QThread::idealThreadCount()));
    for (int index = 0; index < count; ++index)
        pool.start([&work, index] { work(index); });
    pool.waitForDone();
}

}
