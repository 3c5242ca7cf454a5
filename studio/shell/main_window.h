#pragma once

#include "shell/document_flows.h"
#include "shell/focus_tracker.h"
#include "shell/readwriter_registry.h"
#include "shell/recent_files_menu.h"
#include "shell/tab_bar.h"
#include "shell/view_host.h"
#include "shell/view_registry.h"
#include "toolkit/window.h"

#include <memory>
#include <string>
#include <vector>

struct app_settings;
class configuration;
class drawing_resources;
class user_dialogs;
class view_readwriter;

// The studio's one top-level window: a tab bar, the active view and a
// status bar. It routes menu commands and input; the registries, the tab
// bar, the focus tracker and the document flows do the work.
class main_window : public window,
                    public view_host,
                    private tab_bar::events,
                    private document_flows::events {
public:
    // `ui`, `config`, `settings` and `resources` must outlive the window.
    // `types` are the document types it can open.
    main_window(user_dialogs& ui, const configuration& config, app_settings& settings,
                const drawing_resources& resources, const std::vector<std::shared_ptr<view_readwriter>>& types);
    ~main_window() override;

    // Opens each file as File > Open would; the last one ends up active.
    // Relative paths are taken from the current directory.
    void open_files(const std::vector<std::wstring>& paths);
    // Asks about every view with unsaved changes: Yes saves it, No drops the
    // changes, Cancel (or a failed save) stops. False when stopped.
    bool settle_unsaved_changes();

    // view_host
    window& owner() override { return *this; }
    menu& main_menu() override { return *window::main_menu(); }
    const drawing_resources& resources() const override { return resources_; }
    user_dialogs& dialogs() override { return ui_; }
    void set_status_text(const std::wstring& text) override;
    void add_focus_pane(message_target& pane) override { focus_.add(pane); }
    void remove_focus_pane(message_target& pane) override { focus_.remove(pane); }
    void changes_flag_changed(view& v) override { tabs_.refresh(v); }
    void close_view(view& v) override;
    bool save_view(view& v) override { return flows_.save_view(v); }
    void open_document(const std::wstring& path) override { open_files({path}); }
    std::optional<std::string> unsaved_text(const std::wstring& path) override { return flows_.unsaved_text(path); }
    bool run_checkpoint(const std::wstring& progress) override;

    // Notifications of the system window.
    bool on_create() override;
    bool left_button_down(int x, int y) override;
    bool left_button_up(int x, int y) override;
    bool right_button_down(int x, int y) override;
    bool right_button_up(int x, int y) override;
    bool mouse_move(int x, int y) override;
    bool mouse_hover(key_modifiers keys, int x, int y) override;
    bool context_menu(int x, int y) override;
    std::wstring tooltip(int x, int y) override { return tabs_.tooltip({x, y}); }
    bool size(int width, int height) override;
    bool paint(device_context& dc) override;
    bool key_down(vkey key, key_modifiers modifiers) override;
    bool character(char32_t code, key_modifiers modifiers) override;
    bool set_focus(message_target* previous) override;
    bool kill_focus(message_target* next) override;
    bool vertical_scroll(scroll_request request, int position, scroll_bar* bar) override;
    bool horizontal_scroll(scroll_request request, int position, scroll_bar* bar) override;
    bool mouse_wheel(int delta, int x, int y) override;
    void destroy() override;
    bool command(int id, int code) override;
    bool system_command(int code) override;

    const view_registry& views() const { return views_; }
    const tab_bar& tabs() const { return tabs_; }
    tab_bar& tabs() { return tabs_; }
    document_flows& flows() { return flows_; }
    const focus_tracker& focus() const { return focus_; }
    const std::wstring& status_text() const { return status_text_; }
    const rect& tab_area() const { return tab_area_; }
    const rect& view_area() const { return view_area_; }
    const rect& status_area() const { return status_area_; }

private:
    // "Do you want to save your changes to 'NAME'?" for a view with unsaved
    // changes: Yes saves it, No drops the changes. False for Cancel or a
    // failed save.
    bool offer_to_save(view& v);
    // tab_bar::events
    void tabs_changed() override { rebuild_window_menu(); }
    void activated(std::size_t previous, view& v) override;
    void save_requested(view& v) override { flows_.save_view(v); }
    bool may_close(view& v) override;
    void removed(view& v) override;
    // document_flows::events
    void view_opened(bool is_new, const std::shared_ptr<view>& v) override;
    void view_created(const std::shared_ptr<view>& v) override;
    void name_changed(view& v, const std::wstring& old_name) override;

    void layout();
    void show_new_view(const std::shared_ptr<view>& v);
    // Deactivates `v` when it is the active view.
    void leave(view& v);
    void rebuild_window_menu();
    // The title names the active document by its full path.
    void update_title();
    void paint_status_bar(device_context& dc) const;
    void save_active(bool choose_name);
    void close_all_documents();
    void cycle_tabs(bool forward);
    void show_context_menu_of_active_view();
    void show_about_box();
    // Opens a file of File > Recent Files; one that is gone leaves the list
    // with a message naming it.
    void open_recent(const std::wstring& path);

    user_dialogs& ui_;
    const configuration& config_;
    app_settings& settings_;
    const drawing_resources& resources_;
    std::shared_ptr<menu> tab_menu_;
    readwriter_registry types_;
    focus_tracker focus_;
    view_registry views_;
    tab_bar tabs_;
    document_flows flows_;
    std::unique_ptr<recent_files_menu> recent_;  // made once the menu bar is
    std::wstring status_text_;
    rect tab_area_;
    rect view_area_;
    rect status_area_;
};
