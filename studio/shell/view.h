#pragma once

#include "base/outcome.h"
#include "shell/file_stamp.h"
#include "toolkit/geometry.h"
#include "toolkit/message_target.h"

#include <optional>
#include <string>
#include <utility>

class device_context;
class view_host;

// A document on screen: a windowless pane that the main window paints into
// its view area and forwards input to. A view is named by the full path of
// its file; the blank view has an empty name and type.
class view : public message_target {
public:
    struct validation {
        std::wstring warning;
        std::wstring error;
        bool valid = true;
    };

    // `host` must outlive the view.
    view(view_host& host, std::wstring name, std::wstring type);

    const std::wstring& name() const { return name_; }
    void set_name(std::wstring name) { name_ = std::move(name); }
    const std::wstring& type() const { return type_; }
    // The name without its folder.
    std::wstring display_name() const;

    // Set by edits, cleared by a successful load or save; the host is told
    // whenever it changes.
    bool may_have_changes() const { return may_have_changes_; }
    void set_may_have_changes(bool changed);
    // The view holds what its file holds, after a load or a save: clears
    // the flag, and the view remembers this as its saved content.
    void mark_saved();

    // The file as the view last read or wrote it, to tell when another
    // program changed it; nothing until then. `declined` is a changed
    // version the user chose not to load.
    const std::optional<file_stamp>& disk_stamp() const { return disk_stamp_; }
    void set_disk_stamp(std::optional<file_stamp> stamp) { disk_stamp_ = stamp; declined_stamp_.reset(); }
    const std::optional<file_stamp>& declined_stamp() const { return declined_stamp_; }
    void decline_stamp(std::optional<file_stamp> stamp) { declined_stamp_ = stamp; }

    rect rectangle() const override { return rect_; }
    view_host& host() const { return host_; }

    // Invalidates the view's rectangle in the owner window.
    virtual void invalidate();
    // Another view became active, or this one is closing: grey menu
    // entries, clear the status text, give up the focus panes.
    virtual void deactivate() {}
    virtual void prepare_dc(device_context& /*dc*/) {}
    // After read_view filled the view.
    virtual void loaded() {}
    virtual void set_rect(const rect& r);
    // Commits what is being edited into the document before a save.
    virtual outcome update_data() { return outcome::success(); }
    virtual validation validate() { return {}; }
    // After the view was registered and activated as a loaded or new file.
    virtual void opened() {}
    virtual void created() {}
    // Where Shift+F10 or the Menu key pops up the view's context menu: the
    // caret when it lies in the view, else near the view's top-left corner.
    // Views with a current cell instead of a caret answer that cell.
    virtual point context_menu_point() const;
    // Every concrete view paints itself (message_target::paint).

protected:
    // Called by mark_saved; editors remember their text as the saved one.
    virtual void saved() {}

private:
    view_host& host_;
    std::wstring name_;
    std::wstring type_;
    bool may_have_changes_ = false;
    std::optional<file_stamp> disk_stamp_;
    std::optional<file_stamp> declined_stamp_;
    rect rect_;
};

// The text after the last "/" or "\\" of a path; the whole path without one.
std::wstring display_name_of(const std::wstring& path);
