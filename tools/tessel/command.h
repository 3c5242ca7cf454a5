#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of every command.
inline constexpr int exit_ok = 0;
inline constexpr int exit_failed = 1;  // the script failed or the data is invalid
inline constexpr int exit_usage = 2;   // bad arguments or an unreadable file

// What a command gets: its arguments (without the program and command
// names), standard input (read for a "-" operand) and where to write.
// Results go to `out`, diagnostics to `err`.
struct command_context {
    std::vector<std::string> args;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // `in` is the program's standard input and a terminal: an interactive
    // command may edit lines there.
    bool terminal = false;
};

struct command {
    std::string_view name;
    std::string_view summary;  // one line for the command list
    std::string_view usage;    // the full help text of the command
    int (*run)(const command_context&);
};

// The dispatcher's table, in the order --help lists the commands.
std::span<const command> tessel_commands();

int run_command(const command_context& context);
int eval_command(const command_context& context);
int tx_command(const command_context& context);
int compile_command(const command_context& context);
int flags_command(const command_context& context);
int verify_command(const command_context& context);
int debug_command(const command_context& context);
int asm_command(const command_context& context);
int disasm_command(const command_context& context);
