#pragma once

#include <functional>
#include <memory>
#include <vector>

// Ends a listener's subscription when it goes, so that a listener never
// outlives what it refers to; the subscription may outlive what it listens
// to. Move-only.
class subscription {
public:
    subscription() = default;
    subscription(subscription&&) noexcept = default;
    subscription& operator=(subscription&& other) noexcept
    {
        end();
        owner_ = std::move(other.owner_);
        id_ = other.id_;
        return *this;
    }
    ~subscription() { end(); }

private:
    friend class change_listeners;
    struct list {
        std::vector<std::pair<int, std::function<void()>>> listeners;
        int next_id = 0;
    };
    subscription(std::weak_ptr<list> owner, int id) : owner_(std::move(owner)), id_(id) {}
    void end()
    {
        if (const auto owner = owner_.lock())
            std::erase_if(owner->listeners, [this](const auto& entry) { return entry.first == id_; });
        owner_.reset();
    }

    std::weak_ptr<list> owner_;
    int id_ = 0;
};

// Those who want to hear of a change, each for as long as the
// subscription it was given lives.
class change_listeners {
public:
    [[nodiscard]] subscription subscribe(std::function<void()> listener)
    {
        const int id = list_->next_id++;
        list_->listeners.emplace_back(id, std::move(listener));
        return subscription(list_, id);
    }

    // Calls every listener, in the order they subscribed; one that
    // unsubscribes another on the way does not disturb the rest.
    void notify() const
    {
        if (list_->listeners.empty())
            return;
        const auto listeners = list_->listeners;
        for (const auto& [id, listener] : listeners)
            listener();
    }

private:
    std::shared_ptr<subscription::list> list_ = std::make_shared<subscription::list>();
};
