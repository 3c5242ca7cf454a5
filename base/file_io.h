#pragma once

// Reading and replacing files, for every part of the system that keeps
// documents on disk: the tool, the studio and its shell.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

// The one way the studio and the tool replace a file. `content` goes to a
// temporary file beside `path`, is flushed to disk, and only then renamed over
// `path`, so a failure or a crash leaves the old file as it was. A target that
// exists and is not a regular file (a directory, a device, a pipe) is refused,
// and so is one the user may not write ("Permission denied", as a shell's ">"
// says); a symbolic link is followed and the file it names is replaced. An
// existing file keeps its permissions; a new one gets the usual ones.
// False with a message in `error` on failure.
bool write_file_atomically(const std::string& path, std::string_view content, std::string& error);

// The same, for callers that report failure in their own words.
bool write_file_atomically(const std::string& path, std::string_view content);

// No document the studio or the tool reads is larger: far above any real
// script, program or transaction, and a bound for a device such as
// /dev/zero, which never ends.
inline constexpr std::size_t max_document_size = std::size_t{256} << 20;

// The whole file; false with a message when it cannot be read (a directory
// cannot) or is larger than max_document_size: a regular file is refused
// by its size before any of it is read, anything else as soon as it passes
// the limit. A pipe is read to its end.
bool read_text_file(const std::string& path, std::string& text, std::string& error);

// The same for a stream that is already open (standard input), which is
// read no further than the limit.
bool read_text_stream(std::istream& in, std::string& text, std::string& error);

// read_text_file for a document the user opens or another document names, a
// name that may come from anyone: anything but a regular file, or a link to
// one, is refused without blocking ("'x.script' is not a regular file"),
// since a FIFO would block the reader and a device such as /dev/zero would
// never end.
bool read_named_file(const std::string& path, std::string& text, std::string& error);
