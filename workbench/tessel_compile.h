#pragma once

#include "base/outcome.h"

#include <tessel/script_compiler.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Compiling a Tessel program the one way the studio and the tool both do
// it: in memory, so that a failed compile never touches the listing file,
// which is then replaced whole by the caller only on success.

// The program held in the text of a .tsl file: its lines without the
// "Breakpoints" section that the studio saves after them, which is not
// Tessel.
std::string tessel_source(std::string_view file_text);
// `lines` joined, each followed by a line feed.
std::string tessel_source(const std::vector<std::string>& lines);

// Compiles `source`; the compiler's options decide whether assertions are
// compiled and whether a listing is written. On success `listing` holds the
// annotated listing; on failure it is empty and the outcome carries the
// compiler's message ("Parsing error. ..." or "Compile error. ..."),
// without the line feed the engine's compiler ends it with.
outcome compile_tessel(script_compiler& compiler, const std::string& source, std::string& listing);

// A message of the engine's compiler as an outcome's: without its line feed.
outcome compiler_outcome(const command_result& result);

// Where the listing of the program at `source_path` is written.
std::string listing_path(const std::string& source_path);
