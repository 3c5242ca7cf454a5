// The studio's debugger and `tessel run` on the same documents: the same
// stacks, the same failing line and message, the same end check.

#include "run_tool.h"
#include "script_fixture.h"
#include "scratch_folder.h"

#include "script_session.h"
#include "toolkit/text.h"

#include <tessel/hex.h>

#include <univalue.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct tool_result {
    bool ok;
    std::string message;
    std::optional<int> line;
    stack main;
    stack alt;
};

stack stack_from_json(const UniValue& array)
{
    stack s;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const std::string hex = array[i].get_str();
        std::vector<unsigned char> element(hex.size() / 2);
        decode_hex(hex, element.data());
        s.push_back(element);
    }
    return s;
}

tool_result run_tool(const std::string& file_text)
{
    const scratch_folder folder;
    const auto path = folder / "program.script";
    std::ofstream(path, std::ios::binary) << file_text;
    const tool_run run = tessel({"run", "--json", path.string()});
    UniValue o;
    if (!o.read(run.out))
        throw std::runtime_error("no JSON from tessel run: " + run.err);
    tool_result r{o["ok"].get_bool(), o["message"].get_str(), std::nullopt, stack_from_json(o["stack"]),
                  stack_from_json(o["altstack"])};
    if (!o["line"].isNull())
        r.line = o["line"].get_int() - 1;  // the tool counts lines from 1
    return r;
}

enum class drive { step, go_on };

// Runs the document to its end in the studio, by stepping or by Continue.
tool_result run_debugger(const std::string& file_text, drive how)
{
    script_fixture f(file_text);
    f.press(resource::command::start_debugging);
    for (int guard = 0; f.debugging() && guard < 1000; ++guard)
        f.press(how == drive::step ? resource::command::step_over : resource::command::start_debugging);
    tool_result r{true, "", f.view->session().failed_line(), f.main_stack(), f.alt_stack()};
    const auto shown = f.messages();
    if (!shown.empty()) {
        r.ok = false;
        std::string text = to_narrow(shown.front());
        const std::string prefix = "A error occurred: ";
        if (text.rfind(prefix, 0) == 0) {
            text = text.substr(prefix.size(), text.size() - prefix.size() - 1);
            // Continue names the failing line; the tool has it in "line".
            if (const auto colon = text.find(": "); how == drive::go_on && text.rfind("line ", 0) == 0)
                text = text.substr(colon + 2);
        }
        r.message = text;
    }
    return r;
}

}  // namespace

TEST(debugger_and_tool, agree_on_a_table_of_documents)
{
    const std::vector<std::pair<const char*, std::string>> documents{
        {"arithmetic", "1 2 OP_ADD 3 OP_EQUAL\nOP_VERIFY\nOP_16"},
        {"alt stack and comments", "OP_1 OP_TOALTSTACK # keep\n\n# only a note\nOP_FROMALTSTACK OP_DUP"},
        {"conditional across lines", "OP_1 OP_IF\nOP_2\nOP_ELSE\nOP_3\nOP_ENDIF"},
        {"open conditional", "OP_1 OP_IF\nOP_2"},
        {"script error in the middle", "OP_1\n0 OP_VERIFY\nOP_2"},
        {"parse error", "OP_1\nOP_2 BOGUS # comment\nOP_3"},
        {"signature checks fail", "0x00 0x00 OP_CHECKSIG\nOP_NOT"},
        {"breakpoints do not change the result", "OP_1\nOP_2\nOP_3 OP_ADD\nBreakpoints\n1\n2"},
        {"windows line ends", "OP_1\r\nOP_2\r\nOP_ADD\r\n"},
        {"data pushes", "'hello' OP_SIZE\n0x0102 OP_CAT"},
    };
    for (const auto& [name, text] : documents) {
        const tool_result tool = run_tool(text);
        for (const drive how : {drive::step, drive::go_on}) {
            const tool_result studio = run_debugger(text, how);
            const char* mode = how == drive::step ? "step" : "continue";
            EXPECT_EQ(studio.ok, tool.ok) << name << " / " << mode;
            if (!tool.ok) {
                EXPECT_EQ(studio.message, tool.message) << name << " / " << mode;
            }
            EXPECT_EQ(studio.line, tool.line) << name << " / " << mode;
            EXPECT_EQ(studio.main, tool.main) << name << " / " << mode;
            EXPECT_EQ(studio.alt, tool.alt) << name << " / " << mode;
        }
    }
}

// Whatever ran before, a Fast Execute that reaches the end leaves what
// `tessel run` gives for the text as it then stands: a run from the first
// line starts on empty stacks, and an edit sends the next run back there.
TEST(debugger_and_tool, fast_execute_agrees_after_any_sequence_of_commands)
{
    struct sequence {
        const char* name;
        std::string file;
        std::string keys;  // F8, F5, F10, and E: line 1 becomes "OP_5"
    };
    const std::vector<sequence> sequences{
        {"Fast Execute three times", "1 OP_DUP", "FFF"},
        {"Fast Execute after steps to the end", "1 OP_DUP", "SSF"},
        {"Fast Execute while debugging at line 1", "OP_1\nOP_2", "SF"},
        {"Fast Execute while debugging at line 2", "OP_1\nOP_2", "SSF"},
        {"Fast Execute after Continue", "OP_1\nOP_2", "CCF"},
        {"an edit between two stops at a breakpoint", "OP_1\nOP_2\nBreakpoints\n1", "FEFF"},
        {"an edit after a failed run", "0 OP_VERIFY\nOP_2", "FEF"},
    };
    for (const sequence& s : sequences) {
        script_fixture f(s.file);
        for (const char key : s.keys) {
            if (key == 'E') {
                f.view->listing().set_line(0, "OP_5");
                continue;
            }
            f.press(key == 'F' ? resource::command::fast_execute
                    : key == 'C' ? resource::command::start_debugging
                                 : resource::command::step_over);
            if (key != 'F' || f.debugging() || f.current_line() != 0)
                continue;
            std::string text;
            for (int line = 0; line < f.view->listing().line_count(); ++line)
                text += f.view->listing().get_line(line).text + "\n";
            const tool_result tool = run_tool(text);
            EXPECT_EQ(f.main_stack(), tool.main) << s.name;
            EXPECT_EQ(f.alt_stack(), tool.alt) << s.name;
            EXPECT_EQ(f.view->session().failed_line(), tool.line) << s.name;
        }
    }
}

namespace {

// "stack: ..." and "altstack: ..." as a trace prints them.
std::string traced_stacks(const stack& main, const stack& alt)
{
    std::ostringstream text;
    print_stack(text, "stack", main, false);
    print_stack(text, "altstack", alt, false);
    return text.str();
}

}  // namespace

// Step Into runs one operation, as `tessel run --step op` does: the stacks
// after each press are those the trace prints after each step, and a
// failure names the operation that failed.
TEST(debugger_and_tool, step_into_agrees_with_stepping_by_operation)
{
    const std::vector<std::pair<std::string, std::string>> documents{
        {"1 2\nOP_ADD 4 OP_EQUALVERIFY", "op 3 of 3: OP_EQUALVERIFY: Script failed an OP_EQUALVERIFY operation"},
        {"OP_1 OP_IF 'a' OP_ELSE 'b' OP_ENDIF\nOP_SIZE OP_TOALTSTACK", ""},
        {"'ab' 'c' OP_CAT\nOP_DUP OP_HASH160\n0 OP_VERIFY", "op 2 of 2: OP_VERIFY: Script failed an OP_VERIFY operation"},
    };
    for (const auto& [text, failure] : documents) {
        // The text comes on standard input: no file for parallel runs to share.
        std::string traced;
        std::istringstream trace(tessel({"run", "--trace", "--step", "op", "-"}, text).out);
        for (std::string line; std::getline(trace, line);)
            if (line.starts_with("  "))
                traced += line.substr(2) + "\n";

        script_fixture f(text);
        f.press(resource::command::start_debugging);
        std::string stepped;
        for (int guard = 0; f.debugging() && guard < 100; ++guard) {
            f.press(resource::command::step_into);
            stepped += traced_stacks(f.main_stack(), f.alt_stack());
        }
        EXPECT_EQ(stepped, traced) << text;
        const auto shown = f.messages();
        if (failure.empty())
            EXPECT_TRUE(shown.empty()) << text;
        else
            EXPECT_EQ(shown, std::vector<std::wstring>{L"A error occurred: " + to_wide(failure) + L"\n"}) << text;
    }
}

// The information line names the operation that runs next, and Step Back
// returns one operation at a time; F10 runs the rest of the line.
TEST(debugger_and_tool, step_back_undoes_one_operation)
{
    script_fixture f("1 2 OP_ADD\nOP_DUP");
    f.press(resource::command::start_debugging);
    f.press(resource::command::step_into);
    f.press(resource::command::step_into);
    EXPECT_EQ(f.view->information(), L"line 1, op 3 of 3: OP_ADD");
    EXPECT_EQ(f.main_stack().size(), 2u);
    f.press(resource::command::step_back);
    EXPECT_EQ(f.view->information(), L"line 1, op 2 of 3: OP_2");
    EXPECT_EQ(f.main_stack().size(), 1u);
    EXPECT_EQ(f.current_line(), 0);
    f.press(resource::command::step_over);
    EXPECT_EQ(f.main_stack(), (stack{{3}}));
    EXPECT_EQ(f.current_line(), 1);
}
