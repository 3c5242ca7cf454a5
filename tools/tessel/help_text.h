#pragma once

#include "command.h"

#include <string>

// The texts of --help, from the command table.

// `tessel --help`: the commands and what the exit statuses mean.
std::string program_help();

// `tessel COMMAND --help`: its synopses, what it does, its options and its
// exit statuses.
std::string command_help(const command& c);

// How an option is written on a command line: "--flags F", "-o OUT",
// "--allow-env=NAME,...", "--json".
std::string option_usage(const command_option& option);
