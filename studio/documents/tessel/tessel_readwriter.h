#pragma once

#include "resources/resource_ids.h"
#include "shell/view_readwriter.h"

// The "tsl" document type: Tessel programs, shown, compiled and debugged
// on their source lines by a Tessel_view.
class Tessel_readwriter : public view_readwriter {
public:
    const std::vector<file_type>& file_filters() const override;
    std::wstring type_name() const override { return L"tsl"; }
    menu_commands commands() const override
    {
        return {{resource::command::load_tessel}, {resource::command::create_tessel}};
    }
    // The document, its engine, its compiler and breakpoints, then the
    // view. A new document has one empty line.
    std::shared_ptr<view> create_view(view_host& host, const std::wstring& path, int command_id) override;
    // The source lines, then after a "Breakpoints" line (any case) one line
    // index per line. Reading never fails on the content.
    bool read_view(std::istream& in, view& v, std::wstring& error) override;
    bool write_view(std::ostream& out, view& v, std::wstring& error) override;
};
