#pragma once

#include "shell/view_readwriter.h"

// The "txn" document type: transaction views over .txn files. New
// documents start from the template their Create command names, locked to
// the keys the user gives (Template Keys). New Test Key is its command too.
class transaction_view_readwriter : public view_readwriter {
public:
    const std::vector<file_type>& file_filters() const override;
    std::wstring type_name() const override { return L"txn"; }
    menu_commands commands() const override;
    std::shared_ptr<view> create_view(view_host& host, const std::wstring& path, int command_id) override;
    bool read_view(std::istream& in, view& v, std::wstring& error) override;
    // The save flow has committed the grid already.
    bool write_view(std::ostream& out, view& v, std::wstring& error) override;
    bool run_command(view_host& host, int command_id) override;
};
