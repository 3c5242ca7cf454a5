#pragma once

#include "debugger/breakpoints.h"

class sourcecode_block;

// The breakpoints of a spend's listing, kept in the block that owns each
// line: with U lines in the unlocking block, listing line k < U is its line
// k, and any later line k is line k - U of the locking block.
class spend_breakpoint_adapter : public breakpoints {
public:
    // Both blocks must outlive the adapter.
    spend_breakpoint_adapter(sourcecode_block& unlocking, sourcecode_block& locking);

    std::size_t count() const override;
    void add(unsigned line) override;
    void remove(unsigned line) override;
    bool contains(unsigned line) const override;

private:
    struct mapped {
        breakpoint_set& marks;
        unsigned line;
    };
    mapped map(unsigned line) const;

    sourcecode_block& unlocking_;
    sourcecode_block& locking_;
};
