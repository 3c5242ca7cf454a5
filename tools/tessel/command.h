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

// What bash completion offers for an option's value.
enum class value_completion { nothing, files, flag_names, step_kinds };

// One option of a command. Its texts are wrapped for a terminal; the
// manual page fills them again.
struct command_option {
    std::string name;   // "--flags", or a short one such as "-o"
    std::string value;  // what follows it ("F"); empty for a switch
    std::string text;   // what it does, for --help and the manual page
    value_completion completes = value_completion::nothing;
};

struct exit_status_meaning {
    int status;
    std::string meaning;
};

// A command as --help, the manual page and bash completion describe it,
// and as its arguments are parsed: the one table of its options.
struct command {
    std::string name;
    std::string summary;                 // one line for the command list
    std::vector<std::string> synopses;   // each after "tessel NAME "
    // Paragraphs separated by empty lines; a line that begins with two
    // spaces belongs to a block shown as it stands (a list of commands).
    std::string description;
    std::vector<command_option> options;
    std::vector<exit_status_meaning> exit_statuses;
    std::string documents;  // the file types completion offers ("script|spend"); empty for none
    int (*run)(const command_context&) = nullptr;
};

// The dispatcher's table, in the order --help lists the commands.
std::span<const command> tessel_commands();
// The entry of the command `name`. REQUIRES: it is in the table.
const command& command_named(std::string_view name);

int run_command(const command_context& context);
int eval_command(const command_context& context);
int tx_command(const command_context& context);
int compile_command(const command_context& context);
int flags_command(const command_context& context);
int verify_command(const command_context& context);
int debug_command(const command_context& context);
int dap_command(const command_context& context);
int lsp_command(const command_context& context);
int asm_command(const command_context& context);
int disasm_command(const command_context& context);
int sign_command(const command_context& context);
int keygen_command(const command_context& context);
int key_command(const command_context& context);
