#pragma once

// A script view on a host with no screen, loaded from text the way a file
// is read: the debugging commands run as the menu and keys would send them.

#include "test_view_host.h"

#include "documents/script/script_document.h"
#include "documents/script/script_readwriter.h"
#include "documents/script/script_view.h"
#include "resources/resource_ids.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using stack = std::vector<std::vector<unsigned char>>;

struct script_fixture {
    explicit script_fixture(const std::string& file_text = "")
        : view(std::static_pointer_cast<script_view>(readwriter.create_view(host, L"/tmp/test.script", 0)))
    {
        load(file_text);
        view->set_rect({0, 0, 900, 600});
    }

    void load(const std::string& file_text)
    {
        std::istringstream in(file_text);
        std::wstring error;
        if (!readwriter.read_view(in, *view, error))
            throw std::runtime_error("read_view failed");
    }

    std::string saved()
    {
        std::ostringstream out;
        std::wstring error;
        readwriter.write_view(out, *view, error);
        return out.str();
    }

    void press(int command) { view->command(command, 1); }
    void press(std::initializer_list<int> commands)
    {
        for (const int c : commands)
            press(c);
    }

    script_document& doc() const { return static_cast<script_document&>(*view->debug_document()); }
    script_engine& engine() const { return *view->debug_document()->engine; }
    const stack& main_stack() const { return engine().main_stack; }
    const stack& alt_stack() const { return engine().alt_stack; }
    bool debugging() const { return view->session().debugging(); }
    int current_line() const { return view->session().current_line(); }

    // The texts of the message boxes shown so far.
    std::vector<std::wstring> messages() const
    {
        std::vector<std::wstring> texts;
        for (const auto& m : const_cast<test_view_host&>(host).script().messages())
            texts.push_back(m.text);
        return texts;
    }

    const menu& scripts_menu() { return *host.main_menu().submenu(2); }
    const menu_item* item(int id) { return scripts_menu().find(id); }
    bool enabled(int id)
    {
        const menu_item* i = item(id);
        return i != nullptr && (i->flags & item_grayed) == 0;
    }

    test_view_host host;
    script_readwriter readwriter;
    std::shared_ptr<script_view> view;
};
