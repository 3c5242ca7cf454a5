#pragma once

#include <string>
#include <string_view>

// The one way the studio and the tool replace a file. `content` goes to a
// temporary file beside `path`, is flushed to disk, and only then renamed over
// `path`, so a failure or a crash leaves the old file as it was. A target that
// exists and is not a regular file (a directory, a device, a pipe) is refused;
// a symbolic link is followed and the file it names is replaced. An existing
// file keeps its permissions; a new one gets the usual ones.
// False with a message in `error` on failure.
bool write_file_atomically(const std::string& path, std::string_view content, std::string& error);

// The same, for callers that report failure in their own words.
bool write_file_atomically(const std::string& path, std::string_view content);
