// The command line of kavrix-setup: its options, the usage text, the choice
// between windows on the display and the unattended run, and the exit code
// of the run.

#include <cstdio>
#include <string_view>

#include "screen/x11/x11_presenter.h"
#include "setup/setup.h"

namespace kavrix::setup {

namespace {

namespace ws = windowing;

constexpr const char *kUsage =
    "Usage: kavrix-setup [--prefix DIR] [--unattended] [--source DIR]\n"
    "\n"
    "Installs the Kavrix plotting library: the library and its header, the map data,\n"
    "fonts and logos, the Ruby extension, the examples and the manual, a pkg-config\n"
    "file and a menu entry, which also goes into the menu folder of the desktop (of\n"
    "the user, or the system's for root; see $XDG_DATA_HOME and $XDG_DATA_DIRS); then\n"
    "records the library directory in the installation's settings file\n"
    "(DIR/etc/kavrix.conf, or the library's own for the build's prefix). Run by root\n"
    "into a folder the loader's configuration names, it runs /sbin/ldconfig.\n"
    "\n"
    "  --prefix DIR   the installation directory (default " KAVRIX_SETUP_DEFAULT_PREFIX "): an\n"
    "                 absolute path of letters, digits and / . _ - + , @ whose parent\n"
    "                 exists, not / itself; the directory window starts with it\n"
    "  --unattended   no windows and no questions: installs into the --prefix directory\n"
    "                 and writes the messages on standard error\n"
    "  --source DIR   the folder that holds kavrix-setup.manifest (default: the folder\n"
    "                 of this program)\n"
    "  --help         this text\n"
    "  --version      the version\n"
    "\n"
    "Without --unattended the setup shows its windows on the display of DISPLAY.\n"
    "Exit status: 0 installed, or cancelled by the user; 1 nothing installed (bad\n"
    "arguments, file list or directory, or a folder that cannot be made or written\n"
    "into); 2 installed, but some files or the settings file could not be written\n"
    "(each is named in a message).\n";

enum class Parsed { Run, Help, Version, Error };

// The value of "--name VALUE" or "--name=VALUE" into `value`; false when the
// argument is another option. A value that is missing or empty is refused
// with a message in `problem`: an empty directory is no directory, and must
// not stand for the default either.
bool option_value(std::string_view name, int argc, char **argv, int &i, std::string &value,
                  std::string &problem)
{
    const std::string_view argument = argv[i];
    if (argument == name) {
        if (i + 1 >= argc) {
            problem = std::string(name) + " needs a value";
            return true;
        }
        value = argv[++i];
    } else if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
               argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
    } else {
        return false;
    }
    if (value.empty()) problem = "the value of " + std::string(name) + " is empty";
    return true;
}

Parsed parse_arguments(int argc, char **argv, SetupOptions &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string value, problem;
        if (argument == "--help" || argument == "-h") return Parsed::Help;
        if (argument == "--version") return Parsed::Version;
        if (argument == "--unattended") {
            options.unattended = true;
        } else if (option_value("--prefix", argc, argv, i, value, problem)) {
            options.prefix = value;
        } else if (option_value("--source", argc, argv, i, value, problem)) {
            options.source = value;
        } else {
            problem = "unknown argument " + std::string(argument);
        }
        if (!problem.empty()) {
            std::fprintf(stderr, "kavrix-setup: %s\n", problem.c_str());
            return Parsed::Error;
        }
    }
    return Parsed::Run;
}

} // namespace

int setup_program(int argc, char **argv, SetupOptions options)
{
    switch (parse_arguments(argc, argv, options)) {
    case Parsed::Help:
        std::fputs(kUsage, stdout);
        return kExitDone;
    case Parsed::Version:
        std::printf("kavrix-setup %s\n", KAVRIX_SETUP_FULL_VERSION);
        return kExitDone;
    case Parsed::Error:
        std::fputs(kUsage, stderr);
        return kExitFailed;
    case Parsed::Run:
        break;
    }
    // From here to the end an interrupting signal ends the program, at its
    // windows too, also as the first process of a container (docker stop),
    // whom the signal alone would leave running.
    const InterruptionsEndTheRun interruptions;
    if (options.unattended) {
        x11::select_presenter(false);
        ws::set_unattended(ws::UnattendedSetting::On);
    } else if (!x11::select_presenter(true)) {
        // Without a display nobody could answer the windows.
        std::fputs("kavrix-setup: no display to show the setup windows on; to install without "
                   "windows, run kavrix-setup --unattended --prefix DIR\n",
                   stderr);
        return kExitFailed;
    }
    return run_setup(options);
}

} // namespace kavrix::setup
