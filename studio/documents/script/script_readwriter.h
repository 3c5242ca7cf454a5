#pragma once

#include "resources/resource_ids.h"
#include "shell/view_readwriter.h"

// The "script" document type: .script files, shown and debugged by a
// script_view.
class script_readwriter : public view_readwriter {
public:
    const std::vector<file_type>& file_filters() const override;
    std::wstring type_name() const override { return L"script"; }
    menu_commands commands() const override
    {
        return {{resource::command::load_script}, {resource::command::create_script}};
    }
    // The document, its engine, the debugger attached to the engine, the
    // breakpoints, then the view. A new document has one empty line.
    std::shared_ptr<view> create_view(view_host& host, const std::wstring& path, int command_id) override;
    bool read_view(std::istream& in, view& v, std::wstring& error) override;
    bool write_view(std::ostream& out, view& v, std::wstring& error) override;
};
