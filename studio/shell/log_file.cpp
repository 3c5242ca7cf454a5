#include "shell/log_file.h"

#include "resources/app_name.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Shared by the accessors; the studio has one user-interface thread.
struct log_state {
    bool enabled = false;
    std::string folder;
};

log_state& state()
{
    static log_state s;
    return s;
}

// The folders tried may be shared with other users (the current folder, a
// common TEMP): a name there may be a link another user left to a file of
// ours, or a file of theirs. Both files are opened without following a
// link, and only a regular file of the user's own is written.
bool own_regular_file(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

bool write_all(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A folder passes when the marker, dated, can be written there in full.
bool marker_written(const std::string& folder, const std::tm& today)
{
    const std::string path = folder + "/" + trace_log::marker_name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const std::string text = "TESSEL STUDIO FIRST USE " + std::to_string(today.tm_year + 1900) + "-" +
                             std::to_string(today.tm_mon + 1) + "-" + std::to_string(today.tm_mday);
    const bool written = own_regular_file(fd) && ::ftruncate(fd, 0) == 0 && write_all(fd, text);
    return ::close(fd) == 0 && written;
}

// The log starts empty: any earlier one (or whatever stands under its name)
// goes, and a new file of the user's own is made in its place.
bool log_created(const std::string& path)
{
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return fd >= 0 && ::close(fd) == 0;
}

}  // namespace

namespace trace_log {

bool enabled()
{
    return state().enabled;
}

const std::string& folder()
{
    return state().folder;
}

void open(user_dialogs& ui, window* owner)
{
    std::vector<std::string> candidates;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error)
        candidates.push_back(current.string());
    for (const char* variable : {"TEMP", "TMP"})
        if (const char* value = std::getenv(variable))
            candidates.emplace_back(value);
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    gmtime_r(&now, &today);
    open_in(candidates, today, ui, owner);
}

void open_in(const std::vector<std::string>& candidates, const std::tm& today, user_dialogs& ui, window* owner)
{
    log_state& s = state();
    s.enabled = true;
    s.folder.clear();
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && marker_written(candidate, today) &&
            log_created(candidate + "/" + file_name)) {
            s.folder = candidate;
            break;
        }
    }
    if (s.folder.empty()) {
        ui.message_box(owner, L"Unable to open log file for writing. Permission denied or no space on disk.",
                       app_name, message_box_buttons::ok);
        return;
    }
    ui.message_box(owner, L"Logging to " + to_wide(s.folder + "/" + file_name), app_name, message_box_buttons::ok);
}

void write(const std::string& line)
{
    const log_state& s = state();
    if (!s.enabled || s.folder.empty())
        return;
    const std::string path = s.folder + "/" + file_name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm at{};
    gmtime_r(&now, &at);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &at);
    if (own_regular_file(fd))
        write_all(fd, stamp + line + "\n");
    ::close(fd);
}

}  // namespace trace_log
