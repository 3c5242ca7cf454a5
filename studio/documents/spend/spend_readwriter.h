#pragma once

#include "resources/resource_ids.h"
#include "shell/view_readwriter.h"

// The "spend" document type: .spend files, each naming an unlocking and a
// locking .script file, shown and debugged together by a spend_view. Names
// are resolved against the .spend file's folder (the view's name).
class spend_readwriter : public view_readwriter {
public:
    const std::vector<file_type>& file_filters() const override;
    std::wstring type_name() const override { return L"spend"; }
    menu_commands commands() const override
    {
        return {{resource::command::load_spend}, {resource::command::create_spend}};
    }
    // The document, its engine, the debugger attached to the engine, the
    // breakpoint adapter over its blocks, then the view. A new spend (Create
    // Spend) names "NAME.unlocking.script" and "NAME.locking.script" beside
    // itself, and reads either file that already exists.
    std::shared_ptr<view> create_view(view_host& host, const std::wstring& path, int command_id) override;
    bool read_view(std::istream& in, view& v, std::wstring& error) override;
    // Writes the two names to `out` and both script files to disk, each
    // replaced atomically.
    bool write_view(std::ostream& out, view& v, std::wstring& error) override;
};
