#include "command.h"

#include <array>

namespace {

constexpr std::array<command, 4> commands = {{
    {"run", "run a .script document line by line",
     "usage: tessel run [--json] [--trace] [--flags HEX] [--repeat N] FILE.script\n"
     "\n"
     "Runs the script lines of FILE one at a time on one script engine, as the\n"
     "studio's Step command does, stopping at the first line that fails. An\n"
     "OP_IF still open after the last line fails the run.\n"
     "\n"
     "  --json       print one JSON object with the result and the stacks\n"
     "  --trace      print each line and both stacks after it\n"
     "  --flags HEX  verification flags instead of the default 1408b\n"
     "  --repeat N   run N times, each on a fresh engine, and report the\n"
     "               median time of one run in microseconds\n",
     run_command},
    {"eval", "run script text or script bytes",
     "usage: tessel eval [--json] [--trace] [--flags HEX] [--repeat N] TEXT\n"
     "       tessel eval [--json] [--trace] [--flags HEX] [--repeat N] --hex HEX\n"
     "\n"
     "Runs script text given on the command line (each line of it in turn, as\n"
     "tessel run does), or with --hex the raw script bytes HEX. Options as for\n"
     "tessel run.\n",
     eval_command},
    {"tx", "print a transaction as JSON",
     "usage: tessel tx FILE.txn|HEX\n"
     "\n"
     "Prints the JSON of a transaction given as hex, or read from the first\n"
     "line of a .txn file. An argument made only of hex digits is hex; give a\n"
     "file with such a name with a directory, as in ./cafe.\n",
     tx_command},
    {"compile", "compile a Tessel program into a .script listing",
     "usage: tessel compile [--assertions] FILE.tsl [-o OUT]\n"
     "\n"
     "Compiles the Tessel program FILE (any breakpoints the studio saved after\n"
     "it are ignored) and writes the annotated listing to FILE.script, or to\n"
     "OUT. The listing replaces the old file only when the compilation\n"
     "succeeds and the listing is complete; on failure the compiler's message\n"
     "is printed and the exit status is 1. Assert statements compile to nothing\n"
     "unless --assertions is given.\n",
     compile_command},
}};

}  // namespace

std::span<const command> tessel_commands()
{
    return commands;
}
