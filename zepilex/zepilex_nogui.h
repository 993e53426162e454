#ifndef ZEPILEX_NOGUI_H
#define ZEPILEX_NOGUI_H

namespace zemo {

// The console start (--nogui): runs one command of the command line and returns the exit
// status.
int run_nogui(int argc, char **argv);

} // namespace zemo

#endif // ZEPILEX_NOGUI_H
