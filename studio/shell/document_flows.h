#pragma once

#include "toolkit/user_dialogs.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class readwriter_registry;
class view;
class view_host;
class view_readwriter;
class view_registry;

// Opening, loading, creating and saving documents, with every question and
// message on the way. The flows find readwriters and open views through the
// registries; what a new or renamed view means for the window (tabs,
// activation) is the listener's business. Files are only ever replaced
// whole: a failed save leaves the old file as it was.
class document_flows {
public:
    class events {
    public:
        virtual ~events() = default;
        // A file was read into a new view, or into the open view of its name
        // (a reload). The listener shows the view; the flow then calls its
        // opened().
        virtual void view_opened(bool is_new, const std::shared_ptr<view>& v) = 0;
        // A new document was written to disk; the flow then calls created().
        virtual void view_created(const std::shared_ptr<view>& v) = 0;
        // Save As gave `v` a new name (already set) and saved it.
        virtual void name_changed(view& v, const std::wstring& old_name) = 0;
    };

    // All four must outlive the flows.
    document_flows(view_host& host, const readwriter_registry& types, const view_registry& views, events& listener);

    // Asks for a file of `type` (a type identifier) and loads it. The
    // dialog starts in the active document's folder.
    void open_document(const std::wstring& type, int command_id);
    // The same for a file of one of `types`, with the filter "All
    // documents" first, then each type's own.
    void open_any_document(const std::vector<std::wstring>& types, int command_id);
    // Loads the file at `path` (a full path), its type given by its
    // extension; reloads the open view of that name, asking first when it
    // has unsaved changes.
    void load_document(const std::wstring& path, int command_id);
    // Asks for a new file name and writes an empty document of `type` there.
    void create_document(const std::wstring& type, int command_id);
    // Writes `v` to its file; true when it was written. A file that another
    // program changed since the view read or wrote it is replaced only after
    // a Yes to "'NAME' was changed by another program. Overwrite it?".
    bool save_view(view& v);
    // When another program changed `v`'s file since the view read or wrote
    // it, reads it again: at once when the view has no changes, else after
    // asking; a No is remembered until the file changes again.
    void notice_change_on_disk(view& v);
    // Asks for a new name, starting in `v`'s folder, then saves `v` under
    // it.
    void save_view_as(view& v);
    // What the open view of the file `path` would save, when it has
    // unsaved changes: the document as its tab shows it. Nothing when no
    // view of that file is open, it has no changes, or it cannot be written
    // as it stands.
    std::optional<std::string> unsaved_text(const std::wstring& path) const;

    // Messages quoted from a view are cut to this many characters.
    static constexpr std::size_t quote_limit = 100;

private:
    void report(const std::wstring& text) const;
    // Shows the open dialog with `filters`, the one at the 1-based
    // `initial_filter` chosen, and loads the file picked.
    void ask_and_load(std::vector<file_type> filters, int initial_filter, int command_id);
    // Reads the file at `path` into `target` (a new view when null) and
    // tells the listener.
    void read_file(const std::wstring& path, view_readwriter& readwriter, std::shared_ptr<view> target,
                   int command_id);
    bool write_to_file(view& v);

    view_host& host_;
    const readwriter_registry& types_;
    const view_registry& views_;
    events& listener_;
};

// `text` cut to `quote_limit` characters followed by "..." when longer.
std::wstring shortened(const std::wstring& text);
