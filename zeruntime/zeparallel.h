#ifndef ZEPARALLEL_H
#define ZEPARALLEL_H

#include <functional>

namespace zemo {

// Runs independent pieces of work side by side: reading and hashing files that do not depend
// on one another. Each piece writes only its own slot of a result the caller made beforehand,
// and the caller judges the results in order afterwards, so that what it reports does not
// depend on which piece finished first.
//
//     QVector<QByteArray> digests(paths.size());
//     ZeParallel::for_each_index(paths.size(), [&](int index) { digests[index] = md5_of(paths.at(index)); });
class ZeParallel
{
public:
    // Calls work(0) ... work(count - 1), several at a time, and returns when all are done.
    static void for_each_index(int count, const std::function<void(int)> &work);
};

}

#endif
