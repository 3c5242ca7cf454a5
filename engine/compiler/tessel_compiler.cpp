/*
 * Drives a whole compilation. build() parses and generates statement by statement into `code`;
 * compile() adds reading a stream and writing the listing, and run() adds executing the script on
 * the attached engine. Environment references come back from the generator through
 * checked_environment_value(), which applies the consent, records the name for the listing and
 * then fetches the value. Exceptions thrown while statements are compiled become a failed
 * command_result with a line number.
 */
#include <tessel/tessel_compiler.h>

#include "compiler/code_generator.h"
#include "compiler/compile_error.h"
#include "compiler/lexer.h"
#include "compiler/listing_clock.h"
#include "compiler/listing_writer.h"
#include "compiler/parser.h"

#include <tessel/script_engine.h>

#include <cstdlib>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>

namespace {

const command_result not_implemented{false, "Not implemented"};

}  // namespace

Tessel_compiler::Tessel_compiler() : clock(listing_time)
{
    set_options(option_write_listing);
}

command_result Tessel_compiler::build(std::string_view source)
{
    // Results of an earlier build are dropped first, so neither its environment names nor its
    // error line can show up in this one.
    reset();
    environment_read.clear();
    read_names_.clear();
    error_line.reset();
    const auto failure = [this](const char* kind, const std::exception& e, std::uint64_t line) {
        error_line = line + 1;
        return command_result{false, kind + std::string(e.what()) + " at line: " + std::to_string(line + 1) + "\n"};
    };
    std::uint64_t statement_line = 0;  // of the top-level statement being compiled
    try {
        lexer lex(source);
        parser parse(lex);
        code_generator generator(code, symbols, (options() & option_compile_assertions) != 0,
                                 [this](const std::string& name, std::uint64_t line) {
                                     return checked_environment_value(name, line);
                                 });
        lex.skip_blanks();
        while (!lex.at_end()) {
            statement_line = lex.position().line;
            // Each statement is generated before the next is parsed, so a compile error early in
            // the source is reported ahead of a syntax error further down.
            generator.generate(*parse.parse_statement());
        }
    } catch (const parse_error& e) {
        return failure("Parsing error. ", e, e.position.line);
    } catch (const compile_error& e) {
        return failure("Compile error. ", e, e.line);
    } catch (const std::exception& e) {
        // Other exceptions carry no line, so the start of the top-level statement is used. This
        // handler has to stay last, since both error types above derive from std::exception.
        return failure("Compile error. ", e, statement_line);
    }
    return {true, std::string()};
}

command_result Tessel_compiler::compile(std::istream& source, std::ostream& listing)
{
    try {
        const std::string text{std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()};
        command_result result = build(text);
        if (result.first && (options() & option_write_listing)) {
            write_listing(listing, text, statements, code.elements, environment_read, clock());
            // A listing cut short must not pass for a compiled program.
            if (!listing.flush())
                return {false, "Unable to write the listing.\n"};
        }
        return result;
    } catch (const std::exception& e) {
        return {false, "Compile error. " + std::string(e.what()) + "\n"};
    }
}

command_result Tessel_compiler::run(const std::string& text)
{
    if (!engine)
        return {false, "No script engine attached"};
    command_result result = build(text);
    if (!result.first)
        return result;
    CScript script;
    // The script is taken out before reset() discards the build, so the engine runs from this
    // local copy.
    code.get_script(script);
    reset();
    return engine->execute(script);
}

command_result Tessel_compiler::step_over()
{
    return not_implemented;
}

command_result Tessel_compiler::activate()
{
    return not_implemented;
}

command_result Tessel_compiler::reserved_command()
{
    return not_implemented;
}

void Tessel_compiler::deactivate() {}

std::vector<unsigned char> Tessel_compiler::environment_value(const std::string& name)
{
    // An unset variable gives the default, while one set to empty text gives a single zero byte.
    const char* value = std::getenv(name.c_str());
    if (value == nullptr)
        return default_environment_value();
    // The terminating zero byte is part of the pushed value.
    return std::vector<unsigned char>(value, value + std::strlen(value) + 1);
}

std::vector<unsigned char> Tessel_compiler::checked_environment_value(const std::string& name, std::uint64_t line)
{
    // No variable has an empty name, so a bare "$" reads nothing.
    if (name.empty())
        return default_environment_value();
    if (!consent.allows(name))
        throw compile_error("Reading the environment variable " + name + " was not allowed", line);
    // The set filters out repeats while the vector keeps the order of first use. A permitted name
    // is recorded even when the variable turns out to be unset.
    if (read_names_.insert(name).second)
        environment_read.push_back(name);
    return environment_value(name);
}

std::vector<unsigned char> Tessel_compiler::default_environment_value()
{
    return {};
}

// The object comes from new as a raw pointer, so deleting it falls to the caller.
script_engine_debugger* create_Tessel_compiler()
{
    return new Tessel_compiler();
}

script_engine_debugger* create_assembler_compiler()
{
    return create_Tessel_compiler();
}
