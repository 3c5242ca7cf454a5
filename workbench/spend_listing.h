#pragma once

#include "workbench/script_runner.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A spend: the unlocking script's lines, then the locking script's, as one
// listing. The debugger's spend_session runs it as a node would run the
// input; the studio and the tool name its lines by block.

enum class spend_block { unlocking, locking };

// "unlocking" or "locking".
std::string_view spend_block_name(spend_block block);

// A spend's listing and where its locking script begins.
struct spend_listing {
    std::vector<std::string> lines;
    std::size_t unlocking_count = 0;

    // Listing line k < unlocking_count is line k of the unlocking script;
    // any later one is line k - unlocking_count of the locking script.
    spend_block block_of(std::size_t line) const;
    std::size_t line_in_block(std::size_t line) const;
};

spend_listing join_spend(const std::vector<std::string>& unlocking, const std::vector<std::string>& locking);

// What a spend ended with, in words a user reads without looking at the
// stack: "Spend succeeded", or "Spend failed: " and the reason.
struct spend_verdict {
    bool succeeded = false;
    std::string text;
};

// Whether the top of the main stack is true, as OP_VERIFY reads it: any
// non-zero byte, negative zero being false. False for an empty stack.
bool stack_top_is_true(const script_engine& engine);
