#pragma once

// A Tessel view on a host with no screen, loaded from text the way a file
// is read: the commands run as the menu and keys would send them.

#include "view_fixture.h"

#include "documents/tessel/tessel_display_lines.h"
#include "documents/tessel/tessel_document.h"
#include "documents/tessel/tessel_readwriter.h"
#include "documents/tessel/tessel_view.h"
#include "resources/resource_ids.h"

#include <optional>
#include <string>
#include <vector>

struct tessel_fixture : view_fixture<Tessel_readwriter, Tessel_view> {
    explicit tessel_fixture(const std::string& file_text = "", const std::wstring& path = L"/tmp/test.tsl")
        : view_fixture(file_text, path, L"Tessel")
    {
    }

    using view_fixture::press;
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
};
