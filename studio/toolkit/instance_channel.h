#pragma once

#include <functional>
#include <memory>
#include <string>

// Keeps one running instance per name: the first instance listens under it,
// and a later one hands it a message instead of running itself. The name
// is a local socket path; only the same user can reach the socket, and a
// socket there of another user's is never handed anything.
class instance_channel {
public:
    explicit instance_channel(std::string name);
    ~instance_channel();
    instance_channel(const instance_channel&) = delete;
    instance_channel& operator=(const instance_channel&) = delete;

    // Hands `message` to the instance listening under the name. False when
    // none is (a name left behind by a crashed instance counts as none, and
    // so does a socket another user made).
    bool send(const std::string& message);
    // Listens under the name, replacing a stale one; every whole message a
    // later instance sends is given to `received` on the event loop.
    // False when the name cannot be taken.
    bool listen(std::function<void(const std::string&)> received);

private:
    struct native;
    std::string name_;
    std::unique_ptr<native> native_;
};
