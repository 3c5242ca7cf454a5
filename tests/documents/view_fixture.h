#pragma once

// A view of one document type on a host with no screen, loaded from text
// the way a file is read: the commands run as the menu and keys would send
// them, and the message boxes they show are answered and recorded.

#include "test_view_host.h"

#include "toolkit/menu.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

template <class Readwriter, class View>
struct view_fixture {
    // `menu_title` names the main menu's submenu that holds the view's
    // entries.
    view_fixture(const std::string& file_text, const std::wstring& path, std::wstring menu_title)
        : view(std::static_pointer_cast<View>(readwriter.create_view(host, path, 0))), menu_title_(std::move(menu_title))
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

    // The texts of the message boxes shown so far.
    std::vector<std::wstring> messages()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : host.script().messages())
            texts.push_back(m.text);
        return texts;
    }

    const menu& commands_menu()
    {
        if (const menu* found = host.main_menu().submenu_titled(menu_title_))
            return *found;
        throw std::logic_error("no such menu");
    }
    const menu_item* item(int id) { return commands_menu().find(id); }
    bool enabled(int id)
    {
        const menu_item* i = item(id);
        return i != nullptr && (i->flags & item_grayed) == 0;
    }
    bool checked(int id)
    {
        const menu_item* i = item(id);
        return i != nullptr && (i->flags & item_checked) != 0;
    }

    test_view_host host;
    Readwriter readwriter;
    std::shared_ptr<View> view;

private:
    std::wstring menu_title_;
};
