# Bash completion for vordane-render. The options and the maps' codes and short names are
# read from the program's own --help, so that they are written in one place only.

_vordane_render_words() {
    # The help is read once a shell and program: its options, and its table of maps, whose
    # rows begin with a code from 301 to 331 and the map's short name.
    local program="$1"
    if [ "${_vordane_render_program-}" != "$program" ]; then
        local help
        help="$("$program" --help 2>/dev/null)" || return 1
        _vordane_render_options="$(printf '%s\n' "$help" |
            grep -oE '(^|[ ,])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u)"
        _vordane_render_maps="$(printf '%s\n' "$help" |
            awk '/^  3[0-9][0-9] +[^ ]/ { print $1; print $2 }')"
        _vordane_render_program="$program"
    fi
}

_vordane_render() {
    local current="${COMP_WORDS[COMP_CWORD]}"
    local previous=""
    [ "$COMP_CWORD" -gt 0 ] && previous="${COMP_WORDS[COMP_CWORD - 1]}"
    COMPREPLY=()
    _vordane_render_words "${COMP_WORDS[0]}" || return 0

    # The value of an option that takes one.
    case "$previous" in
    -o | --output)
        # Folders, and the files whose ending names a format the program writes.
        compopt -o filenames 2>/dev/null
        local name
        while IFS= read -r name; do
            if [ -d "$name" ]; then
                COMPREPLY+=("$name")
            else
                case "$name" in *.png | *.svg | *.pdf) COMPREPLY+=("$name") ;; esac
            fi
        done < <(compgen -f -- "$current")
        return 0
        ;;
    --step)
        mapfile -t COMPREPLY < <(compgen -W "last all" -- "$current")
        return 0
        ;;
    --palette)
        mapfile -t COMPREPLY < <(compgen -W "screen print" -- "$current")
        return 0
        ;;
    --format)
        mapfile -t COMPREPLY < <(compgen -W "png svg pdf" -- "$current")
        return 0
        ;;
    --rect | --circle | -a | --a | -b | --b | -c | --c | -d | --d | --size | --zoom | --lines | \
        --view | --scale | --title)
        return 0
        ;;
    esac

    # After "--" every word names a map.
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [ "${COMP_WORDS[i]}" = "--" ]; then
            mapfile -t COMPREPLY < <(compgen -W "$_vordane_render_maps" -- "$current")
            return 0
        fi
    done
    if [[ "$current" == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$_vordane_render_options" -- "$current")
    else
        mapfile -t COMPREPLY < <(compgen -W "$_vordane_render_maps" -- "$current")
    fi
}

complete -F _vordane_render vordane-render
