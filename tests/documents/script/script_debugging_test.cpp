/*
 * Drives the script debugger through its menu commands and checks what they leave behind: stacks,
 * current line, messages, status text and steps to go back to. A test loads a script into a
 * fixture, sends commands with press and reads the state through the fixture's accessors. The
 * press that starts debugging runs no line, so start followed by start means start, then continue.
 * Line indexes and the Breakpoints section count from 0, messages to the user from 1. The step
 * history is also tested alone, on a bare engine.
 */
#include "script_fixture.h"
#include "toolkit/text.h"

#include <gtest/gtest.h>

#include <chrono>

namespace cmd = resource::command;

namespace {

std::vector<unsigned char> bytes(std::initializer_list<unsigned char> b)
{
    return b;
}

}  // namespace

TEST(script_debugging, start_clears_the_stacks_and_runs_nothing)
{
    script_fixture f("OP_1\nOP_2");
    f.view->set_focus(nullptr);
    ASSERT_TRUE(f.host.owner().caret().exists);
    // Leftovers planted by hand, a stack item and an open conditional, so that finding both empty
    // below proves that the start cleared them.
    f.engine().main_stack = {bytes({9})};
    f.engine().exec_flags = {true};
    f.press(cmd::step_over);
    EXPECT_TRUE(f.debugging());
    // current_line() gives 0 also when the session has no line, so this check needs debugging()
    // beside it.
    EXPECT_EQ(f.current_line(), 0);
    EXPECT_TRUE(f.main_stack().empty());
    EXPECT_TRUE(f.engine().exec_flags.empty());
    EXPECT_FALSE(f.host.owner().caret().exists) << "the arrow, not the caret, marks the line";
    f.press(cmd::stop_debugging);
    EXPECT_TRUE(f.host.owner().caret().exists);
}

TEST(script_debugging, menu_while_debugging)
{
    script_fixture f("OP_1\nOP_2");
    for (const int id : {cmd::start_debugging, cmd::step_over, cmd::toggle_breakpoint, cmd::fast_execute})
        EXPECT_TRUE(f.enabled(id)) << id;
    EXPECT_FALSE(f.enabled(cmd::step_back));
    EXPECT_EQ(f.item(cmd::stop_debugging), nullptr);

    f.press(cmd::start_debugging);
    EXPECT_EQ(f.item(cmd::start_debugging)->text, L"Contin&ue\tF5");
    // Stop sits right before Fast Execute.
    const menu& m = f.commands_menu();
    int stop_at = -1, fast_at = -1;
    for (int i = 0; i < m.item_count(); ++i) {
        if (m.item(i).id == cmd::stop_debugging)
            stop_at = i;
        if (m.item(i).id == cmd::fast_execute)
            fast_at = i;
    }
    EXPECT_EQ(m.item(stop_at).text, L"Stop &Debugging\tF6");
    EXPECT_EQ(stop_at + 1, fast_at);
    EXPECT_FALSE(f.enabled(cmd::step_back));
    f.press(cmd::step_over);
    EXPECT_TRUE(f.enabled(cmd::step_back));

    f.press(cmd::stop_debugging);
    EXPECT_FALSE(f.debugging());
    EXPECT_EQ(f.item(cmd::start_debugging)->text, L"&Start Debugging\tF5");
    EXPECT_EQ(f.item(cmd::stop_debugging), nullptr);
    EXPECT_FALSE(f.enabled(cmd::step_back));

    // Deactivating the view does not end its run: the commands go grey and Stop disappears, but
    // the session is still there when set_rect activates the view again.
    f.press(cmd::start_debugging);
    f.view->deactivate();
    for (const int id : {cmd::start_debugging, cmd::step_over, cmd::toggle_breakpoint, cmd::fast_execute})
        EXPECT_FALSE(f.enabled(id)) << id;
    EXPECT_EQ(f.item(cmd::stop_debugging), nullptr);
    f.view->set_rect({0, 0, 900, 600});
    EXPECT_EQ(f.item(cmd::start_debugging)->text, L"Contin&ue\tF5") << "activation restores the view's state";
    EXPECT_NE(f.item(cmd::stop_debugging), nullptr);
}

// The Scripts and the Tessel menus hold the same debugging entries, and
// both follow the active debugging view, whatever its type: during a run
// both offer Continue, Step Into and Stop Debugging.
TEST(script_debugging, the_scripts_and_tessel_menus_agree)
{
    script_fixture f("OP_1\nOP_2\nOP_3");
    const menu& bar = f.host.main_menu();
    // Lists one menu's debugging entries in menu order, marking the grey ones, so comparing two
    // lists compares text, order and state at once.
    const auto entries = [&bar](const wchar_t* title) {
        std::vector<std::wstring> shown;
        const menu& m = *bar.submenu_titled(title);
        for (int i = 0; i < m.item_count(); ++i)
            for (const int id : {cmd::start_debugging, cmd::step_over, cmd::step_into, cmd::step_back,
                                 cmd::toggle_breakpoint, cmd::stop_debugging, cmd::fast_execute})
                if (m.item(i).id == id)
                    shown.push_back(m.item(i).text + ((m.item(i).flags & item_grayed) ? L" (grey)" : L""));
        return shown;
    };
    f.press({cmd::start_debugging, cmd::step_over});
    EXPECT_EQ(entries(L"Scripts"), (std::vector<std::wstring>{L"Contin&ue\tF5", L"Step &Over\tF10",
                                                               L"Step &Into\tF11", L"Step &Back\tShift+F11",
                                                               L"&Toggle Breakpoint\tF9", L"Stop &Debugging\tF6",
                                                               L"&Fast Execute\tF8"}));
    EXPECT_EQ(entries(L"Tessel"), entries(L"Scripts"));
    f.press(cmd::step_into);
    EXPECT_EQ(f.current_line(), 2) << "Step Into ran line 2's one operation";
    f.view->deactivate();
    EXPECT_EQ(entries(L"Tessel"), entries(L"Scripts"));
    EXPECT_EQ(entries(L"Scripts").front(), L"&Start Debugging\tF5 (grey)");
}

TEST(script_debugging, breakpoint_on_the_first_line_does_not_stop_continue)
{
    script_fixture f("OP_1\nOP_2\nOP_3\nBreakpoints\n0\n2");
    f.press({cmd::start_debugging, cmd::start_debugging});
    EXPECT_EQ(f.main_stack(), (stack{bytes({1}), bytes({2})}));
    EXPECT_TRUE(f.debugging());
    EXPECT_EQ(f.current_line(), 2);
    // rfind from position 0 can match only at the start, so 0 means the text begins this way. The
    // time between prefix and unit varies and is not checked.
    EXPECT_EQ(f.host.status_text.rfind(L"Last Execution: ", 0), 0u) << std::string(f.host.status_text.begin(), f.host.status_text.end());
    EXPECT_EQ(f.host.status_text.substr(f.host.status_text.size() - 6), L" usecs");
}

TEST(script_debugging, continue_without_breakpoints_runs_to_the_end)
{
    // A comment line inside the batch hides nothing after it.
    script_fixture f("OP_1\n# just a note\n\nOP_2 OP_ADD # sum\nOP_3");
    // 1 is pushed, the comment and the blank line add nothing, 1 + 2 gives 3, and OP_3 pushes
    // another 3. Reaching the end closes the session but keeps the stacks.
    f.press({cmd::start_debugging, cmd::start_debugging});
    EXPECT_EQ(f.main_stack(), (stack{bytes({3}), bytes({3})}));
    EXPECT_FALSE(f.debugging());
    EXPECT_TRUE(f.messages().empty());
}

TEST(script_debugging, unclosed_if_is_reported_after_the_last_line)
{
    script_fixture f("OP_1 OP_IF\nOP_2");
    f.press({cmd::step_over, cmd::step_over});
    EXPECT_TRUE(f.messages().empty());
    EXPECT_TRUE(f.debugging());
    f.press(cmd::step_into);
    EXPECT_EQ(f.main_stack(), (stack{bytes({2})}));
    EXPECT_EQ(f.messages(), std::vector<std::wstring>{L"Invalid OP_IF construction"});
    EXPECT_FALSE(f.debugging());
}

TEST(script_debugging, unparsable_line_shows_its_text_without_the_comment)
{
    script_fixture f("OP_1\nOP_2 FOO # bad word");
    f.press({cmd::step_over, cmd::step_over, cmd::step_over});
    EXPECT_EQ(f.messages(), std::vector<std::wstring>{L"A error occurred: Error parsing script: OP_2 FOO \n"});
    EXPECT_FALSE(f.debugging());
    EXPECT_EQ(f.main_stack(), (stack{bytes({1})}));
    EXPECT_EQ(f.view->session().failed_line(), 1);
    EXPECT_EQ(f.view->code().caret_row(), 1) << "the caret waits on the failing line";
}

TEST(script_debugging, failing_batch_names_its_line_and_keeps_its_stacks)
{
    struct batch_case {
        const char* name;
        std::string file;
        std::wstring message;
        int failed_line;
        stack left;
    };
    // First case: 5 and 6 are pushed, OP_DROP takes the 6, 0 pushes an empty item, and OP_VERIFY
    // fails with that item still there. Second case: the third line does not parse, so its OP_7
    // never runs and the 5 and 6 of the lines before remain.
    const std::vector<batch_case> cases{
        {"script error", "OP_5\nOP_6\nOP_DROP 0 OP_VERIFY\nOP_7",
         L"A error occurred: line 3: Script failed an OP_VERIFY operation\n", 2, stack{bytes({5}), {}}},
        {"parse error", "OP_5\nOP_6 # fine\nOP_7 NOPE\nOP_8", L"A error occurred: line 3: Error parsing script: OP_7 NOPE\n", 2,
         stack{bytes({5}), bytes({6})}},
    };
    for (const batch_case& c : cases) {
        script_fixture f(c.file);
        f.press({cmd::start_debugging, cmd::start_debugging});
        EXPECT_EQ(f.messages(), std::vector<std::wstring>{c.message}) << c.name;
        EXPECT_EQ(f.view->session().failed_line(), c.failed_line) << c.name;
        EXPECT_EQ(f.main_stack(), c.left) << c.name;
        EXPECT_FALSE(f.debugging()) << c.name;
    }
}

TEST(script_debugging, continue_runs_past_the_script_size_limit)
{
    // Each line alone is small; all of them together exceed 10,000 bytes,
    // which one fragment may not.
    std::string file;
    // As script, a line is one push opcode, 60 characters and OP_DROP, 62 bytes; 400 lines make
    // 24,800. The run can succeed only if the batch is not executed as one fragment.
    for (int i = 0; i < 400; ++i)
        file += "'" + std::string(60, 'a') + "' OP_DROP\n";
    file += "OP_1";
    script_fixture f(file);
    f.press({cmd::start_debugging, cmd::start_debugging});
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.main_stack(), (stack{bytes({1})}));
}

// A run that takes longer than a moment shows in the status bar how far it
// got, and Escape stops it between two lines, as a breakpoint would; F5
// goes on from there. (The host's clock moves only when asked.)
TEST(script_debugging, a_long_run_shows_its_progress_and_escape_stops_it)
{
    std::string script;  // past the script size limit: run line by line
    // 100000 takes three bytes, so a line is 5 bytes with its push opcode and OP_DROP, and 3000
    // lines make 15,000.
    for (int i = 0; i < 3000; ++i)
        script += "100000 OP_DROP\n";
    script_fixture f(script);
    // Simulated time lets progress appear without a real wait. Escape is set for the third
    // checkpoint, which is why exactly 3 are recorded before the run stops.
    f.host.tick = std::chrono::milliseconds(20);
    f.host.escape_at_checkpoint = 3;
    f.press(cmd::start_debugging);
    f.press(cmd::start_debugging);
    ASSERT_EQ(f.host.checkpoints.size(), 3u);
    EXPECT_TRUE(f.host.checkpoints[0].starts_with(L"Running: line ")) << to_narrow(f.host.checkpoints[0]);
    EXPECT_TRUE(f.debugging()) << "stopped between two lines, still debugging";
    const int stopped_at = f.current_line();
    EXPECT_GT(stopped_at, 0);
    EXPECT_LT(stopped_at, 3000);
    EXPECT_EQ(f.view->information(),
              L"Stopped before line " + std::to_wstring(stopped_at + 1) + L" (Escape); F5 goes on.");

    f.host.escape_at_checkpoint = 0;
    f.press(cmd::start_debugging);
    EXPECT_FALSE(f.debugging()) << "the run went on to the end";
    EXPECT_GT(f.host.checkpoints.size(), 3u);
}

TEST(script_debugging, fast_execute_twice_from_a_breakpoint)
{
    script_fixture f("OP_1\n\nOP_2\nOP_3\nOP_4\nBreakpoints\n3");
    f.press(cmd::fast_execute);
    EXPECT_FALSE(f.debugging());
    EXPECT_EQ(f.main_stack(), (stack{bytes({1}), bytes({2})}));
    EXPECT_EQ(f.current_line(), 3);
    EXPECT_EQ(f.host.status_text.rfind(L"Last Execution: ", 0), 0u);
    f.press(cmd::fast_execute);
    EXPECT_EQ(f.main_stack(), (stack{bytes({1}), bytes({2}), bytes({3}), bytes({4})}));
    EXPECT_EQ(f.current_line(), 0);
    EXPECT_TRUE(f.messages().empty());
}

TEST(script_debugging, fast_execute_failure_goes_to_the_information_line)
{
    script_fixture f("OP_1\nOP_RETURN\nOP_2");
    f.press(cmd::fast_execute);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.view->information(), L"line 2: OP_RETURN was encountered");
    EXPECT_EQ(f.view->session().failed_line(), 1);
}

TEST(script_debugging, toggle_breakpoint_on_the_caret_line_and_in_the_gutter)
{
    script_fixture f("OP_1\nOP_2\nOP_3");
    f.view->code().move_caret(2, 0);
    f.press(cmd::toggle_breakpoint);
    EXPECT_TRUE(f.doc().marks->contains(2));
    f.press(cmd::toggle_breakpoint);
    EXPECT_FALSE(f.doc().marks->contains(2));

    code_window& code = f.view->code();
    // Row 1 begins one row height below row 0, and the extra pixels keep the click off its edge.
    // Three pixels from the left is inside the gutter, where a click toggles a mark.
    const int y = code.rectangle().top + multi_line::top_margin + 1 + code.row_height() + 2;  // row 1
    f.view->left_button_down(code.rectangle().left + 3, y);
    EXPECT_EQ(f.doc().marks->lines(), std::set<unsigned>{1});
    EXPECT_EQ(code.caret_row(), 2) << "a gutter click leaves the caret";
}

TEST(script_debugging, text_is_read_only_while_debugging)
{
    script_fixture f("OP_1");
    f.press(cmd::start_debugging);
    f.view->character(U'x', no_modifiers);
    f.view->key_down(vkey::del, no_modifiers);
    EXPECT_EQ(f.view->listing().get_line(0).text, "OP_1");
    f.press(cmd::stop_debugging);
    f.view->character(U'x', no_modifiers);
    EXPECT_EQ(f.view->listing().get_line(0).text, "xOP_1");
}

TEST(script_debugging, step_back_restores_stacks_and_line)
{
    script_fixture f("OP_1 OP_TOALTSTACK\nOP_2 OP_IF\nOP_3\nOP_ENDIF\nOP_4\nBreakpoints\n4");
    f.press({cmd::start_debugging, cmd::step_over, cmd::step_over});
    const stack main_before = f.main_stack();
    const auto exec_before = f.engine().exec_flags;
    f.press(cmd::step_over);
    ASSERT_EQ(f.main_stack(), (stack{bytes({3})}));
    f.press(cmd::step_back);
    EXPECT_EQ(f.current_line(), 2);
    EXPECT_EQ(f.main_stack(), main_before);
    EXPECT_EQ(f.engine().exec_flags, exec_before);
    EXPECT_EQ(f.alt_stack(), (stack{bytes({1})}));

    // A batch goes back as one step.
    f.press(cmd::start_debugging);  // continue: lines 2 and 3
    EXPECT_EQ(f.current_line(), 4);
    f.press(cmd::step_back);
    EXPECT_EQ(f.current_line(), 2);
    EXPECT_EQ(f.main_stack(), main_before);

    f.press({cmd::step_back, cmd::step_back});
    EXPECT_EQ(f.current_line(), 0);
    EXPECT_TRUE(f.main_stack().empty());
    EXPECT_TRUE(f.alt_stack().empty());
    EXPECT_FALSE(f.enabled(cmd::step_back));
}

TEST(script_debugging, step_back_after_an_error_resumes_before_the_failing_line)
{
    script_fixture f("OP_1\n0 OP_VERIFY\nOP_2");
    // The second Step Over fails and ends debugging, yet its step is kept. Going back removes the
    // empty item that the line's 0 had pushed and puts the session into debugging again.
    f.press({cmd::start_debugging, cmd::step_over, cmd::step_over});
    ASSERT_FALSE(f.debugging());
    EXPECT_TRUE(f.enabled(cmd::step_back));
    f.press(cmd::step_back);
    EXPECT_TRUE(f.debugging());
    EXPECT_EQ(f.current_line(), 1);
    EXPECT_EQ(f.main_stack(), (stack{bytes({1})}));
    EXPECT_EQ(f.item(cmd::start_debugging)->text, L"Contin&ue\tF5");
    EXPECT_FALSE(f.view->session().failed_line());

    // After a failed Continue or Fast Execute too: the lines before the
    // failing one stay run; the next Step Back returns to where the
    // command began.
    for (const int command : {cmd::start_debugging, cmd::fast_execute}) {
        script_fixture g("OP_1\nOP_2\n0 OP_VERIFY\nOP_3");
        g.press({cmd::start_debugging, command});
        ASSERT_EQ(g.view->session().failed_line(), 2);
        g.press(cmd::step_back);
        EXPECT_EQ(g.current_line(), 2) << command;
        EXPECT_EQ(g.main_stack(), (stack{bytes({1}), bytes({2})})) << command;
        g.press(cmd::step_back);
        EXPECT_EQ(g.current_line(), 0) << command;
        EXPECT_TRUE(g.main_stack().empty()) << command;
    }
}

TEST(script_debugging, an_edit_forgets_the_steps)
{
    script_fixture f("OP_1\n0 OP_VERIFY");
    f.press({cmd::start_debugging, cmd::start_debugging});
    ASSERT_TRUE(f.enabled(cmd::step_back));
    f.view->character(U' ', no_modifiers);
    EXPECT_FALSE(f.enabled(cmd::step_back));
    EXPECT_FALSE(f.view->session().failed_line());
}

TEST(script_debugging, step_history_is_bounded)
{
    script_engine engine;
    step_history history(3, 1 << 20);
    for (int i = 0; i < 5; ++i) {
        engine.main_stack.push_back(bytes({static_cast<unsigned char>(i)}));
        history.push(engine, {i, 0});
    }
    EXPECT_EQ(history.size(), 3u);
    EXPECT_EQ(history.pop(engine).line, 4);
    EXPECT_EQ(engine.main_stack.size(), 5u);
    EXPECT_EQ(history.pop(engine).line, 3);
    EXPECT_EQ(history.pop(engine).line, 2);
    EXPECT_TRUE(history.empty());
    EXPECT_EQ(history.bytes(), 0u);

    step_history small(1000, 4096);
    // Three items of 1000 bytes make a step at least 3000 bytes, so two steps cannot fit into
    // 4096.
    engine.main_stack.assign(3, std::vector<unsigned char>(1000));
    for (int i = 0; i < 10; ++i)
        small.push(engine, {i, 0});
    EXPECT_EQ(small.size(), 1u) << "the budget keeps only the newest step";
    EXPECT_EQ(small.pop(engine).line, 9);
}

// A line in a branch that is not taken says so, and its arrow is hollow;
// the stack window's heading counts the open conditionals.
TEST(script_debugging, a_skipped_branch_is_named_and_its_arrow_hollow)
{
    script_fixture f("OP_0 OP_IF\nOP_2\nOP_ENDIF\nOP_3");
    f.press({cmd::start_debugging, cmd::step_over});
    EXPECT_EQ(f.current_line(), 1);
    EXPECT_EQ(f.view->information(), L"skipping: OP_IF branch not taken");
    EXPECT_TRUE(f.view->code().current_line_skipped());
    f.press(cmd::step_into);
    // OP_ENDIF is the next operation and has not run, so the branch still counts as skipped. The
    // Step Over that follows closes it, and text and hollow arrow go away together.
    EXPECT_EQ(f.view->information(), L"line 3, op 1 of 1: OP_ENDIF; skipping: OP_IF branch not taken");
    f.press({cmd::step_over});
    EXPECT_EQ(f.current_line(), 3);
    EXPECT_EQ(f.view->information(), L"");
    EXPECT_FALSE(f.view->code().current_line_skipped());
}
