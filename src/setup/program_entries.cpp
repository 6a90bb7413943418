// The files that stand in for a program group: the freedesktop menu entry of
// the manual and the pkg-config file, made from the templates the build puts
// beside the manifest, with the installation directory in place of their
// placeholder. `cmake --install` fills the same templates with its prefix.

#include "setup/setup.h"

namespace kavrix::setup {

namespace {

// The templates are a few lines each.
constexpr std::size_t kMaxTemplateBytes = 64 * 1024;

std::string with_directory(std::string text, const std::string &installDir)
{
    for (std::size_t at = text.find(kPrefixPlaceholder); at != std::string::npos;
         at = text.find(kPrefixPlaceholder, at + installDir.size()))
        text.replace(at, kPrefixPlaceholder.size(), installDir);
    return text;
}

bool write_from_template(const ManifestEntry &entry, const std::filesystem::path &sourceDir,
                         const std::string &installDir)
{
    const std::filesystem::path source = sourceDir / entry.source;
    std::string text;
    if (!read_small_file(source, kMaxTemplateBytes, text)) {
        show_message("<<<< Cannot open file " + source.string(), "Setup");
        return false;
    }
    return write_text_file(std::filesystem::path(installDir) / entry.target,
                           with_directory(std::move(text), installDir));
}

} // namespace

void write_program_entries(const std::vector<ManifestEntry> &entries,
                           const std::filesystem::path &sourceDir, const std::string &installDir,
                           SetupTally &tally)
{
    for (const ManifestEntry &entry : entries) {
        if (entry.kind != EntryKind::Template) continue;
        ++(write_from_template(entry, sourceDir, installDir) ? tally.installed : tally.failed);
    }
}

} // namespace kavrix::setup
