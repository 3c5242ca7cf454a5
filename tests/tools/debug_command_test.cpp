#include "debug_console.h"
#include "debug_target.h"
#include "run_tool.h"

#include <tessel/environment_consent.h>

#include <gtest/gtest.h>

namespace {

std::string data(const std::string& name)
{
    return std::string(TOOL_TEST_DATA) + "/" + name;
}

// The lines of `text` that begin with `prefix`, in order.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix))
            found.push_back(line);
    return found;
}

}  // namespace

TEST(tessel_debug, steps_lines_and_operations_back_and_on_to_a_failure)
{
    // debug.script: "1 2", "OP_ADD 4 OP_EQUALVERIFY" (a breakpoint), "5".
    const tool_run o = tessel({"debug", data("debug.script")}, "si\nsi\n\n\nback\nback\nc\nq\n");
    EXPECT_EQ(o.status, 1) << "the last run failed, as tessel run fails it";
    EXPECT_EQ(o.err, "");
    // The stacks after every command, the repeated ones included.
    EXPECT_EQ(lines_starting(o.out, "stack:"),
              (std::vector<std::string>{"stack:", "stack: {0x01} (1)", "stack: {0x01} (1) {0x02} (2)",
                                        "stack: {0x03} (3)", "stack: {0x03} (3) {0x04} (4)", "stack: {0x03} (3)",
                                        "stack: {0x01} (1) {0x02} (2)", "stack: {} (0)"}));
    // Each operation names the next; Step Back returns inside the line.
    EXPECT_EQ(lines_starting(o.out, "line "),
              (std::vector<std::string>{"line 1, op 2 of 2: OP_2", "line 2, op 1 of 3: OP_ADD",
                                        "line 2, op 2 of 3: OP_4", "line 2, op 3 of 3: OP_EQUALVERIFY",
                                        "line 2, op 2 of 3: OP_4", "line 2 failed: Script failed an OP_EQUALVERIFY "
                                                                   "operation"}));
    EXPECT_NE(o.out.find("=>*   2  OP_ADD 4 OP_EQUALVERIFY\n"), std::string::npos) << o.out;
}

TEST(tessel_debug, stepi_names_the_failing_operation_and_breakpoints_stop_continue)
{
    const tool_run failing = tessel({"debug", data("debug.script")}, "s\nsi\nsi\nsi\n");
    EXPECT_NE(failing.out.find("line 2 failed: op 3 of 3: OP_EQUALVERIFY: Script failed an OP_EQUALVERIFY"),
              std::string::npos)
        << failing.out;

    // The saved breakpoint on line 2 stops the first continue; one set on
    // line 3 stops the next; deleted, it no longer does.
    const tool_run o =
        tessel({"debug", data("debug.script")}, "break 3\nc\nrestart\ndelete 3\nc\nc\nbreak 9\nfoo\ndelete\n");
    EXPECT_EQ(lines_starting(o.out, "tests/tools").size(), 0u);
    const std::vector<std::string> places = lines_starting(o.out, data("debug.script") + ": ");
    EXPECT_EQ(places, (std::vector<std::string>{data("debug.script") + ": line 1", data("debug.script") + ": line 2",
                                                data("debug.script") + ": line 1",
                                                data("debug.script") + ": line 2"}));
    EXPECT_NE(o.out.find("Breakpoint at line 3.\n"), std::string::npos);
    EXPECT_NE(o.out.find("'9' is not a line number from 1 to 3\n"), std::string::npos);
    EXPECT_NE(o.out.find("Unknown command 'foo'; 'help' lists the commands.\n"), std::string::npos);
    EXPECT_NE(o.out.find("'delete' needs the line number of a breakpoint, as in 'delete 3'.\n"), std::string::npos);
    // The end of input ends the debugger, with the status of the last run.
    EXPECT_EQ(o.status, 1);
}

TEST(tessel_debug, tessel_programs_step_by_statement_with_named_variables)
{
    // sample.tsl: n = 3; if (n > 2) { n = n - 1; } tos = n * 10; with
    // breakpoints on lines 2 and 4 (which holds no statement of its own).
    const tool_run o = tessel({"debug", data("sample.tsl")}, "s\nbreak 3\nc\nr\nq\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(lines_starting(o.out, "altstack:"),
              (std::vector<std::string>{"altstack:", "altstack: n={0x03} (3)", "altstack: n={0x03} (3)",
                                        "altstack: n={0x02} (2)"}));
    EXPECT_NE(o.out.find("=>*   3    n = n - 1;\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("stack: {0x14} (20)\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("The run reached the end.\n"), std::string::npos);

    const tool_run broken = tessel({"debug", "-"}, "n = ;\n");
    EXPECT_EQ(broken.status, 2) << "a program from standard input needs a terminal for the commands";

    // A program that does not compile is named with the compiler's message.
    const tool_run uncompiled = tessel({"debug", data("bad.tsl")}, "q\n");
    EXPECT_EQ(uncompiled.status, 1);
    EXPECT_TRUE(uncompiled.out.starts_with(data("bad.tsl") + ": Parsing error.")) << uncompiled.out;
}

TEST(tessel_debug, a_tied_spend_ends_with_the_node_verdict)
{
    const std::string spend = std::string(EXAMPLES_DIR) + "/spends/first-payment.spend";
    const tool_run o = tessel({"debug", spend}, "si\nr\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find(spend + ": line 2 (unlocking script line 2)\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("     -------- locking script\n"), std::string::npos);
    // The signature check is shown as the window shows it.
    EXPECT_TRUE(o.out.ends_with(
        "(tessel) r\nSignature verified: hash type ALL (0x01), digest "
        "19cb0b22bacd576d574d8df3f8807d29f1ad45424925639d1e10105f14c6057a, public key "
        "0411db93e1dcdb8a016b49840f8c53bc1eb68a382e97b1482ecad7b148a6909a5cb2e0eaddfb84ccf9744464f82e160bfa9b8b64f9d4c0"
        "3f999b8643f656b412a3\nstack: {0x01} (1)\naltstack:\nThe run reached the end.\nSpend succeeded\n"))
        << o.out;
}

// The terminal debugger says what tessel run says, and Step Back after a
// run returns to where it began, however the run went.
TEST(tessel_debug, runs_end_and_step_back_as_tessel_run_and_the_window_do)
{
    // An OP_IF left open is one failure, and the exit status says so.
    const tool_run open = tessel({"debug", data("open_if.script")}, "run\n");
    EXPECT_EQ(open.status, 1);
    EXPECT_NE(open.out.find("Invalid OP_IF construction: an OP_IF is still open after the last line\n"),
              std::string::npos)
        << open.out;
    EXPECT_EQ(open.out.find("The run reached the end."), std::string::npos) << open.out;

    // Back after run or continue: a short script, one past the size limit
    // for one fragment, and one with a breakpoint on the way.
    std::string long_script;
    for (int i = 0; i < 6000; ++i)
        long_script += "100000 OP_DROP\n";
    const struct {
        std::string path, text, commands;
    } cases[] = {
        {"short.script", "1\n2\nOP_ADD\n", "s\nrun\nback\n"},
        {"long.script", long_script, "s\nrun\nback\n"},
        {"marked.script", "1\n2\nOP_ADD\nBreakpoints\n1\n2", "s\nrun\nback\n"},
        {"marked.script", "1\n2\nOP_ADD\nBreakpoints\n2", "s\ncontinue\ncontinue\nback\n"},
    };
    for (const auto& c : cases) {
        debug_target target;
        std::string error;
        ASSERT_TRUE(load_debug_target(c.path, c.text, environment_consent(), target, error)) << error;
        std::ostringstream out;
        debug_console console(target, out);
        ASSERT_TRUE(console.begin());
        std::istringstream commands(c.commands);
        for (std::string line; std::getline(commands, line);)
            console.execute(line);
        const int expected = c.commands.find("continue\ncontinue") != std::string::npos ? 2 : 1;
        EXPECT_EQ(target.session->current_line(), expected) << c.path << ": " << c.commands;
    }

    // In a Tessel program, stepi names the element that runs next, as in a
    // script.
    const tool_run tsl = tessel({"debug", data("sample.tsl")}, "si\n");
    EXPECT_NE(tsl.out.find("(tessel) si\nline 1: OP_TOALTSTACK\n"), std::string::npos) << tsl.out;
}

TEST(tessel_debug, bad_usage_exits_with_2)
{
    EXPECT_EQ(tessel({"debug"}).status, 2);
    EXPECT_EQ(tessel({"debug", data("missing.script")}).status, 2);
    EXPECT_EQ(tessel({"debug", "--allow-env=", data("sample.tsl")}).status, 2);
}

// Continue runs a script too large for one fragment line by line, and a
// program statement by statement; an interruption (Ctrl+C) stops either
// between two of them, the run still under way there.
TEST(tessel_debug, an_interruption_stops_a_long_continue_between_lines)
{
    std::string script;  // 5 bytes a line, 15,000 in all: past the size limit
    for (int i = 0; i < 3000; ++i)
        script += "100000 OP_DROP\n";
    std::string program = "x = 0;\n";
    for (int i = 0; i < 20; ++i)
        program += "x = x + 1;\n";
    const struct {
        std::string path;
        std::string text;
    } cases[] = {{"long.script", script}, {"long.tsl", program}};
    for (const auto& c : cases) {
        debug_target target;
        std::string error;
        ASSERT_TRUE(load_debug_target(c.path, c.text, environment_consent(), target, error)) << error;
        int asked = 0;
        target.session->set_interruption([&asked] { return ++asked == 5; });
        ASSERT_TRUE(target.session->start().ok) << c.path;
        const debug_outcome stopped = target.session->continue_run(run_until::next_breakpoint);
        EXPECT_TRUE(stopped.ok && !stopped.ended) << c.path << ": " << stopped.message;
        EXPECT_TRUE(target.session->debugging()) << c.path;
        EXPECT_EQ(target.session->current_line(), 5) << c.path;
        EXPECT_TRUE(target.session->can_step_back()) << c.path;
    }
}
