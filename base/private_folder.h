#pragma once

// Files that other local users must not reach or plant: the studio's
// single-instance socket, and files made in folders that other users share.

#include <string>

// Makes `path` a folder only the user may enter, as terminal multiplexers
// keep their sockets: created with mode 0700 when it does not exist; an
// existing one must be a folder itself (not a link to one), the user's own,
// and closed to everyone else. False with why not; nothing is changed then.
bool ensure_private_folder(const std::string& path, std::string& error);

// Whether `path` names, without following a link, a local socket of the
// user's own: one that another user put there is never spoken to.
bool is_own_socket(const std::string& path);
