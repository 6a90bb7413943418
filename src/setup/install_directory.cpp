// The installation directory: the layout below it, the checks a directory
// must pass before anything is written, and the creation of the folders the
// manifest's files go into; and the folder outside it where the desktop
// reads menu entries.

#include <cerrno>
#include <cstdlib>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "setup/setup.h"

namespace kavrix::setup {

namespace {

constexpr const char *kDirectoryCaption = "Kavrix Setup";

std::string below(const std::string &installDir, const char *subpath)
{
    return (std::filesystem::path(installDir) / subpath).string();
}

// The directory is written into the pkg-config file, the menu entry's
// command line, the settings file and the path lists the final box names
// (LD_LIBRARY_PATH, PKG_CONFIG_PATH, RUBYLIB): besides letters in any script
// it may hold only characters that none of them reads as syntax (no blanks,
// quotes, '$', '%', '#', '\', '~', and no ':', which splits a path list).
bool is_plain_path_character(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("/._-+,@").find(c) != std::string_view::npos;
}

bool is_existing_non_directory(const std::string &dir)
{
    struct stat info {};
    return ::stat(dir.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Every folder the entries' targets lie in, and the settings file's folder
// when it lies in the installation, relative and parents first, with the
// installation directory itself as ""; true for those that receive a file.
std::map<std::string, bool> folders_below(const std::string &installDir,
                                          const std::vector<ManifestEntry> &entries)
{
    std::map<std::string, bool> folders{{std::string(), false}};
    auto add_receiving = [&](const std::filesystem::path &relative) {
        std::filesystem::path folder;
        for (const auto &part : relative) {
            folder /= part;
            folders.emplace(folder.string(), false);
        }
        folders[relative.string()] = true;
    };
    for (const ManifestEntry &entry : entries)
        add_receiving(std::filesystem::path(entry.target).parent_path());
    const std::filesystem::path settings =
        settings_file_of(installDir).parent_path().lexically_relative(installDir);
    if (!settings.empty() && *settings.begin() != "..") add_receiving(settings);
    return folders;
}

// One level, as mkdir makes it; a folder that is there already (or a link to
// one) is used. Any failure stops the run before a file is copied: the files
// meant for the folder could not be written, and the box names the folder
// and the reason, where the files' own failures would not say why. A file is
// replaced through its folder (it is written beside itself and renamed), so
// the rights of the folders that receive files are all that decide whether
// they can be; a folder that only holds folders may be another user's, as
// the top of a prefix often is.
bool make_folder(const std::string &folder, bool receivesFiles, WindowHandle owner)
{
    const auto stop = [&](const char *what, int error) {
        show_message(std::string(what) + folder + ": " + std::generic_category().message(error),
                     kDirectoryCaption, owner);
        return false;
    };
    if (const int error = make_public_folder(folder))
        return stop("Cannot create directory ", error);
    // The effective user's rights, as the writes will meet them; a read-only
    // file system answers EROFS.
    if (receivesFiles && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return stop("Cannot write into directory ", errno);
    return true;
}

bool is_root_folder(const std::string &dir)
{
    std::error_code error;
    return std::filesystem::equivalent(dir, "/", error);
}

} // namespace

bool has_control_character(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
    return false;
}

bool is_utf8_text(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = -1;
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xC2 && lead < 0xE0)
            extra = 1;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2;
        else if (lead >= 0xF0 && lead < 0xF5)
            extra = 3;
        // The lead byte and its continuation bytes must all be there.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::string library_directory_of(const std::string &installDir)
{
    return below(installDir, KAVRIX_SETUP_DATADIR "/kavrix");
}

std::filesystem::path settings_file_of(const std::string &installDir)
{
    if (installDir == KAVRIX_SETUP_DEFAULT_PREFIX) return KAVRIX_SETUP_SETTINGS_FILE;
    return below(installDir, KAVRIX_SETUP_SYSCONFDIR "/kavrix.conf");
}

std::string shared_library_directory_of(const std::string &installDir)
{
    return below(installDir, KAVRIX_SETUP_LIBDIR);
}

std::string default_install_directory()
{
    return KAVRIX_SETUP_DEFAULT_PREFIX;
}

std::filesystem::path desktop_menu_folder(bool administrator)
{
    // The XDG base directory rules take absolute folders only; an empty or relative
    // one counts as not set.
    const auto absolute = [](const char *value) {
        return value != nullptr && value[0] == '/' ? std::filesystem::path(value)
                                                   : std::filesystem::path();
    };
    if (administrator) {
        const char *dirs = std::getenv("XDG_DATA_DIRS");
        std::string_view list = dirs != nullptr ? dirs : "";
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            const std::string folder(list.substr(0, colon));
            if (!folder.empty() && folder.front() == '/')
                return std::filesystem::path(folder) / "applications";
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
        return "/usr/local/share/applications";
    }
    std::filesystem::path data = absolute(std::getenv("XDG_DATA_HOME"));
    if (data.empty()) {
        std::filesystem::path home = absolute(std::getenv("HOME"));
        if (home.empty())
            if (const passwd *user = ::getpwuid(::geteuid())) home = absolute(user->pw_dir);
        if (home.empty()) return {};
        data = home / ".local/share";
    }
    return data / "applications";
}

std::string normalised_directory(std::string_view typed)
{
    std::string dir(typed);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::string install_directory_problem(const std::string &dir)
{
    if (dir.empty()) return "<<<< No installation directory is given";
    if (has_control_character(dir))
        return "<<<< The installation directory holds a control character";
    if (!is_utf8_text(dir)) return "<<<< The installation directory is not UTF-8 text";
    if (dir.front() != '/')
        return "<<<< The installation directory must be an absolute path:\n" + dir;
    for (char c : dir)
        if (!is_plain_path_character(c))
            return "<<<< The installation directory may hold only letters, digits and / . _ - + , "
                   "@\n" +
                   dir;
    const std::string library = library_directory_of(dir);
    if (library.size() > kMaxLibraryDirectoryLength)
        return "<<<< The installation directory is too long: its library directory\n" + library +
               "\nhas more than " + std::to_string(kMaxLibraryDirectoryLength) + " bytes";
    // The installation's folders would lie among the system's own (/lib,
    // /share, /etc/kavrix.conf).
    if (is_root_folder(dir))
        return "<<<< The installation directory cannot be the root folder " + dir;
    if (is_existing_non_directory(dir)) return "<<<< The installation directory is a file:\n" + dir;
    return std::string();
}

bool create_install_dirs(const std::string &installDir, const std::vector<ManifestEntry> &entries,
                         WindowHandle owner)
{
    for (const auto &[folder, receivesFiles] : folders_below(installDir, entries)) {
        const std::string path =
            folder.empty() ? installDir : (std::filesystem::path(installDir) / folder).string();
        if (!make_folder(path, receivesFiles, owner)) return false;
    }
    return true;
}

} // namespace kavrix::setup
