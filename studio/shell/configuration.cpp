/*
 * Loads and saves the settings as one JSON file. Both directions ask config_path for the file,
 * which has settings_folder find or create the folder; a failure there is shown in a message box
 * and comes back as an empty path. When the file is missing, load reads one from the old place
 * under the documents folder, but save writes to the configuration folder, so after the first save
 * the new file is the one read.
 */
#include "shell/configuration.h"

#include "base/file_io.h"
#include "resources/app_name.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <univalue.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {

constexpr const char* repository_key = "Repository";
// Optional: the recent files, newest first. Left out while there are none, so
// a file without them stays as older versions wrote it.
constexpr const char* recent_files_key = "RecentFiles";

// The strings of a JSON array; anything else reads as no paths.
std::vector<std::wstring> paths_in(const UniValue& list)
{
    std::vector<std::wstring> paths;
    // A missing key arrives here as a null value and so gives an empty list.
    if (!list.isArray())
        return paths;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].isStr())
            paths.push_back(to_wide(list[i].get_str()));
    return paths;
}

}  // namespace

configuration::configuration(folder_query config_folder, folder_query documents, user_dialogs& ui, window* owner)
    : config_folder_(std::move(config_folder)), documents_(std::move(documents)), ui_(ui), owner_(owner)
{
}

void configuration::report(const std::wstring& text) const
{
    ui_.message_box(owner_, text, app_name, message_box_buttons::ok);
}

config_location configuration::settings_folder() const
{
    const std::optional<std::wstring> folder = config_folder_();
    if (!folder || folder->empty()) {
        report(L"Unable to determine applicaton data directory");
        return {};
    }
    std::string path = to_narrow(*folder);
    // config_path adds its own "/", so trailing ones are dropped; a lone "/" is kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::status(path, error)))
        return {path, true};
    // The configuration folder's parent (~/.config) may be missing too.
    if (!std::filesystem::create_directories(path, error) && error) {
        // create_directories also returns false, with no error set, when the folder already
        // exists, so only a set error counts as failure.
        report(L"Unable to create config directory " + std::to_wstring(error.value()) + L" (" +
               to_wide(error.message()) + L")");
        return {};
    }
    return {path, true};
}

std::string configuration::config_path() const
{
    const config_location folder = settings_folder();
    return folder.found ? folder.path + "/" + file_name : std::string();
}

std::optional<std::string> configuration::documents_folder() const
{
    const std::optional<std::wstring> documents = documents_();
    if (!documents)
        return std::nullopt;
    return to_narrow(*documents);
}

std::string configuration::old_config_path() const
{
    std::optional<std::string> path = documents_folder();
    if (!path)
        return {};
    if (path->empty() || path->back() != '/')
        *path += '/';
    return *path + old_folder_name + "/" + file_name;
}

// A missing or unreadable file or malformed JSON leaves s untouched and still returns true. Valid
// JSON without a "Repository" string throws, before s is changed.
bool configuration::load(app_settings& s) const
{
    std::string path = config_path();
    if (path.empty())
        return true;
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link counts as present and the old
    // file is not consulted.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        const std::string old_path = old_config_path();
        if (!old_path.empty() && std::filesystem::exists(std::filesystem::status(old_path, error)))
            path = old_path;
    }
    std::ifstream file(path);
    if (!file)
        return true;
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    UniValue json;
    if (!json.read(text))
        return true;
    const UniValue& value = json.isObject() ? find_value(json, repository_key) : NullUniValue;
    if (!value.isStr())
        throw std::runtime_error("JSON value is not a string as expected");
    // Paths here use "/" already, so the text is stored as it stands.
    s.repository = to_wide(value.get_str());
    s.recent = recent_files(paths_in(find_value(json, recent_files_key)));
    return true;
}

// The document is built anew, so keys other than the two written here do not survive a save.
bool configuration::save(const app_settings& s) const
{
    const std::string path = config_path();
    if (path.empty())
        return false;
    UniValue json(UniValue::VOBJ);
    json.pushKV(repository_key, to_narrow(s.repository));
    if (!s.recent.paths().empty()) {
        UniValue recent(UniValue::VARR);
        for (const std::wstring& recent_path : s.recent.paths())
            recent.push_back(to_narrow(recent_path));
        json.pushKV(recent_files_key, recent);
    }
    return write_file_atomically(path, json.write());
}
