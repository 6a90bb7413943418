// POSIX implementation of the operating-system services of platform.h.

#include "kernel/platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavrix::platform {

namespace {

// Constructed on first use and never destroyed, so that threads still running
// at process exit can leave it safely.
std::recursive_mutex &library_lock()
{
    static auto *lock = new std::recursive_mutex;
    return *lock;
}

std::atomic<ClockFunction> test_clock{nullptr};
std::atomic<const char *> settings_file_override{nullptr};

// Reads one line without its line feed. A line longer than limit bytes is
// read to its end but comes back one byte longer than the limit, so that no
// part of it is ever taken for a line of its own. False at the end of the file.
bool read_bounded_line(std::FILE *file, std::size_t limit, std::string &line)
{
    line.clear();
    int c = std::getc(file);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getc(file))
        if (line.size() <= limit) line.push_back(static_cast<char>(c));
    return true;
}

bool epoch_from_environment(std::time_t &seconds)
{
    const char *text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0') return false;
    char *end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < 0) return false;
    seconds = static_cast<std::time_t>(value);
    return true;
}

DateTime from_tm(const std::tm &t)
{
    return DateTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

constexpr std::size_t kLargePage = std::size_t{2} << 20;

} // namespace

void lock_enter() { library_lock().lock(); }
void lock_leave() { library_lock().unlock(); }

std::uint8_t *allocate_large_block(std::size_t bytes)
{
    if (bytes < kLargePage / 2) return static_cast<std::uint8_t *>(std::malloc(bytes + 1));
    if (bytes > SIZE_MAX - kLargePage) return nullptr;
    const std::size_t pages = (bytes + kLargePage - 1) / kLargePage;
    void *block = std::aligned_alloc(kLargePage, pages * kLargePage);
    if (block == nullptr) return nullptr;
    // The whole large pages it fills, and the last one when the block fills
    // at least half of it: a smaller rest stays on small pages, so that the
    // block takes little more memory than its size. Only a hint.
    const std::size_t rest = bytes % kLargePage;
    const std::size_t large = bytes - rest + (rest >= kLargePage / 2 ? kLargePage : 0);
    if (large > 0) madvise(block, large, MADV_HUGEPAGE);
    return static_cast<std::uint8_t *>(block);
}

void prefer_large_pages(void *block, std::size_t bytes)
{
    if (block == nullptr || bytes < 4 * kLargePage) return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kLargePage - 1) / kLargePage * kLargePage;
    const std::uintptr_t end = (start + bytes) / kLargePage * kLargePage;
    if (end > first) madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

void free_large_block(std::uint8_t *block)
{
    std::free(block);
}

std::uint64_t current_thread_id()
{
    static std::atomic<std::uint64_t> next_id{1};
    thread_local const std::uint64_t id = next_id.fetch_add(1, std::memory_order_relaxed);
    return id;
}

DateTime local_date_time()
{
    if (ClockFunction clock = test_clock.load()) return clock();
    std::tm parts{};
    std::time_t seconds = 0;
    if (epoch_from_environment(seconds)) {
        gmtime_r(&seconds, &parts);
    } else {
        seconds = std::time(nullptr);
        localtime_r(&seconds, &parts);
    }
    return from_tm(parts);
}

void set_clock_for_testing(ClockFunction clock) { test_clock.store(clock); }

bool path_exists(const char *path)
{
    struct stat info{};
    if (::lstat(path, &info) == 0) return true;
    switch (errno) {
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case ELOOP:
    case ENAMETOOLONG:
        // No path leads to such an entry: a folder on the way is missing, is
        // no folder or may not be searched, or the name is too long. Nothing
        // can be found or made under it, and making it fails by itself.
        return false;
    default:
        // The entry may be there (a failure of the system, not of the path).
        return true;
    }
}

std::FILE *create_exclusive(const char *path, bool binary)
{
    (void)binary; // POSIX streams make no difference between text and binary
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE *file = ::fdopen(fd, "w");
    if (file == nullptr) ::close(fd);
    return file;
}

std::FILE *open_for_append(const char *path)
{
    int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE *file = ::fdopen(fd, "a");
    if (file == nullptr) ::close(fd);
    return file;
}

bool read_file_start(const char *path, std::size_t limit, std::string &bytes)
{
    std::FILE *file = std::fopen(path, "rbe");
    if (file == nullptr) return false;
    bytes.clear();
    try {
        char chunk[16384];
        while (bytes.size() < limit) {
            const std::size_t got =
                std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), file);
            if (got == 0) break;
            bytes.append(chunk, got);
        }
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
    return true;
}

bool remove_file(const char *path)
{
    // Only a plain file or a link is ever removed: a device, pipe or socket
    // that happens to carry the name stays.
    if (!is_plain_file_or_link(path)) return false;
    return ::unlink(path) == 0;
}

bool is_plain_file_or_link(const char *path)
{
    struct stat info{};
    return ::lstat(path, &info) == 0 && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
}

bool may_remove_entry(const char *path)
{
    // Only "/" separates folders here: a backslash is part of a file name.
    const std::string_view name(path);
    const std::size_t slash = name.find_last_of('/');
    const std::string folder =
        slash == std::string_view::npos ? "." : std::string(name.substr(0, slash + 1));
    // The effective ids decide, as they do for unlink and rename.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat folder_info{}, entry_info{};
    if (::stat(folder.c_str(), &folder_info) != 0 || ::lstat(path, &entry_info) != 0) return false;
    if ((folder_info.st_mode & S_ISVTX) == 0) return true;
    const uid_t self = ::geteuid();
    return self == 0 || entry_info.st_uid == self || folder_info.st_uid == self;
}

bool replace_file(const char *from, const char *to)
{
    // A pipe, device or socket that took the name meanwhile is not replaced
    // (rename would); a directory makes rename fail by itself.
    if (path_exists(to) && !is_plain_file_or_link(to)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from, to) == 0;
}

std::size_t directory_part_length(std::string_view name)
{
    std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string native_path(std::string_view path)
{
    std::string result(path);
    for (char &c : result)
        if (c == '\\') c = '/';
    return result;
}

bool get_environment(const char *name, std::string &value)
{
    const char *text = std::getenv(name);
    if (text == nullptr) return false;
    value = text;
    return true;
}

namespace {

bool ends_with_folder(std::string_view folder, std::string_view subfolder)
{
    return !subfolder.empty() && folder.size() > subfolder.size() &&
           folder.substr(folder.size() - subfolder.size()) == subfolder &&
           folder[folder.size() - subfolder.size() - 1] == '/';
}

// The settings file of the installation whose library (or Ruby extension)
// this code was loaded from: an installation in another prefix than the
// build's keeps its own below that prefix. Empty when the code does not lie
// in an installation's library or Ruby folder (a build tree, a program that
// linked the archive).
std::string settings_file_beside_library()
{
#ifdef KAVRIX_INSTALL_RUBYDIR
    constexpr std::string_view ruby_folder = KAVRIX_INSTALL_RUBYDIR;
#else
    constexpr std::string_view ruby_folder;
#endif
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&settings_file_beside_library), &info) == 0 ||
        info.dli_fname == nullptr)
        return std::string();
    const std::string_view object(info.dli_fname);
    const std::size_t folder_length = directory_part_length(object);
    if (folder_length == 0) return std::string();
    const std::string_view folder = object.substr(0, folder_length - 1);
    for (std::string_view subfolder : {std::string_view(KAVRIX_INSTALL_LIBDIR), ruby_folder})
        if (ends_with_folder(folder, subfolder))
            return std::string(folder.substr(0, folder.size() - subfolder.size())) +
                   KAVRIX_INSTALL_SETTINGS;
    return std::string();
}

// The installation's own settings file when it has one, else the one the
// build names.
std::FILE *open_installation_settings()
{
    if (const char *override_path = settings_file_override.load())
        return std::fopen(override_path, "re");
    const std::string beside = settings_file_beside_library();
    if (!beside.empty())
        if (std::FILE *file = std::fopen(beside.c_str(), "re")) return file;
    return std::fopen(KAVRIX_SETTINGS_FILE, "re");
}

} // namespace

bool read_installation_setting(const char *key, std::size_t max_length, std::string &value)
{
    std::FILE *file = open_installation_settings();
    if (file == nullptr) return false;
    const std::string prefix = std::string(key) + "=";
    std::string line;
    bool found = false;
    while (read_bounded_line(file, max_length + prefix.size(), line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() - prefix.size() <= max_length) {
            value = line.substr(prefix.size());
            found = true;
        }
        break;
    }
    std::fclose(file);
    return found;
}

bool read_installation_directory(std::string &value)
{
    constexpr std::size_t max_value = 132;
    return read_installation_setting("Path", max_value, value);
}

void set_settings_file_for_testing(const char *path) { settings_file_override.store(path); }

const char *default_library_directory() { return KAVRIX_DEFAULT_LIBRARY_DIR; }

ProgramResult run_program(const char *path, const char *const *argv)
{
    ProgramResult result{false, false, 0, 0};
    pid_t child = 0;
    // posix_spawn takes non-const strings for historical reasons; it does
    // not change them.
    const int failed = ::posix_spawn(&child, path, nullptr, nullptr, const_cast<char *const *>(argv),
                                     environ);
    if (failed != 0) {
        result.error = failed;
        return result;
    }
    result.started = true;
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited == child && WIFEXITED(status)) {
        result.exited = true;
        result.exit_status = WEXITSTATUS(status);
    }
    return result;
}

void *open_system_library(const char *soname)
{
    return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void *system_library_routine(void *library, const char *name)
{
    if (library == nullptr) return nullptr;
    return ::dlsym(library, name);
}

} // namespace kavrix::platform
