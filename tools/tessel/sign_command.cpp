/*
 * Signs one input of a transaction and writes, as hex, either the bare signature or the whole
 * transaction with the signature in place. sign_command settles the arguments, flags and hash type
 * first, then reads the transaction, then the outputs its inputs spend, and only then the key; the
 * first problem ends it with a message. The output spent by the chosen input has to be known
 * before signing, because the signing request carries it. A signed transaction is verified before
 * it is written, and one that fails is not written.
 */
#include "base/file_io.h"
#include "bitcoin/input_signing.h"
#include "bitcoin/sighash_types.h"
#include "bitcoin/transaction_wire.h"
#include "command.h"
#include "input_file.h"
#include "key_input.h"
#include "options.h"
#include "spent_outputs.h"
#include "workbench/echo_text.h"
#include "workbench/script_flag_text.h"
#include "workbench/inserted_signature.h"

#include <tessel/hex.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

// Ends the line itself, so messages that use it add no line feed.
const char* usage_hint = "; try 'tessel sign --help'\n";

// --sighash: ALL, NONE or SINGLE, then ANYONECANPAY and FORKID in any order,
// joined by commas or bars, in any case. Nothing for anything else.
std::optional<unsigned char> parse_hash_type(std::string_view text)
{
    std::string word;
    // Stays empty until ALL, NONE or SINGLE is seen, so a modifier alone, such as FORKID, is
    // refused at the end.
    std::optional<unsigned char> base;
    unsigned char modifiers = 0;
    bool valid = true;
    // Judges the word gathered so far and clears it for the next. A second base, a repeated
    // modifier or an empty word spoils the whole text, so "ALL,,FORKID" and a trailing comma are
    // refused.
    const auto take = [&] {
        if (word == "ALL" || word == "NONE" || word == "SINGLE") {
            // An earlier base has to be looked for before this one is stored; the other way round,
            // even the first would count as a second.
            valid = valid && !base;
            base = word == "ALL" ? SIGHASH_ALL : word == "NONE" ? SIGHASH_NONE : SIGHASH_SINGLE;
        } else if (word == "ANYONECANPAY" && (modifiers & SIGHASH_ANYONECANPAY) == 0) {
            modifiers |= SIGHASH_ANYONECANPAY;
        } else if (word == "FORKID" && (modifiers & SIGHASH_FORKID) == 0) {
            modifiers |= SIGHASH_FORKID;
        } else {
            valid = false;
        }
        word.clear();
    };
    // Spaces are kept as part of a word, so "ALL, FORKID" is refused. The cast to unsigned char is
    // needed because toupper is undefined for negative values other than EOF.
    for (const char c : text) {
        if (c == ',' || c == '|')
            take();
        else
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The last word has no separator after it, so it is taken here. For an empty text this is an
    // empty word, which is refused.
    take();
    if (!valid || !base)
        return std::nullopt;
    // The base is a small number and the modifiers are separate high bits, so they combine by OR:
    // "single|anyonecanpay" gives 0x03 | 0x80 = 0x83.
    return static_cast<unsigned char>(*base | modifiers);
}

// Writes `text` and a line feed to OUT: standard output for - (or no -o).
bool write_result(const command_context& context, const std::optional<std::string>& output, const std::string& text)
{
    if (!output || *output == standard_output_name) {
        context.out << text << '\n';
        return true;
    }
    // A failed write is reported here, so callers only have to turn false into an exit status.
    std::string error;
    if (!write_file_atomically(*output, text + "\n", error)) {
        context.err << "tessel sign: " << terminal_text(*output) << ": cannot write: " << error << '\n';
        return false;
    }
    return true;
}

}  // namespace

// exit_failed is returned only when the signed input does not verify. Bad arguments, unreadable
// input, a refused signing and a failed write all return exit_usage.
int sign_command(const command_context& context)
{
    // Looks at the raw arguments before they are parsed, so this refusal comes ahead of anything
    // else that is wrong with them.
    if (const auto refused = key_on_command_line("sign", context.args)) {
        context.err << *refused << '\n';
        return exit_usage;
    }
    parsed_options parsed;
    if (const auto failed = parse_options(context.args, command_named("sign").options, parsed)) {
        context.err << "tessel sign: " << *failed << usage_hint;
        return exit_usage;
    }
    if (const auto problem = operand_count_problem("sign", parsed.operands, 1, "one transaction (hex, a .txn file or -)")) {
        context.err << *problem << '\n';
        return exit_usage;
    }
    // Once this loop has passed, at() on these two options cannot throw.
    for (const char* needed : {"--input", "--key-file"})
        if (!parsed.has(needed)) {
            context.err << "tessel sign: " << needed << " is needed" << usage_hint;
            return exit_usage;
        }
    std::uint32_t flags = verify_default_flags;
    if (parsed.has("--flags")) {
        const auto given = parse_flags(parsed.options.at("--flags"));
        if (!given) {
            context.err << bad_flags_message("sign", parsed.options.at("--flags"));
            return exit_usage;
        }
        flags = *given;
    }
    // The default is the hash type the flags expect: ALL, with FORKID where
    // signatures must use it.
    unsigned char hash_type = (flags & flag_enable_forkid) != 0 ? SIGHASH_ALL | SIGHASH_FORKID : SIGHASH_ALL;
    // A given type replaces the default as a whole: with flags that enable the fork id, --sighash
    // ALL leaves FORKID out unless it is named too.
    if (parsed.has("--sighash")) {
        const auto given = parse_hash_type(parsed.options.at("--sighash"));
        if (!given) {
            context.err << "tessel sign: --sighash takes ALL, NONE or SINGLE, with ANYONECANPAY and FORKID joined "
                           "by commas, not '"
                        << terminal_text(parsed.options.at("--sighash"), 40) << "'\n";
            return exit_usage;
        }
        hash_type = *given;
    }

    // Standard input holds one thing: the transaction or the key.
    const std::vector<std::string> previous_words = parsed.values("--prev-tx");
    const std::vector<std::string> reads_input = {parsed.operands[0], parsed.options.at("--key-file")};
    // Counts "-" over the transaction, the key file and each --prev-tx. Two of them would share
    // one stream, and the second reader would find it already used up.
    if (std::count(reads_input.begin(), reads_input.end(), standard_input_name) +
            std::count(previous_words.begin(), previous_words.end(), standard_input_name) >
        1) {
        context.err << "tessel sign: standard input (-) can be read only once\n";
        return exit_usage;
    }
    CMutableTransaction tx;
    if (outcome read = read_transaction(parsed.operands[0], context.in, tx); !read.ok) {
        context.err << "tessel sign: " << read.message << '\n';
        return exit_usage;
    }
    const std::string& input_word = parsed.options.at("--input");
    // The second argument is the highest index allowed: with 2 inputs it is 1. The inputs have to
    // be tested for emptiness first, since 0 - 1 would wrap to a huge unsigned limit.
    const auto input = is_decimal_text(input_word) && !tx.inputs.empty()
                           ? parse_decimal(input_word, tx.inputs.size() - 1)
                           : std::nullopt;
    if (!input) {
        context.err << "tessel sign: --input " << terminal_text(input_word, 40) << ": "
                    << (is_decimal_text(input_word) ? (tx.inputs.empty() ? std::string("the transaction has no inputs")
                                                                          : input_range(tx))
                                                    : std::string("not a number; inputs are counted from 0"))
                    << '\n';
        return exit_usage;
    }
    // Holds one slot for each input, filled first from the previous transactions and then from the
    // --spent values.
    spent_outputs spent(tx.inputs.size());
    for (const std::string& previous : previous_words)
        if (outcome added = add_previous_transaction(previous, context.in, tx, spent); !added.ok) {
            context.err << "tessel sign: " << added.message << '\n';
            return exit_usage;
        }
    std::vector<bool> named(tx.inputs.size());
    for (const std::string& value : parsed.values("--spent"))
        if (outcome added = add_spent_output(value, tx, named, spent); !added.ok) {
            context.err << "tessel sign: " << added.message << '\n';
            return exit_usage;
        }
    // Only the output of the input being signed is required; the other slots may stay empty. This
    // test is what allows *spent[*input] to be read below.
    if (!spent[*input]) {
        context.err << "tessel sign: input " << *input << ": the output it spends is needed; give --spent " << *input
                    << ":SATOSHIS:LOCKING_SCRIPT_HEX or the previous transaction with --prev-tx\n";
        return exit_usage;
    }

    // Read only after everything else has been checked, so an earlier mistake ends the command
    // before the key is touched. No message is added here when it yields nothing.
    const std::optional<private_key> key = read_key(context, "sign", parsed.options.at("--key-file"));
    if (!key)
        return exit_usage;
    const signing_request request{*input, *spent[*input], hash_type, flags, parsed.has("--confirm-single")};
    const signing_outcome signature = sign_input(tx, request, *key);
    // When all that is missing is the user's consent, needs_confirmation is set and the message
    // names the option that gives it.
    if (!signature.signature) {
        context.err << "tessel sign: " << signature.problem
                    << (signature.needs_confirmation ? "; give --confirm-single to sign it all the same" : "")
                    << '\n';
        return exit_usage;
    }
    const std::optional<std::string> output =
        parsed.has("-o") ? std::optional(parsed.options.at("-o")) : std::nullopt;
    // Returns before the signature is inserted, so the check made by insert_and_verify does not
    // take place for a bare signature.
    if (parsed.has("--signature-only"))
        return write_result(context, output, encode_hex(*signature.signature)) ? exit_ok : exit_usage;

    // Changes `tx` in place, which is why encoding it at the end gives the signed transaction.
    const inserted_signature result = insert_and_verify(tx, *input, *signature.signature, key->public_key(),
                                                  *spent[*input], flags);
    if (result.put.appended)
        context.err << "tessel sign: input " << *input
                    << " had no signature placeholder; the signature was pushed at the end of its unlocking script\n";
    // Placeholders still left bring only a message as long as the input verifies. A failed verdict
    // prints the same kind of text but ends the command before anything is written.
    if (result.placeholders_left > 0 || !result.verdict.ok)
        context.err << "tessel sign: " << inserted_signature_text(*input, result) << '\n';
    if (!result.verdict.ok)
        return exit_failed;
    return write_result(context, output, encode_transaction_hex(tx)) ? exit_ok : exit_usage;
}
