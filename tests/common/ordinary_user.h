#pragma once

#include <functional>

// Tests of file permissions need a user they apply to; root writes any file.
// The unprivileged user that ordinary_user runs as when the tests run as root.
inline constexpr unsigned unprivileged_id = 65534;

// Runs `action` as a user whom file permissions bind and returns what it
// returned (0 to 255): in this process when it is not root's, else in a child
// process that takes the unprivileged user's ids. Files the action touches
// must be open to that user.
int as_ordinary_user(const std::function<int()>& action);
