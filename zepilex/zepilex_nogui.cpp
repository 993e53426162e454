#include "zepilex_nogui.h"

#include "zepilexentry.h"

#include <QObject>

namespace zemo {

int run_nogui(int, char **)
{
    print_err(QObject::tr("The console mode (--nogui) is not available yet."));
    return 1;
}

} // namespace zemo
