#include "tessel_main.h"

#include "command.h"

#include <iomanip>

namespace {

void print_help(std::ostream& out)
{
    out << "usage: tessel COMMAND [OPTIONS] ARGUMENTS\n"
           "       tessel --version\n\ncommands:\n";
    for (const auto& c : tessel_commands())
        out << "  " << std::left << std::setw(8) << c.name << c.summary << '\n';
    out << "\n'tessel COMMAND --help' describes one command.\n"
           "Exit status: 0 success, 1 the script failed or the data is invalid,\n"
           "2 bad usage or an unreadable file. A FILE given as - is standard input.\n";
}

}  // namespace

int tessel_main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                bool terminal)
{
    if (args.empty()) {
        print_help(err);
        return exit_usage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        print_help(out);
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
        for (const auto& a : rest) {
            if (a == "--")
                break;
            if (a == "--help") {
                out << c.usage;
                return exit_ok;
            }
        }
        return c.run({rest, in, out, err, terminal});
    }
    err << "tessel: unknown command '" << args[0] << "'; try 'tessel --help'\n";
    return exit_usage;
}
