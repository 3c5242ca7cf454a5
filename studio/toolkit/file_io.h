#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with `content` only once all of it is
// written: a failure leaves the old file as it was. False on failure.
bool write_file_atomically(const std::string& path, std::string_view content);
