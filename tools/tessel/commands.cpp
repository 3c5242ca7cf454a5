#include "command.h"

#include <array>

namespace {

constexpr std::array<command, 9> commands = {{
    {"run", "run a .script document, or a .spend, line by line",
     "usage: tessel run [OPTIONS] FILE.script\n"
     "       tessel run [OPTIONS] FILE.spend\n"
     "\n"
     "Runs the script lines of FILE (- for standard input) one at a time on one\n"
     "script engine, as the studio's Step command does, stopping at the first\n"
     "line that fails. An OP_IF still open after the last line fails the run.\n"
     "\n"
     "A .spend file names an unlocking and a locking script (relative names are\n"
     "found beside the .spend file first). The unlocking script's lines run,\n"
     "then the locking script's on the stacks they left, as the studio debugs a\n"
     "spend; the verdict follows the stacks: \"Spend succeeded\" when no line\n"
     "failed and the top of the stack is true, else \"Spend failed: \" and why.\n"
     "Lines after the two names may give the flags (flags=NAMES) and tie the\n"
     "spend to a transaction (transaction=FILE or HEX, input=N,\n"
     "amount=SATOSHIS): its signatures, lock times and sequences are then\n"
     "checked for real, and the verdict follows the rules a node applies to an\n"
     "input (see tessel verify).\n"
     "The exit status is 0 only when the spend succeeded; --json adds\n"
     "\"verdict\", and \"block\" (\"unlocking\" or \"locking\") for the failing\n"
     "line, whose \"line\" counts within that block's file.\n"
     "\n"
     "  --json       print one JSON object with the result and the stacks\n"
     "  --trace      print each line and both stacks after it\n"
     "  --step op    run each opcode as its own fragment, so --trace shows every\n"
     "               opcode and a failure names its opcode, offset and step\n"
     "               (needs --trace or --json; the default is --step line)\n"
     "  --verify     succeed only when the top of the stack is true as well\n"
     "  --full       print stack elements longer than 32 bytes in full\n"
     "  --flags F    verification flags instead of the default 1408b: hex, or\n"
     "               names joined by commas (see tessel flags)\n"
     "  --repeat N   run N times, each on a fresh engine, and report the\n"
     "               median time of one run in microseconds (exact up to\n"
     "               100000 runs; beyond, the median of a uniform sample of\n"
     "               100000 of them, so memory stays under 1 MB)\n",
     run_command},
    {"eval", "run script text or script bytes",
     "usage: tessel eval [OPTIONS] TEXT|-\n"
     "       tessel eval [OPTIONS] --hex HEX\n"
     "       tessel eval [OPTIONS] --hex-file FILE\n"
     "\n"
     "Runs script text given on the command line, or read from standard input\n"
     "for - (each line of it in turn, as tessel run does), or the raw script\n"
     "bytes HEX (a leading 0x is allowed), or the hex in FILE (- for standard\n"
     "input; white space is ignored), for scripts too long for a command line.\n"
     "Hex that does not decode exits with 1, as invalid data does for tessel\n"
     "tx. Options as for tessel run.\n",
     eval_command},
    {"asm", "print script text as script bytes in hex",
     "usage: tessel asm TEXT|-\n"
     "\n"
     "Compiles script text given on the command line, or read from standard\n"
     "input for -, each line alone as tessel run compiles them, and prints the\n"
     "bytes as one line of hex. Text that does not compile is named with its\n"
     "line and exits with 1.\n",
     asm_command},
    {"disasm", "print script bytes in the script notation",
     "usage: tessel disasm HEX|-\n"
     "\n"
     "Prints the script bytes HEX (a leading 0x and white space are allowed;\n"
     "- reads them from standard input) as one line of script text that\n"
     "tessel asm turns back into exactly those bytes, whatever they are:\n"
     "opcodes by name, a push as its length and data (L2 0x6869), bytes that\n"
     "name no opcode and a push cut short as hex. Hex that does not decode\n"
     "exits with 1. (The \"asm\" of tessel tx's JSON is for reading, not for\n"
     "tessel asm.)\n",
     disasm_command},
    {"tx", "print a transaction as JSON",
     "usage: tessel tx FILE.txn|HEX\n"
     "\n"
     "Prints the JSON of a transaction given as hex, or read from the first\n"
     "line of a .txn file (- for standard input). An argument made only of hex\n"
     "digits is hex; give a file with such a name with a directory, as in\n"
     "./cafe.\n",
     tx_command},
    {"verify", "verify the inputs of a transaction against the outputs they spend",
     "usage: tessel verify TX [--spent N:SATOSHIS:LOCKING_SCRIPT_HEX]... [--prev-tx HEX|FILE]...\n"
     "                        [--input N] [--flags F] [--height N --time T] [--json]\n"
     "                        [--trace | --trace=sighash]\n"
     "\n"
     "Verifies inputs of the transaction TX (hex, a .txn file whose linked scripts\n"
     "are applied, named relative to its folder, or - for standard input) as a\n"
     "node does. First the transaction as a whole: inputs and outputs present, at\n"
     "most 1,000,000 bytes, output values and their sum from 0 to 21,000,000\n"
     "coins, no output spent twice, a coinbase script of 2 to 100 bytes and no\n"
     "null output spent by any other transaction, the outputs worth no more than\n"
     "the inputs when every spent amount is known, and with --height and --time\n"
     "(the block it would be in) a lock time that is passed; a rule it breaks is\n"
     "printed as 'transaction: RULE', no input runs and the exit status is 1.\n"
     "Then each input, signatures checked against TX: the unlocking script must\n"
     "only push (with sig_push_only) and\n"
     "runs on empty stacks; the locking script runs on the main stack it left,\n"
     "with a fresh alternate stack; each script must close its own OP_IFs; with\n"
     "p2sh, a pay-to-script-hash output runs the last item pushed as the redeem\n"
     "script; the last script must leave a true top element.\n"
     "\n"
     "Every input is checked, or only input N (counted from 0). Each checked\n"
     "input needs the output it spends: --spent gives an input's amount in\n"
     "satoshis and the locking script's hex; --prev-tx gives a previous\n"
     "transaction (hex or a file), matched to the inputs that spend it by id and\n"
     "index. Both repeat; --spent overrides --prev-tx for its input.\n"
     "\n"
     "Prints 'input N: verified' or 'input N: failed: REASON' per input; the\n"
     "exit status is 0 only when every checked input verified.\n"
     "\n"
     "  --flags F         verification flags instead of the default 1409b (the\n"
     "                    engine's defaults and sig_push_only): hex, or names\n"
     "                    joined by commas (see tessel flags); a transaction\n"
     "                    signed by the original algorithm needs a set without\n"
     "                    enable_forkid\n"
     "  --height N --time T  the height and time of the block TX would be in,\n"
     "                    against which its lock time is checked\n"
     "  --json            print {\"txid\",\"ok\",\"inputs\":[{\"index\",\"ok\",\"error\",\n"
     "                    \"message\",\"stack\",\"altstack\"}]} with the engine's error\n"
     "                    codes and the stacks the last script left; a rule of\n"
     "                    the whole transaction gives \"error\" (the node's\n"
     "                    reason code) and \"message\" at the top\n"
     "  --trace           print each script as it runs with the stacks it leaves,\n"
     "                    and at each signature check the hash type, the digest\n"
     "                    (byte-reversed, as ids are shown), the public key and\n"
     "                    whether it verified\n"
     "  --trace=sighash   the same, with the bytes each digest hashes\n",
     verify_command},
    {"compile", "compile a Tessel program into a .script listing",
     "usage: tessel compile [--assertions] [--allow-env[=NAME,...]] FILE.tsl [-o OUT]\n"
     "\n"
     "Compiles the Tessel program FILE (any breakpoints the studio saved after\n"
     "it are ignored) and writes the annotated listing to FILE.script, or to\n"
     "OUT; with -o - or a program read from standard input (FILE -) the\n"
     "listing goes to standard output. The listing replaces the old file only\n"
     "when the compilation succeeds and the listing is complete; on failure the\n"
     "compiler's message is printed and the exit status is 1. OUT must be a\n"
     "regular file (or not exist yet) and not the program itself. Assert\n"
     "statements compile to nothing unless --assertions is given.\n"
     "\n"
     "A program that reads environment variables ($NAME) copies their values\n"
     "into the listing, so it compiles only with consent: --allow-env allows\n"
     "every variable, --allow-env=A,B those named. Without it the variables are\n"
     "named and the exit status is 1. The listing's header names the variables\n"
     "that were read.\n",
     compile_command},
    {"debug", "debug a .script, a .tsl program or a .spend interactively",
     "usage: tessel debug [--allow-env[=NAME,...]] FILE\n"
     "\n"
     "Debugs FILE (.script, .tsl or .spend; - reads script text from standard\n"
     "input and then the commands from the terminal) on the same debug sessions\n"
     "as the studio. Each step shows the current line among its neighbours\n"
     "(=> marks it, * a breakpoint) and both stacks after it. A Tessel program\n"
     "steps by statement and names its variables in the alternate stack; a\n"
     "spend shows which script each line is in and ends with its verdict,\n"
     "signatures checked against the transaction it is tied to. Breakpoints\n"
     "saved in the file are honoured; --allow-env is as for tessel compile.\n"
     "\n"
     "Commands are read a line at a time, with line editing and history on a\n"
     "terminal; from a pipe each is echoed after the prompt, so a script can\n"
     "drive the debugger:  printf 'step\\nstack\\n' | tessel debug x.script\n"
     "\n"
     "  step, s        run the current line (a Tessel statement)\n"
     "  stepi, si      run one operation (a Tessel element)\n"
     "  back, b        step back: undo the last step or run\n"
     "  continue, c    run to the next line with a breakpoint, or to the end\n"
     "  run, r         run to the end, past every breakpoint\n"
     "  break N        set a breakpoint at line N; without N, list them\n"
     "  delete N       remove the breakpoint at line N\n"
     "  stack, alt     print the main or the alternate stack\n"
     "  list, l        print every line\n"
     "  restart        start again at the first line on empty stacks\n"
     "  help, quit     (also Ctrl+D); an empty line repeats the last command\n"
     "\n"
     "The exit status is 0, or 1 when a Tessel program does not compile.\n",
     debug_command},
    {"flags", "list the verification flags by name",
     "usage: tessel flags\n"
     "\n"
     "Lists the verification flags that --flags accepts by name, their bits\n"
     "and the default set.\n",
     flags_command},
}};

}  // namespace

std::span<const command> tessel_commands()
{
    return commands;
}
