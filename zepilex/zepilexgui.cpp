#include "zepilexgui.h"

#include "zepilexentry.h"

#include <QObject>

namespace zemo {

int run_gui(int, char **)
{
    print_err(QObject::tr("The windowed mode is not available yet."));
    return 1;
}

} // namespace zemo
