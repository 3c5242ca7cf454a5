#pragma once

#include <tessel/tessel_api.h>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>

// (ok, message): ok with an empty message, or a failure with its message.
using command_result = std::pair<bool, std::string>;

// Something that compiles a source stream into a listing, with an options
// word whose bits belong to the derived class. The order of the virtual
// functions is part of the interface between the engine library and the
// studio: add new ones only at the end of a derived class.
class TESSEL_API script_compiler {
public:
    script_compiler() = default;
    script_compiler(const script_compiler&) = default;
    script_compiler& operator=(const script_compiler&) = default;
    virtual ~script_compiler();

    // Reads the whole of `source`; on success may write to `listing`. A
    // failed compile leaves `listing` untouched.
    virtual command_result compile(std::istream& source, std::ostream& listing) = 0;
    virtual std::uint32_t options() const;
    // Stores and returns the new word.
    virtual std::uint32_t set_options(std::uint32_t value);

private:
    std::uint32_t options_ = 0;
};
