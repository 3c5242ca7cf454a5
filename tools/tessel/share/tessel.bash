# Bash completion for tessel: its commands, each command's options and the
# names --flags takes. Everything is read from the installed tool itself
# (tessel --help, tessel COMMAND --help, tessel flags), so the completion
# always offers what this version accepts.

_tessel_options()
{
    tessel "$1" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*=\{0,1\}' | sort -u
}

_tessel()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        local commands
        commands=$(tessel --help 2>/dev/null | awk '/^  [a-z]/ { print $1 }')
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]}

    case $prev in
        --flags)
            # Names joined by commas: complete the last one.
            local names head="" last=$cur
            names=$(tessel flags 2>/dev/null | awk 'NR > 1 { print $1 }')
            if [[ $cur == *,* ]]; then
                head=${cur%,*},
                last=${cur##*,}
            fi
            COMPREPLY=($(compgen -P "$head" -W "$names" -- "$last"))
            compopt -o nospace 2>/dev/null
            return
            ;;
        --step)
            COMPREPLY=($(compgen -W "line op" -- "$cur"))
            return
            ;;
        --repeat | --hex | --input | --spent)
            return
            ;;
        --hex-file | --prev-tx | -o | --output)
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        local options
        options=$(_tessel_options "$command")
        [ "$command" = compile ] && options="$options -o"
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return
    fi

    local types
    case $command in
        run) types='script|spend' ;;
        debug) types='script|tsl|spend' ;;
        compile) types='tsl' ;;
        tx | verify) types='txn|hex' ;;
        *) return ;;
    esac
    local IFS=$'\n'
    COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -- "$cur" | grep -E "\.($types)\$"))
    compopt -o filenames 2>/dev/null
}

complete -F _tessel tessel
