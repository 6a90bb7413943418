// The loader of shared libraries: whether it looks in the installation's
// library folder, which its configuration file (with the files that file
// includes) and its trusted folders say, and bringing its cache up to date
// with ldconfig, which only root may do. A library in a folder the loader
// names stays unknown to it until ldconfig has run.

#include <cerrno>

#include <glob.h>
#include <spawn.h>
#include <sys/wait.h>

#include "setup/setup.h"

namespace kavrix::setup {

namespace {

// The configuration's files are a few lines each.
constexpr std::size_t kMaxConfigurationBytes = 64 * 1024;
// Files that include each other in a ring must not take the setup with them.
constexpr int kMaxIncludeDepth = 8;

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\v\f");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r\v\f") - start + 1);
}

// The word that opens a line, when a blank follows it.
bool opens_with(std::string_view line, std::string_view word)
{
    return line.size() > word.size() && line.substr(0, word.size()) == word &&
           is_blank(line[word.size()]);
}

void read_configuration(const std::filesystem::path &file, int depth,
                        std::vector<std::filesystem::path> &folders);

// "include" takes patterns separated by blanks; a relative one lies beside
// the file that names it.
void read_included(const std::filesystem::path &file, std::string_view patterns, int depth,
                   std::vector<std::filesystem::path> &folders)
{
    while (!(patterns = trimmed(patterns)).empty()) {
        const std::size_t end = patterns.find_first_of(" \t");
        std::filesystem::path pattern(patterns.substr(0, end));
        patterns = end == std::string_view::npos ? std::string_view() : patterns.substr(end);
        if (pattern.is_relative()) pattern = file.parent_path() / pattern;
        glob_t found{};
        if (::glob(pattern.c_str(), 0, nullptr, &found) == 0)
            for (std::size_t i = 0; i < found.gl_pathc; ++i)
                read_configuration(found.gl_pathv[i], depth + 1, folders);
        ::globfree(&found);
    }
}

// Each line names a folder, "include" names more files and "hwcap" is
// obsolete; '#' starts a comment. The old form "folder=type" counts as the
// folder.
void read_configuration(const std::filesystem::path &file, int depth,
                        std::vector<std::filesystem::path> &folders)
{
    std::string text;
    if (depth > kMaxIncludeDepth || !read_small_file(file, kMaxConfigurationBytes, text)) return;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty() || opens_with(line, "hwcap")) continue;
        if (opens_with(line, "include")) {
            read_included(file, line.substr(7), depth, folders);
            continue;
        }
        line = trimmed(line.substr(0, line.find('=')));
        while (line.size() > 1 && line.back() == '/') line.remove_suffix(1);
        if (!line.empty() && line.front() == '/') folders.emplace_back(line);
    }
}

bool names_same_folder(const std::filesystem::path &a, const std::filesystem::path &b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) || a.lexically_normal() == b.lexically_normal();
}

// The program by its absolute path, with no argument and an environment of
// its own, so that nothing of the caller's changes what it does.
bool run_ldconfig(const std::filesystem::path &command)
{
    char name[] = "ldconfig";
    char *arguments[] = {name, nullptr};
    char path[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    char *environment[] = {path, nullptr};
    pid_t child = 0;
    if (!command.is_absolute() ||
        ::posix_spawn(&child, command.c_str(), nullptr, nullptr, arguments, environment) != 0)
        return false;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

std::vector<std::filesystem::path> trusted_library_folders()
{
    std::vector<std::filesystem::path> folders = {"/lib", "/usr/lib"};
    const std::string_view multiarch = KAVRIX_SETUP_MULTIARCH;
    if (!multiarch.empty())
        for (const char *base : {"/lib/", "/usr/lib/"})
            folders.emplace_back(base + std::string(multiarch));
    return folders;
}

std::vector<std::filesystem::path> loader_folders(const LoaderSettings &loader)
{
    std::vector<std::filesystem::path> folders;
    read_configuration(loader.configuration, 0, folders);
    folders.insert(folders.end(), loader.trustedFolders.begin(), loader.trustedFolders.end());
    return folders;
}

LibraryLookup update_loader_cache(const LoaderSettings &loader, const std::string &libraryFolder,
                                  bool administrator)
{
    bool named = false;
    for (const std::filesystem::path &folder : loader_folders(loader))
        named = named || names_same_folder(folder, libraryFolder);
    if (!named) return LibraryLookup::NotNamed;
    if (!administrator) return LibraryLookup::NeedsAdministrator;
    return run_ldconfig(loader.ldconfig) ? LibraryLookup::CacheUpdated
                                         : LibraryLookup::CacheNotUpdated;
}

} // namespace kavrix::setup
