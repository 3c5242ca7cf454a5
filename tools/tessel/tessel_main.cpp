/*
 * Picks what to do from the first word: the tool's own help or version, or the command of that
 * name, whose exit status is passed on.
 */
#include "tessel_main.h"

#include "command.h"
#include "help_text.h"

int tessel_main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                bool terminal)
{
    if (args.empty()) {
        err << program_help();
        return exit_usage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << program_help();
        return exit_ok;
    }
    if (args[0] == "--version") {
        out << "tessel " << TESSEL_VERSION << '\n';
        return exit_ok;
    }
    for (const auto& c : tessel_commands()) {
        if (c.name != args[0])
            continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // A --help anywhere among the command's words wins over running it, unless a "--" comes
        // first: after that, words are left for the command to read.
        for (const auto& a : rest) {
            if (a == "--")
                break;
            if (a == "--help") {
                out << command_help(c);
                return exit_ok;
            }
        }
        return c.run({rest, in, out, err, terminal});
    }
    err << "tessel: unknown command '" << args[0] << "'; try 'tessel --help'\n";
    return exit_usage;
}
