/*
 * Takes the process from the terms prompt to the saved configuration. run goes on to the event
 * loop and on_exit only if on_start returns 0. on_start first offers its files to an instance that
 * is already running and gives way if they are taken; otherwise it listens for later instances,
 * loads the settings and creates the window. Messages from later instances arrive in received,
 * which undoes the encoding that encode_files applied at the sending end.
 */
#include "shell/tessel_app.h"

#include "base/private_folder.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/app_name.h"
#include "shell/app_settings.h"
#include "shell/log_file.h"
#include "shell/main_window.h"
#include "toolkit/event_loop.h"
#include "toolkit/instance_channel.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr extent initial_client_size{1000, 700};

const wchar_t* const terms_text =
    L"Before you go on, please read and accept these terms.\n\n"
    L"1. Tessel Studio is provided as is, without warranty of any kind.\n"
    L"2. It keeps no keys: a key typed for signing is used once and forgotten. It checks signatures only "
    L"against a transaction you give it; elsewhere every signature check fails.\n"
    L"3. A script's result here may differ from its result on a network.\n"
    L"4. You are responsible for any use of it with real funds.\n\n"
    L"Do you accept these terms?";

bool equals_ignoring_case(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    // The casts are needed as well: std::tolower is undefined for negative values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Files travel to the running instance as full paths, each ended by a NUL.
std::string encode_files(const std::vector<std::wstring>& files)
{
    std::string message;
    for (const std::wstring& file : files) {
        std::error_code ignored;
        // Resolved by the sender, because the receiving instance may have another current folder:
        // x.txt given in /tmp/a travels as /tmp/a/x.txt. On an error the path comes back empty and
        // the file is sent as it was typed.
        const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(file), ignored);
        message += to_narrow(full.empty() ? file : full.lexically_normal().wstring());
        message += '\0';
    }
    return message;
}

std::vector<std::wstring> decode_files(const std::string& message)
{
    std::vector<std::wstring> files;
    std::size_t start = 0;
    // Each NUL ends one path. Empty entries are skipped, text after the last NUL is dropped, and
    // an empty message gives no files.
    for (std::size_t end; (end = message.find('\0', start)) != std::string::npos; start = end + 1)
        if (end > start)
            files.push_back(to_wide(message.substr(start, end - start)));
    return files;
}

}  // namespace

command_line parse_command_line(const std::vector<std::string>& arguments)
{
    command_line parsed;
    for (const std::string& argument : arguments) {
        // A lone "-" is ignored too. A file whose name begins with "-" has to be given with a
        // folder, as in ./-x.
        if (argument.starts_with('-'))
            parsed.trace = parsed.trace || equals_ignoring_case(argument, "-trace");
        else
            parsed.files.push_back(to_wide(argument));
    }
    return parsed;
}

std::string default_instance_name()
{
    const std::string name = "tessel-studio-" + std::to_string(getuid());
    // A variable that is set but empty counts as unset.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/" + name;
    // The shared temporary folder is open to every local user, who could
    // take the name first and listen: the socket goes into a folder of the
    // user's own there.
    const std::string folder = (std::filesystem::temp_directory_path() / name).string();
    std::string ignored;
    // The reason for the failure is dropped; on_start skips the channel when the instance name is
    // empty.
    if (!ensure_private_folder(folder, ignored))
        return {};
    return folder + "/instance";
}

// config_ is built from context_ and not from the parameter, which has been moved from by then.
// This relies on context_ being declared before config_.
tessel_app::tessel_app(studio_context context)
    : context_(std::move(context)), config_(context_.config_folder, context_.documents, context_.ui)
{
}

// Defined here, where main_window and instance_channel are complete types, as their unique_ptrs
// need for deletion. Members are destroyed in reverse order, so the window goes before the
// resources, settings and configuration it was given.
tessel_app::~tessel_app() = default;

std::wstring tessel_app::app_name() const
{
    return ::app_name;
}

bool tessel_app::accepts_terms()
{
    return context_.ui.message_box(nullptr, terms_text, ::app_name, message_box_buttons::yes_no,
                                   message_box_icon::question) == message_box_answer::yes;
}

int tessel_app::on_start(const std::vector<std::string>& arguments)
{
    if (!accepts_terms())
        return terms_declined;

    const command_line parsed = parse_command_line(arguments);
    // Without the channel the studio still runs; only later instances will
    // not find it.
    if (!context_.instance_name.empty()) {
        channel_ = std::make_unique<instance_channel>(context_.instance_name);
        // Sending comes before listening, to find out whether another instance has the name. The
        // message is sent even without files, so that the running instance still comes forward.
        if (channel_->send(encode_files(parsed.files)))
            return already_running;
        channel_->listen([this](const std::string& message) { received(message); });
    }

    // Opened only after the instance check, so a process that hands its files over opens no trace.
    if (parsed.trace)
        trace_log::open(context_.ui, nullptr);

    try {
        config_.load(settings_);
    } catch (const std::exception& e) {
        context_.ui.message_box(nullptr, L"Intialisation failure. " + to_wide(e.what()), ::app_name,
                                message_box_buttons::ok);
        // run returns this code without calling on_exit, so settings that failed to load are not
        // written back.
        return initialisation_failed;
    }

    // The window is handed a reference to these, so they must exist first.
    resources_ = std::make_unique<drawing_resources>(screen_dots_per_inch());
    window_ = std::make_unique<main_window>(context_.ui, config_, settings_, *resources_, context_.document_types);
    if (!window_->create_top_level(load_string(resource::window_title), initial_client_size))
        return initialisation_failed;
    window_->open_files(parsed.files);
    return normal_end;
}

int tessel_app::on_exit()
{
    // Without a window start-up did not get far enough for there to be settings to save.
    if (!window_)
        return normal_end;
    if (config_.save(settings_))
        return normal_end;
    context_.ui.message_box(nullptr, L"Unable to save configuration information.\n\nPlease re-install.", ::app_name,
                            message_box_buttons::ok, message_box_icon::error);
    return configuration_not_saved;
}

int tessel_app::run(const std::vector<std::string>& arguments)
{
    // The failure codes are negative, and any code other than 0 ends the run here.
    if (const int code = on_start(arguments))
        return code;
    run_event_loop();
    return on_exit();
}

void tessel_app::received(const std::string& message)
{
    // Listening begins before the window is created; a message handled in between is dropped.
    if (!window_)
        return;
    window_->open_files(decode_files(message));
    window_->bring_to_front();
}
