/*
 * Keeps the open views in a map by name and hands the shared view area to whichever is added or
 * made active. The blank view stays in the map from construction on, and activation falls back to
 * it, so active_ is set after the constructor's clear().
 */
#include "shell/view_registry.h"

#include "shell/view.h"
#include "toolkit/device_context.h"
#include "toolkit/drawing.h"

view_registry::view_registry(std::shared_ptr<view> blank) : blank_(std::move(blank))
{
    clear();
}

bool view_registry::add(std::shared_ptr<view> v)
{
    // A taken name leaves the map unchanged, and the rejected view is neither resized nor
    // prepared.
    const auto [it, added] = views_.try_emplace(v->name(), v);
    if (!added)
        return false;
    v->set_rect(area_);
    // Views measure their fonts here; the measures do not depend on the
    // surface, so a tiny off-screen one serves.
    image surface(1, 1, colour{});
    device_context dc(surface);
    v->prepare_dc(dc);
    return true;
}

void view_registry::activate(const std::wstring& name)
{
    if (active_ && active_->name() == name)
        return;
    const auto it = views_.find(name);
    if (it == views_.end())
        return;
    const std::shared_ptr<view> previous = active_;
    if (previous)
        previous->deactivate();
    active_ = it->second;
    active_->set_rect(area_);
    active_->invalidate();
}

void view_registry::remove(const std::wstring& name)
{
    const auto it = views_.find(name);
    // The blank view must stay: it is the fallback below, and document_count subtracts one for it.
    if (it == views_.end() || it->second == blank_)
        return;
    // Read before the erase, which invalidates the iterator.
    const bool was_active = it->second == active_;
    views_.erase(it);
    if (was_active) {
        active_ = blank_;
        active_->set_rect(area_);
    }
}

void view_registry::rename(const std::wstring& old_name, const std::wstring& new_name)
{
    // Extracting the node changes the key without copying the view's pointer or touching active_.
    auto node = views_.extract(old_name);
    if (node.empty())
        return;
    node.key() = new_name;
    views_.insert(std::move(node));
}

void view_registry::clear()
{
    views_.clear();
    views_.emplace(blank_->name(), blank_);
    active_ = blank_;
    blank_->set_rect(area_);
}

void view_registry::set_area(const rect& area)
{
    area_ = area;
    active_->set_rect(area);
}

std::shared_ptr<view> view_registry::find(const std::wstring& name) const
{
    const auto it = views_.find(name);
    return it == views_.end() ? nullptr : it->second;
}
