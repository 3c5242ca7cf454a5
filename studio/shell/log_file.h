#pragma once

#include <ctime>
#include <string>
#include <vector>

class user_dialogs;
class window;

// The diagnostic log that "-trace" prepares: a writable folder is chosen,
// any earlier log there is deleted and the user is told where the log is.
// Nothing writes lines to it yet.
namespace trace_log {

constexpr const char* file_name = "KestrelLog.txt";
constexpr const char* marker_name = "LOGGER_FIRST_USE";

bool enabled();
// The chosen folder; empty before open() or when no folder was writable.
const std::string& folder();

// Tries the current directory, then $TEMP, then $TMP, and reports the
// outcome in a message box owned by `owner` (which may be null).
void open(user_dialogs& ui, window* owner);
// The same over explicit candidate folders; `today` (UTC) dates the marker.
void open_in(const std::vector<std::string>& candidates, const std::tm& today, user_dialogs& ui, window* owner);

}  // namespace trace_log
