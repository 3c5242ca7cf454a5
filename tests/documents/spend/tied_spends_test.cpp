// Spends tied to a transaction, each signed here with fixed keys: every way
// of running one, in the studio and in the tool, by any sequence of
// commands, ends with the stacks and the verdict of `tessel verify --json`,
// and a run line by line passes through the stacks each script leaves.

#include "spend_fixture.h"

#include "bitcoin/input_verifier.h"
#include "bitcoin/private_key.h"
#include "bitcoin/transaction_wire.h"
#include "run_tool.h"
#include "test_keys.h"
#include "test_util.h"
#include "workbench/script_flag_text.h"
#include "workbench/script_text.h"

#include <tessel/hex.h>

#include <univalue.h>

#include <random>

namespace {

namespace cmd = resource::command;

using bytes = std::vector<unsigned char>;

// The keys are made on the first call and live until the program ends, so the reference stays
// valid. n must be 0, 1 or 2.
const test_key& key(int n)
{
    static const test_key keys[] = {test_key(0x11), test_key(0x22), test_key(0x33)};
    return keys[n];
}

// Puts the data in as one push, so even a whole script, such as a redeem script, becomes a single
// stack element.
CScript push(const bytes& data)
{
    return CScript().append_push(data);
}

CScript ops(std::initializer_list<opcodetype> opcodes)
{
    CScript script;
    for (const opcodetype op : opcodes)
        script.append_opcode(op);
    return script;
}

// Appends the raw bytes of each part, so opcodes stay opcodes; push() would turn them into data.
CScript join(std::initializer_list<CScript> parts)
{
    CScript whole;
    for (const CScript& part : parts)
        whole.append(part.begin(), part.end());
    return whole;
}

std::uint32_t without(std::uint32_t flags, std::uint32_t bits)
{
    return flags & ~bits;
}

// The lock time and sequence checks are added because the CLTV and CSV cases depend on them.
constexpr std::uint32_t forkid_flags = verify_default_flags | flag_check_locktime | flag_check_sequence;
// The same rules without the fork id, which selects the older way of computing the signature
// digest. The bit is widened before it is inverted so that the complement is a full 32-bit mask.
constexpr std::uint32_t original_flags = forkid_flags & ~std::uint32_t{flag_enable_forkid};

// One input of a transaction, the output it spends, each script as lines.
struct tied_case {
    std::string name;
    CMutableTransaction tx;
    // The second input is the one spent, so code that always took input 0 would sign or check
    // something else.
    std::uint32_t input = 1;
    // The value of the output being spent. It is not part of the transaction, so it goes
    // separately to signing, to the tool and into the spend file.
    std::int64_t amount = 70'000;
    std::vector<CScript> unlocking;  // a line each
    std::vector<CScript> locking;
    std::uint32_t flags = forkid_flags;

    // Joins any list of lines, not only the case's own. Where the lines are divided has no effect
    // on the bytes, so a script can be signed whole and still be stepped line by line.
    CScript whole(const std::vector<CScript>& lines) const
    {
        CScript script;
        for (const CScript& line : lines)
            script.append(line.begin(), line.end());
        return script;
    }
};

CMutableTransaction two_by_two()
{
    CMutableTransaction tx;
    for (unsigned char i = 0; i < 2; ++i) {
        TransactionInput input;
        // The two inputs refer to different transactions, filled with 0xb0 and 0xb1, so they
        // cannot be mistaken for each other.
        input.previous_output.txid.bytes.fill(static_cast<unsigned char>(0xb0 + i));
        input.previous_output.index = i;
        // One below the final value 0xffffffff. An input with the final value would make
        // OP_CHECKLOCKTIMEVERIFY fail.
        input.sequence = 0xfffffffe;
        tx.inputs.push_back(input);
        tx.outputs.push_back({30'000, CScript().append_opcode(OP_1)});
    }
    tx.lock_time = 600'000;
    return tx;
}

// A signature by `signer` over the case's input, for a check whose script
// code is `code`.
bytes signature(const tied_case& c, int signer, const CScript& code, unsigned char hash_type)
{
    // Hashes the transaction as it stands now, so a case must finish changing its transaction,
    // amount and flags before it signs. The unlocking scripts are still empty here, which does no
    // harm because a signature does not cover them.
    const hashed_transaction hashed(c.tx);
    return key(signer).sign(
        signature_digest(signature_preimage(hashed, {c.input, c.amount}, code, hash_type, c.flags)), hash_type);
}

// Every kind of output the tests sign, under both algorithms.
std::vector<tied_case> signed_cases()
{
    const CScript p2pk = join({push(key(0).pubkey()), ops({OP_CHECKSIG})});
    const CScript p2pkh_head = join({ops({OP_DUP, OP_HASH160}), push(hash160(key(0).pubkey()))});
    // The order of the keys matters: signatures have to appear in the same order as the keys they
    // match.
    const CScript two_of_three = join({ops({OP_2}), push(key(0).pubkey()), push(key(1).pubkey()),
                                       push(key(2).pubkey()), ops({OP_3, OP_CHECKMULTISIG})});
    // The script's bytes as data, needed both for the hash in the P2SH output and for the push
    // that reveals it.
    const bytes redeem(two_of_three.begin(), two_of_three.end());

    std::vector<tied_case> cases;
    // Each kind of output is built twice. 0x41 is the type ALL, 0x01, with the fork id bit 0x40
    // added.
    for (const auto& [algorithm, flags, hash_type] :
         {std::tuple{"FORKID", forkid_flags, 0x41}, std::tuple{"original", original_flags, 0x01}}) {
        // Sets the transaction and the flags before calling build, because build signs with them.
        const auto add = [&](std::string name, auto build) {
            tied_case c;
            c.name = name + ", " + algorithm;
            c.tx = two_by_two();
            c.flags = flags;
            build(c, static_cast<unsigned char>(hash_type));
            cases.push_back(std::move(c));
        };
        add("P2PK", [&](tied_case& c, unsigned char type) {
            c.locking = {p2pk};
            c.unlocking = {push(signature(c, 0, p2pk, type))};
        });
        add("P2PKH", [&](tied_case& c, unsigned char type) {
            // The locking lines must be set before the next statement, which signs over all of
            // them joined.
            c.locking = {p2pkh_head, ops({OP_EQUALVERIFY}), ops({OP_CHECKSIG})};
            c.unlocking = {push(signature(c, 0, c.whole(c.locking), type)), push(key(0).pubkey())};
        });
        add("bare 2-of-3", [&](tied_case& c, unsigned char type) {
            c.locking = {two_of_three};
            // OP_0 fills the extra element that OP_CHECKMULTISIG takes off the stack. Keys 0 and 2
            // sign, so the check has to pass over key 1.
            c.unlocking = {ops({OP_0}), push(signature(c, 0, two_of_three, type)),
                           push(signature(c, 2, two_of_three, type))};
        });
        add("P2SH 2-of-3", [&](tied_case& c, unsigned char type) {
            c.locking = {join({ops({OP_HASH160}), push(hash160(redeem)), ops({OP_EQUAL})})};
            // The signatures cover the redeem script and not the hash comparison in the output.
            // The redeem script is pushed last so that it is on top when its hash is checked.
            c.unlocking = {ops({OP_0}), push(signature(c, 0, two_of_three, type)),
                           push(signature(c, 1, two_of_three, type)), push(redeem)};
        });
        add("CLTV", [&](tied_case& c, unsigned char type) {
            // 500,000 is no more than the transaction's lock time of 600,000, and both are small
            // enough to be block heights, so the check passes.
            c.locking = {join({CScript().append_number(500'000), ops({OP_CHECKLOCKTIMEVERIFY, OP_DROP})}), p2pk};
            c.unlocking = {push(signature(c, 0, c.whole(c.locking), type))};
        });
        add("CSV", [&](tied_case& c, unsigned char type) {
            // The sequence belongs to input 1, the one being spent, and is changed before signing
            // because the signature covers it. The script asks for 10, which this just meets.
            c.tx.inputs[1].sequence = 10;
            c.locking = {join({CScript().append_number(10), ops({OP_CHECKSEQUENCEVERIFY, OP_DROP})}), p2pk};
            c.unlocking = {push(signature(c, 0, c.whole(c.locking), type))};
        });
        add("separator in the locking script", [&](tied_case& c, unsigned char type) {
            c.locking = {ops({OP_1, OP_DROP, OP_CODESEPARATOR}), p2pk};
            // The signed script starts after the last OP_CODESEPARATOR that ran, so only the
            // second line is covered.
            c.unlocking = {push(signature(c, 0, p2pk, type))};
        });
        add("separator in the unlocking script", [&](tied_case& c, unsigned char type) {
            // The unlocking script runs opcodes of its own, so the push-only rule has to be off.
            // This comes before signing, which reads the flags.
            c.flags = without(flags, flag_sig_push_only);
            const CScript checked = join({push(key(0).pubkey()), ops({OP_CODESEPARATOR, OP_CHECKSIGVERIFY})});
            // Only OP_CHECKSIGVERIFY follows the separator, so it is the whole script that is
            // signed. It leaves nothing behind, and the locking script's OP_1 supplies the true
            // result.
            c.unlocking = {push(signature(c, 0, ops({OP_CHECKSIGVERIFY}), type)), checked};
            c.locking = {ops({OP_1})};
        });
    }
    // Each signed case, and the same with an output value its signatures
    // cover changed.
    const std::size_t signed_count = cases.size();
    // The bound is taken beforehand because the loop adds to the same list. Eight kinds under two
    // algorithms give 16 signed cases and 32 in all.
    for (std::size_t i = 0; i < signed_count; ++i) {
        tied_case tampered = cases[i];
        // The word in the name is also how the first test tells which cases must fail.
        tampered.name += ", tampered";
        // The value goes from 30,000 to 29,999 and nothing is signed again, so the signatures no
        // longer match.
        tampered.tx.outputs[0].value -= 1;
        cases.push_back(std::move(tampered));
    }
    return cases;
}

// What `tessel verify --json` says of the case's input: its verdict, and
// the stacks its last script left.
struct node_result {
    bool ok = false;
    std::string message;
    std::string stacks;
};

// Writes elements exactly as stacks_of() does, hex with a blank after each and <> for an empty
// one, so the tool's stacks and the engine's can be compared as text.
std::string hex_list(const UniValue& array)
{
    std::string text;
    for (const UniValue& element : array.getValues())
        text += (element.get_str().empty() ? "<>" : element.get_str()) + " ";
    return text;
}

std::string stacks_of(const script_engine& engine)
{
    std::string text;
    // The main stack comes first and each stack ends with a bar: a main stack holding the byte 01
    // and an empty alternate stack give "01 | | ".
    for (const auto* stack : {&engine.main_stack, &engine.alt_stack}) {
        for (const auto& element : *stack)
            text += (element.empty() ? "<>" : encode_hex(element)) + " ";
        text += "| ";
    }
    return text;
}

node_result verify(const tied_case& c)
{
    const CScript locking = c.whole(c.locking);
    CMutableTransaction tx = c.tx;
    // The unlocking script goes into a copy, so the case itself keeps its inputs empty.
    tx.inputs[c.input].unlocking_script = c.whole(c.unlocking);
    // The spent output is passed as input, amount and script, for example 1:70000: and then the
    // script in hex.
    const tool_run r = tessel({"verify", encode_transaction_hex(tx), "--input", std::to_string(c.input), "--spent",
                              std::to_string(c.input) + ":" + std::to_string(c.amount) + ":" +
                                  encode_hex(bytes(locking.begin(), locking.end())),
                              "--flags", flags_to_text(c.flags), "--json"});
    UniValue o;
    // An EXPECT, because an ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_TRUE(o.read(r.out)) << c.name << ": " << r.out << r.err;
    const UniValue& input = o["inputs"][0];
    return {input["ok"].get_bool(), input["message"].get_str(),
            hex_list(input["stack"]) + "| " + hex_list(input["altstack"]) + "| "};
}

// The stacks each script of the input leaves, as verify --trace shows them.
std::vector<std::string> traced_stacks(const tied_case& c)
{
    struct recorder : input_observer {
        void script_begins(input_script, const CScript&) override {}
        void script_ended(input_script, const script_stack& stack, const script_stack& altstack) override
        {
            // The engine runs nothing here; it only carries the two stacks to stacks_of() so that
            // all texts have the same form.
            script_engine engine;
            engine.main_stack = stack;
            engine.alt_stack = altstack;
            seen.push_back(stacks_of(engine));
        }
        std::vector<std::string> seen;
    } record;
    CMutableTransaction tx = c.tx;
    tx.inputs[c.input].unlocking_script = c.whole(c.unlocking);
    const hashed_transaction hashed(tx);
    // The result is not needed: for a tampered case, too, what counts is the stacks recorded as
    // each script ended.
    verify_input(hashed, c.input, {c.amount, c.whole(c.locking)}, c.flags, {}, &record);
    return record.seen;
}

std::vector<std::string> text_lines(const std::vector<CScript>& lines)
{
    std::vector<std::string> texts;
    // One line of text for each part of the script, so the rows of the listing match the lines of
    // the case.
    for (const CScript& line : lines)
        texts.push_back(script_to_exact_text(line));
    return texts;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class tied_spends : public spend_fixture {
protected:
    // Writes the case as a spend tied to its transaction, given as hex, and
    // opens it.
    void open_case(const tied_case& c)
    {
        write("u.script", joined(text_lines(c.unlocking)));
        write("l.script", joined(text_lines(c.locking)));
        // The transaction is written with its unlocking scripts empty; the script to run comes
        // from u.script.
        write("test.spend", "u.script\nl.script\ntransaction=" + encode_transaction_hex(c.tx) +
                                "\ninput=" + std::to_string(c.input) + "\namount=" + std::to_string(c.amount) +
                                "\nflags=" + flags_to_text(c.flags));
        ASSERT_EQ(open(), L"");
    }
    std::string verdict() const { return to_narrow(host.status_text); }
};

std::string expected_verdict(const node_result& node)
{
    return node.ok ? "Spend succeeded" : "Spend failed: " + node.message;
}

}  // namespace

// Tests the table itself. The other tests compare results without asking whether a case ought to
// pass, so a badly signed case would go unnoticed there.
TEST_F(tied_spends, the_table_signs_what_a_node_accepts_and_nothing_tampered)
{
    for (const tied_case& c : signed_cases()) {
        const node_result node = verify(c);
        EXPECT_EQ(node.ok, c.name.find("tampered") == std::string::npos) << c.name << ": " << node.message;
    }
}

// Random sequences of the debugging commands, breakpoints, edits undone
// and restarts; after each, running on to the end gives the node's result.
TEST_F(tied_spends, any_sequence_of_commands_ends_with_the_nodes_result)
{
    // The seed is fixed, so a failure comes back on the next run. All cases draw from this one
    // generator, so adding or moving a case changes the sequences of those after it.
    std::mt19937 random(2026);
    // Step Back is listed twice and so comes up in two draws out of eight.
    const int commands[] = {cmd::step_over,    cmd::step_into,  cmd::start_debugging, cmd::fast_execute,
                            cmd::step_back,    cmd::step_back,  cmd::toggle_breakpoint, cmd::stop_debugging};
    for (const tied_case& c : signed_cases()) {
        const node_result node = verify(c);
        open_case(c);
        // The rounds share one view, so breakpoints and a half-finished run carry over from one
        // round to the next.
        for (int round = 0; round < 6; ++round) {
            std::string done;
            for (int i = 0; i < 12; ++i) {
                const int command = commands[random() % std::size(commands)];
                // The breakpoint command acts on the caret's line, so the caret is first put on a
                // random row.
                if (command == cmd::toggle_breakpoint)
                    view->code().move_caret(static_cast<int>(random() % listing().line_count()), 0);
                done += std::to_string(command) + " ";
                press(command);
            }
            if (random() % 4 == 0 && !view->session().debugging()) {
                // An edit, undone: the text is as before, the run starts over.
                const std::string line = listing().get_line(0).text;
                // A blank added and taken away again is two edits that leave the text as it was.
                listing().set_line(0, line + " ");
                listing().set_line(0, line);
                done += "edit ";
            }
            // On to the end: continue past every breakpoint.
            if (!view->session().debugging())
                press(cmd::start_debugging);
            // The limit keeps a run that fails to end from hanging the test; the comparison below
            // then reports it.
            for (int i = 0; i < 40 && view->session().debugging(); ++i)
                press(cmd::start_debugging);
            EXPECT_EQ(verdict(), expected_verdict(node)) << c.name << " after " << done;
            EXPECT_EQ(stacks_of(*doc().engine), node.stacks) << c.name << " after " << done;
        }
    }
}

// Step by step, the run shows the stacks each script leaves on the way.
TEST_F(tied_spends, stepping_passes_through_the_stacks_each_script_leaves)
{
    for (const tied_case& c : signed_cases()) {
        const std::vector<std::string> traced = traced_stacks(c);
        // Each way of stepping gets a newly opened spend, so no state is left from the one before.
        for (const int command : {cmd::step_over, cmd::step_into}) {
            open_case(c);
            press(cmd::start_debugging);
            // The state before the first step counts too, so the list starts with it.
            std::vector<std::string> seen = {stacks_of(*doc().engine)};
            while (view->session().debugging()) {
                press(command);
                seen.push_back(stacks_of(*doc().engine));
            }
            std::size_t at = 0;
            for (const std::string& stacks : traced) {
                // Each search begins where the last one matched, so the stacks must turn up in the
                // order the scripts ran. It begins at the match and not after it, because two
                // scripts in a row may leave the same stacks.
                const auto found = std::find(seen.begin() + static_cast<std::ptrdiff_t>(at), seen.end(), stacks);
                EXPECT_NE(found, seen.end()) << c.name << ": " << stacks << " not seen after step " << at;
                if (found != seen.end())
                    at = static_cast<std::size_t>(found - seen.begin());
            }
            // Being passed on the way is not enough for the last script: its stacks must also be
            // where the run stops.
            EXPECT_EQ(seen.back(), traced.back()) << c.name;
        }
    }
}

// The tool runs the same spend file to the same end: `tessel run`, and a
// Continue in `tessel debug`.
TEST_F(tied_spends, the_tool_ends_as_the_node_does)
{
    for (const tied_case& c : signed_cases()) {
        const node_result node = verify(c);
        // Used here for the files it writes, which the tool then reads from the folder.
        open_case(c);
        const std::string spend = (dir / "test.spend").string();
        const tool_run run = tessel({"run", "--json", spend});
        UniValue o;
        ASSERT_TRUE(o.read(run.out)) << run.out;
        EXPECT_EQ(o["verdict"].get_str(), expected_verdict(node)) << c.name;
        EXPECT_EQ(hex_list(o["stack"]) + "| " + hex_list(o["altstack"]) + "| ", node.stacks) << c.name;
        EXPECT_EQ(run.status, node.ok ? 0 : 1) << c.name;

        // The spend is written without breakpoints, so a single continue takes it to the end.
        const tool_run debugged = tessel({"debug", spend}, "continue\n");
        // The line breaks on both sides make sure the verdict is a full line and not part of a
        // longer message.
        EXPECT_NE(debugged.out.find("\n" + expected_verdict(node) + "\n"), std::string::npos)
            << c.name << ": " << debugged.out;
        EXPECT_EQ(debugged.status, node.ok ? 0 : 1) << c.name;
    }
}
