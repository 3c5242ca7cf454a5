/*
 * Builds the text of a bash script from the command table and the flag table, so a new command,
 * option or flag reaches completion without a change here. The generated function first looks at
 * the word before the cursor and completes an option's value by its kind. Otherwise it takes the
 * options and document types of the command in word 1 and offers options or files.
 */
#include "bash_completion.h"

#include "command.h"

#include <tessel/script_flags.h>

#include <algorithm>
#include <map>

namespace {

std::string words(const std::vector<std::string>& list)
{
    std::string out;
    for (const std::string& w : list)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// The options whose values complete alike, by kind, across every command.
std::map<value_completion, std::vector<std::string>> options_by_value()
{
    std::map<value_completion, std::vector<std::string>> kinds;
    for (const command& c : tessel_commands())
        for (const command_option& option : c.options) {
            // Only options whose value is the next word belong here: a switch has no value, and
            // --allow-env= holds its value in its own word.
            if (option.value.empty() || option.name.ends_with('='))
                continue;
            std::vector<std::string>& names = kinds[option.completes];
            // An option that several commands share, such as --flags, is listed once. The
            // generated case sees the option's name but not its command, so a name must complete
            // alike in every command that has it.
            if (std::find(names.begin(), names.end(), option.name) == names.end())
                names.push_back(option.name);
        }
    return kinds;
}

std::string alternatives(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " | ") + n;
    return out;
}

std::string flag_names()
{
    std::vector<std::string> names;
    for (const auto& flag : script_flag_names)
        names.emplace_back(flag.name);
    // Not in the flag table, but a list of names may hold it for the engine's default set.
    names.emplace_back("default");
    return words(names);
}

}  // namespace

std::string bash_completion()
{
    std::vector<std::string> commands;
    for (const command& c : tessel_commands())
        commands.push_back(c.name);
    const auto kinds = options_by_value();
    const auto value_case = [&kinds](value_completion kind, const std::string& action) {
        const auto it = kinds.find(kind);
        // A kind no option uses yields no text, since a case branch without a pattern would be a
        // bash syntax error.
        return it == kinds.end() ? std::string() : "        " + alternatives(it->second) + ")\n" + action;
    };

    std::string out =
        "# Bash completion for tessel, generated from the tables its --help prints:\n"
        "# the commands, each command's options and the values they take.\n"
        "\n"
        "_tessel()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]}\n"
        "    local prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
        "        COMPREPLY=($(compgen -W \"" + words(commands) + " --help --version\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "\n"
        "    case $prev in\n";
    // Typing p2sh,sig gives the head "p2sh," and the last part "sig"; only the last part is
    // matched, and -P puts the head back because the completion replaces the whole word.
    out += value_case(value_completion::flag_names,
                      "            # Names joined by commas: complete the last one.\n"
                      "            local head=\"\" last=$cur\n"
                      "            if [[ $cur == *,* ]]; then\n"
                      "                head=${cur%,*},\n"
                      "                last=${cur##*,}\n"
                      "            fi\n"
                      "            COMPREPLY=($(compgen -P \"$head\" -W \"" + flag_names() + "\" -- \"$last\"))\n"
                      "            compopt -o nospace 2>/dev/null\n"
                      "            return\n"
                      "            ;;\n");
    out += value_case(value_completion::step_kinds,
                      "            COMPREPLY=($(compgen -W \"line op\" -- \"$cur\"))\n"
                      "            return\n"
                      "            ;;\n");
    out += value_case(value_completion::files,
                      "            COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                      "            compopt -o filenames 2>/dev/null\n"
                      "            return\n"
                      "            ;;\n");
    out += value_case(value_completion::nothing,
                      "            return\n"
                      "            ;;\n");
    // Every value branch above returns, so the rest runs only when the previous word awaits no
    // value.
    out += "    esac\n"
           "\n"
           "    local options='' types=''\n"
           "    case ${COMP_WORDS[1]} in\n";
    for (const command& c : tessel_commands()) {
        std::vector<std::string> names;
        for (const command_option& option : c.options)
            names.push_back(option.name);
        std::sort(names.begin(), names.end());
        // The documents string lands in a grep pattern, where the bar in script|spend separates
        // alternatives.
        out += "        " + c.name + ") options='" + words(names) + "' types='" + c.documents + "' ;;\n";
    }
    // An empty types stops before files are offered. With IFS set to a newline, a file name with
    // spaces stays one candidate.
    out += "        *) return ;;\n"
           "    esac\n"
           "\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options --help\" -- \"$cur\"))\n"
           "        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null\n"
           "        return\n"
           "    fi\n"
           "    [ -n \"$types\" ] || return\n"
           "    local IFS=$'\\n'\n"
           "    COMPREPLY=($(compgen -d -- \"$cur\") $(compgen -f -- \"$cur\" | grep -E \"\\.($types)\\$\"))\n"
           "    compopt -o filenames 2>/dev/null\n"
           "}\n"
           "\n"
           "complete -F _tessel tessel\n";
    return out;
}
