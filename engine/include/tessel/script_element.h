#pragma once

#include <tessel/opcodes.h>
#include <tessel/tessel_api.h>

#include <cstdint>
#include <string>
#include <vector>

// One generated opcode or data push, tagged with the statement it belongs to.
// Value type.
class TESSEL_API script_element {
public:
    explicit script_element(opcodetype op);
    explicit script_element(std::vector<unsigned char> bytes);

    // True for an opcode element holding `op`; a data element never matches.
    bool operator==(opcodetype op) const { return !is_data && opcode == op; }

    // The element as one line of a listing, in the script text notation:
    // "L<n> 0x<hex>" for a push of fewer than 76 bytes, the PUSHDATA opcode
    // with its length field for longer ones, "L0" for an empty push and for
    // OP_0, and the opcode's name otherwise. It reads back as the bytes
    // instruction_stream::get_script gives the element.
    std::string listing_text() const;

    bool is_data;
    opcodetype opcode;                 // meaningful when !is_data
    std::vector<unsigned char> data;   // meaningful when is_data
    // Index into the statement map; -1 when no statement had been declared.
    // Set by instruction_stream when the element is appended.
    std::int64_t statement = -1;
};
