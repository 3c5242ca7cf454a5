#pragma once

#include "toolkit/geometry.h"

#include <memory>
#include <string>
#include <unordered_map>

class view;

// The open views by name, and which one is active. The blank view is
// registered under the empty name and is active whenever no document is,
// so there is always an active view.
class view_registry {
public:
    explicit view_registry(std::shared_ptr<view> blank);

    // Registers `v` unless a view of that name is already there; a new view
    // gets the view area and is prepared for painting. True when added.
    bool add(std::shared_ptr<view> v);
    // Makes the named view active: the previous one is deactivated, the new
    // one gets the view area and is invalidated. Nothing when it is already
    // active or no view has the name.
    void activate(const std::wstring& name);
    // When the active view goes, the blank view becomes active.
    void remove(const std::wstring& name);
    // Re-keys a renamed view (after Save As); the view already has the new
    // name. Nothing when no view is registered under `old_name`.
    void rename(const std::wstring& old_name, const std::wstring& new_name);
    // Leaves only the blank view, active.
    void clear();
    // The area every view is given; the active view is resized to it.
    void set_area(const rect& area);

    std::shared_ptr<view> find(const std::wstring& name) const;
    const std::shared_ptr<view>& active() const { return active_; }
    const std::shared_ptr<view>& blank() const { return blank_; }
    // The documents, not counting the blank view.
    std::size_t document_count() const { return views_.size() - 1; }

private:
    std::unordered_map<std::wstring, std::shared_ptr<view>> views_;
    std::shared_ptr<view> active_;
    std::shared_ptr<view> blank_;
    rect area_;
};
