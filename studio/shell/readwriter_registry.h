#pragma once

#include "toolkit/user_dialogs.h"

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

class view_readwriter;

// The document types the studio can open, by type identifier, in
// identifier order ("script" < "spend" < "tsl" < "txn"). The main window
// asks it which type a menu command opens or creates.
class readwriter_registry {
public:
    // A second readwriter for the same identifier replaces the first.
    void add(std::shared_ptr<view_readwriter> readwriter);
    // Null when no type has the identifier (compared exactly).
    view_readwriter* find(const std::wstring& type) const;
    bool has(const std::wstring& type) const { return find(type) != nullptr; }
    std::vector<view_readwriter*> all() const;
    // Every type identifier, in order.
    std::vector<std::wstring> types() const;

    // The type whose Load or Create entry a menu command is, if any.
    struct command_target {
        view_readwriter* type;
        bool creates;
    };
    std::optional<command_target> target_of(int command_id) const;
    // The filters of one type; none when it is not registered.
    std::vector<file_type> file_filters(const std::wstring& type) const;
    // The filters for opening a document of any of several types: "All
    // documents" matching each of them first, then each type's own filter in
    // identifier order, then "All Files". Types that are not registered add
    // nothing.
    std::vector<file_type> document_filters(const std::vector<std::wstring>& types) const;

private:
    std::map<std::wstring, std::shared_ptr<view_readwriter>> types_;
};

// The type identifier of a path: the text after its last ".", when no
// folder separator follows that dot; empty otherwise.
std::wstring type_of_path(const std::wstring& path);
