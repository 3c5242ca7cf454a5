#pragma once

// A view host with nothing on screen: a window without a system window, the
// main menu from the resources, scripted answers, and a record of what the
// views asked of it. Document tests build their views on it.

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "shell/view.h"
#include "test_resources.h"
#include "shell/view_host.h"
#include "toolkit/message_target.h"
#include "toolkit/scripted_dialogs.h"
#include "toolkit/window.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

class test_view_host : public view_host {
public:
    explicit test_view_host(extent client_size = {900, 600}) : menu_(load_menu(resource::main_menu))
    {
        owner_.set_client_size(client_size);
    }

    window& owner() override { return owner_; }
    menu& main_menu() override { return *menu_; }
    const drawing_resources& resources() const override { return test_resources(); }
    user_dialogs& dialogs() override { return dialogs_; }
    void set_status_text(const std::wstring& text) override { status_text = text; }
    void add_focus_pane(message_target& pane) override { panes.push_back(&pane); }
    void remove_focus_pane(message_target& pane) override { std::erase(panes, &pane); }
    void changes_flag_changed(view& v) override { changed_views.push_back(&v); }
    void close_view(view& v) override { closed_views.push_back(&v); }
    bool save_view(view& v) override
    {
        saved_views.push_back(&v);
        return save_succeeds;
    }

    void open_document(const std::wstring& path) override { opened_documents.push_back(path); }
    std::optional<std::string> unsaved_text(const std::wstring& path) override
    {
        const auto found = unsaved_texts.find(path);
        return found == unsaved_texts.end() ? std::nullopt : std::optional(found->second);
    }
    bool run_checkpoint(const std::wstring& progress) override
    {
        checkpoints.push_back(progress);
        return checkpoints.size() == escape_at_checkpoint;
    }
    // Time passes only as it is asked for: each look at the clock moves it
    // on by `tick`.
    std::chrono::steady_clock::time_point now() const override
    {
        clock += tick;
        return clock;
    }

    scripted_dialogs& script() { return dialogs_; }

    std::wstring status_text;
    std::vector<message_target*> panes;
    std::vector<view*> changed_views;
    std::vector<std::wstring> opened_documents;
    std::vector<view*> closed_views;
    std::vector<view*> saved_views;
    bool save_succeeds = true;
    // What an open tab with unsaved changes shows, by its file's path.
    std::map<std::wstring, std::string> unsaved_texts;
    // The progress shown at each checkpoint of a long run, and the one at
    // which the user presses Escape (none when 0).
    std::vector<std::wstring> checkpoints;
    std::size_t escape_at_checkpoint = 0;
    std::chrono::milliseconds tick{0};
    mutable std::chrono::steady_clock::time_point clock;

private:
    window owner_;
    std::shared_ptr<menu> menu_;
    scripted_dialogs dialogs_;
};
