#pragma once

#include <string>
#include <utility>

// What a command that can fail ended with: ok, or not and why in words. On
// success the message may hold a note for the user. A message never ends in
// a line feed. Runs and debugging steps extend it with what else they tell.
struct outcome {
    bool ok = true;
    std::string message;

    static outcome success(std::string note = {}) { return {true, std::move(note)}; }
    static outcome failure(std::string why) { return {false, std::move(why)}; }

    friend bool operator==(const outcome&, const outcome&) = default;
};
