/*
 * Drives the main window as a user would: commands go in by id, dialogs and questions take their
 * answers from a scripted queue, and the documents are real files in a temporary folder. One
 * document type, "script", is registered, and its views log the calls they get. The fixture turns
 * tabs and menus into plain lists of text, which the tests compare after each command along with
 * the messages, the files and the stored configuration. An answer has to be queued before the
 * command that asks for it.
 */
#include "resources/resource_ids.h"
#include "shell/app_settings.h"
#include "shell/configuration.h"
#include "test_resources.h"
#include "shell/main_window.h"
#include "painted_ink.h"
#include "shell_fixture.h"
#include "test_document_type.h"
#include "toolkit/dialog.h"
#include "toolkit/scripted_dialogs.h"
#include "toolkit/text.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

namespace {

namespace command = resource::command;

class main_window_test : public testing::Test {
protected:
    // Both folder functions lead into the temporary folder, so the tests read and write no
    // settings of the user's. They capture this and use the folder member, which is declared first
    // and exists before either can be called.
    main_window_test()
        : config([this] { return std::optional<std::wstring>(to_wide((folder.path() / "config").string())); },
                 [this] { return std::optional<std::wstring>(to_wide(folder.path().string())); }, ui),
          window(ui, config, settings, test_resources(),
                 {std::make_shared<text_readwriter>(
                     L"script", L"Script Files",
                     view_readwriter::menu_commands{{command::load_script}, {command::create_script}})})
    {
        // Nothing else sends the window its size here, so the client size is set and then reported
        // by hand; the layout depends on it.
        window.set_client_size({900, 600});
        window.size(900, 600);
    }

    // Takes the whole way through the command and the scripted file dialog, not a shortcut into
    // the flows. It writes the file first, replacing one of the same name. The load has to
    // succeed, because the view found is dereferenced unchecked.
    text_view& open(const std::string& name, const std::string& text = "text")
    {
        const std::wstring path = folder.file(name);
        write_text(path, text);
        ui.answer_file(path);
        window.command(command::load_script, 0);
        return static_cast<text_view&>(*window.views().find(path));
    }
    // Valid only while a document is active: with none open the active view is the blank one,
    // which is not a text_view.
    text_view& active() { return static_cast<text_view&>(*window.views().active()); }
    std::vector<std::wstring> tab_names() const
    {
        std::vector<std::wstring> names;
        for (std::size_t i = 0; i < window.tabs().size(); ++i)
            names.push_back(window.tabs().view_at(i)->display_name());
        return names;
    }
    // The menus' entries as they are shown: without the mnemonics' markers.
    std::vector<std::wstring> window_menu() const
    {
        std::vector<std::wstring> entries;
        // The const_cast is there to reach the menu from a const helper, which only reads it.
        const menu& m = *const_cast<main_window&>(window).main_menu().submenu_titled(L"Window");
        // Ids below command::windows are skipped, which leaves the documents' entries and the
        // closing "Windows...".
        for (int i = 0; i < m.item_count(); ++i)
            if (m.item(i).id >= command::windows)
                entries.push_back(without_mnemonic(m.item(i).text) +
                                  ((m.item(i).flags & item_checked) ? L" (checked)" : L""));
        return entries;
    }
    std::vector<std::wstring> recent_menu() const
    {
        std::vector<std::wstring> entries;
        const menu& file = *const_cast<main_window&>(window).main_menu().submenu_titled(L"File");
        const menu& m = *file.submenu_titled(L"Recent Files");
        for (int i = 0; i < m.item_count(); ++i)
            entries.push_back(without_mnemonic(m.item(i).text) +
                              ((m.item(i).flags & item_grayed) ? L" (grayed)" : L""));
        return entries;
    }
    // Needs at least one message to have been shown.
    const std::wstring& last_message() const { return ui.messages().back().text; }

    temp_folder folder;
    scripted_dialogs ui;
    configuration config;
    app_settings settings;  // each test starts as on a first start
    // Declared last because it is built from the members above, and so it is also destroyed before
    // them.
    main_window window;
};

}  // namespace

TEST_F(main_window_test, layout_gives_the_bars_one_text_line_and_the_rest_to_the_view)
{
    // The bars are as tall as the larger of the two fonts needs. With h = 16 and a height of 600,
    // the tabs take 0 to 23, the view 24 to 582 and the status bar 583 to 600, which leaves a gap
    // of one pixel on either side of the view.
    const int h = std::max(test_resources().font_named("Tab").metrics().height,
                           test_resources().font_named("Dflt").metrics().height);
    for (const extent size : {extent{900, 600}, extent{400, 300}}) {
        window.set_client_size(size);
        window.size(size.width, size.height);
        EXPECT_EQ(window.tab_area(), (rect{0, 0, size.width, h + 7}));
        EXPECT_EQ(window.view_area(), (rect{0, h + 8, size.width, size.height - h - 2}));
        EXPECT_EQ(window.status_area(), (rect{0, size.height - h - 1, size.width, size.height}));
        // The active view has to follow the window's size, not just the computed area.
        EXPECT_EQ(window.views().active()->rectangle(), window.view_area());
    }
}

TEST_F(main_window_test, a_loaded_document_gets_a_tab_right_of_the_active_one_and_a_window_menu_entry)
{
    open("a.script");
    text_view& b = open("b.script");
    EXPECT_EQ(&active(), &b);
    EXPECT_EQ(tab_names(), (std::vector<std::wstring>{L"a.script", L"b.script"}));
    EXPECT_EQ(b.calls, (std::vector<std::string>{"loaded", "opened"}));
    EXPECT_EQ(window_menu(), (std::vector<std::wstring>{L"1 a.script", L"2 b.script (checked)", L"Windows..."}));

    // The ids of the documents' entries count up from first_window in tab order, so this picks the
    // leftmost tab.
    window.command(command::first_window, 0);
    EXPECT_EQ(active().display_name(), L"a.script");
    EXPECT_EQ(window_menu(), (std::vector<std::wstring>{L"1 a.script (checked)", L"2 b.script", L"Windows..."}));
    EXPECT_EQ(b.calls.back(), "deactivate");

    // A "&" in a file's name is shown as it stands, not taken for a mnemonic.
    open("R&D.script");
    // The new tab goes to the right of the active a.script and ahead of b.script, hence second
    // place. The helper strips mnemonic markers, so the "&" survives only if the menu text marks
    // it as a literal one.
    EXPECT_EQ(window_menu()[1], L"2 R&D.script (checked)");
}

TEST_F(main_window_test, the_window_menu_lists_the_first_ten_of_eleven_documents)
{
    for (int i = 0; i < 11; ++i)
        open("doc" + std::to_string(i) + ".script");
    std::vector<std::wstring> expected;
    // Every document opens to the right of the one before, so the tabs stand in the order of
    // opening. The eleventh, doc10, is the active one but has no entry, which is why none of the
    // ten is checked.
    for (int i = 0; i < 10; ++i)
        expected.push_back(std::to_wstring(i + 1) + L" doc" + std::to_wstring(i) + L".script");
    expected.push_back(L"Windows...");
    EXPECT_EQ(window_menu(), expected);
}

TEST_F(main_window_test, each_type_answers_its_own_commands_and_open_offers_every_type)
{
    // Commands no registered type names go to the view, which ignores them.
    for (const int id : {command::load_transaction, command::create_p2pkh, command::load_tessel, command::create_spend})
        EXPECT_FALSE(window.command(id, 0)) << id;
    EXPECT_TRUE(ui.messages().empty());
    ui.answer_file(std::nullopt);
    // The command counts as handled although the dialog was cancelled.
    EXPECT_TRUE(window.command(command::load_script, 0));
    EXPECT_EQ(ui.file_dialogs().back().request.file_types,
              (std::vector<file_type>{{L"All Files", L"*.*"}, {L"Script Files", L"*.script"}}));
    ui.answer_file(std::nullopt);
    window.command(command::open_file, 0);
    // The general Open command puts the combined entry first even with a single type, while the
    // type's own command above starts with All Files.
    EXPECT_EQ(ui.file_dialogs().back().request.file_types,
              (std::vector<file_type>{
                  {L"All documents", L"*.script"}, {L"Script Files", L"*.script"}, {L"All Files", L"*.*"}}))
        << "Open offers the types that exist";
    EXPECT_EQ(ui.file_dialogs().back().request.initial_type, 1);
}

TEST_F(main_window_test, view_commands_are_forwarded_to_the_active_view)
{
    const int forwarded[] = {command::copy_json, command::copy_hex, command::paste,          command::sign,
                             command::close_tab, 134,               135,                     137,
                             138,                139,               140,                     command::start_debugging,
                             command::step_over, command::step_into, command::toggle_breakpoint,
                             command::stop_debugging, command::fast_execute, command::compile, command::show_opcodes,
                             command::properties};
    // With no document open the command reaches the blank view, which neither handles it nor shows
    // a message.
    EXPECT_FALSE(window.command(command::step_over, 1)) << "the blank view ignores F10";
    EXPECT_TRUE(ui.messages().empty());

    text_view& doc = open("a.script");
    for (const int id : forwarded)
        EXPECT_FALSE(window.command(id, 0)) << id;
    // The view logs each id but handles none, so every call returned false. close_tab is among
    // them: it goes to the view, unlike close_active_tab, which the window carries out itself.
    EXPECT_EQ(doc.commands, std::vector<int>(std::begin(forwarded), std::end(forwarded)));
}

TEST_F(main_window_test, closing_a_changed_tab_asks_and_cancel_keeps_it)
{
    text_view& doc = open("a.script", "saved");
    doc.edit(" and edited");
    // The star marks unsaved changes.
    EXPECT_EQ(window.tabs().label(doc), L"a.script*");

    ui.answer_message(message_box_answer::cancel);
    window.command(command::close_active_tab, 0);
    EXPECT_EQ(last_message(), L"Do you want to save your changes to 'a.script'?");
    EXPECT_EQ(ui.messages().back().buttons, message_box_buttons::yes_no_cancel);
    EXPECT_EQ(tab_names().size(), 1u);
    EXPECT_TRUE(doc.calls.empty() || doc.calls.back() != "deactivate") << "the kept view stays active";

    // Makes the writer fail after the user has answered Yes. Closing has to stop there, or the
    // edits would be lost with the tab.
    doc.text += " FAIL";
    ui.answer_message(message_box_answer::yes);
    window.command(command::close_active_tab, 0);
    EXPECT_EQ(tab_names().size(), 1u) << "a failed save keeps the tab";
    EXPECT_EQ(read_text(doc.name()), "saved");

    // Removes the cause of the failure. The view still counts as changed from the edit above, so
    // the question comes once more.
    doc.text = "saved and edited";
    ui.answer_message(message_box_answer::yes);
    window.command(command::close_active_tab, 0);
    EXPECT_TRUE(window.tabs().empty());
    EXPECT_EQ(read_text(folder.file("a.script")), "saved and edited");
    EXPECT_EQ(window.views().active(), window.views().blank());

    // close_view() asks the same question as the command. No closes the tab and drops the edit, so
    // the file keeps "b".
    text_view& other = open("b.script", "b");
    other.edit("!");
    ui.answer_message(message_box_answer::no);
    window.close_view(other);
    EXPECT_TRUE(window.tabs().empty());
    EXPECT_EQ(read_text(folder.file("b.script")), "b");
}

TEST_F(main_window_test, exit_and_close_all_ask_about_every_changed_view)
{
    text_view& a = open("a.script", "a");
    open("b.script", "b");
    text_view& c = open("c.script", "c");
    a.edit("1");
    c.edit("3");

    // Only a and c have changes, so two answers are enough; b is passed over without a question.
    ui.answer_message(message_box_answer::no);
    ui.answer_message(message_box_answer::cancel);
    // Settles the changes without closing anything: all three tabs are still there for Close All
    // below. The No given for a does not discard its edit either, which is why a is asked about
    // again.
    EXPECT_FALSE(window.settle_unsaved_changes());
    EXPECT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(last_message(), L"Do you want to save your changes to 'c.script'?");
    EXPECT_EQ(&active(), &c) << "the view asked about is shown";

    // Cancel on the first question, the one about a, ends the whole command, so that even the
    // unchanged b stays open.
    ui.answer_message(message_box_answer::cancel);
    window.command(command::close_all_documents, 0);
    EXPECT_EQ(tab_names().size(), 3u) << "Cancel stops Close All";

    ui.answer_message(message_box_answer::yes);
    ui.answer_message(message_box_answer::no);
    window.command(command::close_all_documents, 0);
    EXPECT_TRUE(window.tabs().empty());
    EXPECT_EQ(window.views().document_count(), 0u);
    EXPECT_EQ(window.views().active(), window.views().blank());
    // Yes wrote a with its edit, and No left the file of c as it was.
    EXPECT_EQ(read_text(folder.file("a.script")), "a1");
    EXPECT_EQ(read_text(folder.file("c.script")), "c");
    EXPECT_EQ(window_menu(), (std::vector<std::wstring>{L"Windows..."}));
}

TEST_F(main_window_test, keyboard_commands_save_close_cycle_and_open_the_context_menu)
{
    open("a.script");
    open("b.script");
    open("c.script");
    // The last tab, c, is active, so the next one is a. Two steps back then lead over c to b.
    window.command(command::next_tab, 1);
    EXPECT_EQ(active().display_name(), L"a.script") << "wraps around";
    window.command(command::previous_tab, 1);
    window.command(command::previous_tab, 1);
    EXPECT_EQ(active().display_name(), L"b.script");

    window.command(command::view_context_menu, 1);
    const rect area = window.view_area();
    // Without a caret the menu opens 8 pixels in from the top left corner of the view area.
    EXPECT_EQ(active().context_menus, (std::vector<point>{{area.left + 8, area.top + 8}}));
    // The caret is 15 high. At y = 200 the menu opens at 215, its lower edge, so that it does not
    // cover the line being edited.
    window.create_caret(1, 15);
    window.set_caret_position(100, 200);
    window.command(command::view_context_menu, 1);
    EXPECT_EQ(active().context_menus.back(), (point{100, 215})) << "at the caret";

    active().edit("x");
    window.command(command::save_file, 1);
    EXPECT_EQ(read_text(folder.file("b.script")), "textx");
    window.command(command::close_active_tab, 1);
    // The edit was saved just before, so the tab closes without a question, for which no answer is
    // queued.
    EXPECT_EQ(tab_names(), (std::vector<std::wstring>{L"a.script", L"c.script"}));
}

TEST_F(main_window_test, save_as_renames_the_tab_and_the_window_menu_entry)
{
    open("a.script");
    // The extension is added as for a new file, and tab, menu and registry all have to show the
    // completed name.
    ui.answer_file(folder.file("renamed"));
    window.command(command::save_file_as, 0);
    EXPECT_EQ(tab_names(), (std::vector<std::wstring>{L"renamed.script"}));
    EXPECT_EQ(window_menu(), (std::vector<std::wstring>{L"1 renamed.script (checked)", L"Windows..."}));
    EXPECT_TRUE(window.views().find(folder.file("renamed.script")));
}

TEST_F(main_window_test, the_windows_dialog_activates_saves_and_closes_by_name)
{
    open("a.script");
    text_view& b = open("b.script");
    open("c.script");
    // Makes the script for one visit to the dialog: it selects the row with the given name,
    // presses the button and closes with OK. It goes by the text of the row and not by its index,
    // so it does not depend on the order of the list.
    const auto choose = [](const std::wstring& name, int button) {
        return [name, button](dialog& d, dialog_items& items) {
            for (int i = 0; i < items.item_count(resource::windows_list); ++i)
                if (items.item_text(resource::windows_list, i) == name)
                    items.select(resource::windows_list, i);
            d.press(button);
            d.press(dialog_ok);
        };
    };
    // The checks run inside the dialog, while the command below is still at work. The list reports
    // the Tab key as a notification, and the dialog has to move the focus itself.
    ui.answer_dialog([](dialog& d, dialog_items& items) {
        EXPECT_EQ(items.item_count(resource::windows_list), 3);
        EXPECT_EQ(items.item_text(resource::windows_list, 0), L"a.script") << "sorted";
        EXPECT_TRUE(d.press(resource::windows_list, list_tab_pressed));
        EXPECT_EQ(items.focus(), resource::windows_activate) << "Tab leaves the list for Activate";
        d.press(dialog_ok);
    });
    window.command(command::windows, 0);

    ui.answer_dialog(choose(L"a.script", resource::windows_activate));
    window.command(command::windows, 0);
    // Activating a document from the dialog leaves the order of the tabs alone.
    EXPECT_EQ(tab_names(), (std::vector<std::wstring>{L"a.script", L"b.script", L"c.script"}));
    EXPECT_EQ(active().display_name(), L"a.script");
    EXPECT_EQ(window_menu().front(), L"1 a.script (checked)");

    // The active view is a.script, so the save has to reach b by the name chosen in the dialog and
    // not through the active view.
    b.text = "saved by the dialog";
    ui.answer_dialog(choose(L"b.script", resource::windows_save));
    window.command(command::windows, 0);
    EXPECT_EQ(read_text(b.name()), "saved by the dialog");

    // c.script has no changes, so it closes without a question.
    ui.answer_dialog(choose(L"c.script", resource::windows_close));
    window.command(command::windows, 0);
    EXPECT_EQ(tab_names(), (std::vector<std::wstring>{L"a.script", L"b.script"}));
}

TEST_F(main_window_test, settings_and_about)
{
    settings.repository = L"/old";
    ui.answer_dialog([](dialog& d, dialog_items& items) {
        // The window works on the fixture's own settings object, so OK in the dialog changes what
        // the test reads below.
        items.set_text(resource::settings_repository, L"/new");
        d.press(dialog_ok);
    });
    window.command(command::settings, 0);
    EXPECT_EQ(settings.repository, L"/new");

    window.command(command::about, 0);
    EXPECT_EQ(ui.messages().back().caption, L"About Tessel");
    // Only the beginning is compared; the text after the version line may change freely.
    EXPECT_TRUE(last_message().starts_with(L"Tessel Studio\nVersion " + to_wide(TESSEL_VERSION) + L"\n"));
}

TEST_F(main_window_test, painting_shows_the_active_view_tabs_and_status_text)
{
    // The check for ink in the status bar needs a font to draw with, so the test stops here if the
    // platform has none.
    ASSERT_FALSE(QFontDatabase::families().isEmpty());
    const rect area = window.view_area();
    const auto paint = [this] {
        // The surface starts in a colour that none of the checks expect, so an area left unpainted
        // cannot pass for a painted one.
        image surface(900, 600, rgb(1, 2, 3));
        device_context dc(surface);
        window.paint(dc);
        return surface;
    };
    open("a.script");
    // The green comes from the test document's view and shows that the active view was painted in
    // its area.
    EXPECT_EQ(paint().pixel(area.left + 5, area.top + 5), rgb(0, 128, 0));

    window.set_status_text(L"Last Execution: 12 usecs");
    EXPECT_EQ(window.status_text(), L"Last Execution: 12 usecs");
    const image shown = paint();
    const rect status = window.status_area();
    // Both samples are taken close to the right edge, clear of the short status text: the top row
    // is the shadow line and the bottom row the plain background.
    EXPECT_EQ(shown.pixel(status.right - 3, status.top), system_colour_value(system_colour::button_shadow));
    EXPECT_EQ(shown.pixel(status.right - 3, status.bottom - 1), system_colour_value(system_colour::button_face));
    // Looks for pixels that differ from the background near the left end, where the text starts,
    // and leaves out the shadow line at the top.
    EXPECT_TRUE(has_ink(shown, {status.left + 2, status.top + 2, status.left + 60, status.bottom - 1},
                        system_colour_value(system_colour::button_face)));

    window.command(command::close_active_tab, 0);
    EXPECT_EQ(paint().pixel(area.left + 5, area.top + 5), test_resources().brush_named("Background").fill)
        << "the blank view after the last tab";
}

TEST_F(main_window_test, a_file_changed_by_another_program_is_never_overwritten_unasked)
{
    text_view& a = open("a.script", "one");
    open("b.script", "other");
    // Looks up the tab's position on every call and shows it through its Window menu command, the
    // way a user switches tabs. Activating the tab is what triggers the look at the file.
    const auto show_a = [&] {
        window.command(command::first_window + static_cast<int>(window.tabs().index_of(a)), 0);
    };

    // Unchanged in the studio: switching to its tab reads it again.
    write_text(a.name(), "one, changed elsewhere");
    // b.script was active until now, so this really is a switch to a.
    show_a();
    EXPECT_EQ(a.text, "one, changed elsewhere");
    EXPECT_TRUE(ui.messages().empty());

    // Changed in both: the tab asks, and No keeps the edits and asks no more.
    window.command(command::next_tab, 0);
    // The view and the file now differ from what was last read, each in its own way, so neither
    // may silently replace the other.
    a.edit(" + mine");
    write_text(a.name(), "two, changed elsewhere");
    ui.answer_message(message_box_answer::no);
    show_a();
    EXPECT_EQ(last_message(), L"'a.script' was changed by another program. Do you want to re-load it and lose your "
                              L"changes?");
    EXPECT_EQ(a.text, "one, changed elsewhere + mine");
    // Goes to the other tab and back. The file has not changed since the No, so the count of
    // messages stays at one.
    window.command(command::next_tab, 0);
    show_a();
    EXPECT_EQ(ui.messages().size(), 1u) << "a No holds until the file changes again";

    // Save asks before replacing it; No keeps both.
    ui.answer_message(message_box_answer::no);
    // The No given on switching tabs does not allow an overwrite: the save asks a question of its
    // own. Declined, it leaves the file alone and the view marked as changed.
    window.command(command::save_file, 0);
    EXPECT_EQ(last_message(), L"'a.script' was changed by another program. Overwrite it?");
    EXPECT_EQ(read_text(a.name()), "two, changed elsewhere");
    EXPECT_TRUE(a.may_have_changes());
    ui.answer_message(message_box_answer::yes);
    window.command(command::save_file, 0);
    EXPECT_EQ(read_text(a.name()), "one, changed elsewhere + mine");
    EXPECT_FALSE(a.may_have_changes());

    // A file the studio wrote itself is saved without a question.
    a.edit("!");
    window.command(command::save_file, 0);
    // The three messages are one question about reloading and two about overwriting. A save renews
    // what the studio knows of the file, or its own writing would look like that of another
    // program here.
    EXPECT_EQ(ui.messages().size(), 3u);
}

TEST_F(main_window_test, the_title_names_the_active_document_by_its_full_path)
{
    open("a.script");
    open("b.script");
    EXPECT_EQ(window.text(), folder.file("b.script") + L" - Tessel Studio");
    window.command(command::first_window, 0);
    EXPECT_EQ(window.text(), folder.file("a.script") + L" - Tessel Studio");
    window.command(command::close_all_documents, 0);
    // With no document open the title is the bare program name, without the dash.
    EXPECT_EQ(window.text(), L"Tessel Studio");
}

TEST_F(main_window_test, recent_files_lists_opened_and_renamed_documents_and_reopens_them)
{
    // The empty list shows a grayed placeholder in place of entries.
    EXPECT_EQ(recent_menu(), (std::vector<std::wstring>{L"No Recent Files (grayed)"}));
    open("a.script");
    open("b&c.script");
    // Renames b&c.script, the active document. The new path goes to the top and the old one stays
    // in the list, hence three entries from two documents.
    ui.answer_file(folder.file("renamed"));
    window.command(command::save_file_as, 0);
    EXPECT_EQ(recent_menu(), (std::vector<std::wstring>{L"1 " + folder.file("renamed.script"),
                                                         L"2 " + folder.file("b&c.script"),
                                                         L"3 " + folder.file("a.script")}));
    // Reads the configuration back into a fresh object, so the comparison is with what was stored
    // and not with what is in memory.
    app_settings stored;
    ASSERT_TRUE(config.load(stored));
    EXPECT_EQ(stored.recent.paths(), settings.recent.paths()) << "written as it changes";

    window.command(command::close_all_documents, 0);
    // The ids count up from first_recent_file, so adding 2 picks the third entry, a.script.
    // Opening it moves it to the top.
    window.command(command::first_recent_file + 2, 0);
    EXPECT_EQ(window.views().active()->name(), folder.file("a.script"));
    EXPECT_EQ(recent_menu().front(), L"1 " + folder.file("a.script"));
    EXPECT_TRUE(ui.messages().empty());
    // No file answer may be left over. The recent file opened without a dialog, since no answer
    // was queued for one.
    EXPECT_TRUE(ui.all_answers_used());
}

TEST_F(main_window_test, a_recent_file_that_is_gone_leaves_the_list_with_a_message)
{
    open("kept.script");
    open("gone.script");
    window.command(command::close_all_documents, 0);
    // The file is removed only after its document was closed, so the list still names a path that
    // no view holds.
    std::filesystem::remove(to_narrow(folder.file("gone.script")));

    // The newest entry comes first, so this is gone.script.
    window.command(command::first_recent_file, 0);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(last_message(), L"'" + folder.file("gone.script") + L"' no longer exists. It was removed from the "
                                                                  L"recent files.");
    EXPECT_EQ(recent_menu(), (std::vector<std::wstring>{L"1 " + folder.file("kept.script")}));
    EXPECT_TRUE(window.tabs().empty());
    app_settings stored;
    ASSERT_TRUE(config.load(stored));
    // The removal has to reach the stored configuration too, or the dead entry would be back at
    // the next start.
    EXPECT_EQ(stored.recent.paths(), (std::vector<std::wstring>{folder.file("kept.script")}));
}

TEST_F(main_window_test, open_and_save_as_start_in_the_active_documents_folder)
{
    ui.answer_file(std::nullopt);
    window.command(command::open_file, 0);
    // No document is open, so there is no folder to start in.
    EXPECT_EQ(ui.file_dialogs().back().request.folder, L"");

    // open() only writes the file, so the folder has to be there before it.
    std::filesystem::create_directory(folder.path() / "sub");
    open("sub/a.script");
    // Each dialog is cancelled, so sub/a.script stays the active document under its old name and
    // all three commands start from the same place.
    for (const int id : {command::open_file, command::load_script, command::save_file_as}) {
        ui.answer_file(std::nullopt);
        window.command(id, 0);
        EXPECT_EQ(ui.file_dialogs().back().request.folder, folder.file("sub")) << id;
    }
}
