#pragma once

// A Tessel view on a host with no screen, loaded from text the way a file
// is read: the commands run as the menu and keys would send them.

#include "test_view_host.h"

#include "documents/tessel/tessel_display_lines.h"
#include "documents/tessel/tessel_document.h"
#include "documents/tessel/tessel_readwriter.h"
#include "documents/tessel/tessel_view.h"
#include "resources/resource_ids.h"

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct tessel_fixture {
    explicit tessel_fixture(const std::string& file_text = "", const std::wstring& path = L"/tmp/test.tsl")
        : view(std::static_pointer_cast<Tessel_view>(readwriter.create_view(host, path, 0)))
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
    void press(int command, int times)
    {
        for (int i = 0; i < times; ++i)
            press(command);
    }

    Tessel_document& doc() const { return static_cast<Tessel_document&>(*view->debug_document()); }
    script_engine& engine() const { return *view->debug_document()->engine; }
    bool debugging() const { return view->session().debugging(); }
    std::optional<int> current_line() const { return view->session().current_line(); }
    std::vector<std::string> rows() const
    {
        std::vector<std::string> texts;
        const multi_line_document& d = view->code().document();
        for (int row = 0; row < d.line_count(); ++row)
            texts.push_back(d.get_line(row).text);
        return texts;
    }

    // The texts of the message boxes shown so far.
    std::vector<std::wstring> messages()
    {
        std::vector<std::wstring> texts;
        for (const auto& m : host.script().messages())
            texts.push_back(m.text);
        return texts;
    }

    const menu& tessel_menu() { return *host.main_menu().submenu(3); }
    const menu_item* item(int id) { return tessel_menu().find(id); }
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
    Tessel_readwriter readwriter;
    std::shared_ptr<Tessel_view> view;
};
