#pragma once

#include "bitcoin/private_key.h"
#include "command.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A private key a command is handed: only ever with --key-file FILE, or
// --key-file - for standard input, never as a word of the command line,
// which other users of the machine can read (in ps, /proc).

// What `tessel COMMAND` says when `args` try to give a key on the command
// line (--key, --key=...); nothing when they do not. The message never
// repeats what was given.
std::optional<std::string> key_on_command_line(std::string_view command, const std::vector<std::string>& args);

// The key in the file `path` (- for standard input), read into memory that
// is wiped after parsing. Nothing, with why on the error stream ("tessel
// COMMAND: the key file ...: ..."), when it cannot be read or is no key.
std::optional<private_key> read_key(const command_context& context, std::string_view command,
                                    const std::string& path);
