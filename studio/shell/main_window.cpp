/*
 * Builds the studio's menus and screen areas, passes input to the tab bar or the active view, and
 * dispatches menu commands. Opening and saving go through the document flows, which report back
 * through view_opened(), view_created() and name_changed(). Those handlers and the tab events keep
 * three things in step: the view registry, addressed by view name, the tab bar, addressed by
 * index, and the Window menu, whose entries follow the tab order. Exit, the close button, Close
 * All and may_close() all pass through offer_to_save() before a changed document can go.
 */
#include "shell/main_window.h"

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/app_name.h"
#include "shell/app_settings.h"
#include "shell/blank_view.h"
#include "resources/drawing_resources.h"
#include "shell/log_file.h"
#include "shell/settings_dlg.h"
#include "shell/view.h"
#include "shell/view_readwriter.h"
#include "shell/views_dialog.h"
#include "toolkit/colour.h"
#include "toolkit/device_context.h"
#include "toolkit/event_loop.h"
#include "toolkit/text.h"
#include "toolkit/user_dialogs.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

namespace command = resource::command;

// Resolves a path against the current directory and tidies it by text alone: from /home/u,
// "a/../b.txt" becomes /home/u/b.txt. The file need not exist and links are not followed. When the
// directory cannot be resolved, std::filesystem gives an empty path and the input is returned
// unchanged.
std::wstring absolute_path(const std::wstring& path)
{
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), ignored);
    return full.empty() ? path : full.lexically_normal().wstring();
}

}  // namespace

// Members are initialised in the order of their declaration, so types_ and views_ exist before
// tabs_ and flows_ are built. The steps in the body depend on each other too: the menu bar has to
// be set before the recent files menu and the Window menu can find their submenus in it.
main_window::main_window(user_dialogs& ui, const configuration& config, app_settings& settings,
                         const drawing_resources& resources,
                         const std::vector<std::shared_ptr<view_readwriter>>& types)
    : ui_(ui),
      config_(config),
      settings_(settings),
      resources_(resources),
      tab_menu_(load_menu(resource::tab_menu)),
      views_(std::make_shared<blank_view>(*this)),
      tabs_(*this, *this, resources_),
      flows_(*this, types_, views_, *this)
{
    for (const auto& type : types)
        types_.add(type);
    set_icon(icon_path(resource::application_icon));
    set_menu(load_menu(resource::main_menu));
    // The submenus are looked up by title and used without a check, so the menu resource must
    // contain File with Recent Files inside it, under exactly these titles.
    recent_ = std::make_unique<recent_files_menu>(
        *window::main_menu()->submenu_titled(L"File")->submenu_titled(L"Recent Files"), settings_, config_);
    set_accelerators(accelerator_resource(resource::accelerators));
    rebuild_window_menu();
    layout();
}

main_window::~main_window() = default;

bool main_window::on_create()
{
    centre_on_screen();
    // The areas worked out in the constructor are computed again from the client rectangle the
    // created window has.
    layout();
    return true;
}

// Stacks tab bar, view and status bar, sized by the taller of the two fonts. With a font height of
// 16 and a client area 640 high, the tabs take 0 to 23, the view 24 to 622 and the status bar 623
// to 640, which leaves one free pixel row between neighbours. Call it again whenever the client
// size changes, since painting and hit tests use the stored areas.
void main_window::layout()
{
    const int h = std::max(resources_.font_named("Tab").metrics().height, resources_.font_named("Dflt").metrics().height);
    const rect client = rectangle();
    tab_area_ = {client.left, client.top, client.right, client.top + h + 7};
    view_area_ = {client.left, client.top + h + 8, client.right, client.bottom - h - 2};
    status_area_ = {client.left, client.bottom - h - 1, client.right, client.bottom};
    tabs_.set_area(tab_area_);
    views_.set_area(view_area_);
}

void main_window::open_files(const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths)
        flows_.load_document(absolute_path(path), command::open_file);
}

bool main_window::settle_unsaved_changes()
{
    // Works on its own list of the open views, so tab changes during the questions cannot upset
    // the loop, and the shared pointers keep each view alive until it ends.
    std::vector<std::shared_ptr<view>> open;
    for (std::size_t i = 0; i < tabs_.size(); ++i)
        open.push_back(tabs_.view_at(i));
    for (const auto& v : open) {
        if (!v->may_have_changes())
            continue;
        tabs_.activate(tabs_.index_of(*v));  // show what the question is about
        if (!offer_to_save(*v))
            return false;
    }
    return true;
}

bool main_window::offer_to_save(view& v)
{
    if (!v.may_have_changes())
        return true;
    const auto answer = ui_.message_box(this, L"Do you want to save your changes to '" + v.display_name() + L"'?",
                                        app_name, message_box_buttons::yes_no_cancel, message_box_icon::question);
    if (answer == message_box_answer::cancel)
        return false;
    // No returns true without saving. Yes returns the result of the save, so a save that fails
    // counts as a refusal and callers keep the document open.
    return answer == message_box_answer::no || flows_.save_view(v);
}

void main_window::set_status_text(const std::wstring& text)
{
    status_text_ = text;
    invalidate(status_area_);
}

bool main_window::run_checkpoint(const std::wstring& progress)
{
    // The text is set before events are processed, so the repaint it asks for can take place while
    // the long task is still running.
    set_status_text(progress);
    return process_events_while_busy();
}

void main_window::close_view(view& v)
{
    tabs_.close(tabs_.index_of(v));
}

// ---- input ----

bool main_window::left_button_down(int x, int y)
{
    // The focus tracker hears of the click before the tab bar or the view does, wherever in the
    // window it lands.
    focus_.click_at({x, y});
    if (tab_area_.contains({x, y})) {
        tabs_.left_click({x, y});
        return true;
    }
    // Input handlers hold their own shared pointer to the active view, so the view outlives the
    // call even if handling the input closes it and drops it from the registry.
    const std::shared_ptr<view> active = views_.active();
    active->left_button_down(x, y);
    return true;
}

bool main_window::left_button_up(int x, int y)
{
    const std::shared_ptr<view> active = views_.active();
    return active->left_button_up(x, y);
}

bool main_window::right_button_down(int x, int y)
{
    focus_.click_at({x, y});
    const std::shared_ptr<view> active = views_.active();
    active->right_button_down(x, y);
    return true;
}

bool main_window::right_button_up(int x, int y)
{
    const std::shared_ptr<view> active = views_.active();
    return active->right_button_up(x, y);
}

bool main_window::mouse_move(int x, int y)
{
    // The tab bar is told of moves outside its area as well, so it can notice the pointer leaving.
    tabs_.mouse_move({x, y});
    // Only the height is tested: a move at tab height does not reach the view even when it lies
    // beyond the left or right edge.
    if (y >= tab_area_.top && y < tab_area_.bottom)
        return true;
    const std::shared_ptr<view> active = views_.active();
    return active->mouse_move(x, y);
}

bool main_window::mouse_hover(key_modifiers keys, int x, int y)
{
    const std::shared_ptr<view> active = views_.active();
    return active->mouse_hover(keys, x, y);
}

bool main_window::context_menu(int x, int y)
{
    // The tab bar is asked first; the view gets the request only when the bar declines it.
    if (tabs_.context_menu({x, y}, ui_, *tab_menu_))
        return true;
    const std::shared_ptr<view> active = views_.active();
    return active->context_menu(x, y);
}

bool main_window::size(int width, int height)
{
    // The areas are renewed before the view hears of the change. The width and height passed on
    // are those of the whole window; the view's own share is view_area_.
    layout();
    const std::shared_ptr<view> active = views_.active();
    active->size(width, height);
    return true;
}

bool main_window::paint(device_context& dc)
{
    const std::shared_ptr<view> active = views_.active();
    // The view is painted first, so the tab bar and status bar cover anything it draws beyond its
    // area.
    active->paint(dc);
    tabs_.paint(dc);
    paint_status_bar(dc);
    return true;
}

void main_window::paint_status_bar(device_context& dc) const
{
    dc.fill_rect(status_area_, brush{system_colour_value(system_colour::button_face)});
    dc.select_pen(pen{system_colour_value(system_colour::button_shadow)});
    dc.move_to(status_area_.left, status_area_.top);
    dc.line_to(status_area_.right, status_area_.top);
    dc.select_font(resources_.font_named("Dflt"));
    dc.set_background_transparent(true);
    dc.set_text_colour(rgb(0, 0, 0));
    dc.text_out(status_area_.left + 2, status_area_.top + 2, status_text_);
}

bool main_window::key_down(vkey key, key_modifiers modifiers)
{
    const std::shared_ptr<view> active = views_.active();
    return active->key_down(key, modifiers);
}

bool main_window::character(char32_t code, key_modifiers modifiers)
{
    const std::shared_ptr<view> active = views_.active();
    return active->character(code, modifiers);
}

bool main_window::set_focus(message_target* previous)
{
    focus_.window_got_focus(previous);
    return true;
}

bool main_window::kill_focus(message_target* next)
{
    focus_.window_lost_focus(next);
    return true;
}

bool main_window::vertical_scroll(scroll_request request, int position, scroll_bar* bar)
{
    const std::shared_ptr<view> active = views_.active();
    return active->vertical_scroll(request, position, bar);
}

bool main_window::horizontal_scroll(scroll_request request, int position, scroll_bar* bar)
{
    const std::shared_ptr<view> active = views_.active();
    return active->horizontal_scroll(request, position, bar);
}

bool main_window::mouse_wheel(int delta, int x, int y)
{
    if (tab_area_.contains({x, y})) {
        tabs_.mouse_wheel(delta);
        return true;
    }
    const std::shared_ptr<view> active = views_.active();
    return active->mouse_wheel(delta, x, y);
}

void main_window::destroy()
{
    // No question about unsaved changes is asked here. Exit and the close button settle that
    // beforehand, while the window can still be kept; at this point the active view is only
    // deactivated and the event loop told to end.
    views_.active()->deactivate();
    post_quit_message(0);
}

bool main_window::system_command(int code)
{
    // Closing the window asks about unsaved changes like Exit; true keeps it.
    return code == sc_close && !settle_unsaved_changes();
}

// ---- commands ----

bool main_window::command(int id, int code)
{
    // Logs commands found in the main menu, under their visible text without the mnemonic mark.
    // The part after a tab, the shortcut, is cut off; a text without a tab is kept whole, because
    // find() then returns npos.
    if (const menu_item* entry = window::main_menu()->find(id))
        trace_log::write("command: " + to_narrow(without_mnemonic(entry->text.substr(0, entry->text.find(L'\t')))));
    // Commands are tried from the most fixed to the most general: the studio's own, those that
    // open or create a document type, those a type runs itself, recent files, Window entries and
    // finally the active view. An id claimed early never reaches a later stage.
    switch (id) {
    case command::open_file: flows_.open_any_document(types_.types(), id); return true;
    case command::exit_program:
        if (settle_unsaved_changes())
            destroy_window();
        return true;
    case command::save_file: save_active(false); return true;
    case command::save_file_as: save_active(true); return true;
    case command::close_all_documents: close_all_documents(); return true;
    case command::settings: {
        settings_dlg dialog(settings_, config_, ui_);
        ui_.run_modal(dialog, this);
        return true;
    }
    case command::windows: {
        views_dialog dialog(tabs_, [this](view& v) { return flows_.save_view(v); });
        ui_.run_modal(dialog, this);
        return true;
    }
    case command::about: show_about_box(); return true;
    case command::close_active_tab: tabs_.close(tabs_.active_index()); return true;
    case command::next_tab: cycle_tabs(true); return true;
    case command::previous_tab: cycle_tabs(false); return true;
    case command::view_context_menu: show_context_menu_of_active_view(); return true;
    default: break;
    }
    // Each document type names the commands that open or create one.
    if (const auto target = types_.target_of(id)) {
        if (target->creates)
            flows_.create_document(target->type->type_name(), id);
        else
            flows_.open_document(target->type->type_name(), id);
        return true;
    }
    // Types are asked in identifier order, and the first one that accepts the command ends the
    // search.
    for (view_readwriter* type : types_.all())
        if (type->run_command(*this, id))
            return true;
    if (const auto recent = recent_->path_of(id)) {
        open_recent(*recent);
        return true;
    }
    // The offset from first_window is the tab index, as rebuild_window_menu() assigned it:
    // first_window + 2 activates the third tab.
    if (id >= command::first_window && id < command::first_window + command::window_entries) {
        tabs_.activate(static_cast<std::size_t>(id - command::first_window));
        return true;
    }
    // The debugger and editor commands belong to the views.
    const std::shared_ptr<view> active = views_.active();
    // The view's own result is not passed on; the caller gets false whether or not the view acted.
    active->command(id, code);
    return false;
}

void main_window::save_active(bool choose_name)
{
    const std::shared_ptr<view> active = views_.active();
    // The blank view stands in when no document is open, and there is nothing in it to save.
    if (active == views_.blank())
        return;
    if (choose_name)
        flows_.save_view_as(*active);
    else
        flows_.save_view(*active);
}

void main_window::close_all_documents()
{
    // All questions are settled before anything is removed, so a Cancel leaves every document
    // open, though those already answered with Yes have been saved.
    if (!settle_unsaved_changes())
        return;
    // Clearing the lists does not go through may_close(), so the active view is deactivated here,
    // while the registry still holds it.
    views_.active()->deactivate();
    views_.clear();
    tabs_.clear();
    rebuild_window_menu();
    update_title();
    invalidate();
}

void main_window::cycle_tabs(bool forward)
{
    const std::size_t count = tabs_.size();
    if (count < 2)
        return;
    // Without an active tab, counting starts from the first. Both directions wrap: with three
    // tabs, forward from 2 gives 3 % 3 = 0, and back from 0 gives (0 + 3 - 1) % 3 = 2. Adding the
    // count before subtracting keeps the unsigned index from wrapping below zero.
    const std::size_t current = tabs_.active_index() == tab_bar::none ? 0 : tabs_.active_index();
    tabs_.activate(forward ? (current + 1) % count : (current + count - 1) % count);
}

void main_window::show_context_menu_of_active_view()
{
    const std::shared_ptr<view> active = views_.active();
    // The command carries no pointer position, so the view itself says where its menu should open.
    const point at = active->context_menu_point();
    active->context_menu(at.x, at.y);
}

void main_window::show_about_box()
{
    ui_.message_box(this,
                    load_string(resource::window_title) + L"\nVersion " + to_wide(TESSEL_VERSION) +
                        L"\n\nA workbench for writing and testing Bitcoin locking and unlocking scripts: "
                        L"script documents, Tessel programs, transactions and spends.\n\n"
                        L"It talks to no network and keeps no keys: a key typed for signing is used once and "
                        L"forgotten. It checks signatures only against a transaction you give it: a spend tied "
                        L"to one, or an input opened with Debug Input.",
                    L"About " + app_name, message_box_buttons::ok, message_box_icon::information);
}

void main_window::open_recent(const std::wstring& path)
{
    // With an error code the existence check does not throw; a path that cannot be examined counts
    // as gone.
    std::error_code ignored;
    if (!std::filesystem::exists(to_narrow(path), ignored)) {
        // path refers to the copy that path_of() returned to command(), not to the list entry, so
        // it can still be named in the message after the entry is removed.
        recent_->forget(path);
        ui_.message_box(this, L"'" + path + L"' no longer exists. It was removed from the recent files.", app_name,
                        message_box_buttons::ok, message_box_icon::warning);
        return;
    }
    open_files({path});
}

void main_window::update_title()
{
    const std::wstring& app_title = load_string(resource::window_title);
    const std::shared_ptr<view> active = views_.active();
    set_text(active == views_.blank() ? app_title : active->name() + L" - " + app_title);
}

void main_window::rebuild_window_menu()
{
    menu* window_menu = window::main_menu()->submenu_titled(L"Window");
    // Clears the whole range of possible entries, because the number listed last time is not
    // recorded. "Windows..." is taken out as well and appended again, which keeps it at the end.
    for (int i = 0; i < command::window_entries; ++i)
        window_menu->remove(command::first_window + i);
    window_menu->remove(command::windows);
    // Tabs beyond window_entries get no entry of their own; the dialog behind "Windows..." is
    // handed the whole tab bar.
    const std::size_t listed = std::min<std::size_t>(tabs_.size(), command::window_entries);
    for (std::size_t i = 0; i < listed; ++i)
        window_menu->append(command::first_window + static_cast<int>(i),
                            numbered_menu_text(i, tabs_.view_at(i)->display_name()),
                            i == tabs_.active_index() ? item_checked : item_normal);
    window_menu->append(command::windows, L"&Windows...");
}

// ---- tab and flow events ----

void main_window::activated(std::size_t previous, view& v)
{
    views_.activate(v.name());
    // Moves the tick from the old entry to the new one without rebuilding the menu. Tabs past the
    // listed entries have no item to tick, hence both range checks.
    if (previous < command::window_entries)
        window::main_menu()->check(command::first_window + static_cast<int>(previous), false);
    if (tabs_.active_index() < command::window_entries)
        window::main_menu()->check(command::first_window + static_cast<int>(tabs_.active_index()), true);
    invalidate(view_area_);
    update_title();
    // The check for a change on disk comes last, when the registry, the menu and the title already
    // agree on the new tab.
    flows_.notice_change_on_disk(v);
}

void main_window::leave(view& v)
{
    if (views_.active().get() == &v)
        v.deactivate();
}

bool main_window::may_close(view& v)
{
    // The question comes before the deactivation, so a refused close leaves the view active.
    if (!offer_to_save(v))
        return false;
    leave(v);
    return true;
}

void main_window::removed(view& v)
{
    // The registry drops the view first; the menu and title are then rebuilt from what remains.
    views_.remove(v.name());
    rebuild_window_menu();
    update_title();
    invalidate(view_area_);
}

void main_window::show_new_view(const std::shared_ptr<view>& v)
{
    // The registry must know the view before anything activates it by name, and activated() does
    // just that when the tab bar reports a tab, so the tab is added last.
    views_.add(v);
    views_.activate(v->name());
    tabs_.add(v);
}

void main_window::view_opened(bool is_new, const std::shared_ptr<view>& v)
{
    // Noted for new and already open documents alike, so opening a file again moves it to the top
    // of the recent list.
    recent_->note(v->name());
    if (is_new) {
        show_new_view(v);
        return;
    }
    // A document that is already open gets no second tab; its existing one is brought forward.
    views_.activate(v->name());
    v->invalidate();
    tabs_.activate(tabs_.index_of(*v));
}

void main_window::view_created(const std::shared_ptr<view>& v)
{
    // Unlike an opened file, a created document is not noted as recent here. It enters the list
    // through name_changed().
    show_new_view(v);
}

void main_window::name_changed(view& v, const std::wstring& old_name)
{
    // The registry is renamed first: later calls such as activate() and remove() look the view up
    // by its current name, which the registry would not know otherwise.
    views_.rename(old_name, v.name());
    recent_->note(v.name());
    tabs_.refresh(v);
    rebuild_window_menu();
    update_title();
}
