#include "bitcoin/input_verifier.h"
#include "bitcoin/money.h"
#include "bitcoin/script_error_text.h"
#include "bitcoin/transaction_rules.h"
#include "command.h"
#include "options.h"
#include "script_session.h"
#include "transaction_argument.h"
#include "workbench/echo_text.h"
#include "workbench/script_flag_text.h"
#include "workbench/script_text.h"
#include "workbench/transaction_text.h"

#include <tessel/hex.h>

#include <univalue.h>

#include <limits>

#include <algorithm>


namespace {

using spent_outputs = std::vector<std::optional<TransactionOutput>>;  // by input; none where none is named

// What went wrong with the command line or the data it names.
using problem = std::optional<std::string>;

// "the transaction has only input 0", "the transaction has inputs 0 to 2".
std::string input_range(const CMutableTransaction& tx)
{
    if (tx.inputs.size() == 1)
        return "the transaction has only input 0";
    return "the transaction has inputs 0 to " + std::to_string(tx.inputs.size() - 1);
}

problem read_transaction(const std::string& word, std::istream& in, CMutableTransaction& tx)
{
    transaction_argument argument;
    std::string error;
    if (!read_transaction_argument(word, in, argument, error))
        return argument.name + ": cannot read: " + error;
    // A .txn file's linked scripts are named relative to its own folder.
    if (!decode_transaction_text(argument.text, tx, error, argument.folder))
        return argument.name + ": " + terminal_text(error);
    return std::nullopt;
}

// --prev-tx: the outputs of a previous transaction, for every input that
// spends one of them.
problem add_previous_transaction(const std::string& word, std::istream& in, const CMutableTransaction& tx,
                                 spent_outputs& spent)
{
    CMutableTransaction previous;
    if (auto failed = read_transaction(word, in, previous))
        return failed;
    const Hash256 id = transaction_id(previous);
    bool used = false;
    for (std::size_t i = 0; i < tx.inputs.size(); ++i) {
        const OutputReference& ref = tx.inputs[i].previous_output;
        if (ref.txid != id)
            continue;
        if (ref.index >= previous.outputs.size())
            return "input " + std::to_string(i) + " spends output " + std::to_string(ref.index) + " of " +
                   hash_to_hex(id) + ", which has " + std::to_string(previous.outputs.size()) + " outputs";
        spent[i] = previous.outputs[ref.index];
        used = true;
    }
    if (!used)
        return "--prev-tx " + terminal_text(word, 40) + ": no input spends an output of transaction " +
               hash_to_hex(id);
    return std::nullopt;
}

// --spent INPUT:SATOSHIS:LOCKING_SCRIPT_HEX; it takes the place of what a
// --prev-tx gave for the same input.
problem add_spent_output(const std::string& value, const CMutableTransaction& tx, std::vector<bool>& named,
                         spent_outputs& spent)
{
    const std::string where = "--spent " + terminal_text(value, 40) + ": ";
    const std::size_t first = value.find(':');
    const std::size_t second = first == std::string::npos ? first : value.find(':', first + 1);
    if (second == std::string::npos)
        return where + "expected INPUT:SATOSHIS:LOCKING_SCRIPT_HEX";
    const std::string input_word = value.substr(0, first);
    if (!is_decimal_text(input_word))
        return where + "the input '" + terminal_text(input_word) + "' is not a number";
    const auto input = parse_decimal(input_word, tx.inputs.size() - 1);
    if (!input)
        return where + "no input '" + terminal_text(input_word) + "': " + input_range(tx);
    const std::string amount_word = value.substr(first + 1, second - first - 1);
    std::int64_t amount = 0;
    std::string why;
    if (!parse_satoshis(amount_word, amount, why))
        return where + "the amount '" + terminal_text(amount_word) + "' is " + why;
    std::vector<unsigned char> script;
    if (!decode_hex(std::string_view(value).substr(second + 1), script))
        return where + "the locking script is not hex";
    if (named[*input])
        return where + "input " + std::to_string(*input) + " is named by --spent twice";
    named[*input] = true;
    spent[*input] = TransactionOutput{amount, CScript(script)};
    return std::nullopt;
}

// --trace: each script as it runs, with the stacks it leaves, and each
// signature check it makes.
class trace_printer : public input_observer {
public:
    trace_printer(std::ostream& out, bool preimages) : out_(out), preimages_(preimages) {}

    void script_begins(input_script script, const CScript& bytes) override
    {
        out_ << input_script_name(script) << ": "
             << script_to_text(bytes, script == input_script::unlocking, push_data_form::bytes) << '\n';
    }

    void script_ended(input_script, const script_stack& stack, const script_stack& altstack) override
    {
        print_stack(out_, "  stack", stack, false);
        print_stack(out_, "  altstack", altstack, false);
    }

    void signature_checked(const signature_check& check) const
    {
        out_ << "  signature check: " << describe_signature_check(check) << ": "
             << (check.verified ? "verified" : "not verified") << '\n';
        if (!preimages_)
            return;
        if (*check.preimage)
            out_ << "  preimage: " << encode_hex(**check.preimage) << '\n';
        else
            out_ << "  preimage: none; SINGLE without an output of the input's index signs the value 1\n";
    }

private:
    std::ostream& out_;
    bool preimages_;
};

// The stacks the last script of an input left, for --json.
class final_stacks : public input_observer {
public:
    void script_begins(input_script, const CScript&) override {}
    void script_ended(input_script, const script_stack& stack, const script_stack& altstack) override
    {
        stack_ = stack;
        altstack_ = altstack;
    }
    const script_stack& stack() const { return stack_; }
    const script_stack& altstack() const { return altstack_; }

private:
    script_stack stack_;
    script_stack altstack_;
};

UniValue stack_json(const script_stack& elements)
{
    UniValue array(UniValue::VARR);
    for (const auto& element : elements)
        array.push_back(encode_hex(element));
    return array;
}

// The transaction, the inputs to check and the outputs they spend, and the
// block it would be in, when given.
struct verify_request {
    CMutableTransaction tx;
    std::vector<std::size_t> checked;
    spent_outputs spent;
    std::optional<std::uint32_t> height;
    std::optional<std::int64_t> time;
};

// --height or --time: a number from 0 to `most`.
problem read_block_number(const parsed_options& parsed, std::string_view name, std::uint64_t most,
                          std::optional<std::uint64_t>& number)
{
    if (!parsed.has(name))
        return std::nullopt;
    const std::string& word = parsed.options.find(name)->second;
    number = parse_decimal(word, most);
    if (!number)
        return std::string(name) + " " + terminal_text(word, 40) + ": not a number from 0 to " + std::to_string(most);
    return std::nullopt;
}

problem read_request(const parsed_options& parsed, std::istream& in, verify_request& request)
{
    CMutableTransaction& tx = request.tx;
    // Standard input holds one document: a second "-" would find it spent.
    const std::vector<std::string> previous_words = parsed.values("--prev-tx");
    if ((parsed.operands[0] == "-") + std::count(previous_words.begin(), previous_words.end(), "-") > 1)
        return "standard input (-) can be read only once";
    if (auto failed = read_transaction(parsed.operands[0], in, tx))
        return failed;
    std::optional<std::uint64_t> height, time;
    if (auto failed = read_block_number(parsed, "--height", 0xFFFFFFFF, height))
        return failed;
    if (auto failed = read_block_number(parsed, "--time", std::numeric_limits<std::int64_t>::max(), time))
        return failed;
    if (height.has_value() != time.has_value())
        return "--height and --time come together: a lock time counts blocks or seconds, and either may be set";
    if (height) {
        request.height = static_cast<std::uint32_t>(*height);
        request.time = static_cast<std::int64_t>(*time);
    }
    // The rules refuse a transaction without inputs before any is looked at.
    if (tx.inputs.empty())
        return std::nullopt;

    request.spent.resize(tx.inputs.size());
    for (const std::string& previous : previous_words)
        if (auto failed = add_previous_transaction(previous, in, tx, request.spent))
            return failed;
    std::vector<bool> named(tx.inputs.size());
    for (const std::string& value : parsed.values("--spent"))
        if (auto failed = add_spent_output(value, tx, named, request.spent))
            return failed;

    if (parsed.has("--input")) {
        const std::string& word = parsed.options.at("--input");
        if (!is_decimal_text(word))
            return "--input " + terminal_text(word, 40) + ": not a number; inputs are counted from 0";
        const auto index = parse_decimal(word, tx.inputs.size() - 1);
        if (!index)
            return "--input " + terminal_text(word, 40) + ": " + input_range(tx);
        request.checked.push_back(*index);
    } else if (!is_coinbase(tx)) {  // a coinbase's input spends nothing
        for (std::size_t i = 0; i < tx.inputs.size(); ++i)
            request.checked.push_back(i);
    }
    // Only the inputs checked need the outputs they spend.
    for (const std::size_t i : request.checked)
        if (!request.spent[i])
            return "input " + std::to_string(i) + ": no spent output is named; give --spent " + std::to_string(i) +
                   ":SATOSHIS:LOCKING_SCRIPT_HEX or the previous transaction with --prev-tx";
    return std::nullopt;
}

const char* usage_hint = "; try 'tessel verify --help'\n";

}  // namespace

int verify_command(const command_context& context)
{
    parsed_options parsed;
    if (const auto failed = parse_options(context.args, command_named("verify").options, parsed)) {
        context.err << "tessel verify: " << *failed << usage_hint;
        return exit_usage;
    }
    const bool json = parsed.has("--json");
    const bool preimages = parsed.has("--trace=sighash");
    const bool trace = preimages || parsed.has("--trace");
    if (trace && json) {
        context.err << "tessel verify: --trace cannot be combined with --json\n";
        return exit_usage;
    }
    if (const auto problem =
            operand_count_problem("verify", parsed.operands, 1, "one transaction (hex, a .txn file or -)")) {
        context.err << *problem << '\n';
        return exit_usage;
    }
    std::uint32_t flags = verify_default_flags;
    if (parsed.has("--flags")) {
        const auto given = parse_flags(parsed.options.at("--flags"));
        if (!given) {
            context.err << bad_flags_message("verify", parsed.options.at("--flags"));
            return exit_usage;
        }
        flags = *given;
    }

    verify_request request;
    if (const problem failed = read_request(parsed, context.in, request)) {
        context.err << "tessel verify: " << *failed << '\n';
        return exit_usage;
    }
    const CMutableTransaction& tx = request.tx;

    // A transaction a node refuses as a whole has no input worth running.
    transaction_context rules_context{{}, request.height, request.time};
    for (const auto& spent : request.spent)
        rules_context.spent_amounts.push_back(spent ? std::optional(spent->value) : std::nullopt);
    UniValue result(UniValue::VOBJ);
    result.pushKV("txid", hash_to_hex(transaction_id(tx)));
    if (const auto broken = check_transaction_rules(tx, rules_context)) {
        if (json) {
            result.pushKV("ok", false);
            result.pushKV("error", broken->code);
            result.pushKV("message", broken->message);
            result.pushKV("inputs", UniValue(UniValue::VARR));
            context.out << result.write() << '\n';
        } else {
            context.out << "transaction: " << broken->message << '\n';
        }
        return exit_failed;
    }

    const hashed_transaction hashed(tx);
    trace_printer printer(context.out, preimages);
    transaction_signature_checker::observer observe_signatures;
    if (trace)
        observe_signatures = [&printer](const signature_check& check) { printer.signature_checked(check); };
    if (request.checked.empty())
        context.out << "input 0: a coinbase, which spends no output\n";
    UniValue inputs(UniValue::VARR);
    bool all_verified = true;
    for (const std::size_t i : request.checked) {
        if (trace)
            context.out << "input " << i << '\n';
        final_stacks stacks;
        input_observer* observer = trace ? static_cast<input_observer*>(&printer) : &stacks;
        const input_verdict verdict = verify_input(hashed, i, *request.spent[i], flags, observe_signatures, observer);
        all_verified = all_verified && verdict.ok;
        if (json) {
            UniValue entry(UniValue::VOBJ);
            entry.pushKV("index", std::uint64_t{i});
            entry.pushKV("ok", verdict.ok);
            entry.pushKV("error", static_cast<int>(verdict.error));
            entry.pushKV("message", verdict.ok ? std::string(script_error_text(err_ok)) : verdict.message);
            entry.pushKV("stack", stack_json(stacks.stack()));
            entry.pushKV("altstack", stack_json(stacks.altstack()));
            inputs.push_back(entry);
        } else {
            context.out << "input " << i << ": " << (verdict.ok ? "verified" : "failed: " + verdict.message) << '\n';
        }
    }
    if (json) {
        result.pushKV("ok", all_verified);
        result.pushKV("inputs", inputs);
        context.out << result.write() << '\n';
    }
    return all_verified ? exit_ok : exit_failed;
}
