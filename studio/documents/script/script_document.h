#pragma once

#include "documents/debugger/debugger_document.h"
#include "documents/script/sourcecode_block.h"

#include <memory>

// A .script document: one block of script lines with its breakpoints, and
// the engine, debugger and breakpoint set its view debugs them with.
class script_document : public debugger_document, public sourcecode_block {
public:
    // A document with no lines, a fresh engine, and the block's breakpoints
    // as its breakpoint set.
    static std::shared_ptr<script_document> create();

    std::vector<std::string> reading_warnings(const std::string& name) const override;
};
