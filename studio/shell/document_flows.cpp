/*
 * Carries out opening, creating, re-reading and saving of documents, with the questions and
 * messages these need. Opening runs from ask_and_load through load_document to read_file, which
 * notice_change_on_disk also uses for reloads; saving runs from save_view or save_view_as to
 * write_to_file. Disk stamps link the two halves: a completed read or write records the file's
 * stamp on the view, and later saves and change checks compare it with the file's current one.
 * Loading, creating and saving turn exceptions into a message for the user.
 */
#include "shell/document_flows.h"

#include "base/file_io.h"
#include "resources/app_name.h"
#include "shell/file_stamp.h"
#include "shell/log_file.h"
#include "shell/readwriter_registry.h"
#include "shell/view.h"
#include "shell/view_host.h"
#include "shell/view_readwriter.h"
#include "shell/view_registry.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <exception>
#include <filesystem>
#include <sstream>

namespace {

// A new name gets the type's extension unless it already ends with it.
std::wstring with_type(std::wstring path, const std::wstring& type)
{
    if (!path.ends_with(type))
        path += L"." + type;
    return path;
}

// The folder of a document's file, where file dialogs about it start.
std::wstring folder_of(const std::wstring& path)
{
    // "/home/a/b.x" gives "/home/a"; a bare name such as "b.x" gives an empty folder.
    return to_wide(std::filesystem::path(to_narrow(path)).parent_path().string());
}

}  // namespace

std::wstring shortened(const std::wstring& text)
{
    // With the limit at 100, a text of 100 characters comes back unchanged, while one of 101
    // becomes its first 100 plus "...", 103 in all.
    if (text.size() <= document_flows::quote_limit)
        return text;
    return text.substr(0, document_flows::quote_limit) + L"...";
}

document_flows::document_flows(view_host& host, const readwriter_registry& types, const view_registry& views,
                               events& listener)
    : host_(host), types_(types), views_(views), listener_(listener)
{
}

void document_flows::report(const std::wstring& text) const
{
    // Logged first, so the trace has the line before the box appears.
    trace_log::write("told the user: " + to_narrow(text));
    host_.dialogs().message_box(&host_.owner(), text, app_name, message_box_buttons::ok);
}

void document_flows::open_document(const std::wstring& type, int command_id)
{
    ask_and_load(types_.file_filters(type), own_type_filter, command_id);
}

void document_flows::open_any_document(const std::vector<std::wstring>& types, int command_id)
{
    // Filters count from 1, so this preselects the first one, "All documents".
    ask_and_load(types_.document_filters(types), 1, command_id);
}

void document_flows::ask_and_load(std::vector<file_type> filters, int initial_filter, int command_id)
{
    file_dialog_request request;
    request.kind = file_dialog_request::mode::open;
    request.file_types = std::move(filters);
    request.initial_type = initial_filter;
    // The blank view stands for no document and has no folder.
    request.folder = folder_of(views_.active()->name());
    request.options = path_must_exist | file_must_exist;
    // A cancelled dialog answers no path, and the flow ends without a message.
    if (const auto path = host_.dialogs().choose_file(&host_.owner(), request))
        load_document(*path, command_id);
}

void document_flows::load_document(const std::wstring& path, int command_id)
{
    try {
        // The type is settled before the disk is touched, so an unknown extension ends here with a
        // message.
        view_readwriter* readwriter = types_.find(type_of_path(path));
        if (!readwriter) {
            report(L"Unable to load file '" + path + L"'.");
            return;
        }
        std::shared_ptr<view> target = views_.find(path);
        // Asked before reading, because read_file puts the file's content into this same view. A
        // null target means no view has this name, and read_file then creates one.
        if (target && target->may_have_changes()) {
            const auto answer = host_.dialogs().message_box(
                &host_.owner(),
                L"You have unsaved data. Do you want to re-load the file and lose your changes to '" + path + L"'?",
                app_name, message_box_buttons::yes_no, message_box_icon::question);
            if (answer != message_box_answer::yes)
                return;
        }
        read_file(path, *readwriter, std::move(target), command_id);
    } catch (const std::exception& e) {
        report(L"Oops. Something went wrong loading the file. " + to_wide(e.what()));
    }
}

void document_flows::read_file(const std::wstring& path, view_readwriter& readwriter, std::shared_ptr<view> target,
                               int command_id)
{
    // Taken before the read: a change made while reading shows as a change.
    const std::optional<file_stamp> stamp = stamp_of(to_narrow(path));
    // Only a regular file is read: a FIFO would block the window until
    // some other program wrote to it.
    std::string text;
    std::string read_error;
    // The whole file is in memory before a view is created or changed, so a failed read leaves no
    // new view behind and an open one as it was.
    if (!read_named_file(to_narrow(path), text, read_error)) {
        report(L"Unable to load file '" + path + L"'.\n" + to_wide(read_error));
        return;
    }
    std::istringstream file(std::move(text));
    // Remembered now, because from the next step on `target` is set in both cases.
    const bool is_new = !target;
    if (is_new)
        target = readwriter.create_view(host_, path, command_id);
    std::wstring error;
    // On failure the listener is not told, so a new view is dropped here, and an open view keeps
    // its earlier stamp.
    if (!readwriter.read_view(file, *target, error)) {
        report(L"Unable to load the view from disk. " + error);
        return;
    }
    // Marked and stamped before the listener and opened() run, so both meet a view already in step
    // with its file.
    target->mark_saved();
    target->set_disk_stamp(stamp);
    trace_log::write("opened " + to_narrow(path));
    listener_.view_opened(is_new, target);
    target->opened();
}

std::optional<std::string> document_flows::unsaved_text(const std::wstring& path) const
{
    // load_document registers views under the path as given, so both spellings are tried:
    // "/a/./b/../c.x" is looked up as "/a/c.x" first, then unchanged.
    std::shared_ptr<view> open = views_.find(std::filesystem::path(path).lexically_normal().wstring());
    if (!open)
        open = views_.find(path);
    if (!open || !open->may_have_changes())
        return std::nullopt;
    view_readwriter* readwriter = types_.find(open->type());
    std::ostringstream content;
    // The writer's message is dropped, since the caller learns of a failure from the empty answer
    // and the user is not told.
    std::wstring ignored;
    if (readwriter == nullptr || !readwriter->write_view(content, *open, ignored))
        return std::nullopt;
    return content.str();
}

void document_flows::notice_change_on_disk(view& v)
{
    try {
        const std::optional<file_stamp> now = stamp_of(to_narrow(v.name()));
        // Nothing happens when the file is gone, the view has no stamp, or the current stamp is
        // the recorded or the declined one. For example, a view read at stamp A whose file moves
        // to B asks once; after a No, B stays quiet, but a later C asks again.
        if (!now || !v.disk_stamp() || now == v.disk_stamp() || now == v.declined_stamp())
            return;
        view_readwriter* readwriter = types_.find(v.type());
        const std::shared_ptr<view> registered = views_.find(v.name());
        // read_file needs shared ownership of the view, which only the registry can supply here; a
        // view not registered under its own name is left alone.
        if (!readwriter || registered.get() != &v)
            return;
        // A view without changes skips the question and goes straight to the reload.
        if (v.may_have_changes() &&
            host_.dialogs().message_box(&host_.owner(),
                                        L"'" + v.display_name() +
                                            L"' was changed by another program. Do you want to re-load it and lose "
                                            L"your changes?",
                                        app_name, message_box_buttons::yes_no, message_box_icon::question) !=
                message_box_answer::yes) {
            v.decline_stamp(now);
            return;
        }
        // The 0 is never used, since read_file passes the command id on only when it has to create
        // a view.
        read_file(v.name(), *readwriter, registered, 0);
    } catch (const std::exception& e) {
        report(L"Oops. Something went wrong loading the file. " + to_wide(e.what()));
    }
}

void document_flows::create_document(const std::wstring& type, int command_id)
{
    try {
        view_readwriter* readwriter = types_.find(type);
        if (!readwriter)
            return;
        file_dialog_request request;
        request.kind = file_dialog_request::mode::save;
        request.file_types = readwriter->file_filters();
        request.initial_type = own_type_filter;
        request.title = L"Specify New File Name";
        request.confirm_label = L"Create";
        request.options = path_must_exist | no_validate;
        const auto chosen = host_.dialogs().choose_file(&host_.owner(), request);
        if (!chosen || chosen->empty())
            return;
        // Completed before the checks below, so they test the name that will really be written:
        // "plan" with type "abc" is tested as "plan.abc".
        const std::wstring path = with_type(*chosen, type);
        std::error_code ignored;
        // If the test itself fails, exists() answers false and the write further down reports the
        // trouble.
        if (std::filesystem::exists(to_narrow(path), ignored)) {
            report(L"A file with this name already exists");
            return;
        }
        // A view can still be open under this name although its file has been deleted, so the
        // registry is checked as well as the disk.
        if (views_.find(path)) {
            report(L"A view with this name already exists.");
            return;
        }
        std::shared_ptr<view> created = readwriter->create_view(host_, path, command_id);
        std::ostringstream content;
        std::wstring error;
        // The new view's content goes to memory first; if that or the file write fails, the view
        // is dropped before the listener hears of it.
        if (!readwriter->write_view(content, *created, error)) {
            report(L"Unable to save the view to disk.");
            return;
        }
        std::string reason;
        if (!write_file_atomically(to_narrow(path), content.str(), reason)) {
            report(L"Unable to open file '" + path + L"' for saving.\n" + to_wide(reason));
            return;
        }
        created->mark_saved();
        created->set_disk_stamp(stamp_of(to_narrow(path)));
        trace_log::write("created " + to_narrow(path));
        listener_.view_created(created);
        created->created();
    } catch (const std::exception& e) {
        report(L"Oops. Something went wrong saving to file." + to_wide(e.what()));
    }
}

bool document_flows::save_view(view& v)
{
    try {
        // An exception ends as false like other failures, which save_view_as relies on to restore
        // the old name.
        return write_to_file(v);
    } catch (const std::exception& e) {
        report(L"Oops. Something went wrong saving to file." + to_wide(e.what()));
        return false;
    }
}

// The order is update, validate, ask about a conflict, write to memory, replace the file. Stopping
// at any step before the last leaves the disk untouched.
bool document_flows::write_to_file(view& v)
{
    const std::wstring& path = v.name();
    const outcome updated = v.update_data();
    if (!updated.ok) {
        // The view says what is wrong, naming the part that holds it.
        report(L"'" + v.display_name() + L"' was not saved.\n" + shortened(to_wide(updated.message)));
        return false;
    }
    const view::validation check = v.validate();
    if (!check.valid) {
        report(L"Validation failure.\n" + shortened(check.error));
        return false;
    }
    // A warning is shown but does not stop the save.
    if (!check.warning.empty())
        report(L"WARNING: " + shortened(check.warning));
    view_readwriter* readwriter = types_.find(v.type());
    if (!readwriter)
        return false;
    // A file changed since it was read holds work of someone else's; No
    // keeps both, the file and the edits.
    const std::optional<file_stamp> now = stamp_of(to_narrow(path));
    // Without a stamp on both sides there is nothing to compare and no question: the file may be
    // gone, or save_view_as has cleared the view's stamp.
    if (now && v.disk_stamp() && now != v.disk_stamp() &&
        host_.dialogs().message_box(&host_.owner(),
                                    L"'" + v.display_name() + L"' was changed by another program. Overwrite it?",
                                    app_name, message_box_buttons::yes_no, message_box_icon::warning) !=
            message_box_answer::yes)
        return false;
    // The whole document is written to memory first, so a writer that
    // fails half-way leaves the file untouched.
    std::ostringstream content;
    std::wstring error;
    if (!readwriter->write_view(content, v, error)) {
        report(L"Unable to save the view to disk.\n" + error);
        return false;
    }
    std::string reason;
    if (!write_file_atomically(to_narrow(path), content.str(), reason)) {
        report(L"Unable to open file '" + path + L"' for saving.\n" + to_wide(reason));
        return false;
    }
    v.mark_saved();
    // Taken again after the write, or the view's own save would later look like a change by
    // another program.
    v.set_disk_stamp(stamp_of(to_narrow(path)));
    trace_log::write("saved " + to_narrow(path));
    return true;
}

void document_flows::save_view_as(view& v)
{
    view_readwriter* readwriter = types_.find(v.type());
    if (!readwriter)
        return;
    file_dialog_request request;
    request.kind = file_dialog_request::mode::save;
    request.file_types = readwriter->file_filters();
    request.initial_type = own_type_filter;
    // The new name need not exist yet; the dialog asks before replacing one.
    request.options = path_must_exist;
    request.folder = folder_of(v.name());
    const auto chosen = host_.dialogs().choose_file(&host_.owner(), request);
    if (!chosen || chosen->empty())
        return;
    const std::wstring path = with_type(*chosen, v.type());
    const std::shared_ptr<view> holder = views_.find(path);
    // Choosing the view's own current name is allowed and works as a plain save.
    if (holder && holder.get() != &v) {
        report(L"A view with this name already exists and is open. \nPlease close that view before attempting to "
               L"re-use that name for another view.");
        return;
    }
    // Copies, kept so that a failed save can put both back.
    const std::wstring old_name = v.name();
    const std::optional<file_stamp> old_stamp = v.disk_stamp();
    // Set before saving, because write_to_file takes its path from the view's name.
    v.set_name(path);
    // The dialog has asked before replacing a file of the new name.
    v.set_disk_stamp(std::nullopt);
    if (!save_view(v)) {
        v.set_name(old_name);  // still the name the registry and its tab know
        v.set_disk_stamp(old_stamp);
        return;
    }
    // Told only once the file is written, and not when the name stayed the same.
    if (path != old_name)
        listener_.name_changed(v, old_name);
}
