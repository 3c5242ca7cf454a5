/*
 * Runs the studio's start-up and shut-down inside the test process, from command line parsing to a
 * whole session with an edit, a save and a written configuration. A sandbox gives each application
 * temporary folders, its own instance name and scripted answers, so nothing depends on the user's
 * set-up. Further tests cover handing files to an instance already running, the choice of the
 * socket's folder, and the trace log. Messages between instances arrive only while this process
 * handles its events, so those tests pump the event loop up to a deadline. Cases that must give a
 * file to another user run only as root.
 */
#include "resources/resource_ids.h"
#include "shell/app_settings.h"
#include "shell/log_file.h"
#include "shell/main_window.h"
#include "shell/tessel_app.h"
#include "shell_fixture.h"
#include "test_document_type.h"
#include "ordinary_user.h"
#include "toolkit/event_loop.h"
#include "toolkit/instance_channel.h"
#include "toolkit/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A studio whose folders, instance name and answers are the
// test's own.
class studio_sandbox {
public:
    // Only the documents folder is made. The configuration folder is left out, so tests start
    // without a configuration unless they write one.
    studio_sandbox() { std::filesystem::create_directory(documents()); }

    std::filesystem::path documents() const { return folder.path() / "docs"; }
    std::filesystem::path config_folder() const { return folder.path() / "config" / "Tessel Studio"; }
    std::wstring config_file() const { return to_wide((config_folder() / "Tessel Studio.config").string()); }
    // The folder names are copied into the lambdas, so they do not depend on this call's locals.
    // The dialogs stay the caller's: tests read the messages from them afterwards, so they are
    // declared before the application that uses them.
    studio_context context(scripted_dialogs& ui) const
    {
        const std::wstring docs = to_wide(documents().string());
        const std::wstring config = to_wide(config_folder().string());
        return {ui, [config] { return std::optional<std::wstring>(config); },
                [docs] { return std::optional<std::wstring>(docs); },
                {std::make_shared<text_readwriter>(L"script", L"Script Files")}, (folder.path() / "instance").string()};
    }

    temp_folder folder;
};

// Copies the message texts in the order they were shown, so back() is the latest.
std::vector<std::wstring> texts(const scripted_dialogs& ui)
{
    std::vector<std::wstring> result;
    for (const auto& m : ui.messages())
        result.push_back(m.text);
    return result;
}

}  // namespace

TEST(command_line, files_and_the_trace_option)
{
    const struct {
        std::vector<std::string> arguments;
        bool trace;
        std::vector<std::wstring> files;
    } cases[] = {
        {{}, false, {}},
        {{"-trace"}, true, {}},
        {{"-TRACE"}, true, {}},
        {{"/trace"}, false, {L"/trace"}},
        {{"-trace x"}, false, {}},
        {{"-tracex", "-verbose"}, false, {}},
        {{"a.script", "-trace", "b.txn"}, true, {L"a.script", L"b.txn"}},
    };
    // The option is matched whole and without regard to case. Other arguments starting with a dash
    // are dropped rather than taken as files, while "/trace" is a file because a slash begins a
    // path. "-trace x" is one argument containing a space, so it is not the option.
    for (const auto& c : cases) {
        const command_line parsed = parse_command_line(c.arguments);
        EXPECT_EQ(parsed.trace, c.trace) << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.files, c.files) << testing::PrintToString(c.arguments);
    }
}

TEST(tessel_app, start_up_ends_early_with_its_exit_codes)
{
    studio_sandbox sandbox;
    {
        scripted_dialogs ui;
        // Declining the terms ends start-up before there is a window, and on_exit must cope with
        // that.
        ui.answer_message(message_box_answer::no);
        tessel_app app(sandbox.context(ui));
        EXPECT_EQ(app.on_start({}), tessel_app::terms_declined);
        EXPECT_EQ(app.window(), nullptr);
        EXPECT_EQ(app.on_exit(), 0) << "nothing to write without a window";
        EXPECT_EQ(ui.messages().front().buttons, message_box_buttons::yes_no);
        EXPECT_NE(ui.messages().front().text.find(L"without warranty"), std::wstring::npos);
    }
    {
        std::filesystem::create_directories(sandbox.config_folder());
        // A missing configuration file is no failure, as other tests start without one. A file
        // that is there but lacks an expected string is, and its reader's message is shown behind
        // the general one.
        write_text(sandbox.config_file(), "{}");
        scripted_dialogs ui;
        ui.answer_message(message_box_answer::yes);
        tessel_app app(sandbox.context(ui));
        EXPECT_EQ(app.on_start({}), tessel_app::initialisation_failed);
        EXPECT_EQ(texts(ui).back(), L"Intialisation failure. JSON value is not a string as expected");
        EXPECT_EQ(app.window(), nullptr);
    }
}

TEST(tessel_app, an_unwritable_configuration_ends_with_minus_seven)
{
    studio_sandbox sandbox;
    // A plain file stands where the configuration's parent folder would have to be. Creating a
    // folder below it fails even for root, whom permission bits would not stop.
    write_text(to_wide((sandbox.folder.path() / "file").string()), "not a folder");
    scripted_dialogs ui;
    ui.answer_message(message_box_answer::yes);
    studio_context context = sandbox.context(ui);
    context.config_folder = [&] {
        return std::optional<std::wstring>(to_wide((sandbox.folder.path() / "file" / "Tessel Studio").string()));
    };
    tessel_app app(context);
    // The folder is not needed to start, so the failure shows only when the configuration is
    // written on exit.
    ASSERT_EQ(app.on_start({}), 0);
    EXPECT_EQ(app.on_exit(), tessel_app::configuration_not_saved);
    EXPECT_EQ(texts(ui).back(), L"Unable to save configuration information.\n\nPlease re-install.");
    EXPECT_EQ(ui.messages().back().icon, message_box_icon::error);
}

TEST(tessel_app, a_second_instance_hands_its_files_to_the_first_and_ends)
{
    studio_sandbox sandbox;
    // A socket name left behind by a crashed instance does not count.
    write_text(to_wide((sandbox.folder.path() / "instance").string()), "stale");
    scripted_dialogs first_ui;
    first_ui.answer_message(message_box_answer::yes);
    tessel_app first(sandbox.context(first_ui));
    ASSERT_EQ(first.on_start({}), 0);

    scripted_dialogs declined_ui;
    // This temporary application ends with the statement. The first one must stay reachable after
    // it, as the next instance relies on it.
    declined_ui.answer_message(message_box_answer::no);
    EXPECT_EQ(tessel_app(sandbox.context(declined_ui)).on_start({}), tessel_app::terms_declined)
        << "the terms come first";

    const std::wstring doc = sandbox.folder.file("handed.script");
    write_text(doc, "from the second");
    scripted_dialogs second_ui;
    second_ui.answer_message(message_box_answer::yes);
    tessel_app second(sandbox.context(second_ui));
    EXPECT_EQ(second.on_start({to_narrow(doc)}), tessel_app::already_running);
    EXPECT_EQ(second.window(), nullptr);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Both instances live in this process, so the first opens the file only when its events are
    // handled here. The deadline turns a lost message into a failure instead of a hang.
    while (!first.window()->views().find(doc) && std::chrono::steady_clock::now() < deadline) {
        process_pending_events();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Must stop the test on failure, because the next line uses the active view.
    ASSERT_TRUE(first.window()->views().find(doc));
    EXPECT_EQ(first.window()->views().active()->name(), doc);
}

// An environment variable set for one test, put back afterwards.
class environment_variable {
public:
    // A null value removes the variable for the test. The name is kept as a pointer, so it has to
    // outlive the object; the tests pass literals.
    environment_variable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied because the pointer from getenv may no longer hold it after
        // setenv. An empty old_ means the variable was not set, which differs from set to an empty
        // string.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~environment_variable()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Without XDG_RUNTIME_DIR the instance's socket lives in a folder of the
// user's own in the shared temporary folder; a folder there that another
// user could have made or may enter is not used.
TEST(single_instance, without_a_runtime_folder_the_socket_lives_in_a_private_folder)
{
    temp_folder shared;
    const environment_variable tmp("TMPDIR", shared.path().c_str());
    const environment_variable runtime("XDG_RUNTIME_DIR", nullptr);
    const std::filesystem::path folder = shared.path() / ("tessel-studio-" + std::to_string(::getuid()));
    // Asking for the name also creates the folder, which the next check looks at.
    EXPECT_EQ(default_instance_name(), (folder / "instance").string());
    struct stat made {};
    // lstat describes the entry itself, so a link would not pass with the mode of its target. The
    // mask 07777 also covers the set-id and sticky bits.
    ASSERT_EQ(::lstat(folder.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0700u);

    // The umask can narrow the mode of a new folder, so it is set explicitly. The cases that use
    // this differ from an accepted folder in one point only, the owner or being reached through a
    // link.
    const auto private_folder = [](const std::filesystem::path& path) {
        std::filesystem::create_directory(path);
        ::chmod(path.c_str(), 0700);
    };
    const struct {
        const char* what;
        std::function<void()> make;
        bool needs_root;  // only root can give a folder away
    } unsafe[] = {
        {"open to others", [&] { std::filesystem::create_directory(folder); ::chmod(folder.c_str(), 0755); }, false},
        {"another user's", [&] {
             private_folder(folder);
             ASSERT_EQ(::chown(folder.c_str(), unprivileged_id, unprivileged_id), 0);
         }, true},
        {"a link to a private folder", [&] {
             private_folder(shared.path() / "elsewhere");
             std::filesystem::create_directory_symlink(shared.path() / "elsewhere", folder);
         }, false},
        {"a file", [&] { write_text(to_wide(folder.string()), "planted"); }, false},
    };
    for (const auto& c : unsafe) {
        if (c.needs_root && ::geteuid() != 0)
            continue;
        // Clears what the previous case left under the name. For a link this removes the link, not
        // the folder it points to.
        std::filesystem::remove_all(folder);
        c.make();
        // An empty name is the answer when the folder is refused.
        EXPECT_EQ(default_instance_name(), "") << c.what;
    }
}

// A socket under the instance's name that another user made (in a folder
// both may reach) is never handed the files a later instance was given.
TEST(single_instance, a_socket_of_another_user_is_handed_nothing)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a socket to another user needs root, as the suite runs in CI";
    temp_folder folder;
    const std::string name = (folder.path() / "instance").string();
    std::vector<std::string> received;
    // Declared after the vector its callback fills, so it is destroyed first.
    instance_channel listener(name);
    ASSERT_TRUE(listener.listen([&received](const std::string& message) { received.push_back(message); }));
    // The socket keeps listening and only its owner changes, so the refusal below comes from the
    // ownership and not from a missing listener.
    ASSERT_EQ(::chown(name.c_str(), unprivileged_id, unprivileged_id), 0);
    EXPECT_FALSE(instance_channel(name).send("/home/user/secret.script"));

    // With the owner put back, the same socket accepts a message. This shows the channel worked
    // all along.
    ASSERT_EQ(::chown(name.c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_TRUE(instance_channel(name).send("own"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (received.empty() && std::chrono::steady_clock::now() < deadline) {
        process_pending_events();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Exactly one message also proves that the refused one was not delivered late.
    EXPECT_EQ(received, std::vector<std::string>{"own"});
}

TEST(trace_log, the_first_writable_folder_gets_the_marker_loses_the_old_log_and_gets_lines)
{
    temp_folder folder;
    const std::filesystem::path not_a_folder = folder.path() / "plain file";
    write_text(to_wide(not_a_folder.string()), "x");
    const std::filesystem::path writable = folder.path() / "temp";
    std::filesystem::create_directory(writable);
    write_text(to_wide((writable / "TesselStudio.log").string()), "old log");

    std::tm day{};
    // tm counts years from 1900 and months from 0, so month 2 is March. The marker holds the date
    // without leading zeros, 2026-3-7.
    day.tm_year = 2026 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 7;
    scripted_dialogs ui;
    // Folders are tried in order. The first is a plain file and is passed over without a message
    // of its own, so just one message is shown.
    trace_log::open_in({not_a_folder.string(), writable.string()}, day, ui, nullptr);
    EXPECT_TRUE(trace_log::enabled());
    EXPECT_EQ(trace_log::folder(), writable.string());
    EXPECT_EQ(read_text(to_wide((writable / "TESSEL_STUDIO_FIRST_USE").string())), "TESSEL STUDIO FIRST USE 2026-3-7");
    EXPECT_EQ(read_text(to_wide((writable / "TesselStudio.log").string())), "") << "the old log is gone";
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, L"Logging to " + to_wide((writable / "TesselStudio.log").string()));
    EXPECT_EQ(ui.messages()[0].caption, L"Tessel");
    trace_log::write("saved /a/b.txn");
    // Read while the log is still in use, so the line must already be in the file. Only its end is
    // compared, as other text comes before the message.
    const std::string logged = read_text(to_wide((writable / "TesselStudio.log").string()));
    EXPECT_TRUE(logged.ends_with(" saved /a/b.txn\n")) << logged;

    // The log's state is shared by the whole process. Opening it again with no usable folder must
    // clear the earlier one.
    trace_log::open_in({not_a_folder.string()}, day, ui, nullptr);
    EXPECT_EQ(trace_log::folder(), "");
    EXPECT_EQ(ui.messages().back().text,
              L"Unable to open log file for writing. Permission denied or no space on disk.");
}

// "-trace" started in a folder other users share: what another user left
// under the marker's or the log's name (a link to a file of ours, a file of
// theirs) is never written through; such a folder is passed over.
TEST(trace_log, links_and_other_users_files_under_its_names_are_not_written)
{
    temp_folder folder;
    const std::filesystem::path victim = folder.path() / "victim";
    // The links in the cases point at this file, so any write through them would change its text.
    write_text(to_wide(victim.string()), "precious");
    const std::filesystem::path fallback = folder.path() / "fallback";
    std::filesystem::create_directory(fallback);
    std::tm day{};
    day.tm_year = 2026 - 1900;

    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> plant;
        bool folder_used;
        bool needs_root;  // only root can give a file away
    } cases[] = {
        {"a link as the marker",
         [&](const auto& shared) { std::filesystem::create_symlink(victim, shared / "TESSEL_STUDIO_FIRST_USE"); }, false,
         false},
        {"a dangling link as the marker",
         [&](const auto& shared) { std::filesystem::create_symlink(shared / "new", shared / "TESSEL_STUDIO_FIRST_USE"); },
         false, false},
        {"another user's marker", [&](const auto& shared) {
             write_text(to_wide((shared / "TESSEL_STUDIO_FIRST_USE").string()), "theirs");
             ASSERT_EQ(::chown((shared / "TESSEL_STUDIO_FIRST_USE").c_str(), unprivileged_id, unprivileged_id), 0);
         }, false, true},
        {"a link as the log",
         [&](const auto& shared) { std::filesystem::create_symlink(victim, shared / "TesselStudio.log"); }, true,
         false},
    };
    // A bad marker rules the folder out and the log goes to the fallback. A link under the log's
    // name does not: it is replaced and the folder is used.
    for (const auto& c : cases) {
        if (c.needs_root && ::geteuid() != 0)
            continue;
        const std::filesystem::path shared = folder.path() / "shared";
        std::filesystem::remove_all(shared);
        std::filesystem::create_directory(shared);
        c.plant(shared);
        scripted_dialogs ui;
        trace_log::open_in({shared.string(), fallback.string()}, day, ui, nullptr);
        EXPECT_EQ(trace_log::folder(), (c.folder_used ? shared : fallback).string()) << c.what;
        EXPECT_EQ(read_text(to_wide(victim.string())), "precious") << c.what;
        // Opening the dangling link for writing could create its target, so the target must still
        // be missing.
        EXPECT_FALSE(std::filesystem::exists(shared / "new")) << c.what;
        if (c.folder_used) {
            EXPECT_FALSE(std::filesystem::is_symlink(shared / "TesselStudio.log")) << c.what;
        }
    }
}

// The whole program in this process: start-up with a file on the command
// line, the event loop, an edit, Exit with its save question, shut-down.
TEST(studio_program, opens_edits_saves_and_writes_its_configuration)
{
    studio_sandbox sandbox;
    const std::wstring doc = sandbox.folder.file("work.script");
    write_text(doc, "first");
    scripted_dialogs ui;
    // Answers are used in the order they are queued, so the terms come before the save question.
    ui.answer_message(message_box_answer::yes);  // the terms
    ui.answer_message(message_box_answer::yes);  // save the changes
    tessel_app app(sandbox.context(ui));
    // Set before the run so that it can be recognised in the configuration written at exit; the
    // sandbox has no file to load.
    app.settings().repository = L"/home/someone/scripts";
    // run does not return until the program exits, so the session is queued beforehand. It starts
    // once events are handled, when the window and the file from the command line are open.
    post_task([&app] {
        main_window& window = *app.window();
        // The cast holds because the sandbox registers only the text document type.
        auto& edited = static_cast<text_view&>(*window.views().active());
        edited.edit(" second");
        window.command(resource::command::exit_program, 0);
    });
    EXPECT_EQ(app.run({to_narrow(doc)}), 0);
    EXPECT_EQ(read_text(doc), "first second");
    // The path is put into the expected JSON as it is, which works as long as the temporary path
    // has no character that JSON escapes.
    EXPECT_EQ(read_text(sandbox.config_file()),
              R"({"Repository":"/home/someone/scripts","RecentFiles":[")" + to_narrow(doc) + R"("]})");
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[1].text, L"Do you want to save your changes to 'work.script'?");
    // Every queued answer was asked for, so neither question was skipped.
    EXPECT_TRUE(ui.all_answers_used());
}
