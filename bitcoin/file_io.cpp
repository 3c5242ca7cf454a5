/*
 * Replaces a file through a temporary sibling. First the real target and its mode are settled;
 * then the temporary file is created, given the mode, written, synced and closed, strictly before
 * the rename. A failure along the way removes the temporary file and reports the first error met.
 */
#include "bitcoin/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool write_all(int fd, std::string_view content)
{
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes sets no errno, so one is supplied for the caller's message.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file that will be replaced, and the permissions its replacement gets.
bool resolve_target(const std::string& path, std::string& target, mode_t& mode, std::string& error)
{
    target = path;
    struct stat info {};
    // lstat looks at the link itself. Renaming over a link would replace the link, so its final
    // target is used instead; a link that leads nowhere fails here.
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
        mode = info.st_mode & 07777;
        return true;
    }
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives a
    // new file 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
    return true;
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
    mode_t mode = 0;
    if (!resolve_target(path, target, mode, error))
        return false;
    // The same folder keeps the rename within one file system. mkostemp overwrites the X's in
    // place, so `temp` then holds the real name.
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, content) && ::fsync(fd) == 0;
    // Saved now, because close and unlink may change errno.
    int failure = ok ? 0 : errno;
    // Closing can report a late write error; it counts only when nothing failed earlier.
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
