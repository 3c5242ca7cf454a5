#include "shell/log_file.h"

#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

// A folder passes when the marker, dated, can be written there in full.
bool marker_written(const std::string& folder, const std::tm& today)
{
    std::ofstream marker(folder + "/" + trace_log::marker_name, std::ios::trunc);
    marker << "LOGGER FIRST USE" << today.tm_year + 1900 << '-' << today.tm_mon + 1 << '-' << today.tm_mday;
    marker.close();
    return !marker.fail();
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
        if (!candidate.empty() && marker_written(candidate, today)) {
            s.folder = candidate;
            break;
        }
    }
    if (s.folder.empty()) {
        ui.message_box(owner, L"Unable to open log file for writing. Permission denied or no space on disk.",
                       L"Meridian", message_box_buttons::ok);
        return;
    }
    const std::string log_path = s.folder + "/" + file_name;
    std::error_code ignored;
    std::filesystem::remove(log_path, ignored);
    ui.message_box(owner, L"Logging to " + to_wide(log_path), L"Meridian", message_box_buttons::ok);
}

}  // namespace trace_log
