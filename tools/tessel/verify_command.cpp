/*
 * Checks a transaction against the rules for the whole of it, then runs the scripts of the chosen
 * inputs and reports a verdict for each. The command line is first gathered into a
 * `verify_request`, which settles which inputs are checked and makes sure that each of those has
 * its spent output. Observers passed to `verify_input` either print the run as it happens or keep
 * the final stacks for JSON. The exit status tells a bad request from a transaction that was
 * checked and failed.
 */
#include "bitcoin/input_verifier.h"
#include "bitcoin/money.h"
#include "bitcoin/script_error_text.h"
#include "bitcoin/transaction_rules.h"
#include "command.h"
#include "options.h"
#include "script_session.h"
#include "spent_outputs.h"
#include "workbench/echo_text.h"
#include "workbench/script_flag_text.h"
#include "workbench/script_text.h"
#include "workbench/transaction_text.h"

#include <tessel/hex.h>

#include <univalue.h>

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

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

    // Not one of the `input_observer` calls: `verify_command` hands it to the signature checker
    // through a lambda, so its lines fall between those of the script that made the check.
    void signature_checked(const signature_check& check) const
    {
        out_ << "  signature check: " << describe_signature_check(check) << ": "
             << (check.verified ? "verified" : "not verified") << '\n';
        if (!preimages_)
            return;
        // `check.preimage` is dereferenced once to ask whether there is a preimage and a second
        // time for its bytes.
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
        // Each script that ends overwrites the copy of the one before, which leaves the stacks of
        // the last.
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
outcome read_block_number(const parsed_options& parsed, std::string_view name, std::uint64_t most,
                          std::optional<std::uint64_t>& number)
{
    // An option that is not given is a success that leaves `number` empty; the caller tells the
    // two cases apart by that.
    if (!parsed.has(name))
        return outcome::success();
    const std::string& word = parsed.options.find(name)->second;
    number = parse_decimal(word, most);
    if (!number)
        return outcome::failure(std::string(name) + " " + terminal_text(word, 40) + ": not a number from 0 to " +
                                std::to_string(most));
    return outcome::success();
}

outcome read_request(const parsed_options& parsed, std::istream& in, verify_request& request)
{
    CMutableTransaction& tx = request.tx;
    // Standard input holds one document: a second "-" would find it spent.
    const std::vector<std::string> previous_words = parsed.values("--prev-tx");
    // The comparison counts as 0 or 1, so a "-" operand with one `--prev-tx -` makes 2 and is
    // refused, as are two `--prev-tx -` with a file operand.
    if ((parsed.operands[0] == "-") + std::count(previous_words.begin(), previous_words.end(), "-") > 1)
        return outcome::failure("standard input (-) can be read only once");
    if (outcome read = read_transaction(parsed.operands[0], in, tx); !read.ok)
        return read;
    std::optional<std::uint64_t> height, time;
    // Each tuple carries a pointer to its result, so the copies the loop makes still write to
    // `height` and `time`. The upper limits are the largest values of the types in the request,
    // which keeps the casts below from losing anything.
    for (auto [name, most, number] : {std::tuple{"--height", std::uint64_t{0xFFFFFFFF}, &height},
                                      {"--time", std::uint64_t{std::numeric_limits<std::int64_t>::max()}, &time}})
        if (outcome read = read_block_number(parsed, name, most, *number); !read.ok)
            return read;
    // Both given or both absent passes, so testing `height` alone is enough below.
    if (height.has_value() != time.has_value())
        return outcome::failure(
            "--height and --time come together: a lock time counts blocks or seconds, and either may be set");
    if (height) {
        request.height = static_cast<std::uint32_t>(*height);
        request.time = static_cast<std::int64_t>(*time);
    }
    // The rules refuse a transaction without inputs before any is looked at.
    if (tx.inputs.empty())
        return outcome::success();

    // From here on there is at least one input, which the `size() - 1` limits in this function and
    // in `add_spent_output` rely on. The table must have its full length before the calls below,
    // which assign to it by index.
    request.spent.resize(tx.inputs.size());
    for (const std::string& previous : previous_words)
        if (outcome added = add_previous_transaction(previous, in, tx, request.spent); !added.ok)
            return added;
    // The --spent values are applied after all the previous transactions, wherever they stood on
    // the command line; that order is what lets them replace an output found there.
    std::vector<bool> named(tx.inputs.size());
    for (const std::string& value : parsed.values("--spent"))
        if (outcome added = add_spent_output(value, tx, named, request.spent); !added.ok)
            return added;

    if (parsed.has("--input")) {
        const std::string& word = parsed.options.at("--input");
        if (!is_decimal_text(word))
            return outcome::failure("--input " + terminal_text(word, 40) + ": not a number; inputs are counted from 0");
        // The limit is the last valid index: with three inputs, 2 is accepted and 3 gets the
        // message with the range.
        const auto index = parse_decimal(word, tx.inputs.size() - 1);
        if (!index)
            return outcome::failure("--input " + terminal_text(word, 40) + ": " + input_range(tx));
        request.checked.push_back(*index);
    } else if (!is_coinbase(tx)) {  // a coinbase's input spends nothing
        for (std::size_t i = 0; i < tx.inputs.size(); ++i)
            request.checked.push_back(i);
    }
    // Only the inputs checked need the outputs they spend.
    for (const std::size_t i : request.checked)
        if (!request.spent[i])
            return outcome::failure("input " + std::to_string(i) + ": no spent output is named; give --spent " +
                                    std::to_string(i) +
                                    ":SATOSHIS:LOCKING_SCRIPT_HEX or the previous transaction with --prev-tx");
    // On success, each index in `checked` has an output in `spent`, which `verify_command`
    // dereferences without asking again.
    return outcome::success();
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
    // `--trace=sighash` is looked up as an option name of its own, and it turns on the plain trace
    // as well.
    const bool preimages = parsed.has("--trace=sighash");
    const bool trace = preimages || parsed.has("--trace");
    // The trace writes plain lines to the same stream as the JSON, which would no longer parse.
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
        // The given flags replace the default set; they are not added to it.
        flags = *given;
    }

    verify_request request;
    if (const outcome read = read_request(parsed, context.in, request); !read.ok) {
        context.err << "tessel verify: " << read.message << '\n';
        return exit_usage;
    }
    const CMutableTransaction& tx = request.tx;

    // A transaction a node refuses as a whole has no input worth running.
    transaction_context rules_context{{}, request.height, request.time};
    // One entry for each input, in input order, left empty where the output is not known. That can
    // happen to inputs left out by --input, since only the checked ones must have an output.
    for (const auto& spent : request.spent)
        rules_context.spent_amounts.push_back(spent ? std::optional(spent->value) : std::nullopt);
    UniValue result(UniValue::VOBJ);
    result.pushKV("txid", hash_to_hex(transaction_id(tx)));
    // The rules come before any script: a broken one ends the command with `exit_failed`, and the
    // JSON then holds an empty list of inputs.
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

    // Made once and shared by the checks of all the inputs, as it depends on the transaction
    // alone.
    const hashed_transaction hashed(tx);
    trace_printer printer(context.out, preimages);
    transaction_signature_checker::observer observe_signatures;
    // The lambda holds a reference to `printer`, which therefore has to live as long as the loop
    // below. Without a trace the observer stays empty.
    if (trace)
        observe_signatures = [&printer](const signature_check& check) { printer.signature_checked(check); };
    if (request.checked.empty())
        context.out << "input 0: a coinbase, which spends no output\n";
    UniValue inputs(UniValue::VARR);
    bool all_verified = true;
    for (const std::size_t i : request.checked) {
        if (trace)
            context.out << "input " << i << '\n';
        // Made anew for each input, so no stacks carry over from the input before.
        final_stacks stacks;
        // The two observers are unrelated pointer types, so the conditional needs one of them cast
        // to the base. Under a trace `stacks` stays empty, which does no harm because JSON is
        // ruled out then.
        input_observer* observer = trace ? static_cast<input_observer*>(&printer) : &stacks;
        const input_verdict verdict = verify_input(hashed, i, *request.spent[i], flags, observe_signatures, observer);
        // A failed input does not end the loop; the others are still run and reported, and one
        // failure is enough for `exit_failed`.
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
