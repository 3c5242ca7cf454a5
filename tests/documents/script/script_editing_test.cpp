/*
 * Checks editing in the script view: finding, going to a line, undo and redo, the context menu and
 * the Edit menu. Dialogs and popups are answered by a script on the host, and an answer has to be
 * queued before the command that opens the dialog or popup. The tests then read selection, caret,
 * text, breakpoints and menu state back from the view. Positions are row and column from 0, while
 * the Go To dialog takes lines from 1.
 */
#include "script_fixture.h"

#include "toolkit/clipboard.h"

#include <gtest/gtest.h>

namespace cmd = resource::command;

namespace {

// Row 0 has OP_DUP at columns 5 to 11 and row 2 has op_dup at 0 to 6, so a search finds two places
// or one, depending on case. The final newline adds no fourth row.
struct editing_fixture : script_fixture {
    editing_fixture() : script_fixture("OP_1 OP_DUP\nOP_ADD\nop_dup OP_DROP\n") {}

    // Answers the next Find dialog with `text`.
    void answer_find(const std::wstring& text, bool match_case = false)
    {
        // The text is captured by value because the answer runs when the dialog opens, after
        // answer_find has returned.
        host.script().answer_dialog([text, match_case](dialog& d, dialog_items& items) {
            items.set_text(resource::find_text, text);
            items.set_checked(resource::find_match_case, match_case);
            d.press(dialog_ok);
        });
    }
    std::optional<std::pair<text_position, text_position>> selection() { return view->code().selection(); }
};

using range = std::pair<text_position, text_position>;

}  // namespace

TEST(script_editing, find_and_find_again)
{
    editing_fixture f;
    f.answer_find(L"op_dup");
    f.press(cmd::find);
    EXPECT_EQ(f.selection(), (range{{0, 5}, {0, 11}})) << "any case by default";
    f.press(cmd::find_next);
    EXPECT_EQ(f.selection(), (range{{2, 0}, {2, 6}}));
    f.press(cmd::find_next);
    EXPECT_EQ(f.selection(), (range{{0, 5}, {0, 11}})) << "round the end";
    f.press(cmd::find_previous);
    EXPECT_EQ(f.selection(), (range{{2, 0}, {2, 6}}));

    // The dialog starts with the selection; a case match skips OP_DUP.
    f.host.script().answer_dialog([](dialog& d, dialog_items& items) {
        // These checks run inside the dialog and would be skipped silently if it never opened;
        // all_answers_used() at the end guards against that.
        EXPECT_EQ(items.text(resource::find_text), L"op_dup");
        EXPECT_FALSE(items.checked(resource::find_match_case));
        items.set_checked(resource::find_match_case, true);
        d.press(dialog_ok);
    });
    f.press(cmd::find);
    f.press(cmd::find_next);
    EXPECT_EQ(f.selection(), (range{{2, 0}, {2, 6}}));

    f.answer_find(L"OP_NOP");
    f.press(cmd::find);
    EXPECT_EQ(f.messages().back(), L"Cannot find \"OP_NOP\".");
    EXPECT_TRUE(f.host.script().all_answers_used());
}

TEST(script_editing, go_to_line)
{
    editing_fixture f;
    f.host.script().answer_dialog([](dialog& d, dialog_items& items) {
        EXPECT_EQ(items.text(resource::go_to_line_number), L"1");
        // The script has three lines, so 0, 4 and an empty field are refused. A refusal must leave
        // the dialog open for another try.
        for (const wchar_t* refused : {L"0", L"4", L""}) {
            items.set_text(resource::go_to_line_number, refused);
            d.press(dialog_ok);
            EXPECT_FALSE(d.ended()) << refused;
        }
        items.set_text(resource::go_to_line_number, L"3");
        d.press(dialog_ok);
    });
    f.press(cmd::go_to_line);
    EXPECT_EQ(f.view->code().caret_position(), (text_position{2, 0}));
}

// A run leaves no selection the user did not make, so the next key types
// where the caret is; and undo brings back the breakpoints of the lines it
// brings back.
TEST(script_editing, a_run_leaves_no_selection_and_undo_restores_breakpoints)
{
    script_fixture f("OP_1\nOP_2\nOP_3\nOP_4\nBreakpoints\n1\n");
    script_code_window& code = f.view->code();
    f.view->key_down(vkey::home, control_held);
    f.press(cmd::step_over);
    f.host.script().answer_dialog([](dialog& d, dialog_items& items) {
        items.set_text(resource::go_to_line_number, L"4");
        d.press(dialog_ok);
    });
    f.press(cmd::go_to_line);
    f.press({cmd::start_debugging, cmd::start_debugging, cmd::stop_debugging});
    EXPECT_FALSE(code.selection().has_value());
    f.view->character(U'x', no_modifiers);
    EXPECT_EQ(f.rows(), (std::vector<std::string>{"xOP_1", "OP_2", "OP_3", "OP_4"}));
    f.view->character(char_code::ctrl_z, no_modifiers);

    // Lines 1 to 3 replaced by a typed character, the breakpoint on line 2
    // with them; undo puts both back.
    code.move_caret(0, 0);
    // Three times Shift+Down selects rows 0 to 2 up to the start of row 3, so the typed x replaces
    // them and joins OP_4.
    for (int i = 0; i < 3; ++i)
        f.view->key_down(vkey::down, shift_held);
    f.view->character(U'x', no_modifiers);
    EXPECT_EQ(f.rows(), (std::vector<std::string>{"xOP_4"}));
    EXPECT_FALSE(f.doc().breakpoint_set->contains(1));
    f.view->character(char_code::ctrl_z, no_modifiers);
    EXPECT_EQ(f.rows(), (std::vector<std::string>{"OP_1", "OP_2", "OP_3", "OP_4"}));
    EXPECT_TRUE(f.doc().breakpoint_set->contains(1));
    EXPECT_EQ(f.doc().breakpoint_set->count(), 1u);
}

TEST(script_editing, context_menu_offers_what_applies)
{
    editing_fixture f;
    clipboard::set_text("OP_2");
    script_code_window& code = f.view->code();
    const rect r = code.rectangle();
    // Reads the popup as it was shown, not as the chosen command left things: the first list lacks
    // Delete although Select All has since made a selection.
    const auto enabled_entries = [&] {
        std::vector<int> ids;
        const menu& shown = f.host.script().popups().back().items;
        for (int i = 0; i < shown.item_count(); ++i)
            if (shown.item(i).id != 0 && !(shown.item(i).flags & item_grayed))
                ids.push_back(shown.item(i).id);
        return ids;
    };
    f.host.script().answer_popup(cmd::select_all);
    EXPECT_TRUE(f.view->context_menu(r.left + 60, r.top + 20));
    EXPECT_EQ(enabled_entries(), (std::vector<int>{cmd::edit_cut, cmd::edit_copy, cmd::edit_paste, cmd::select_all}));
    EXPECT_EQ(f.selection(), (range{{0, 0}, {2, 14}}));

    f.host.script().answer_popup(cmd::edit_delete);
    f.view->context_menu(r.left + 60, r.top + 20);
    EXPECT_EQ(enabled_entries(), (std::vector<int>{cmd::edit_cut, cmd::edit_copy, cmd::edit_paste, cmd::edit_delete,
                                                   cmd::select_all}));
    // Deleting the whole text leaves one empty line, not a document without lines.
    EXPECT_EQ(code.document().line_count(), 1);
    EXPECT_EQ(code.document().get_line(0).text, "");

    f.host.script().answer_popup(0);
    f.view->context_menu(r.left + 60, r.top + 20);
    EXPECT_EQ(enabled_entries().front(), cmd::edit_undo);
    EXPECT_FALSE(f.view->context_menu(r.left - 5, r.top + 20)) << "outside the code pane";
}

TEST(script_editing, undo_back_to_the_saved_text_clears_the_change_mark)
{
    editing_fixture f;
    f.view->mark_saved();
    f.view->character(U'X', no_modifiers);
    EXPECT_TRUE(f.view->may_have_changes());
    // The change mark compares with the saved state instead of recording that an edit took place,
    // so undo clears it and redo sets it again.
    f.press(cmd::edit_undo);
    EXPECT_FALSE(f.view->may_have_changes());
    f.press(cmd::edit_redo);
    EXPECT_TRUE(f.view->may_have_changes());
}

TEST(script_editing, edit_menu_follows_the_active_code_view)
{
    editing_fixture f;
    const menu& bar = f.host.main_menu();
    // Undo is offered here before any edit, as these entries depend on an active code view. The
    // context menu is stricter and greys Undo until there is something to undo.
    for (const int id : {cmd::edit_undo, cmd::find, cmd::go_to_line})
        EXPECT_FALSE(bar.find(id)->flags & item_grayed) << id;
    EXPECT_EQ(bar.find(cmd::find)->text, L"&Find...\tCtrl+F");
    EXPECT_EQ(bar.find(cmd::edit_redo)->text, L"&Redo\tCtrl+Y");
    EXPECT_EQ(bar.find(cmd::find_previous)->text, L"Find Pre&vious\tShift+F3");
    f.view->deactivate();
    for (const int id : {cmd::edit_undo, cmd::find, cmd::go_to_line})
        EXPECT_TRUE(bar.find(id)->flags & item_grayed) << id;
}
