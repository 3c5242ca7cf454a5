/*
 * Judges a folder or a socket by lstat, so that a link is seen as a link and not as what it names,
 * and compares the owner with the effective user.
 */
#include "base/private_folder.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

bool ensure_private_folder(const std::string& path, std::string& error)
{
    // EEXIST is no failure yet: the checks below hold a folder found there to the same rules as
    // one just made.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // The first test that fails gives the reason; mode 0750 & 077 leaves 050, so group access
    // alone is refused.
    const char* why = !S_ISDIR(info.st_mode)             ? " is not a folder"
                      : info.st_uid != ::geteuid()        ? " belongs to another user"
                      : (info.st_mode & 077) != 0         ? " is open to other users"
                                                          : nullptr;
    if (why != nullptr)
        error = path + why;
    return why == nullptr;
}

bool is_own_socket(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
}
