// kavrix-setup: installs the distribution that the build prepared beside it.

#include "setup/setup.h"

namespace {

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
    kavrix::setup::SetupOptions defaults;
    defaults.prefix = kavrix::setup::default_install_directory();
    defaults.source = program_folder(argv[0]);
    return kavrix::setup::setup_program(argc, argv, defaults);
}
