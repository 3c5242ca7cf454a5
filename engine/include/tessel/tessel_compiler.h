#pragma once

#include <tessel/environment_consent.h>
#include <tessel/script_engine_debugger.h>
#include <tessel/tessel_api.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The Tessel compiler as a debugger object. compile() turns Tessel source
// into script elements statement by statement and writes the annotated
// listing; symbols, statements and code describe the latest compilation
// until the next compile, run or reset.
class TESSEL_API Tessel_compiler : public script_engine_debugger {
public:
    // Option bits.
    static constexpr std::uint32_t option_compile_assertions = 1;
    static constexpr std::uint32_t option_write_listing = 4;

    Tessel_compiler();

    // Errors: (false, "Parsing error. <message> at line: <n>\n") or
    // (false, "Compile error. <message> at line: <n>\n"), n counted from 1;
    // an environment reference that `consent` does not allow is a compile
    // error. Never throws.
    command_result compile(std::istream& source, std::ostream& listing) override;
    command_result step_over() override;
    // Compiles `text` as Tessel source and executes the script on the
    // attached engine after a reset; the result is the compile's failure or
    // the engine's.
    command_result run(const std::string& text) override;
    command_result activate() override;
    command_result reserved_command() override;
    void deactivate() override;

    // The bytes pushed for $NAME: the variable's value followed by a zero
    // byte, or default_environment_value() when it is not set.
    virtual std::vector<unsigned char> environment_value(const std::string& name);
    virtual std::vector<unsigned char> default_environment_value();

    // When compile's listing says it was made, as calendar fields; by
    // default the local time, or the time SOURCE_DATE_EPOCH names, in UTC,
    // when the environment sets it, so that a build can reproduce a listing.
    std::function<std::tm()> clock;
    // Which environment variables compile and run may read; none at first.
    // It holds for the compiler's lifetime, so the studio keeps the user's
    // answer for as long as the document that owns the compiler is open.
    environment_consent consent;
    // The variables the latest compile or run read, in order of first read;
    // the listing header names them.
    std::vector<std::string> environment_read;
    // The line (from 1) that the latest compile's or run's error names, the
    // same as its message's " at line: N"; nothing after a success or an
    // error of no line.
    std::optional<std::uint64_t> error_line;

private:
    // Resets, then generates `source` into code. Never throws.
    command_result build(std::string_view source);
    // environment_value(name) when consent allows it, noted as read; throws
    // compile_error naming `line` when it does not.
    std::vector<unsigned char> checked_environment_value(const std::string& name, std::uint64_t line);

    std::set<std::string, std::less<>> read_names_;  // environment_read as a set
};

// A new Tessel_compiler with options 4 and no engine attached. The caller
// owns it and destroys it through the virtual destructor.
TESSEL_API script_engine_debugger* create_Tessel_compiler();
// The same factory under its other exported name.
TESSEL_API script_engine_debugger* create_assembler_compiler();
