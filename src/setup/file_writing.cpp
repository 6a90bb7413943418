// Writing into the installation: folders, plain copies, symbolic links and
// small text files, each file made under a fresh name beside its target and
// then renamed over it. rename() replaces a file or a symbolic link at the
// target itself, so nothing is ever written through a link, a program still
// running from the old file keeps it, and a failed write leaves the old
// target in place.

#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "setup/setup.h"

namespace kavrix::setup {

namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 16;
constexpr int kTemporaryAttempts = 100;
constexpr const char *kFileCaption = "Setup";

// Closes its descriptor when it goes; close_now reports the result of
// closing, where a delayed write error of some file systems shows.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close_now()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Creates the new file exclusively: O_EXCL fails on any existing name, a
// symbolic link included, so the file is always one of our own. It is noted
// before it exists, so that an interruption never leaves it behind.
int create_partial_file(PartialFile &partial)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        const int fd = ::open(partial.next_name().c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool write_all(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        // A file system that takes nothing and says no more.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copy_contents(int from, int to)
{
    std::string block(kCopyBlock, '\0');
    for (;;) {
        const ssize_t got = ::read(from, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!write_all(to, block.data(), static_cast<std::size_t>(got))) return false;
    }
}

// Opens a plain file for reading. O_NONBLOCK keeps a pipe that carries the
// name from stopping the program until someone writes to it. Anything but a
// plain file fails with errno 0, which unreadable_reason names.
int open_plain_file(const std::filesystem::path &file, bool followLink, struct stat &info)
{
    const int fd =
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) return -1;
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISREG(info.st_mode))
        return fd;
    ::close(fd);
    errno = error;
    return -1;
}

void report(const std::string &what, const std::filesystem::path &path, const std::string &reason)
{
    show_message("<<<< " + what + " " + path.string() + ": " + reason, kFileCaption);
}

void report(const std::string &what, const std::filesystem::path &path, int error)
{
    report(what, path, std::generic_category().message(error));
}

// Renames the finished file over the target; the temporary goes when that fails.
bool move_into_place(const std::filesystem::path &temporary, const std::filesystem::path &target)
{
    if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(temporary.c_str());
    report("Cannot create file", target, error);
    return false;
}

// Writes the new file through `fill`, then puts it in place with its mode.
// The partial files that ended runs left for the target go first.
template <typename Fill>
bool write_replacing(const std::filesystem::path &target, mode_t mode, Fill fill)
{
    PartialFile partial(target);
    Descriptor out(create_partial_file(partial));
    const std::filesystem::path &temporary = partial.name();
    if (!out.valid()) {
        report("Cannot create file", target, errno);
        return false;
    }
    int error = fill(out.get()) ? 0 : errno;
    if (error == 0 && ::fchmod(out.get(), mode) != 0) error = errno;
    // Some file systems report a full disk only when the file is closed.
    if (!out.close_now() && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        report("Cannot write file", target, error);
        return false;
    }
    return move_into_place(temporary, target);
}

} // namespace

bool copy_one_file(const std::filesystem::path &source, const std::filesystem::path &target)
{
    struct stat info {};
    Descriptor in(open_plain_file(source, true, info));
    if (!in.valid()) {
        report("Cannot open file", source, unreadable_reason(source, errno));
        return false;
    }
    // The program and library bits of the source, never set-user-ID or
    // writable by others.
    const mode_t mode = (info.st_mode & 0755) | 0644;
    return write_replacing(target, mode, [&](int fd) { return copy_contents(in.get(), fd); });
}

bool write_text_file(const std::filesystem::path &target, std::string_view text)
{
    return write_replacing(target, 0644,
                           [&](int fd) { return write_all(fd, text.data(), text.size()); });
}

bool make_link(const std::string &text, const std::filesystem::path &target)
{
    PartialFile partial(target);
    int error = EEXIST;
    for (int attempt = 0; attempt < kTemporaryAttempts && error == EEXIST; ++attempt) {
        const std::filesystem::path &temporary = partial.next_name();
        if (::symlink(text.c_str(), temporary.c_str()) == 0)
            return move_into_place(temporary, target);
        error = errno;
    }
    report("Cannot create file", target, error);
    return false;
}

int make_public_folder(const std::filesystem::path &folder)
{
    if (::mkdir(folder.c_str(), 0755) != 0) {
        const int error = errno;
        struct stat info {};
        // A folder there already (or a link to one) is used as it is.
        const bool folderThere =
            error == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        return folderThere ? 0 : error;
    }
    // mkdir takes away what the umask says; the mode is set on the folder
    // just made, never through a link put in its place.
    Descriptor made(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!made.valid()) return errno;
    return ::fchmod(made.get(), 0755) == 0 ? 0 : errno;
}

int make_public_folders(const std::filesystem::path &folder, std::filesystem::path &failed)
{
    std::filesystem::path path;
    for (const std::filesystem::path &part : folder) {
        path /= part;
        if (const int error = make_public_folder(path)) {
            failed = path;
            return error;
        }
    }
    return 0;
}

std::string unreadable_reason(const std::filesystem::path &file, int error)
{
    if (error != 0) return std::generic_category().message(error);
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return std::generic_category().message(EISDIR);
    return "Not a plain file";
}

bool read_small_file(const std::filesystem::path &file, std::size_t maxBytes, std::string &text,
                     bool followLink)
{
    struct stat info {};
    Descriptor in(open_plain_file(file, followLink, info));
    if (!in.valid()) return false;
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        errno = EFBIG;
        return false;
    }
    text.assign(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t have = 0;
    while (have < text.size()) {
        const ssize_t got = ::read(in.get(), text.data() + have, text.size() - have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        have += static_cast<std::size_t>(got);
    }
    // A file that shrank while it was read is taken as far as it went.
    text.resize(have);
    return true;
}

} // namespace kavrix::setup
