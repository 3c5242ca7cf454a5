/*
 * Handles consent to read environment variables on the command line: one function turns the
 * options into a consent and removes them from the arguments, the other words the refusal for a
 * program that needs more than was allowed.
 */
#include "environment_options.h"

#include "workbench/echo_text.h"
#include <tessel/environment_consent.h>

std::optional<std::string> take_environment_consent(std::vector<std::string>& args, environment_consent& consent)
{
    constexpr std::string_view option = "--allow-env";
    std::vector<std::string> rest;
    for (auto a = args.begin(); a != args.end(); ++a) {
        // The separator itself is kept with all that follows, so the next parser still sees it and
        // an operand that looks like this option is left alone.
        if (*a == "--") {
            rest.insert(rest.end(), a, args.end());
            break;
        }
        if (*a == option) {
            consent.allow_all();
        } else if (a->starts_with(option) && (*a)[option.size()] == '=') {
            std::vector<std::string> names;
            std::string_view list = std::string_view(*a).substr(option.size() + 1);
            // For "A,B" the first pass takes A and leaves "B", where no comma is found and the
            // loop ends. "A,", "A,,B" and an empty list all produce an empty name and are refused.
            while (true) {
                const std::size_t comma = list.find(',');
                names.emplace_back(list.substr(0, comma));
                if (names.back().empty())
                    return "option --allow-env= needs variable names separated by commas";
                if (comma == std::string_view::npos)
                    break;
                list.remove_prefix(comma + 1);
            }
            consent.allow(names);
        } else {
            rest.push_back(*a);
        }
    }
    // Reached only when every option was well formed; after an error the caller's arguments are
    // unchanged.
    args = std::move(rest);
    return std::nullopt;
}

std::string environment_refusal(const environment_consent& consent, std::string_view program)
{
    const std::vector<std::string> refused = consent.missing(environment_references(program));
    if (refused.empty())
        return {};
    std::string option = "--allow-env=";
    for (const std::string& variable : refused)
        option += (option.ends_with('=') ? "" : ",") + variable;
    return "the program reads the environment variables " + terminal_text(joined_names(refused)) +
           " into the compiled script; allow them with " + terminal_text(option) +
           ", or every variable with --allow-env";
}
