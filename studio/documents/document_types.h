#pragma once

#include <memory>
#include <vector>

class view_readwriter;

// The readwriters of every document type the studio has, in the order the
// main window registers them.
std::vector<std::shared_ptr<view_readwriter>> document_types();
