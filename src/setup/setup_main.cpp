// kavrix-setup: installs the distribution that the build prepared beside it.
// The command line, the choice between windows on the display and the
// unattended run, and the exit code of the run.

#include <cstdio>
#include <cstring>
#include <string_view>

#include "screen/x11/x11_presenter.h"
#include "setup/setup.h"

namespace {

namespace ws = kavrix::windowing;
using kavrix::setup::SetupOptions;

constexpr const char *kUsage =
    "Usage: kavrix-setup [--prefix DIR] [--unattended] [--source DIR]\n"
    "\n"
    "Installs the Kavrix plotting library: the library and its header, the map data,\n"
    "fonts and logos, the Ruby extension, the examples and the manual, a pkg-config\n"
    "file and a menu entry; then records the library directory in the installation's\n"
    "settings file (DIR/etc/kavrix.conf, or the library's own for the build's prefix).\n"
    "\n"
    "  --prefix DIR   the installation directory (default " KAVRIX_SETUP_DEFAULT_PREFIX "): an\n"
    "                 absolute path of letters, digits and / . _ - + , @ : whose parent\n"
    "                 exists; the directory window starts with it\n"
    "  --unattended   no windows and no questions: installs into the --prefix directory\n"
    "                 and writes the messages on standard error\n"
    "  --source DIR   the folder that holds kavrix-setup.manifest (default: the folder\n"
    "                 of this program)\n"
    "  --help         this text\n"
    "  --version      the version\n"
    "\n"
    "Without --unattended the setup shows its windows on the display of DISPLAY.\n"
    "Exit status: 0 installed, or cancelled by the user; 1 nothing installed (bad\n"
    "arguments, file list or directory); 2 installed, but some files or the settings\n"
    "file could not be written (each is named in a message).\n";

enum class Parsed { Run, Help, Version, Error };

// The value of "--name VALUE" or "--name=VALUE"; false when the argument is
// another option.
bool option_value(std::string_view name, int argc, char **argv, int &i, std::string &value,
                  bool &missing)
{
    const std::string_view argument = argv[i];
    if (argument == name) {
        missing = i + 1 >= argc;
        if (!missing) value = argv[++i];
        return true;
    }
    if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
        argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
    }
    return false;
}

Parsed parse_arguments(int argc, char **argv, SetupOptions &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string value;
        bool missing = false;
        if (argument == "--help" || argument == "-h") return Parsed::Help;
        if (argument == "--version") return Parsed::Version;
        if (argument == "--unattended") {
            options.unattended = true;
        } else if (option_value("--prefix", argc, argv, i, value, missing)) {
            options.prefix = value;
        } else if (option_value("--source", argc, argv, i, value, missing)) {
            options.source = value;
        } else {
            std::fprintf(stderr, "kavrix-setup: unknown argument %s\n", argv[i]);
            return Parsed::Error;
        }
        if (missing) {
            std::fprintf(stderr, "kavrix-setup: %s needs a value\n", argv[i]);
            return Parsed::Error;
        }
    }
    return Parsed::Run;
}

// The program's own folder, where the build puts the manifest.
std::filesystem::path program_folder(const char *argv0)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    return std::filesystem::absolute(argv0, error).parent_path();
}

} // namespace

int main(int argc, char **argv)
{
    SetupOptions options;
    switch (parse_arguments(argc, argv, options)) {
    case Parsed::Help:
        std::fputs(kUsage, stdout);
        return kavrix::setup::kExitDone;
    case Parsed::Version:
        std::printf("kavrix-setup %s\n", KAVRIX_SETUP_FULL_VERSION);
        return kavrix::setup::kExitDone;
    case Parsed::Error:
        std::fputs(kUsage, stderr);
        return kavrix::setup::kExitFailed;
    case Parsed::Run:
        break;
    }
    if (options.source.empty()) options.source = program_folder(argv[0]);
    if (options.unattended) {
        kavrix::x11::select_presenter(false);
        ws::set_unattended(ws::UnattendedSetting::On);
    } else if (!kavrix::x11::select_presenter(true)) {
        // Without a display nobody could answer the windows.
        std::fputs("kavrix-setup: no display to show the setup windows on; to install without "
                   "windows, run kavrix-setup --unattended --prefix DIR\n",
                   stderr);
        return kavrix::setup::kExitFailed;
    }
    return kavrix::setup::run_setup(options);
}
