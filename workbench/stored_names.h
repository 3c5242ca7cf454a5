#pragma once

#include <string>

// How one document names another file (a .spend its scripts, a .txn its
// linked scripts): relative to the naming document's folder when there is a
// relative way, so that a folder of documents can move as a whole.

// Where a name stored in a document in `folder` points: an absolute name as
// it stands; a relative one in `folder` when the file is there, else in the
// working directory when it is there, else in `folder`. So files named
// before documents kept their folder still open. `folder` may be empty (a
// document read from standard input).
std::string resolve_stored_name(const std::string& name, const std::string& folder);

// How a document in `folder` names the file at `path`: relative to the
// folder when there is a relative way, else the absolute path.
std::string stored_name_for(const std::string& path, const std::string& folder);

// The folder a document at `path` resolves its names against.
std::string document_folder(const std::string& path);
