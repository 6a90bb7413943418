// The installation settings file, which stands where other systems keep a
// registry key: "Path=" names the library directory that the library's
// look-up reads when KAVRIX is not set, "Version=" the installed version.
// Other lines (the drivers of symfil, comments) are kept as they are.

#include "setup/setup.h"

namespace kavrix::setup {

namespace {

// A settings file is a few lines; a larger one is not ours to keep.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

bool starts_with_key(std::string_view line, std::string_view key)
{
    return line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=';
}

// The text with the first line of each key replaced, later ones dropped and
// missing ones appended.
std::string with_settings(std::string_view old,
                          const std::vector<std::pair<std::string, std::string>> &settings)
{
    std::vector<bool> written(settings.size(), false);
    std::string text;
    std::size_t start = 0;
    while (start < old.size()) {
        std::size_t end = old.find('\n', start);
        if (end == std::string_view::npos) end = old.size();
        const std::string_view line = old.substr(start, end - start);
        start = end + 1;
        bool isSetting = false;
        for (std::size_t i = 0; i < settings.size() && !isSetting; ++i) {
            if (!starts_with_key(line, settings[i].first)) continue;
            isSetting = true;
            if (!written[i]) text += settings[i].first + "=" + settings[i].second + "\n";
            written[i] = true;
        }
        if (!isSetting) text += std::string(line) + "\n";
    }
    for (std::size_t i = 0; i < settings.size(); ++i)
        if (!written[i]) text += settings[i].first + "=" + settings[i].second + "\n";
    return text;
}

} // namespace

bool write_installation_settings(const std::filesystem::path &file, const std::string &path,
                                 const std::string &version)
{
    // A link at the settings file's name is not read (it could show another
    // file's contents in ours) and is replaced by a file of its own.
    std::string old;
    if (!read_small_file(file, kMaxSettingsBytes, old, false))
        old = "# Kavrix installation settings: Path is the library directory (fonts, map data,\n"
              "# logos) the library uses when the environment variable KAVRIX is not set.\n";
    return write_text_file(file, with_settings(old, {{"Path", path}, {"Version", version}}));
}

} // namespace kavrix::setup
