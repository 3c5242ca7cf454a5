#pragma once

#include <memory>
#include <vector>

class view_readwriter;

// The readwriters of every document type the studio has: the main window
// registers them and asks them which menu commands open or create what.
std::vector<std::shared_ptr<view_readwriter>> document_types();
