#include "base/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string too_large_message()
{
    return "larger than the limit of " + std::to_string(max_document_size >> 20) + " MiB";
}

// Appends what was read, unless it would take the text past the limit: then
// false with the message. The buffer never grows beyond the limit either,
// so refusing a large input costs no more memory than the limit.
bool append_bounded(std::string& text, const char* data, std::size_t n, std::string& error)
{
    if (n > max_document_size - text.size()) {
        error = too_large_message();
        return false;
    }
    if (text.size() + n > text.capacity())
        text.reserve(std::min(max_document_size, std::max(2 * text.capacity(), text.size() + n)));
    text.append(data, n);
    return true;
}

bool write_all(int fd, std::string_view content)
{
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file that will be replaced, and the permissions its replacement gets:
// those of the file it replaces, or none for a new file.
bool resolve_target(const std::string& path, std::string& target, std::optional<mode_t>& mode, std::string& error)
{
    target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code ec;
        target = std::filesystem::canonical(path, ec).string();
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
            return false;
        }
        // A file the user may not write is refused as a shell's ">" would
        // refuse it: the rename alone would get round its mode.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            error = std::strerror(errno);
            return false;
        }
        mode = info.st_mode & 07777;
    }
    return true;
}

// A new file beside `target` that nobody else has opened, created with the
// usual permissions (0666 less the process's umask, which the kernel
// applies); its name goes to `temp`.
int create_temporary(const std::string& target, std::string& temp)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes the rename itself durable; a failure here leaves the new file in
// place, so it is not reported.
void sync_parent_folder(const std::string& target)
{
    std::string folder = std::filesystem::path(target).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool write_file_atomically(const std::string& path, std::string_view content, std::string& error)
{
    std::string target;
    std::optional<mode_t> mode;
    if (!resolve_target(path, target, mode, error))
        return false;
    std::string temp;
    const int fd = create_temporary(target, temp);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = (!mode || ::fchmod(fd, *mode) == 0) && write_all(fd, content) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = std::strerror(failure);
        return false;
    }
    sync_parent_folder(target);
    return true;
}

bool write_file_atomically(const std::string& path, std::string_view content)
{
    std::string error;
    return write_file_atomically(path, content, error);
}

bool read_text_file(const std::string& path, std::string& text, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = std::strerror(EISDIR);
        return false;
    }
    text.clear();
    // A regular file says its size: one too large is refused unread.
    if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > max_document_size) {
        ::close(fd);
        error = too_large_message();
        return false;
    }
    // One buffer of the size the file announces, rather than one that grows
    // by doubling: script files can run to megabytes. Whatever the size did
    // not announce (a pipe, a device, a growing file) is read after it.
    if (S_ISREG(info.st_mode))
        text.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    bool ok = true;
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            ok = append_bounded(text, chunk, static_cast<std::size_t>(n), error);
        }
    }
    ::close(fd);
    return ok;
}

bool read_text_stream(std::istream& in, std::string& text, std::string& error)
{
    text.clear();
    char chunk[1 << 16];
    while (in) {
        in.read(chunk, sizeof chunk);
        if (!append_bounded(text, chunk, static_cast<std::size_t>(in.gcount()), error))
            return false;
    }
    if (in.bad()) {
        error = "read error";
        return false;
    }
    return true;
}

bool read_named_file(const std::string& path, std::string& text, std::string& error)
{
    // Opened without blocking and checked through the open descriptor: a
    // FIFO swapped in after a look at the name could not block us either.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular) {
        const std::string name = std::filesystem::path(path).filename().string();
        error = "'" + (name.empty() ? path : name) + "' is " + (S_ISDIR(info.st_mode) ? "a folder, " : "") +
                "not a regular file";
        return false;
    }
    return read_text_file(path, text, error);
}
