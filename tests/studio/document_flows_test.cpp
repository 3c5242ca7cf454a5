/*
 * Runs document_flows through loading, opening, creating, saving and renaming, with scripted
 * answers in place of dialogs and real files in a temporary folder. A recorder stands in for the
 * main window: it logs each event and keeps the view registry up to date, which later lookups and
 * the checks for names already open depend on. A test queues the answers first, then calls the
 * flow that asks for them. It then compares the messages, the events, the view's state and the
 * file on disk.
 */
#include "ordinary_user.h"
#include "shell/blank_view.h"
#include "shell/document_flows.h"
#include "shell/readwriter_registry.h"
#include "shell/view_registry.h"
#include "shell_fixture.h"
#include "test_document_type.h"
#include "test_view_host.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace {

// Registers what the flows open or create, as the main window would.
class flow_recorder : public document_flows::events {
public:
    // The registry is held by reference and is the same one the flows get, so whatever an event
    // adds or renames here is what the flows find on their next call.
    explicit flow_recorder(view_registry& views) : views_(views) {}

    void view_opened(bool is_new, const std::shared_ptr<view>& v) override
    {
        events.push_back((is_new ? L"opened new " : L"reloaded ") + v->display_name());
        // A reload reports a view the registry already holds, so only a new one is added. The
        // fixture's open_view() depends on this step to find the view after a load.
        if (is_new)
            views_.add(v);
    }
    void view_created(const std::shared_ptr<view>& v) override
    {
        events.push_back(L"created " + v->display_name());
        views_.add(v);
    }
    // The view already carries its new name when this is called; old_name is the full path it had
    // before, cut down to the display name for the log, as in "renamed a.note to b.note".
    void name_changed(view& v, const std::wstring& old_name) override
    {
        events.push_back(L"renamed " + display_name_of(old_name) + L" to " + v.display_name());
        // Moves the registry entry to the new path. Without it find() would still answer to the
        // old name, and the new one would look free.
        views_.rename(old_name, v.name());
    }

    std::vector<std::wstring> events;

private:
    view_registry& views_;
};

class document_flows_test : public testing::Test {
protected:
    // Members are built in the order of their declaration, not of this list: the host before the
    // blank view that uses it, the registry before the recorder, and the flows last. The types are
    // added only in the body, so the flows are built with an empty type registry and see the types
    // when a call needs them.
    document_flows_test() : views(std::make_shared<blank_view>(host)), recorder(views), flows(host, types, views, recorder)
    {
        types.add(std::make_shared<text_readwriter>(L"note", L"Note Files"));
        types.add(std::make_shared<text_readwriter>(L"memo", L"Memo Files"));
    }

    std::vector<std::wstring> messages()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : host.script().messages())
            texts.push_back(m.text);
        return texts;
    }
    // The path must belong to a registered view, because the result of find() is dereferenced
    // unchecked. The cast holds because both types added in the constructor are text_readwriters.
    text_view& open_view(const std::wstring& path)
    {
        return static_cast<text_view&>(*views.find(path));
    }
    // A note loaded from disk.
    text_view& loaded(const std::string& name, const std::string& text)
    {
        const std::wstring path = folder.file(name);
        write_text(path, text);
        // 125 is the command id that the load passes on; the view keeps it as command_id. A failed
        // load registers nothing, so open_view() below must not be reached with text the reader
        // refuses.
        flows.load_document(path, 125);
        return open_view(path);
    }

    // Declared first and so destroyed last: the views and flows are gone before the folder that
    // holds their files.
    temp_folder folder;
    test_view_host host;
    readwriter_registry types;
    view_registry views;
    flow_recorder recorder;
    document_flows flows;
};

}  // namespace

TEST_F(document_flows_test, loading_reads_a_new_view_and_reports_each_failure)
{
    text_view& note = loaded("a.note", "hello");
    EXPECT_EQ(note.text, "hello");
    EXPECT_EQ(note.command_id, 125);
    EXPECT_FALSE(note.may_have_changes());
    EXPECT_EQ(note.calls, (std::vector<std::string>{"loaded", "opened"}));
    EXPECT_EQ(recorder.events, (std::vector<std::wstring>{L"opened new a.note"}));

    // Content that starts with BAD makes the test type's reader fail with "bad content". The .txt
    // file beside it has no registered type at all.
    write_text(folder.file("bad.note"), "BAD data");
    write_text(folder.file("plain.txt"), "text");
    // Neither a FIFO nor a folder may block or confuse the window.
    ASSERT_EQ(::mkfifo(to_narrow(folder.file("x.note")).c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "dir.note");
    // Builds the form of the message that gives a reason on a second line. Failures without a
    // reason end after the quoted name and are spelled out in the table.
    const auto unable = [&](const std::string& name, const std::wstring& why) {
        return L"Unable to load file '" + folder.file(name) + L"'.\n" + why;
    };
    // Each row fails at a different point. In "folder.note/x" the ".note" belongs to the folder,
    // and the file name "x" has no type, so it gets the same bare message as plain.txt. That the
    // folder does not exist is not mentioned, which shows that the type is looked up before the
    // file.
    const struct {
        std::wstring path;
        std::wstring message;
    } failures[] = {
        {folder.file("missing.note"), unable("missing.note", L"No such file or directory")},
        {folder.file("plain.txt"), L"Unable to load file '" + folder.file("plain.txt") + L"'."},
        {folder.file("bad.note"), L"Unable to load the view from disk. bad content"},
        {folder.file("folder.note/x"), L"Unable to load file '" + folder.file("folder.note/x") + L"'."},
        {folder.file("x.note"), unable("x.note", L"'x.note' is not a regular file")},
        {folder.file("dir.note"), unable("dir.note", L"'dir.note' is a folder, not a regular file")},
    };
    for (const auto& failure : failures) {
        flows.load_document(failure.path, 125);
        // Stops the test before back() is called on an empty list. Messages pile up from row to
        // row, so it is the differing text that shows each row brought its own.
        ASSERT_FALSE(host.script().messages().empty());
        EXPECT_EQ(host.script().messages().back().text, failure.message);
        EXPECT_EQ(host.script().messages().back().caption, L"Tessel");
        EXPECT_FALSE(views.find(failure.path)) << "nothing is registered for " << to_narrow(failure.path);
    }
    // The one event is from a.note at the start; a failed load reports none.
    EXPECT_EQ(recorder.events.size(), 1u);
}

TEST_F(document_flows_test, reloading_asks_only_when_the_view_has_changes)
{
    text_view& note = loaded("a.note", "one");
    // The path is already open, so loading it again refreshes the same view, and the reference in
    // note stays good throughout.
    write_text(note.name(), "two");
    flows.load_document(note.name(), 125);
    EXPECT_EQ(note.text, "two") << "an unchanged view reloads without a question";
    EXPECT_TRUE(host.script().messages().empty());

    // The view now holds "two+mine" and the file "three", so the text after each answer tells
    // which side won.
    note.edit("+mine");
    write_text(note.name(), "three");
    host.script().answer_message(message_box_answer::no);
    flows.load_document(note.name(), 125);
    EXPECT_EQ(note.text, "two+mine") << "No keeps the edits";
    EXPECT_EQ(messages().back(),
              L"You have unsaved data. Do you want to re-load the file and lose your changes to '" + note.name() + L"'?");
    EXPECT_EQ(host.script().messages().back().buttons, message_box_buttons::yes_no);

    host.script().answer_message(message_box_answer::yes);
    flows.load_document(note.name(), 125);
    EXPECT_EQ(note.text, "three");
    EXPECT_FALSE(note.may_have_changes());
    // Four loads but three events: the one answered with No reports nothing.
    EXPECT_EQ(recorder.events,
              (std::vector<std::wstring>{L"opened new a.note", L"reloaded a.note", L"reloaded a.note"}));
}

TEST_F(document_flows_test, open_offers_the_filters_of_the_requested_types)
{
    // An empty answer stands for a cancelled dialog.
    host.script().answer_file(std::nullopt);
    // The type "unknown" is not registered and adds no filter. The other two come out with memo
    // first, although note was asked for first, and both also share the combined entry at the top.
    flows.open_any_document({L"note", L"memo", L"unknown"}, 112);
    const file_dialog_request& request = host.script().file_dialogs().back().request;
    EXPECT_EQ(request.kind, file_dialog_request::mode::open);
    EXPECT_EQ(request.file_types, (std::vector<file_type>{{L"All documents", L"*.memo *.note"},
                                                           {L"Memo Files", L"*.memo"},
                                                           {L"Note Files", L"*.note"},
                                                           {L"All Files", L"*.*"}}));
    EXPECT_EQ(request.initial_type, 1);
    EXPECT_EQ(request.options, unsigned(path_must_exist | file_must_exist));
    EXPECT_EQ(request.folder, L"") << "no document, no folder of one";
    EXPECT_EQ(views.document_count(), 0u) << "cancelling opens nothing";

    write_text(folder.file("b.memo"), "memo");
    host.script().answer_file(folder.file("b.memo"));
    flows.open_document({L"memo"}, 112);
    EXPECT_EQ(open_view(folder.file("b.memo")).type(), L"memo");
    const file_dialog_request& one_type = host.script().file_dialogs().back().request;
    // A single type gets no combined entry, and All Files moves to the front. The preselected
    // filter therefore has to be own_type_filter, or the user would start with every file shown.
    EXPECT_EQ(one_type.file_types, (std::vector<file_type>{{L"All Files", L"*.*"}, {L"Memo Files", L"*.memo"}}));
    EXPECT_EQ(one_type.initial_type, own_type_filter);
}

TEST_F(document_flows_test, create_writes_the_new_file_before_showing_it)
{
    // The name is given without an extension; the flow adds that of the type, giving "fresh.note".
    host.script().answer_file(folder.file("fresh"));
    flows.create_document(L"note", 126);
    const file_dialog_request& request = host.script().file_dialogs().back().request;
    EXPECT_EQ(request.kind, file_dialog_request::mode::save);
    EXPECT_EQ(request.title, L"Specify New File Name");
    EXPECT_EQ(request.confirm_label, L"Create");
    EXPECT_EQ(request.file_types, (std::vector<file_type>{{L"All Files", L"*.*"}, {L"Note Files", L"*.note"}}));
    EXPECT_EQ(request.initial_type, own_type_filter);
    // Unlike when opening, file_must_exist is not set, since the name is for a file still to be
    // made.
    EXPECT_EQ(request.options, unsigned(path_must_exist | no_validate));
    ASSERT_TRUE(exists(folder.file("fresh.note")));
    // A created view is told "created" alone, not the "loaded" and "opened" that a view read from
    // disk gets.
    EXPECT_EQ(open_view(folder.file("fresh.note")).calls, (std::vector<std::string>{"created"}));
    EXPECT_EQ(recorder.events, (std::vector<std::wstring>{L"created fresh.note"}));

    // The check is on the closing letters, not on a dot: "mynote" ends with "note", so the result
    // is "mynote" and not "mynote.note".
    host.script().answer_file(folder.file("mynote"));
    flows.create_document(L"note", 126);
    EXPECT_TRUE(views.find(folder.file("mynote"))) << "a name ending with the type keeps it";
}

TEST_F(document_flows_test, create_refuses_existing_files_and_open_names)
{
    write_text(folder.file("old.note"), "keep me");
    host.script().answer_file(folder.file("old.note"));
    flows.create_document(L"note", 126);
    EXPECT_EQ(messages().back(), L"A file with this name already exists");
    EXPECT_EQ(read_text(folder.file("old.note")), "keep me");
    EXPECT_FALSE(views.find(folder.file("old.note")));

    // An open view whose file was deleted meanwhile.
    text_view& open = loaded("open.note", "x");
    // With the file gone, the check for an existing file passes, and only the registry can still
    // refuse the name.
    std::filesystem::remove(to_narrow(open.name()));
    host.script().answer_file(open.name());
    flows.create_document(L"note", 126);
    EXPECT_EQ(messages().back(), L"A view with this name already exists.");

    // The name is free on disk and in the registry, so the failure comes from opening the file for
    // writing. The file is written before the view is registered, hence no view is left behind.
    host.script().answer_file(folder.file("no/such/folder/x.note"));
    flows.create_document(L"note", 126);
    EXPECT_EQ(messages().back(), L"Unable to open file '" + folder.file("no/such/folder/x.note") +
                                     L"' for saving.\nNo such file or directory");
    EXPECT_FALSE(views.find(folder.file("no/such/folder/x.note")));

    host.script().answer_file(std::nullopt);
    flows.create_document(L"note", 126);
    // The three messages are those of the refusals above.
    EXPECT_EQ(host.script().messages().size(), 3u) << "cancelling says nothing";
}

TEST_F(document_flows_test, save_writes_the_file_and_clears_the_changes_flag)
{
    text_view& note = loaded("a.note", "one");
    note.edit(" two");
    ASSERT_TRUE(flows.save_view(note));
    EXPECT_EQ(read_text(note.name()), "one two");
    EXPECT_FALSE(note.may_have_changes());
    EXPECT_TRUE(host.script().messages().empty());
}

TEST_F(document_flows_test, a_failed_save_says_why_and_leaves_the_file_whole)
{
    text_view& note = loaded("a.note", "saved text");
    // Both texts are longer than the 100 characters a message shows, so they must come out as 100
    // characters and "...". They use different letters to tell the warning from the update's text.
    const std::wstring long_text(150, L'w');
    const std::string long_narrow(150, 'u');
    // One row for each stage of a save, in the order they run: the view's update, its validation
    // and the writer. A row leaves the other stages succeeding, so its message can only come from
    // its own.
    const struct {
        const char* what;
        outcome update;
        // The fields are the warning, the error and whether the view is valid. A warning with true
        // lets the save go on; an error with false stops it.
        view::validation check;
        std::string edit;
        std::wstring message;
    } cases[] = {
        {"update fails", {false, long_narrow}, {}, "", L"'a.note' was not saved.\n" + std::wstring(100, L'u') + L"..."},
        {"invalid", {true, ""}, {L"", L"no good", false}, "", L"Validation failure.\nno good"},
        {"writer fails", {true, ""}, {}, " FAIL", L"Unable to save the view to disk.\ndisk on fire"},
    };
    for (const auto& c : cases) {
        note.update_result = c.update;
        note.validation_result = c.check;
        // Text and flag are set anew in every round, so nothing is carried over from the row
        // before. The ending " FAIL" makes the test type's writer fail.
        note.text = "saved text" + c.edit;
        note.set_may_have_changes(true);
        EXPECT_FALSE(flows.save_view(note)) << c.what;
        EXPECT_EQ(messages().back(), c.message) << c.what;
        // Even when the writer itself fails, the file still holds its former content, so it must
        // not be emptied before the new content is complete.
        EXPECT_EQ(read_text(note.name()), "saved text") << c.what;
        EXPECT_TRUE(note.may_have_changes()) << c.what;
    }

    note.update_result = {true, ""};
    note.validation_result = {long_text, L"", true};
    note.text = "new text";
    EXPECT_TRUE(flows.save_view(note)) << "a warning does not stop the save";
    // The prefix does not count towards the 100 characters.
    EXPECT_EQ(messages().back(), L"WARNING: " + std::wstring(100, L'w') + L"...");
    EXPECT_EQ(read_text(note.name()), "new text");

    note.validation_result = {};
    // Renames the view alone, to a path in a folder that does not exist, so that opening the file
    // for writing fails after the update and the validation have passed.
    note.set_name(folder.file("gone/a.note"));
    EXPECT_FALSE(flows.save_view(note));
    EXPECT_EQ(messages().back(),
              L"Unable to open file '" + folder.file("gone/a.note") + L"' for saving.\nNo such file or directory");
}

// The one writer refuses a file the user may not write, as a shell's ">"
// does, and the view keeps its edits.
TEST_F(document_flows_test, saving_over_a_read_only_file_says_so_and_keeps_the_edits)
{
    text_view& note = loaded("ro.note", "saved text");
    ::chmod(to_narrow(note.name()).c_str(), 0444);
    ::chmod(folder.path().c_str(), 0777);  // open to the unprivileged user
    note.text = "edited";
    note.set_may_have_changes(true);
    const std::wstring refusal = L"Unable to open file '" + note.name() + L"' for saving.\nPermission denied";
    // Root may write to a file of mode 0444, so the save has to run as an ordinary user to be
    // refused. The outcome comes back as a number: 0 if the save failed with the expected message
    // and both the flag and the text were kept, otherwise 1.
    const int kept = as_ordinary_user([&] {
        const bool saved = flows.save_view(note);
        return !saved && messages().back() == refusal && note.may_have_changes() && note.text == "edited" ? 0 : 1;
    });
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(read_text(note.name()), "saved text");
}

TEST_F(document_flows_test, save_as_renames_the_view_and_its_file)
{
    text_view& note = loaded("a.note", "text");
    host.script().answer_file(folder.file("b"));
    flows.save_view_as(note);
    EXPECT_EQ(note.name(), folder.file("b.note"));
    EXPECT_EQ(read_text(folder.file("b.note")), "text");
    EXPECT_EQ(recorder.events.back(), L"renamed a.note to b.note");
    // The same view object now answers to the new path, and the old path finds nothing.
    EXPECT_EQ(views.find(folder.file("b.note")).get(), &note);
    EXPECT_FALSE(views.find(folder.file("a.note")));
    EXPECT_EQ(host.script().file_dialogs().back().request.kind, file_dialog_request::mode::save);

    text_view& other = loaded("c.note", "other");
    // This path belongs to the view renamed above, which is still open, so the flow refuses before
    // it writes anything.
    host.script().answer_file(folder.file("b.note"));
    flows.save_view_as(other);
    EXPECT_EQ(messages().back(), L"A view with this name already exists and is open. \nPlease close that view before "
                                 L"attempting to re-use that name for another view.");
    EXPECT_EQ(other.name(), folder.file("c.note"));

    host.script().answer_file(folder.file("missing/d.note"));
    flows.save_view_as(other);
    EXPECT_EQ(other.name(), folder.file("c.note")) << "a failed save keeps the old name";
    // The last event is still the opening of c.note: a rename is reported only once the save under
    // the new name has worked.
    EXPECT_EQ(recorder.events.back(), L"opened new c.note");
}
