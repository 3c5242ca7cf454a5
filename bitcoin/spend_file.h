#pragma once

#include "bitcoin/script_file.h"
#include "bitcoin/stored_names.h"

#include <string>
#include <string_view>

// A .spend file names the two script files of a spend: the unlocking
// script's path, a line feed, the locking script's path, and nothing after.
// The studio's spend documents and the tool both read and write it here.
struct spend_file {
    std::string unlocking;
    std::string locking;
};

// The two names in `text`; false with the message a user sees when the text
// holds no line feed ("Unable to read from file."), or when a name is empty.
// A carriage return ending a name is dropped, as for script files.
bool parse_spend_file(std::string_view text, spend_file& names, std::string& error);

// REQUIRES: neither name is empty or holds a line feed.
std::string format_spend_file(const spend_file& names);

// Why `name` cannot be stored in a .spend file, or empty when it can.
std::string spend_name_problem(const std::string& name);

// What a new spend at `spend_path` names its scripts: the spend's file name
// with ".unlocking.script" and ".locking.script" in place of ".spend"
// (added to the name when it lacks ".spend"), relative to its folder.
spend_file default_spend_names(const std::string& spend_path);

// The two scripts of a spend, read from the files its names resolve to in
// `folder`. Both are read before either is returned: when one cannot be,
// false with "Unable to open the unlocking script 'NAME'" (or "locking")
// and nothing is filled.
bool read_spend_scripts(const spend_file& names, const std::string& folder, script_file& unlocking,
                        script_file& locking, std::string& error);
