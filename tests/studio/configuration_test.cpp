/*
 * Checks how the studio's settings are stored, found and edited. The fixture gives each test a
 * scratch home and answers the folder queries with paths inside it, while scripted dialogs record
 * messages and play the user's part. Configuration tests write files, load them and compare both
 * the settings and the exact JSON. The dialog tests build on the same fixture and change settings
 * in memory, with nothing saved to disk.
 */
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/configuration.h"
#include "shell/settings_dlg.h"
#include "toolkit/desktop_paths.h"
#include "toolkit/scripted_dialogs.h"
#include "toolkit/text.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string read_file(const fs::path& p)
{
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content, and the temporary stream closes the file before the function
// returns. It does not make folders, so callers must create the parent first.
void write_file(const fs::path& p, const std::string& text)
{
    std::ofstream(p) << text;
}

// A home of its own for each test: a configuration folder not made yet, and
// a documents folder.
class configuration_test : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(documents); }

    // The folder is captured by copy, so the query stays usable after the argument has gone.
    static configuration::folder_query answer(const fs::path& folder)
    {
        return [folder] { return std::optional<std::wstring>(folder.wstring()); };
    }
    // Each call builds a new configuration, so a load after a save has to get its values from the
    // disk. All of them share ui, where their messages collect.
    configuration config() { return configuration(answer(config_folder), answer(documents), ui); }
    fs::path file() const { return config_folder / "Tessel Studio.config"; }
    fs::path old_file() const { return documents / "Tessel Script Studio" / "Tessel Studio.config"; }

    // The paths below are derived from one another in this order, and scratch must come first
    // because home is taken from it.
    scratch_folder scratch;
    const fs::path home = scratch.path();
    const fs::path documents = home / "Documents";
    const fs::path config_folder = home / ".config" / "Tessel Studio";
    scripted_dialogs ui;
};

}  // namespace

TEST_F(configuration_test, finds_and_makes_its_folder)
{
    const config_location where = config().settings_folder();
    EXPECT_TRUE(where.found);
    EXPECT_EQ(where.path, config_folder.string());
    EXPECT_TRUE(fs::is_directory(where.path)) << "made with its missing parent";
    EXPECT_EQ(config().config_path(), file().string());
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(configuration_test, round_trip_keeps_the_path_as_typed)
{
    // The values include backslashes, quotes, a non-ASCII letter and an empty string, which must
    // survive JSON escaping and the conversion from wide text.
    for (const std::wstring repository : {L"/home/user/scripts", L"C:\\a\\b", L"", L"/srv/r\u00e9po/\"x\""}) {
        app_settings saved{repository};
        ASSERT_TRUE(config().save(saved));
        // Starting with another value proves that load really writes the setting, even when the
        // stored text is empty.
        app_settings loaded{L"stale"};
        ASSERT_TRUE(config().load(loaded));
        EXPECT_EQ(loaded.repository, repository);
    }
    ASSERT_TRUE(config().save(app_settings{L"/srv/scripts"}));
    // With no recent files the RecentFiles key is left out altogether, not written as an empty
    // list.
    EXPECT_EQ(read_file(file()), R"({"Repository":"/srv/scripts"})");
}

TEST_F(configuration_test, recent_files_round_trip_and_tolerate_a_bad_list)
{
    app_settings saved{L"/r"};
    saved.recent = recent_files({L"/a/b.script", L"/c/d\u00e9.tsl"});
    ASSERT_TRUE(config().save(saved));
    EXPECT_EQ(read_file(file()), "{\"Repository\":\"/r\",\"RecentFiles\":[\"/a/b.script\",\"/c/d\xc3\xa9.tsl\"]}");
    app_settings loaded;
    ASSERT_TRUE(config().load(loaded));
    EXPECT_EQ(loaded.recent.paths(), saved.recent.paths());

    // A bad list does not spoil the load: a value that is not an array counts as no files, and in
    // an array just the strings are kept, so [5, "/kept", null] yields one path.
    for (const char* list : {R"("x")", "{}", R"([5, "/kept", null])"}) {
        write_file(file(), std::string(R"({"Repository":"/r","RecentFiles":)") + list + "}");
        app_settings read;
        ASSERT_TRUE(config().load(read)) << list;
        EXPECT_EQ(read.recent.paths(),
                  list[0] == '[' ? std::vector<std::wstring>{L"/kept"} : std::vector<std::wstring>{})
            << list;
    }
}

TEST_F(configuration_test, first_start_then_first_shut_down)
{
    app_settings s;
    EXPECT_TRUE(config().load(s)) << "no file yet";
    EXPECT_EQ(s.repository, L"");
    // Saving has to make the configuration folder too, since SetUp creates just the documents
    // folder.
    EXPECT_TRUE(config().save(s));
    EXPECT_EQ(read_file(file()), R"({"Repository":""})");
}

TEST_F(configuration_test, unreadable_content)
{
    fs::create_directories(config_folder);
    // Text that does not parse as JSON is treated like a missing file: load succeeds and the
    // setting stays empty. Extra text after a complete value counts as such a case.
    for (const char* ignored : {"not json", "", "{\"Repository\":", "{} trailing"}) {
        write_file(file(), ignored);
        app_settings s;
        EXPECT_TRUE(config().load(s)) << ignored;
        EXPECT_EQ(s.repository, L"") << ignored;
    }
    // These parse, but give no string under "Repository", and so load throws instead. The key is
    // case-sensitive, as the last row shows.
    for (const char* refused : {"{}", "[]", "\"text\"", R"({"Repository":5})", R"({"repository":"x"})"}) {
        write_file(file(), refused);
        app_settings s;
        try {
            config().load(s);
            // Records the failure without leaving the loop, so the remaining inputs are still
            // tried.
            ADD_FAILURE() << "no error for " << refused;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "JSON value is not a string as expected") << refused;
        }
    }
}

TEST_F(configuration_test, folder_problems_are_reported)
{
    // The first query answers nothing, as when the system cannot name a folder. Load then succeeds
    // and leaves the settings alone, save fails, and each reports the problem, which makes two
    // messages.
    configuration unknown([] { return std::optional<std::wstring>(); }, answer(documents), ui);
    app_settings s{L"kept"};
    EXPECT_TRUE(unknown.load(s));
    EXPECT_EQ(s.repository, L"kept");
    EXPECT_FALSE(unknown.save(s));
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].text, L"Unable to determine applicaton data directory");
    EXPECT_EQ(ui.messages()[0].caption, L"Tessel");
    EXPECT_EQ(ui.messages()[0].buttons, message_box_buttons::ok);

    // A parent that is a file: the studio's folder cannot be made.
    write_file(home / "plain file", "");
    // A separate set of dialogs keeps this message count apart from the two already in ui.
    scripted_dialogs told;
    configuration blocked(answer(home / "plain file" / "Tessel Studio"), answer(documents), told);
    EXPECT_FALSE(blocked.settings_folder().found);
    ASSERT_EQ(told.messages().size(), 1u);
    // The 20 is the system's error number for a path component that is not a folder.
    EXPECT_EQ(told.messages()[0].text, L"Unable to create config directory 20 (Not a directory)");
}

TEST_F(configuration_test, failed_save_keeps_the_old_file)
{
    ASSERT_TRUE(config().save(app_settings{L"/old"}));
    // The file's name taken by a folder: nothing can be written there.
    const fs::path moved = home / "saved";
    fs::rename(file(), moved);
    fs::create_directory(file());
    EXPECT_FALSE(config().save(app_settings{L"/new"}));
    EXPECT_TRUE(fs::is_directory(file()));
    // This remove works on an empty folder only, so it would also throw if the failed save had put
    // something inside.
    fs::remove(file());
    fs::rename(moved, file());
    EXPECT_EQ(read_file(file()), R"({"Repository":"/old"})");
    // The restored settings file should be the single entry in the folder; a temporary file from
    // the failed save would make it two.
    std::size_t leftovers = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file().parent_path()))
        ++leftovers;
    EXPECT_EQ(leftovers, 1u) << "no temporary file is left behind";
}

TEST_F(configuration_test, the_old_file_is_read_until_the_new_one_exists)
{
    fs::create_directories(old_file().parent_path());
    // Only the old place under the documents folder has a file at this point, so the value can
    // come from nowhere else.
    write_file(old_file(), R"({"Repository":"/from/documents"})");
    app_settings s;
    ASSERT_TRUE(config().load(s));
    EXPECT_EQ(s.repository, L"/from/documents");

    ASSERT_TRUE(config().save(app_settings{L"/moved"}));
    EXPECT_EQ(read_file(file()), R"({"Repository":"/moved"})");
    EXPECT_EQ(read_file(old_file()), R"({"Repository":"/from/documents"})") << "left for older versions";
    ASSERT_TRUE(config().load(s));
    EXPECT_EQ(s.repository, L"/moved") << "the new file wins once it exists";

    // Without a documents folder there is nothing to move.
    fs::remove(file());
    app_settings untouched{L"kept"};
    ASSERT_TRUE(configuration(answer(config_folder), [] { return std::optional<std::wstring>(); }, ui).load(untouched));
    EXPECT_EQ(untouched.repository, L"kept");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(configuration_test, config_folder_follows_home_and_the_application_name)
{
    // The values are copied into strings because a later setenv may invalidate what getenv
    // returned. old_xdg itself is used afterwards just to tell whether the variable was set.
    const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* old_xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string old_xdg_value = old_xdg ? old_xdg : "";
    const QString old_name = QCoreApplication::applicationName();
    setenv("HOME", home.c_str(), 1);
    // XDG_CONFIG_HOME takes precedence over .config under HOME, so it must be out of the way for
    // the temporary home to have effect.
    unsetenv("XDG_CONFIG_HOME");
    QCoreApplication::setApplicationName("Tessel Studio");
    const auto config_home = app_config_folder();
    // Environment and application name are put back before the assertions, because a failing
    // ASSERT leaves the function at once and would carry the changes into later tests.
    setenv("HOME", old_home.c_str(), 1);
    if (old_xdg)
        setenv("XDG_CONFIG_HOME", old_xdg_value.c_str(), 1);
    QCoreApplication::setApplicationName(old_name);

    ASSERT_TRUE(config_home);
    EXPECT_EQ(fs::path(*config_home), home / ".config" / "Tessel Studio");
    EXPECT_FALSE(fs::exists(home / ".config")) << "the configuration makes it when it saves";
}

TEST_F(configuration_test, documents_folder_is_made_under_home)
{
    const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // HOME points at the documents folder itself, since home already has a Documents folder from
    // SetUp and would not show that the call creates one.
    setenv("HOME", documents.c_str(), 1);
    const auto folder = documents_folder();
    setenv("HOME", old_home.c_str(), 1);
    ASSERT_TRUE(folder);
    EXPECT_EQ(fs::path(*folder), documents / "Documents");
    EXPECT_TRUE(fs::is_directory(documents / "Documents"));
}

class settings_dialog_test : public configuration_test {
protected:
    // Queues the script first, because run_modal plays it while the dialog is open, and returns
    // the button that closed the dialog. The dialog works on the fixture's s, so tests read the
    // outcome there.
    int run(const scripted_dialogs::dialog_script& script)
    {
        ui.answer_dialog(script);
        const configuration c = config();
        settings_dlg dialog(s, c, ui);
        return ui.run_modal(dialog, nullptr);
    }

    app_settings s{L"/old/repo"};
};

TEST_F(settings_dialog_test, opens_with_the_setting)
{
    run([](dialog& d, dialog_items& items) {
        EXPECT_EQ(items.text(resource::settings_repository), L"/old/repo");
        EXPECT_EQ(items.item_count(resource::settings_script_flags), 1);
        EXPECT_EQ(items.item_text(resource::settings_script_flags, 0), L"STANDARD");
        EXPECT_EQ(items.item_data(resource::settings_script_flags, 0), 0);
        // The one entry is listed but not selected, which is reported as -1.
        EXPECT_EQ(items.selection(resource::settings_script_flags), -1);
        for (int disabled : {resource::settings_script_flags, resource::settings_save_script_text,
                             resource::settings_show_pushdata})
            EXPECT_FALSE(items.enabled(disabled)) << disabled;
        d.press(dialog_cancel);
    });
    EXPECT_EQ(dialog_resource(resource::settings_dialog).title, L"Settings");
}

TEST_F(settings_dialog_test, ok_stores_and_cancel_keeps)
{
    const auto edit_then = [](const std::wstring& text, int button) {
        // Captured by copy, since the script runs after edit_then has returned and its parameters
        // are gone.
        return [=](dialog& d, dialog_items& items) {
            items.set_text(resource::settings_repository, text);
            d.press(button);
        };
    };
    // The steps build on each other through s: cancel must leave the old path, OK replaces it, and
    // an empty path is accepted as well.
    EXPECT_EQ(run(edit_then(L"/elsewhere", dialog_cancel)), dialog_cancel);
    EXPECT_EQ(s.repository, L"/old/repo");
    EXPECT_EQ(run(edit_then(L"/new/repo", dialog_ok)), dialog_ok);
    EXPECT_EQ(s.repository, L"/new/repo");
    run(edit_then(L"", dialog_ok));
    EXPECT_EQ(s.repository, L"");
    EXPECT_FALSE(fs::exists(file())) << "the file is written at shut-down only";
}

TEST_F(settings_dialog_test, folder_picker_fills_the_field)
{
    // The answers are used in order: the first browse picks a folder, the second is cancelled and
    // must leave the field as it was.
    ui.answer_file(std::wstring(L"/picked/folder"));
    ui.answer_file(std::nullopt);
    dialog* shown = nullptr;
    run([&](dialog& d, dialog_items& items) {
        // Keeps the address for the owner check below. The dialog no longer exists by then, so the
        // pointer may be compared but not followed.
        shown = &d;
        d.press(resource::settings_browse);
        EXPECT_EQ(items.text(resource::settings_repository), L"/picked/folder");
        d.press(resource::settings_browse);  // cancelled
        EXPECT_EQ(items.text(resource::settings_repository), L"/picked/folder");
        d.press(dialog_ok);
    });
    EXPECT_EQ(s.repository, L"/picked/folder");
    ASSERT_EQ(ui.file_dialogs().size(), 2u);
    const auto& asked = ui.file_dialogs()[0];
    EXPECT_EQ(asked.owner, shown) << "owned by the Settings dialog";
    EXPECT_TRUE(asked.request.options & pick_folders);
    // The picker opens in the documents folder even though the field already holds /old/repo.
    EXPECT_EQ(asked.request.folder, documents.wstring()) << "not the hidden configuration folder";
}
