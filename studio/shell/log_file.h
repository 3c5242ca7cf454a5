#pragma once

#include <ctime>
#include <string>
#include <vector>

class user_dialogs;
class window;

// The diagnostic log that "-trace" starts: a writable folder is chosen,
// any earlier log there is replaced by an empty one and the user is told
// where the log is. It then gets a line, with the time, for each document
// opened, created or saved, each menu command run and each failure the user
// was told of, with its message. The folder may be shared with other users,
// so neither the marker nor the log is written through a link, and only a
// regular file of the user's own is written. Nothing secret is logged: key
// fields never reach a command or a message.
namespace trace_log {

constexpr const char* file_name = "TesselStudio.log";
constexpr const char* marker_name = "TESSEL_STUDIO_FIRST_USE";

bool enabled();
// The chosen folder; empty before open() or when no folder was writable.
const std::string& folder();

// Tries the current directory, then $TEMP, then $TMP, and reports the
// outcome in a message box owned by `owner` (which may be null). A folder
// passes when its marker and its new log can both be made.
void open(user_dialogs& ui, window* owner);
// The same over explicit candidate folders; `today` (UTC) dates the marker.
void open_in(const std::vector<std::string>& candidates, const std::tm& today, user_dialogs& ui, window* owner);
// Appends `line` with the time, when the log is open; else does nothing.
void write(const std::string& line);

}  // namespace trace_log
