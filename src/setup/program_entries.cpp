// The files that stand in for a program group: the freedesktop menu entry of
// the manual and the pkg-config file, made from the templates the build puts
// beside the manifest, with the installation directory in place of their
// placeholder. `cmake --install` fills the same templates with its prefix.
// A desktop reads menu entries only from its menu folders, so the menu entry
// also goes into the user's (or, for the administrator, the system's) menu
// folder, whatever the installation directory. Which of the manifest's
// files this run installed tells what the final box names.

#include <cerrno>
#include <optional>
#include <system_error>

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

// The text of a template with the directory in it; nothing when the
// template cannot be read.
std::optional<std::string> text_from_template(const ManifestEntry &entry,
                                              const std::filesystem::path &sourceDir,
                                              const std::string &installDir)
{
    const std::filesystem::path source = sourceDir / entry.source;
    std::string text;
    if (!read_small_file(source, kMaxTemplateBytes, text)) {
        show_message("<<<< Cannot open file " + source.string() + ": " +
                         unreadable_reason(source, errno),
                     "Setup");
        return std::nullopt;
    }
    return with_directory(std::move(text), installDir);
}

bool is_menu_entry(const ManifestEntry &entry)
{
    const std::filesystem::path target(entry.target);
    return target.parent_path() == KAVRIX_SETUP_DATADIR "/applications" &&
           target.extension() == ".desktop";
}

// The menu entry in the menu folder, made when missing; false after the box
// that says why it could not be written.
bool write_menu_copy(const std::filesystem::path &file, const std::string &text)
{
    const std::filesystem::path folder = file.parent_path();
    std::filesystem::path failed;
    if (const int error = make_public_folders(folder, failed)) {
        show_message("<<<< Cannot create the menu folder " + folder.string() +
                         (failed == folder ? "" : " at " + failed.string()) + ": " +
                         std::generic_category().message(error),
                     "Setup");
        return false;
    }
    return write_text_file(file, text);
}

// True when the menu folder is the installation's own (the administrator
// installing where the desktop looks): the entry is there already.
bool same_folder(const std::filesystem::path &a, const std::filesystem::path &b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

bool was_installed(const ManifestEntry &entry, const SetupTally &tally)
{
    return tally.failedTargets.count(entry.target) == 0;
}

// The folder below the installation directory of the first entry that is
// the one sought, when this run installed it; empty otherwise.
template <class Sought>
std::string installed_folder_of(const std::vector<ManifestEntry> &entries,
                                const std::string &installDir, const SetupTally &tally,
                                Sought sought)
{
    for (const ManifestEntry &entry : entries)
        if (sought(entry) && was_installed(entry, tally))
            return (std::filesystem::path(installDir) / entry.target).parent_path().string();
    return std::string();
}

// lib<name>.so and its versions, files and links, directly in the library
// folder, where the loader and the linker look for them.
bool is_shared_library(const ManifestEntry &entry)
{
    const std::filesystem::path target(entry.target);
    const std::string name = target.filename().string();
    return entry.kind != EntryKind::Template && target.parent_path() == KAVRIX_SETUP_LIBDIR &&
           name.rfind("lib", 0) == 0 && name.find(".so") != std::string::npos;
}

} // namespace

std::string write_program_entries(const std::vector<ManifestEntry> &entries,
                                  const std::filesystem::path &sourceDir,
                                  const std::string &installDir, SetupTally &tally,
                                  const std::filesystem::path &menuFolder)
{
    std::string menuEntry;
    for (const ManifestEntry &entry : entries) {
        if (entry.kind != EntryKind::Template) continue;
        const std::optional<std::string> text = text_from_template(entry, sourceDir, installDir);
        const std::filesystem::path installed = std::filesystem::path(installDir) / entry.target;
        const bool written = text && write_text_file(installed, *text);
        ++(written ? tally.installed : tally.failed);
        if (!written) tally.failedTargets.insert(entry.target);
        if (!text || !is_menu_entry(entry)) continue;
        if (menuFolder.empty()) {
            show_message("<<<< No menu folder for " + installed.filename().string() +
                             ": the user's home is not known",
                         "Setup");
            ++tally.failed;
            continue;
        }
        if (same_folder(menuFolder, installed.parent_path())) {
            if (written) menuEntry = installed.string();
            continue;
        }
        const std::filesystem::path copy = menuFolder / installed.filename();
        if (!write_menu_copy(copy, *text)) {
            ++tally.failed;
            continue;
        }
        ++tally.installed;
        menuEntry = copy.string();
    }
    return menuEntry;
}

std::string installed_ruby_folder(const std::vector<ManifestEntry> &entries,
                                  const std::string &installDir, const SetupTally &tally)
{
    return installed_folder_of(entries, installDir, tally, [](const ManifestEntry &entry) {
        return entry.kind == EntryKind::File &&
               std::filesystem::path(entry.target).filename() == "kavrix.so";
    });
}

std::string installed_pkgconfig_folder(const std::vector<ManifestEntry> &entries,
                                       const std::string &installDir, const SetupTally &tally)
{
    return installed_folder_of(entries, installDir, tally, [](const ManifestEntry &entry) {
        return entry.kind == EntryKind::Template &&
               std::filesystem::path(entry.target).extension() == ".pc";
    });
}

bool shared_library_installed(const std::vector<ManifestEntry> &entries, const SetupTally &tally)
{
    bool found = false;
    for (const ManifestEntry &entry : entries) {
        if (!is_shared_library(entry)) continue;
        if (!was_installed(entry, tally)) return false;
        found = true;
    }
    return found;
}

} // namespace kavrix::setup
