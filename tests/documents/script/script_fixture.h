#pragma once

// A script view on a host with no screen, loaded from text the way a file
// is read: the debugging commands run as the menu and keys would send them.

#include "view_fixture.h"

#include "documents/script/script_document.h"
#include "documents/script/script_readwriter.h"
#include "documents/script/script_view.h"
#include "resources/resource_ids.h"

#include <initializer_list>
#include <string>
#include <vector>

using stack = std::vector<std::vector<unsigned char>>;

struct script_fixture : view_fixture<script_readwriter, script_view> {
    explicit script_fixture(const std::string& file_text = "")
        : view_fixture(file_text, L"/tmp/test.script", L"Scripts")
    {
    }

    using view_fixture::press;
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
    int current_line() const { return view->session().current_line().value_or(0); }
    std::vector<std::string> rows() const
    {
        std::vector<std::string> texts;
        const multi_line_document& d = view->listing();
        for (int row = 0; row < d.line_count(); ++row)
            texts.push_back(d.get_line(row).text);
        return texts;
    }
};
