#ifndef ZEPILEXGUI_H
#define ZEPILEXGUI_H

namespace zemo {

// The windowed start: opens the main window and returns the exit status of the event loop.
int run_gui(int argc, char **argv);

} // namespace zemo

#endif // ZEPILEXGUI_H
