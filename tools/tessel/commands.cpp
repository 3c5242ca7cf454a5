/*
 * Holds the one table that describes tessel's commands: their help texts, options, exit statuses,
 * completable file types and the functions that run them. Entry functions build the records,
 * table() gathers them on first use, and tessel_commands and command_named give access to that
 * same storage. Argument parsing and bash completion read the options from these records, so an
 * edit here changes what is parsed and completed as well as what is documented. The texts describe
 * behaviour that lives in the run functions, and the two have to change together.
 */
#include "command.h"

#include "workbench/script_flag_text.h"

#include <tessel/script_flags.h>

#include <algorithm>
#include <stdexcept>

namespace {

// The sentence every --flags option ends with, naming the default it
// replaces from the flag table itself.
std::string flags_option_text(const std::string& default_set)
{
    // The caller's text lands in the middle of the sentence, so it may bring its own line break,
    // as verify and sign do after "(the". The result ends without a full stop or newline, which
    // lets verify continue it with "; a transaction".
    return "verification flags instead of the default " + default_set +
           ": hex, or\n"
           "names joined by commas (see tessel flags)";
}

// The options of the commands that run script text: run and eval.
std::vector<command_option> session_options()
{
    // An empty value marks a switch, and a completion kind left out is value_completion::nothing,
    // so --repeat offers nothing after it while --step offers its two words. The default shown for
    // --flags is worked out from engine_default_flags and follows that constant.
    return {
        {"--json", "", "print one JSON object with the result and the stacks"},
        {"--trace", "", "print each line and both stacks after it"},
        {"--step", "op|line",
         "op runs each opcode as its own fragment, so --trace shows\n"
         "every opcode and a failure names its opcode, offset and\n"
         "step (needs --trace or --json); line, the default, runs\n"
         "line by line",
         value_completion::step_kinds},
        {"--verify", "", "succeed only when the top of the stack is true as well"},
        {"--full", "", "print stack elements longer than 32 bytes in full"},
        {"--flags", "F", flags_option_text(flags_to_hex(engine_default_flags)), value_completion::flag_names},
        {"--repeat", "N",
         "run N times, each on a fresh engine, and report the median\n"
         "time of one run in microseconds (exact up to 100000 runs;\n"
         "beyond, the median of a uniform sample of 100000 of them,\n"
         "so memory stays under 1 MB)"},
    };
}

// Shared through with_usage by the commands for which status 2 means just this. It is a
// namespace-scope object built at run time and the entries copy it, so the table must not be asked
// for from another file's static initializer, which may run before this vector exists.
const std::vector<exit_status_meaning> read_only_usage = {
    {exit_usage, "bad usage, or a file that cannot be read or is larger than 256 MiB"}};

// Takes the list by value and returns it with the usage status at the end: asm passes statuses 0
// and 1 and gets 0, 1 and 2. The argument must not hold exit_usage already, or it would be listed
// twice. Commands with another meaning for status 2, such as verify and compile, write their lists
// in full.
std::vector<exit_status_meaning> with_usage(std::vector<exit_status_meaning> statuses)
{
    statuses.insert(statuses.end(), read_only_usage.begin(), read_only_usage.end());
    return statuses;
}

// The shared --flags text names the engine's default set, so the description itself has to state
// verify_default_flags for a spend tied to a transaction.
command run_entry()
{
    // The record is filled by position in the order of command's fields, as in the entries below,
    // so a field inserted before the last one shifts the values after it. Adjacent literals join
    // before + applies, which leaves a std::string on one side of each + here.
    return {
        "run",
        "run a .script document, or a .spend, line by line",
        {"[OPTIONS] FILE.script", "[OPTIONS] FILE.spend"},
        "Runs the script lines of FILE (- for standard input) one at a time on one\n"
        "script engine, as the studio's Step command does, stopping at the first\n"
        "line that fails. An OP_IF still open after the last line fails the run.\n"
        "\n"
        "A .spend file names an unlocking and a locking script (relative names are\n"
        "found beside the .spend file first). It runs as the studio and tessel\n"
        "debug run it, by the rules a node applies to an input (see tessel\n"
        "verify): the unlocking script's lines, then the locking script's on the\n"
        "main stack they left with a fresh alternate stack, then for a\n"
        "pay-to-script-hash output the redeem script; the stacks and the verdict,\n"
        "\"Spend succeeded\" or \"Spend failed: \" and why, come from that run.\n"
        "Lines after the two names may give the flags (flags=NAMES) and tie the\n"
        "spend to a transaction (transaction=FILE or HEX, input=N,\n"
        "amount=SATOSHIS): the transaction's own rules, its signatures, lock times\n"
        "and sequences are then checked for real, under the default flags " +
            flags_to_hex(verify_default_flags) +
            " unless\n"
            "flags= or --flags give others. --json adds \"verdict\", the boolean\n"
            "\"succeeded\", and \"block\" (\"unlocking\" or \"locking\") for the failing\n"
            "line, whose \"line\" counts within that block's file.",
        session_options(),
        with_usage({{exit_ok, "every line ran (with --verify, and left true on top); for a spend, it succeeded"},
                    {exit_failed, "a line failed, an OP_IF was left open, --verify found false on top, or the "
                                  "spend failed"}}),
        "script|spend",
        run_command,
    };
}

command eval_entry()
{
    // eval copies run's options and adds to them, so an option added to session_options shows up
    // in both commands and both have to handle it.
    std::vector<command_option> options = session_options();
    options.push_back({"--hex", "HEX", "run the raw script bytes HEX (a leading 0x is allowed)"});
    // This value is a file name, so completion offers files after --hex-file even though the empty
    // documents below keeps it from offering them for eval's operand, which is text.
    options.push_back({"--hex-file", "FILE",
                       "run the hex in FILE (- for standard input; white space\n"
                       "is ignored), for scripts too long for a command line",
                       value_completion::files});
    return {
        "eval",
        "run script text or script bytes",
        {"[OPTIONS] TEXT|-", "[OPTIONS] --hex HEX", "[OPTIONS] --hex-file FILE"},
        "Runs script text given on the command line, or read from standard input\n"
        "for - (each line of it in turn, as tessel run does), or raw script bytes.\n"
        "Hex that does not decode exits with 1, as invalid data does for tessel\n"
        "tx. The other options are those of tessel run.",
        options,
        with_usage({{exit_ok, "the script ran (with --verify, and left true on top)"},
                    {exit_failed, "the script failed, --verify found false on top, or the hex does not decode"}}),
        "",
        eval_command,
    };
}

// asm_command reaches this entry by the literal "asm" through command_named, so the two spellings
// must stay the same; a mismatch throws std::logic_error when the command runs. disasm is tied to
// its entry in the same way.
command asm_entry()
{
    return {
        "asm",
        "print script text as script bytes in hex",
        {"TEXT|-"},
        "Compiles script text given on the command line, or read from standard\n"
        "input for -, each line alone as tessel run compiles them, and prints the\n"
        "bytes as one line of hex. Text that does not compile is named with its\n"
        "line.",
        {},
        with_usage({{exit_ok, "the bytes were printed"}, {exit_failed, "the text does not compile"}}),
        "",
        asm_command,
    };
}

// The description promises a round trip: asm has to turn disasm's output back into the same bytes.
// A change to how script_to_exact_text writes a push or an unknown byte must therefore stay
// readable to compile_script_text.
command disasm_entry()
{
    return {
        "disasm",
        "print script bytes in the script notation",
        {"HEX|-"},
        "Prints the script bytes HEX (a leading 0x and white space are allowed;\n"
        "- reads them from standard input) as one line of script text that\n"
        "tessel asm turns back into exactly those bytes, whatever they are:\n"
        "opcodes by name, a push as its length and data (L2 0x6869), bytes that\n"
        "name no opcode and a push cut short as hex. (The \"asm\" of tessel tx's\n"
        "JSON is for reading, not for tessel asm.)",
        {},
        with_usage({{exit_ok, "the text was printed"}, {exit_failed, "the hex does not decode"}}),
        "",
        disasm_command,
    };
}

// One operand may be hex or a file name, and the end of the description settles the overlap: cafe
// is all hex digits and is taken as hex, while ./cafe holds other characters and is taken as a
// file.
command tx_entry()
{
    return {
        "tx",
        "print a transaction as JSON",
        {"FILE.txn|HEX|-"},
        "Prints the JSON of a transaction given as hex, or read from a .txn file\n"
        "(- for standard input), whose linked scripts replace the scripts they\n"
        "name. Hex may be broken over lines. An argument made only of hex digits\n"
        "is hex; give a file with such a name with a directory, as in ./cafe.",
        {},
        with_usage({{exit_ok, "the JSON was printed"},
                    {exit_failed, "the transaction does not decode, or a linked script cannot be read or compiled"}}),
        "txn|hex",
        tx_command,
    };
}

// --spent and --prev-tx can both supply the output an input spends. If a previous transaction
// covers inputs 0 and 1 and --spent names input 1, then input 1 takes its amount and script from
// --spent and input 0 from the transaction.
command verify_entry()
{
    // The two synopsis literals have no comma between them, so they form one synopsis of two
    // lines; a comma would make two separate forms. --trace=sighash is a switch of its own, with
    // its choice inside its name. The statuses are written out because undecodable data is
    // exit_usage here, where tx gives exit_failed.
    return {
        "verify",
        "verify the inputs of a transaction against the outputs they spend",
        {"TX [--spent N:SATOSHIS:LOCKING_SCRIPT_HEX]... [--prev-tx HEX|FILE]...\n"
         "[--input N] [--flags F] [--height N --time T] [--json] [--trace | --trace=sighash]"},
        "Verifies inputs of the transaction TX (hex, a .txn file whose linked scripts\n"
        "are applied, named relative to its folder, or - for standard input) as a\n"
        "node does. First the transaction as a whole: inputs and outputs present, at\n"
        "most 1,000,000 bytes, output values and their sum from 0 to 21,000,000\n"
        "coins, no output spent twice, a coinbase script of 2 to 100 bytes and no\n"
        "null output spent by any other transaction, the outputs worth no more than\n"
        "the inputs when every spent amount is known, and with --height and --time\n"
        "a lock time already passed; a rule it breaks is printed as 'transaction:\n"
        "RULE' and no input runs. Then each input, signatures checked against TX:\n"
        "the unlocking script must only push (with sig_push_only) and\n"
        "runs on empty stacks; the locking script runs on the main stack it left,\n"
        "with a fresh alternate stack; each script must close its own OP_IFs; with\n"
        "p2sh, a pay-to-script-hash output runs the last item pushed as the redeem\n"
        "script; the last script must leave a true top element.\n"
        "\n"
        "Every input is checked, or only input N (counted from 0). Each checked\n"
        "input needs the output it spends: --spent and --prev-tx both repeat;\n"
        "--spent overrides --prev-tx for its input. Standard input (-) may be\n"
        "read once. Prints 'input N: verified' or 'input N: failed: REASON' per\n"
        "input.",
        {
            {"--spent", "N:SATOSHIS:LOCKING_SCRIPT_HEX",
             "input N spends an output of SATOSHIS (at most 21,000,000\n"
             "coins) locked by the script LOCKING_SCRIPT_HEX"},
            {"--prev-tx", "HEX|FILE",
             "a previous transaction (hex or a file), matched to the\n"
             "inputs that spend it by id and index",
             value_completion::files},
            {"--input", "N", "check only input N"},
            {"--flags", "F",
             flags_option_text(flags_to_hex(verify_default_flags) +
                               " (the\n"
                               "engine's defaults and sig_push_only)") +
                 "; a transaction\n"
                 "signed by the original algorithm needs a set without\n"
                 "enable_forkid",
             value_completion::flag_names},
            {"--height", "N", "the height of the block TX would be in; with --time, its\nlock time is checked"},
            {"--time", "T", "the time of that block, in seconds since 1970"},
            {"--json", "",
             "print {\"txid\",\"ok\",\"inputs\":[{\"index\",\"ok\",\"error\",\n"
             "\"message\",\"stack\",\"altstack\"}]} with the engine's error codes\n"
             "and the stacks the last script left; a rule of the whole\n"
             "transaction gives \"error\" (the node's reason code) and\n"
             "\"message\" at the top"},
            {"--trace", "",
             "print each script as it runs with the stacks it leaves,\n"
             "and at each signature check the hash type, the digest\n"
             "(byte-reversed, as ids are shown), the public key and\n"
             "whether it verified"},
            {"--trace=sighash", "", "the same, with the bytes each digest hashes"},
        },
        {{exit_ok, "every checked input verified"},
         {exit_failed, "an input failed, or the transaction breaks a rule of its own"},
         {exit_usage, "bad usage, data that cannot be read or decoded, or an input whose spent output is not "
                      "given"}},
        "txn|hex",
        verify_command,
    };
}

// Consent to read the environment takes two records. --allow-env is a plain switch, while
// --allow-env= has a value but ends in "=", the mark by which options_by_value knows that the
// value sits in the same word.
command compile_entry()
{
    // -o and --output are separate records with no link between them, so a change to one has to be
    // repeated in the other. Status 2 also covers an output that may not be written, which the
    // text added by with_usage does not mention.
    return {
        "compile",
        "compile a Tessel program into a .script listing",
        {"[--assertions] [--allow-env[=NAME,...]] FILE.tsl [-o|--output OUT]"},
        "Compiles the Tessel program FILE (any breakpoints the studio saved after\n"
        "it are ignored) and writes the annotated listing to FILE.script, or to\n"
        "OUT; with -o - or a program read from standard input (FILE -) the\n"
        "listing goes to standard output. The listing replaces the old file only\n"
        "when the compilation succeeds and the listing is complete; on failure the\n"
        "compiler's message is printed. OUT must be a regular file the user may\n"
        "write (or not exist yet) and not the program itself.\n"
        "\n"
        "A program that reads environment variables ($NAME) copies their values\n"
        "into the listing, so it compiles only with consent. The listing's header\n"
        "names the variables that were read.",
        {
            {"--assertions", "", "compile Assert statements, which otherwise compile to nothing"},
            {"--allow-env", "", "let the program read every environment variable"},
            {"--allow-env=", "NAME,...", "let it read the variables named"},
            {"-o", "OUT", "write the listing to OUT (- for standard output)", value_completion::files},
            {"--output", "OUT", "the same as -o", value_completion::files},
        },
        {{exit_ok, "the listing was written"},
         {exit_failed, "the program does not compile, or reads environment variables it was not allowed"},
         {exit_usage, "bad usage, a file that cannot be read, or an output that may not be written"}},
        "tsl",
        compile_command,
    };
}

// The command list at the end of the description is a block: the two leading spaces of its lines
// keep them as they stand when the manual page fills paragraphs. A line that loses them would be
// treated as running text.
command debug_entry()
{
    // The doubled backslashes in the printf example print as single ones, so the reader sees the
    // shell's escapes and the example stays on one line.
    return {
        "debug",
        "debug a .script, a .tsl program or a .spend interactively",
        {"[--allow-env[=NAME,...]] FILE"},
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
        "terminal, where Ctrl+C drops the line being typed and stops a long\n"
        "continue or run; from a pipe each is echoed after the prompt, so a\n"
        "script can drive the debugger:  printf 'step\\nstack\\n' | tessel debug x.script\n"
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
        "  help, quit     (also Ctrl+D); an empty line repeats the last command",
        {
            {"--allow-env", "", "let a Tessel program read every environment variable"},
            {"--allow-env=", "NAME,...", "let it read the variables named"},
        },
        with_usage({{exit_ok, "the debugger ended"}, {exit_failed, "a Tessel program does not compile"}}),
        "script|tsl|spend",
        debug_command,
    };
}

command dap_entry()
{
    // The editor names the program in its launch request, so there is no file operand and
    // documents is empty. The shared usage text speaks of unreadable files, so the statuses are
    // written out instead. They report the last run, and a client that disconnects without running
    // anything gets exit_ok.
    return {
        "dap",
        "serve an editor's debugger by the Debug Adapter Protocol",
        {"[--allow-env[=NAME,...]]"},
        "Speaks the Debug Adapter Protocol on standard input and output, for an\n"
        "editor that starts it, on the debug sessions of tessel debug. A launch\n"
        "request names the program (.script, .tsl or .spend), and may ask to stop\n"
        "on entry (stopOnEntry) and give the flags (flags, as for --flags).\n"
        "next runs a line (a Tessel statement), stepIn one operation (a Tessel\n"
        "element), stepBack undoes the last command and continue runs to the next\n"
        "breakpoint; pause stops a long continue between lines. The variables are\n"
        "the main and alternate stacks, a Tessel program's variables by name\n"
        "(Symbols) and a tied spend's signature checks. A failing operation stops\n"
        "with the reason exception; going on from there, or reaching the end,\n"
        "ends the run with its verdict and the exit status tessel run gives.\n"
        "Malformed or unknown requests are answered with an error and messages\n"
        "above 64 MiB are refused; neither ends the adapter.",
        {
            {"--allow-env", "", "let a Tessel program read every environment variable"},
            {"--allow-env=", "NAME,...", "let it read the variables named"},
        },
        {{exit_ok, "the client disconnected; the last run, if any, succeeded"},
         {exit_failed, "the last run failed"},
         {exit_usage, "bad usage"}},
        "",
        dap_command,
    };
}

command lsp_entry()
{
    // The synopsis list holds one empty string, which stands for the bare command; an empty list
    // would give no form at all. The statuses follow the Language Server Protocol, where exit
    // after shutdown is 0 and exit without it is 1, and a stream that ends counts as the second
    // case.
    return {
        "lsp",
        "serve an editor errors, hover and completion by the Language Server Protocol",
        {""},
        "Speaks the Language Server Protocol on standard input and output, for an\n"
        "editor that starts it, with .script, .tsl and .spend documents sent whole\n"
        "on every change. Each change publishes the document's problems: a script\n"
        "line that does not parse (at the word that failed), an OP_IF left open, a\n"
        "Tessel compile error, a line after Breakpoints that is no breakpoint, and\n"
        "a script a .spend names that is not there. Hovering over an opcode shows\n"
        "its byte and what it takes from the stack and leaves there, over a push\n"
        "its readings, over a Tessel built-in its opcode and over a variable its\n"
        "slot; completion offers the opcodes, or Tessel's words and the variables\n"
        "assigned so far; a Tessel program's variables are its symbols, defined\n"
        "where first assigned. Formatting spaces a script's words one way, never\n"
        "changing its bytes. Malformed messages are answered with an error and\n"
        "messages above 64 MiB are refused; neither ends the server.",
        {},
        {{exit_ok, "the client asked the server to shut down, then to exit"},
         {exit_failed, "the client exited without a shutdown, or its stream ended"},
         {exit_usage, "bad usage"}},
        "",
        lsp_command,
    };
}

// The options of the commands that read a key.
command_option key_file_option()
{
    // sign and key both take this record, so its wording and completion change for both at once.
    // The value may also be -, but completion offers only files.
    return {"--key-file", "FILE|-",
            "the file that holds the key (WIF or 64 hex digits), or -\n"
            "to read it from standard input; it is never given on\n"
            "the command line, which other users can read",
            value_completion::files};
}

command sign_entry()
{
    // An input may need several calls. With two signature placeholders, the first call fills one
    // and prints a transaction whose input is not yet verified; the second, given that output and
    // the next key, fills the other and verifies. exit_ok thus means a verified input only when no
    // placeholder is left. A key that does not match gives exit_failed, a key that cannot be read
    // exit_usage.
    return {
        "sign",
        "sign an input of a transaction with a key",
        {"TX --input N (--spent N:SATOSHIS:HEX | --prev-tx HEX|FILE) --key-file FILE|-\n"
         "[--sighash ALL|NONE|SINGLE[,ANYONECANPAY][,FORKID]] [--flags F] [--signature-only] [-o FILE]"},
        "Signs input N of the transaction TX (hex, a .txn file or -), which spends\n"
        "the output --spent or --prev-tx names, with the key in --key-file: the\n"
        "digest of the algorithm the hash type selects (FORKID under\n"
        "enable_forkid), signed deterministically (RFC 6979) with a low S value,\n"
        "and the hash type's byte after it. The signature takes the place of the\n"
        "first signature placeholder in the input's unlocking script (those the\n"
        "studio's templates write) and the key's public key that of a key\n"
        "placeholder; where there is no placeholder the signature is pushed at\n"
        "the end (with the public key, for a pay-to-key-hash output), and a\n"
        "line says so. An m-of-n input is signed once per key, in the keys'\n"
        "order. Once no placeholder is left the input is verified, and the\n"
        "signed transaction's hex is printed.\n"
        "\n"
        "The key is read for this one signing and wiped from memory after it; it\n"
        "is written nowhere.",
        {
            {"--input", "N", "the input to sign, counted from 0"},
            {"--spent", "N:SATOSHIS:LOCKING_SCRIPT_HEX", "input N spends an output of SATOSHIS locked by the script\nLOCKING_SCRIPT_HEX"},
            {"--prev-tx", "HEX|FILE", "the previous transaction whose output the input spends",
             value_completion::files},
            key_file_option(),
            {"--sighash", "TYPE",
             "the hash type: ALL, NONE or SINGLE, with ANYONECANPAY\n"
             "and FORKID joined by commas (default ALL, with FORKID\n"
             "when the flags enable it)"},
            {"--flags", "F",
             flags_option_text(flags_to_hex(verify_default_flags) + " (the\nengine's defaults and sig_push_only)"),
             value_completion::flag_names},
            {"--signature-only", "", "print the signature's hex instead of the transaction"},
            {"--confirm-single", "",
             "sign with SINGLE an input that has no output of its\n"
             "index (the original algorithm then signs the value 1)"},
            {"-o", "FILE", "write the result to FILE instead of standard output", value_completion::files},
        },
        {{exit_ok, "the input was signed (and, with no placeholder left, verifies)"},
         {exit_failed, "the signed input does not verify (the key does not match the locking script, ...)"},
         {exit_usage, "bad usage, a key on the command line, a key or transaction that cannot be read, an input "
                      "out of range, or a hash type that cannot be signed"}},
        "txn|hex",
        sign_command,
    };
}

command keygen_entry()
{
    // An uncompressed public key is one prefix byte and two 32-byte coordinates, hence 65 bytes; a
    // compressed one has 33. The HASH160 is taken over those bytes, so the same private key has a
    // different hash in each form.
    return {
        "keygen",
        "make a new key for tests",
        {"[--uncompressed] [--testnet]"},
        "Makes a private key from the operating system's random source and shows\n"
        "its WIF, its public key and the HASH160 that pays to it. Whoever sees a\n"
        "key can spend what it locks: use keys made here for tests.",
        {
            {"--uncompressed", "", "use the key's public key uncompressed (65 bytes)"},
            {"--testnet", "", "write the WIF for the test networks"},
        },
        {{exit_ok, "the key was made"}, {exit_usage, "bad usage"}},
        "",
        keygen_command,
    };
}

command key_entry()
{
    // A key file that cannot be read or holds no key shares exit_usage with bad arguments, so this
    // command lists no exit_failed.
    return {
        "key",
        "show a key's public key, HASH160 and WIF",
        {"--key-file FILE|-"},
        "Reads a private key (WIF, or 64 hex digits) and shows its WIF, its\n"
        "public key and the HASH160 that pays to it.",
        {key_file_option()},
        {{exit_ok, "the key was shown"}, {exit_usage, "bad usage, or a key file that cannot be read or holds no key"}},
        "",
        key_command,
    };
}

command flags_entry()
{
    // Both sets are shown because commands start from different ones: the --flags text of run and
    // eval names the engine's, that of verify and sign the other. The word default means the
    // engine's set, so verify with --flags default goes without sig_push_only, which leaving the
    // option out keeps.
    return {
        "flags",
        "list the verification flags by name",
        {""},
        "Lists the verification flags that --flags accepts by name, their bits,\n"
        "the engine's default set (" +
            flags_to_hex(engine_default_flags) + ") and the set inputs are verified under (" +
            flags_to_hex(verify_default_flags) +
            ").\n"
            "In a list of names, default stands for the engine's default set.",
        {},
        {{exit_ok, "the flags were listed"}, {exit_usage, "bad usage"}},
        "",
        flags_command,
    };
}

const std::vector<command>& table()
{
    // Built on the first call and not changed afterwards, which keeps the span and references
    // handed out below valid. The order is that of --help, not of the functions above: sign
    // follows verify, and flags comes last. A new entry function has no effect until it is called
    // here.
    static const std::vector<command> commands = {
        run_entry(),     eval_entry(),  asm_entry(),  disasm_entry(), tx_entry(),     verify_entry(),
        sign_entry(),    keygen_entry(), key_entry(), compile_entry(), debug_entry(), dap_entry(),
        lsp_entry(),     flags_entry()};
    return commands;
}

}  // namespace

std::span<const command> tessel_commands()
{
    return table();
}

const command& command_named(std::string_view name)
{
    const auto& commands = table();
    // Names are compared whole and with case, so a prefix such as dis does not find disasm.
    const auto it = std::find_if(commands.begin(), commands.end(), [name](const command& c) { return c.name == name; });
    // Callers pass names that must be in the table, such as the literal "asm", so a miss is a
    // programming error and is thrown, not reported as bad usage.
    if (it == commands.end())
        throw std::logic_error("no command " + std::string(name));
    // The reference outlives the call because the vector is static; an element of a local copy
    // would dangle. read_operand depends on this when it passes the entry's options to
    // parse_options.
    return *it;
}
