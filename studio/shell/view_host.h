#pragma once

#include <chrono>
#include <optional>
#include <string>

class drawing_resources;
class menu;
class message_target;
class user_dialogs;
class view;
class window;

// What a view needs from the window that shows it: the main window in the
// program, a small fake in tests. Views reach dialogs, the status bar and
// the focus list only through this, so their logic runs without a screen.
class view_host {
public:
    virtual ~view_host() = default;

    // The window the view paints into and whose caret its panes use.
    virtual window& owner() = 0;
    // The main menu; views enable and grey their own entries in it.
    virtual menu& main_menu() = 0;
    // Every question a view asks the user goes through these.
    virtual user_dialogs& dialogs() = 0;
    // The named brushes, pens and fonts views paint with.
    virtual const drawing_resources& resources() const = 0;

    // The status bar's text; views clear it when they deactivate.
    virtual void set_status_text(const std::wstring& text) = 0;

    // Windowless panes that can take the keyboard focus. An active view
    // adds its panes and takes them out again when it deactivates.
    virtual void add_focus_pane(message_target& pane) = 0;
    virtual void remove_focus_pane(message_target& pane) = 0;

    // The view's unsaved-changes flag changed (the tab shows a "*").
    virtual void changes_flag_changed(view& v) = 0;
    // Closes the view's tab as the tab menu's Close does, asking about
    // unsaved changes first.
    virtual void close_view(view& v) = 0;
    // Writes the view to its file as the Save command does, telling the
    // user about a failure itself; true when the file was written.
    virtual bool save_view(view& v) = 0;
    // Opens the document at `path` (a full path) as File > Open does.
    virtual void open_document(const std::wstring& path) = 0;
    // What the open document at `path` would save, when its tab has unsaved
    // changes; nothing otherwise.
    virtual std::optional<std::string> unsaved_text(const std::wstring& path) = 0;

    // Runs take place on the user-interface thread. Between the lines of a
    // long one the view calls this: the host shows `progress` in the status
    // bar and lets the window repaint, dropping the user's other input;
    // true when the user asked the run to stop (Escape).
    virtual bool run_checkpoint(const std::wstring& progress) = 0;
    // The time, by which a view tells a long run; a test host keeps its own.
    virtual std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now(); }
};
