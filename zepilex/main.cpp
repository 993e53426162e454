#include "zepilexcommandline.h"
#include "zepilexentry.h"

#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using zemo::ZePilexCommandLine;

int main(int argc, char *argv[])
{
    // pkexec hands on the mask of whoever started the window: what root creates (the log and
    // report directories, the cache's parents, whatever the scripts write) is never writable
    // by others, as under sudo.
    if (geteuid() == 0)
        umask(umask(0) | S_IWGRP | S_IWOTH);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGTERM, SIG_IGN);
    // The table (and the definitions it reads) exists before the exit handler is registered,
    // so both are destroyed only after the handler has run.
    ZePilexCommandLine *command_line = ZePilexCommandLine::instance();
    std::atexit(zemo::cleanup_selfgz_dir);
    command_line->set_arguments(argc, argv);
    ZePilexCommandLine::hide_keys(argc, argv);

    if (!command_line->parse())
        return zemo::print_parse_error();
    if (!command_line->any_option_set())
        return zemo::print_help();
    if (command_line->is_set(ZePilexCommandLine::Version))
        return zemo::print_version();
    if (command_line->is_set(ZePilexCommandLine::Help))
        return zemo::print_help();
    return zemo::process_exit_status(zemo::dispatch_mode(argc, argv));
}
