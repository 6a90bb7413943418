// The library directory, where fonts, map data and logos are looked up: the
// environment variable KAVRIX, then the directory given with kavenv, then the
// installation setting, then the compiled default.

#include "kernel/global_record.h"

namespace kavrix {

void qqgenv(const char *name, std::string &buffer, std::size_t length)
{
    const std::string key(name);
    std::string value;
    if (platform::get_environment(key == "KAVENV" ? "KAVRIX" : key.c_str(), value)) {
        buffer = value.substr(0, length);
        return;
    }
    if (key != "KAVRIX") return;
    if (platform::read_installation_directory(value)) buffer = value.substr(0, length);
    else buffer = std::string(platform::default_library_directory()).substr(0, length);
}

std::string library_directory(GlobalRecord *ctx)
{
    // The whole value: a directory cut to a fixed length would name another one.
    constexpr std::size_t kLength = std::string::npos;
    std::string directory;
    if (ctx->kernel.kavenvSet == 1) {
        directory = ctx->kernel.kavenvPath;
        qqgenv("KAVENV", directory, kLength);
    } else {
        qqgenv("KAVRIX", directory, kLength);
    }
    return directory;
}

std::filesystem::path library_subfolder(GlobalRecord *ctx, const char *folder)
{
    return std::filesystem::path(platform::native_path(library_directory(ctx))) / folder;
}

} // namespace kavrix
