/*
 * Steps small Tessel programs through the view's commands and compares the engine with an
 * independent run of the same script. The reference comes from run_prefix, which compiles the
 * source again and evaluates its first elements in a single call; the session's position says how
 * many elements to take. One table of programs feeds both the Step Over and the Step Into
 * comparison. The tests after them use their own short sources for breakpoints, failures, stepping
 * back and the locked text.
 */
#include "tessel_fixture.h"

#include "bitcoin/script_error_text.h"
#include "toolkit/text.h"

#include <tessel/interpreter.h>
#include <tessel/tessel_compiler.h>

#include <gtest/gtest.h>

#include <sstream>

namespace cmd = resource::command;

namespace {

using stack = std::vector<std::vector<unsigned char>>;

// The defaulted comparison covers both stacks and the conditional flags, so a run that stops
// inside a branch differs from one outside it even with equal stacks.
struct machine_state {
    stack main;
    stack alt;
    std::vector<bool> exec;
    friend bool operator==(const machine_state&, const machine_state&) = default;
};

// Google Test finds this operator by argument lookup and prints both states when a comparison
// fails. Of the conditionals it gives just the count, so two states that differ in a flag's value
// alone print alike.
std::ostream& operator<<(std::ostream& out, const machine_state& s)
{
    const auto print = [&out](const stack& st) {
        for (const auto& e : st) {
            out << " {";
            for (const unsigned char b : e)
                out << std::hex << static_cast<int>(b) << std::dec << ' ';
            out << '}';
        }
    };
    out << "main:";
    print(s.main);
    out << " alt:";
    print(s.alt);
    out << " open conditionals: " << s.exec.size();
    return out;
}

// The compiled script's first `count` elements run as one script on
// empty stacks: what any way of stepping must arrive at.
machine_state run_prefix(const std::string& source, std::size_t count)
{
    const std::unique_ptr<script_engine_debugger> compiler(create_Tessel_compiler());
    std::istringstream in(source);
    std::ostringstream listing;
    // A failed EXPECT does not return, so after a failed compile the loop below still runs, and
    // at() throws if the elements are too few.
    EXPECT_TRUE(compiler->compile(in, listing).first);
    CScript script;
    for (std::size_t i = 0; i < count; ++i) {
        const script_element& e = compiler->code.elements.at(i);
        // Data goes back in as a push and the rest as bare opcodes, so the script is rebuilt from
        // the same elements the session counts in position().
        e.is_data ? script.append_push(e.data) : script.append_opcode(e.opcode);
    }
    machine_state s;
    ScriptError_t error = err_ok;
    // The flags go into s.exec, not into a local of the evaluator, so a prefix that ends inside a
    // conditional keeps its open flags for the comparison. Such a prefix is expected to evaluate
    // without error.
    EXPECT_TRUE(EvalScript(s.main, s.alt, s.exec, script, engine_default_flags, BaseSignatureChecker(), &error))
        << script_error_text(error);
    return s;
}

machine_state state_of(const script_engine& e)
{
    return {e.main_stack, e.alt_stack, e.exec_flags};
}

// A source on its own is a whole file text; a test that wants breakpoints appends a "Breakpoints"
// line and the line numbers.
std::string file_of(const std::string& source)
{
    return source;
}

struct program_case {
    const char* name;
    std::string source;
    // The line of each Step Over stop, the first being Start's.
    std::vector<int> stops;
};

const std::vector<program_case> programs = {
    {"straight", "a = 2;\nb = 3;\ntos = a * b + 1;\n", {0, 1, 2}},
    {"if taken, else skipped",
     "x = 3;\nif (x > 2) {\n  x = x - 1;\n} else {\n  x = x + 1;\n}\ntos = x;\n",
     {0, 1, 2, 6}},
    {"if not taken, else runs",
     "x = 1;\nif (x > 2) {\n  x = x - 1;\n} else {\n  x = x + 1;\n}\ntos = x;\n",
     {0, 1, 4, 6}},
    {"loop visits its body on each pass",
     "s = 0;\nfor i in [1..4] {\n  s = s + i;\n}\ntos = s;\n",
     {0, 1, 2, 2, 2, 2, 4}},
    {"branches inside a loop",
     "s = 0;\nfor i in [1..3] {\n  if (i % 2 == 0) {\n    s = s + i;\n  } else {\n    s = s - 1;\n  }\n}\ntos = s;\n",
     {0, 1, 2, 5, 2, 3, 2, 5, 8}},
    {"nested if, inner not taken",
     "a = 1;\nb = 0;\nif (a == 1) {\n  if (b == 1) {\n    a = 7;\n  }\n  b = 2; # after the inner if\n}\ntos = a + b;\n",
     {0, 1, 2, 3, 6, 8}},
    {"statements sharing a line, comment lines between",
     "# setup\nx = 4; y = 5;\n\n# result\ntos = x * y;\n",
     {1, 1, 4}},
};

}  // namespace

TEST(tessel_debugging, step_over_stops_and_stacks_match_the_compiled_script)
{
    for (const program_case& c : programs) {
        SCOPED_TRACE(c.name);
        tessel_fixture f(file_of(c.source));
        f.press(cmd::start_debugging);
        std::vector<int> stops;
        while (f.debugging()) {
            stops.push_back(*f.current_line());
            // position() counts the elements already run, so the reference is the state just
            // before the statement under the arrow.
            EXPECT_EQ(state_of(f.engine()), run_prefix(c.source, f.view->session().position()));
            f.press(cmd::step_over);
        }
        EXPECT_EQ(stops, c.stops);
        // Stepping over the last statement ends the session but leaves the position at the end and
        // the stacks on the engine, which the next comparison needs.
        EXPECT_EQ(f.view->session().position(), f.view->session().program().size());
        EXPECT_EQ(state_of(f.engine()), run_prefix(c.source, f.view->session().program().size()));
        EXPECT_TRUE(f.messages().empty()) << "no error and no open conditional";
    }
}

TEST(tessel_debugging, step_into_matches_the_compiled_script_element_by_element)
{
    for (const program_case& c : programs) {
        SCOPED_TRACE(c.name);
        tessel_fixture f(file_of(c.source));
        f.press(cmd::step_into);  // starts
        std::size_t steps = 0;
        while (f.debugging()) {
            // Read before the press, because the last step also ends the session. One press moves
            // the position by one even in loops and branches not taken, so the count of presses
            // must equal the program's size.
            const std::size_t before = f.view->session().position();
            f.press(cmd::step_into);
            ++steps;
            EXPECT_EQ(f.view->session().position(), before + 1);
            EXPECT_EQ(state_of(f.engine()), run_prefix(c.source, before + 1)) << "after element " << before;
        }
        EXPECT_EQ(steps, f.view->session().program().size());
    }
}

TEST(tessel_debugging, start_compiles_and_names_the_slots)
{
    tessel_fixture f("s = 0;\nfor i in [1..2] {\n  s = s + i;\n}\ntos = s;\n");
    // A leftover value, to show that starting empties the stacks of an earlier run.
    f.engine().main_stack = {{9}};
    f.press(cmd::start_debugging);
    ASSERT_TRUE(f.debugging());
    EXPECT_TRUE(f.engine().main_stack.empty());
    EXPECT_EQ(f.current_line(), 0);
    // The same command starts and continues; its menu text changes once a session is running.
    EXPECT_EQ(f.item(cmd::start_debugging)->text, L"Contin&ue\tF5");
    EXPECT_FALSE(f.enabled(cmd::compile)) << "a compile would empty the stacks of the run";
    stack_window& stacks = f.view->stacks();
    EXPECT_EQ(stacks.cell_text(stack_window::column::symbols, 0), L"s");
    EXPECT_EQ(stacks.cell_text(stack_window::column::symbols, 1), L"i");
    EXPECT_EQ(stacks.cell_text(stack_window::column::symbols, 2), L"");
    // Two steps run s = 0 and the loop's first assignment of i. Zero is the empty element in
    // script numbers, so the alt stack holds an empty entry for s and {1} for i.
    f.press(cmd::step_over, 2);
    // s and i on their slots' rows.
    EXPECT_EQ(f.engine().alt_stack, (stack{{}, {1}}));
    EXPECT_EQ(stacks.cell_text(stack_window::column::alt_stack, 1).substr(0, 6), L"{0x01}");
}

TEST(tessel_debugging, compile_error_does_not_start)
{
    tessel_fixture f("x = 1;\ny = x +;\n");
    f.press(cmd::start_debugging);
    EXPECT_FALSE(f.debugging());
    // ASSERT rather than EXPECT, since the next line indexes the first message.
    ASSERT_EQ(f.messages().size(), 1u);
    EXPECT_TRUE(f.messages()[0].starts_with(L"Compilation failed.\nParsing error. ")) << f.messages()[0];
    EXPECT_EQ(f.view->code().caret_row(), 1);
}

TEST(tessel_debugging, continue_stops_on_breakpoint_lines_that_run)
{
    // Line 3 is in the branch that is not taken: no stop there.
    tessel_fixture f("s = 0;\nfor i in [1..3] {\n  if (i > 5) {\n    s = 100;\n  }\n  s = s + i;\n}\ntos = s;\n"
                     "Breakpoints\n0\n3\n5");
    f.press(cmd::start_debugging);
    f.press(cmd::start_debugging);  // line 0's own breakpoint does not stop it
    EXPECT_EQ(f.current_line(), 5);
    // The reference takes the document's source, as the text loaded above also has the breakpoint
    // list, which is not program.
    EXPECT_EQ(state_of(f.engine()), run_prefix(f.doc().source(), f.view->session().position()));
    f.press(cmd::start_debugging);
    EXPECT_EQ(f.current_line(), 5) << "the next pass";
    f.press(cmd::start_debugging, 2);
    EXPECT_FALSE(f.debugging());
    EXPECT_EQ(f.engine().main_stack, (stack{{6}}));
    EXPECT_TRUE(f.messages().empty());
    EXPECT_TRUE(f.host.status_text.starts_with(L"Last Execution: ")) << f.host.status_text;
}

TEST(tessel_debugging, fast_execute_starts_and_runs_to_a_breakpoint)
{
    tessel_fixture f("a = 1;\nb = 2;\ntos = a + b;\nBreakpoints\n2");
    f.press(cmd::fast_execute);
    EXPECT_TRUE(f.debugging());
    EXPECT_EQ(f.current_line(), 2);
    f.press(cmd::fast_execute);
    EXPECT_FALSE(f.debugging());
    EXPECT_EQ(f.engine().main_stack, (stack{{3}}));
}

TEST(tessel_debugging, error_stops_with_the_arrow_on_the_failing_statement)
{
    tessel_fixture f("x = 1;\nVerify(x - 1)\ntos = 5;\n");
    f.press(cmd::start_debugging);
    f.press(cmd::start_debugging);
    EXPECT_FALSE(f.debugging());
    ASSERT_EQ(f.messages().size(), 1u);
    EXPECT_EQ(f.messages()[0], L"A error occurred: " + to_wide(script_error_text(err_verify_failed)) + L"\n");
    EXPECT_EQ(f.view->session().failed_line(), 1);
    EXPECT_EQ(f.view->code().caret_row(), 1);

    // Fast Execute reports on the information line instead.
    f.press(cmd::fast_execute);
    // The single message is the one from the run before; this failure adds none.
    EXPECT_EQ(f.messages().size(), 1u);
    EXPECT_EQ(f.view->information(), to_wide(script_error_text(err_verify_failed)));
}

TEST(tessel_debugging, step_back_returns_to_the_previous_statement)
{
    const std::string source = "a = 2;\nb = a * 3;\ntos = b;\n";
    tessel_fixture f(source);
    f.press(cmd::start_debugging);
    EXPECT_FALSE(f.enabled(cmd::step_back));
    f.press(cmd::step_over, 2);
    EXPECT_EQ(f.current_line(), 2);
    f.press(cmd::step_back);
    EXPECT_EQ(f.current_line(), 1);
    EXPECT_EQ(state_of(f.engine()), run_prefix(source, f.view->session().position()));
    f.press(cmd::step_over, 2);
    EXPECT_FALSE(f.debugging());
    f.press(cmd::step_back);
    EXPECT_TRUE(f.debugging()) << "the end is undone too";
    EXPECT_EQ(f.current_line(), 2);
}

// As in a script, the information line names the element that runs next.
TEST(tessel_debugging, step_into_names_the_next_element_in_the_information_line)
{
    // The assignment compiles to two elements, a push and OP_TOALTSTACK. After the push has run
    // the line names the second one, counting lines from 1 where current_line() counts from 0.
    tessel_fixture f("x = 1;\n");
    f.press(cmd::start_debugging);
    f.press(cmd::step_into);
    EXPECT_EQ(f.view->information(), L"line 1: OP_TOALTSTACK");
    f.press(cmd::step_into);
    EXPECT_EQ(f.view->information(), L"");
    EXPECT_FALSE(f.debugging());
}

TEST(tessel_debugging, text_is_read_only_while_debugging)
{
    tessel_fixture f("x = 1;\n");
    f.view->set_focus(nullptr);
    f.press(cmd::start_debugging);
    // Both edits would change the first character if they got through. After Stop the same letter
    // goes in at column 0, so the refusal came from the session.
    f.view->character(U'z', {});
    f.view->key_down(vkey::del, {});
    EXPECT_EQ(f.doc().lines->get_line(0).text, "x = 1;");
    f.press(cmd::stop_debugging);
    EXPECT_FALSE(f.debugging());
    f.view->character(U'z', {});
    EXPECT_EQ(f.doc().lines->get_line(0).text, "zx = 1;");
}
