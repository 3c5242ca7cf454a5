#pragma once

// A code window in a window without a system window, sized to show a
// given number of rows: the editor's logic with nothing on screen.

#include "editor/code_document.h"
#include "editor/code_window.h"
#include "test_resources.h"
#include "documents/tessel/tessel_colourer.h"
#include "toolkit/window.h"

#include <memory>
#include <string>
#include <vector>

inline std::shared_ptr<code_document> make_document(const std::vector<std::string>& lines,
                                                    code_document::char_filter accepts = printable_ascii)
{
    auto doc = std::make_shared<code_document>(tessel_colourer(), std::move(accepts));
    for (const auto& line : lines)
        doc->add_line(line);
    return doc;
}

struct editor_setup {
    explicit editor_setup(std::shared_ptr<code_document> document, int visible_rows = 5, bool editable = true)
        : doc(std::move(document)), pane(owner, test_resources(), doc, editable)
    {
        // visible rows = (height - top margin + 1) / row height - 1
        const int height = (visible_rows + 1) * pane.row_height() + multi_line::top_margin - 1;
        owner.set_client_size({400, 10 + height});
        pane.set_rect({10, 10, 410, 10 + height});
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        for (int row = 0; row < doc->line_count(); ++row)
            result.push_back(doc->get_line(row).text);
        return result;
    }

    window owner;
    std::shared_ptr<code_document> doc;
    code_window pane;
};
