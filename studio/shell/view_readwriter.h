#pragma once

#include "toolkit/user_dialogs.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class view;
class view_host;

// One per document type: it describes the type (its identifier, which is
// also its extension, its file dialog filters and the menu commands that
// open or create a document of it) and builds, reads and writes its views.
// The framework opens and replaces the files; a readwriter only sees
// streams.
class view_readwriter {
public:
    virtual ~view_readwriter() = default;

    // ("All Files", "*.*") followed by the type's own pair.
    virtual const std::vector<file_type>& file_filters() const = 0;
    // The type identifier, which is also the file extension without the dot.
    virtual std::wstring type_name() const = 0;
    // The menu commands that open a file of this type (its Load) and that
    // make a new document of it (its Create entries, one per template).
    struct menu_commands {
        std::vector<int> open;
        std::vector<int> create;
    };
    virtual menu_commands commands() const = 0;
    // A new view with an empty document. `command_id` is the menu command
    // that asked for it, so one type can offer several templates.
    virtual std::shared_ptr<view> create_view(view_host& host, const std::wstring& path, int command_id) = 0;
    // Fills `v` (made by this readwriter) from `in`; on success calls its
    // loaded(). On failure `error` says why and `v` is left as it was.
    virtual bool read_view(std::istream& in, view& v, std::wstring& error) = 0;
    virtual bool write_view(std::ostream& out, view& v, std::wstring& error) = 0;
    // A menu command of this type that needs no document (New Test Key);
    // false when the type has no such command.
    virtual bool run_command(view_host& host, int command_id)
    {
        (void)host;
        (void)command_id;
        return false;
    }
};

// How a readwriter fills a document while it reads its file.
class document_events {
public:
    virtual ~document_events() = default;
    virtual void add_line(int index, const std::string& text) = 0;
    virtual void add_breakpoint(int line) = 0;
};

// "All Files": the filter that hides no file.
file_type all_files_filter();

// The filters of a type: "All Files" followed by its own pair.
std::vector<file_type> type_file_filters(const std::wstring& description, const std::wstring& extension);

// The 1-based position of the type's own filter in type_file_filters, which
// file dialogs start on.
inline constexpr int own_type_filter = 2;
