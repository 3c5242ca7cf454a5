#pragma once

#include <string>

// The manual page's COMMANDS section, in roff, from the command table that
// --help prints: each command's synopses, description, options and exit
// statuses.
std::string man_page_commands();

// `page` (the manual page's template) with its comment line `.\" COMMANDS`
// replaced by man_page_commands().
std::string man_page(const std::string& page);
