/*
 * Turns the command line's definition into a completion script, one string of shell code for bash
 * or for zsh. Fixed shell helpers are kept as raw text, and the parts that depend on the commands
 * are generated around them: bash gets case tables that its main function looks up, zsh gets specs
 * for its own _arguments. Both generators read the same CommandDefinition list, in which the entry
 * with an empty name stands for the editor started without a command word. Text taken from the
 * definition is quoted for the shell before it is embedded, except the command names that serve as
 * case labels in the zsh script.
 */
#include "cli/Completion.h"

#include <cctype>
#include <sstream>

namespace zok::cli {

namespace {

// A text inside single quotes, for either shell.
std::string singleQuoted(const std::string& text) {
    // Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds
    // an escaped quote and opens the string again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Puts one blank between words and none at the ends; an empty list gives an empty string. The
// shells split the result at blanks again, so a word must not contain one.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

std::string lowerCase(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for the negative
    // values a plain char can have.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The extensions without their point, in lower case: "fil", "toml", ...
std::vector<std::string> extensionWords() {
    std::vector<std::string> words;
    // substr(1) drops the first character whatever it is, so an extension must start with its
    // point; an empty one would throw.
    for (const std::string& extension : radioFileExtensions()) words.push_back(lowerCase(extension.substr(1)));
    return words;
}

// ---- bash ----------------------------------------------------------------

const char* const bashHelpers = R"sh(# bash completion for zok-editor                          -*- shell-script -*-
# Made by `zok-editor completion bash` from the program's own command line.

# Radio files (by their extension, in any letter case) and directories.
_zok_editor_radio_files() {
    local f
    compopt -o filenames 2>/dev/null
    while IFS= read -r f; do
        [[ -n $f ]] || continue
        case ${f,,} in
            @EXTENSIONS@) COMPREPLY+=("$f") ;;
            *) [[ -d $f ]] && COMPREPLY+=("$f") ;;
        esac
    done < <(compgen -f -- "$1")
}

# COM1: and COM2:, the serial devices there are, and any path typed.
_zok_editor_ports() {
    local -a ports=(COM1: COM2:)
    local p
    for p in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/ttyAMA* /dev/serial/by-id/*; do
        [[ -e $p ]] && ports+=("$p")
    done
    # Matched as plain text, name by name: a device's name is never expanded
    # (compgen -W would run a $(...) or backticks in it).
    local before=${#COMPREPLY[@]}
    for p in "${ports[@]}"; do
        [[ $p == "$1"* ]] && COMPREPLY+=("$p")
    done
    if [[ ${#COMPREPLY[@]} -eq $before && ( $1 == /* || $1 == .* || $1 == ~* ) ]]; then
        compopt -o filenames 2>/dev/null
        _zok_editor_names -f "$1"
    fi
}

# The names compgen finds ($1: -f files, -d directories), each taken whole:
# never split at blanks nor expanded as a pattern.
_zok_editor_names() {
    local name
    while IFS= read -r name; do
        [[ -n $name ]] && COMPREPLY+=("$name")
    done < <(compgen "$1" -- "$2")
}

_zok_editor_files() {
    compopt -o filenames 2>/dev/null
    _zok_editor_names -f "$1"
}

_zok_editor_directories() {
    compopt -o filenames 2>/dev/null
    _zok_editor_names -d "$1"
}

# A radio file, or port:DEVICE for a radio.
_zok_editor_radio_or_port() {
    if [[ $1 == port:* ]]; then
        local before=${#COMPREPLY[@]} i
        _zok_editor_ports "${1#port:}"
        for ((i = before; i < ${#COMPREPLY[@]}; i++)); do COMPREPLY[i]=port:${COMPREPLY[i]}; done
    else
        _zok_editor_radio_files "$1"
        [[ port: == "$1"* ]] && COMPREPLY+=(port:)
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == port: ]] && compopt -o nospace 2>/dev/null
    fi
    return 0
}
)sh";

// The completion of one kind of value, as a bash command on the word "$3".
std::string bashValue(const OptionDefinition& option) {
    // The commands name the word "$3" because that is its place in _zok_editor_value. The argument
    // table has the word in another place and rewrites this text, so the spelling "$3" with its
    // quotes must stay the same in both.
    switch (option.kind) {
    case ValueKind::radioFile: return "_zok_editor_radio_files \"$3\"";
    case ValueKind::radioFileOrPort: return "_zok_editor_radio_or_port \"$3\"";
    case ValueKind::anyFile: return "_zok_editor_files \"$3\"";
    case ValueKind::directory: return "_zok_editor_directories \"$3\"";
    case ValueKind::device: return "_zok_editor_ports \"$3\"";
    // compgen -W splits the list at blanks and expands it, so the choices must be plain words.
    case ValueKind::choice: return "COMPREPLY+=($(compgen -W " + singleQuoted(joined(option.choices)) + " -- \"$3\"))";
    case ValueKind::other:
    case ValueKind::none: break;
    }
    // The colon command succeeds without adding to COMPREPLY. Success matters: it tells the caller
    // that the option takes a value, so the next word is not counted as an argument.
    return ":"; // a value is due, but there is nothing to offer
}

// Writes the helpers, then three lookup functions made from the definition (option values, option
// names, arguments), then the main function that calls them. The positions of the parameters $1 to
// $3 in each lookup must agree with the calls in the main function.
std::string bashScript(const std::vector<CommandDefinition>& commands) {
    std::ostringstream out;
    std::string helpers = bashHelpers;
    std::string patterns;
    // Builds the case pattern for radio files: the words fil and toml give *.fil|*.toml. The
    // helper compares it with the lower-cased file name, which is why the words are in lower case
    // too.
    for (const std::string& word : extensionWords()) patterns += (patterns.empty() ? "*." : "|*.") + word;
    // 12 is the length of @EXTENSIONS@. The placeholder must stay in the helper text, since
    // replace throws when find does not see it.
    helpers.replace(helpers.find("@EXTENSIONS@"), 12, patterns);
    out << helpers;

    // The editor's entry has no name and is left out, so the list holds just the words a user can
    // type as a command.
    std::vector<std::string> commandNames;
    for (const CommandDefinition& command : commands)
        if (!command.name.empty()) commandNames.push_back(command.name);

    out << "\n# The value of option $2 of command $1 (empty: the editor) for the word $3;\n"
           "# fails for an option that takes no value.\n"
           "_zok_editor_value() {\n    case \"$1 $2\" in\n";
    for (const CommandDefinition& command : commands)
        for (const OptionDefinition& option : command.options) {
            // A flag gets no case and so falls to the last one, which returns 1. The main function
            // relies on that to know that the word after a flag is not its value.
            if (option.kind == ValueKind::none) continue;
            std::string pattern;
            // All names of an option share one case. For a command read with the names -p and
            // --port the pattern is 'read -p'|'read --port'; for the editor the command part is
            // empty and the pattern starts with the blank, just as "$1 $2" does.
            for (const std::string& name : option.names)
                pattern += (pattern.empty() ? "" : "|") + singleQuoted(command.name + " " + name);
            out << "        " << pattern << ") " << bashValue(option) << " ;;\n";
        }
    out << "        *) return 1 ;;\n    esac\n    return 0\n}\n";

    out << "\n# The options of command $1 (empty: the editor).\n_zok_editor_options() {\n    case $1 in\n";
    for (const CommandDefinition& command : commands) {
        std::vector<std::string> names;
        // All spellings of the options go into one list, which the main function captures from
        // echo and filters by the word typed so far.
        for (const OptionDefinition& option : command.options)
            names.insert(names.end(), option.names.begin(), option.names.end());
        out << "        " << singleQuoted(command.name) << ") echo " << singleQuoted(joined(names)) << " ;;\n";
    }
    out << "    esac\n}\n";

    out << "\n# The arguments of command $1 for the word $2, when $3 arguments are given;\n"
           "# fails when the command takes no more.\n"
           "_zok_editor_arguments() {\n    case $1 in\n";
    for (const CommandDefinition& command : commands) {
        out << "        " << singleQuoted(command.name) << ") ";
        if (command.name.empty()) {
            // The editor's first word may be a command or its own argument, so the command words
            // are added here and the code below adds the argument's values to them. Once an
            // argument is given, the function fails and options are offered instead.
            out << "(($3 == 0)) || return 1; COMPREPLY+=($(compgen -W " << singleQuoted(joined(commandNames))
                << " -- \"$2\")); ";
        } else {
            // A last argument that repeats takes every word after the others.
            if (command.arguments.empty() || !command.arguments.back().repeatable)
                out << "(($3 < " << command.arguments.size() << ")) || return 1; ";
        }
        if (command.arguments.empty()) {
            out << ":";
        } else {
            // The argument at the position the word takes.
            out << "case $3 in";
            for (std::size_t at = 0; at < command.arguments.size(); ++at) {
                std::string value = bashValue(command.arguments[at]);
                // Here the word is $2 and $3 is the count of arguments, so the word's place is
                // changed in the command from bashValue. 4 is the length of "$3" with its quotes;
                // a command without it, such as the lone colon, stays as it is.
                if (auto word = value.find("\"$3\""); word != std::string::npos) value.replace(word, 4, "\"$2\"");
                // Only a repeating argument in the last place gets the pattern *. The shell tries
                // cases in order, so the numbered positions before it still match first: with one
                // plain argument and one that repeats, the cases are 0 and *.
                const bool rest = at + 1 == command.arguments.size() && command.arguments[at].repeatable;
                out << " " << (rest ? std::string("*") : std::to_string(at)) << ") " << value << " ;;";
            }
            out << " esac";
        }
        out << " ;;\n";
    }
    out << "    esac\n    return 0\n}\n";

    // The main function first walks the words before the cursor. _zok_editor_value is called there
    // with an empty word just for its status: success skips the option's value, and COMPREPLY is
    // cleared of what the call added. After convert, an option with its value and a.csv, one
    // argument is given, so the word is completed as the second. A first word that is no command
    // counts as the editor's one argument. The branches then run from --name=value, through a
    // value after its option, to option names and last to arguments.
    out << R"sh(
_zok_editor() {
    local cur prev words cword
    if declare -F _get_comp_words_by_ref >/dev/null 2>&1; then
        _get_comp_words_by_ref -n =: cur prev words cword
    else
        # The words between blanks: COMP_WORDS splits COM1: and --format=json.
        local left=${COMP_LINE:0:COMP_POINT}
        cur=${left##*[[:blank:]]}
        read -ra words <<<"${left%"$cur"}"
        words+=("$cur")
        cword=$((${#words[@]} - 1))
        prev=${words[cword - 1]}
    fi
    COMPREPLY=()
    # The command word, and how many arguments follow it: the words that are
    # neither options nor the values of options.
    local command= given=0 i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -*=*) ;;
            -*) _zok_editor_value "$command" "${words[i]}" "" && ((i++)); COMPREPLY=() ;;
            *) if [[ -z $command ]]; then command=${words[i]}; else ((given++)); fi ;;
        esac
    done
    case " )sh"
        << joined(commandNames) << R"sh( " in
        *" $command "*) ;;
        *) [[ -n $command ]] && given=1 command= ;; # the editor's radio file
    esac
    local word=$cur
    if [[ $cur == -*=* ]]; then
        word=${cur#*=}
        _zok_editor_value "$command" "${cur%%=*}" "$word"
    elif [[ $prev == -* ]] && _zok_editor_value "$command" "$prev" "$cur"; then
        :
    elif [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_zok_editor_options "$command")" -- "$cur"))
    elif ! _zok_editor_arguments "$command" "$cur" "$given"; then
        COMPREPLY=($(compgen -W "$(_zok_editor_options "$command")" -- "$cur"))
    fi
    # A word with a colon (COM1:, port:/dev/ttyUSB0) is replaced from after it.
    if [[ $word == *:* && $COMP_WORDBREAKS == *:* ]]; then
        local colon=${word%"${word##*:}"} j
        for j in "${!COMPREPLY[@]}"; do COMPREPLY[j]=${COMPREPLY[j]#"$colon"}; done
    fi
    return 0
}
complete -F _zok_editor zok-editor
)sh";
    return out.str();
}

// ---- zsh -----------------------------------------------------------------

// A description inside an option's [...], and a message after a colon.
std::string zshText(const std::string& text) {
    std::string out;
    for (char c : text) {
        // These characters end or divide the parts of an _arguments spec, so they get a backslash:
        // [a:b] becomes \[a\:b\]. This is separate from the quoting for the shell, which is
        // applied later to the whole spec.
        if (c == '[' || c == ']' || c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string zshAction(const OptionDefinition& option) {
    switch (option.kind) {
    case ValueKind::radioFile: return "_zok_editor_radio_files";
    case ValueKind::radioFileOrPort: return "_zok_editor_radio_or_port";
    case ValueKind::anyFile: return "_files";
    case ValueKind::directory: return "_files -/";
    case ValueKind::device: return "_zok_editor_ports";
    case ValueKind::choice: return "(" + joined(option.choices) + ")";
    case ValueKind::other:
    case ValueKind::none: break;
    }
    // An action of one blank makes _arguments expect a value and show its name without offering
    // matches; it must not be trimmed away.
    return " ";
}

// The _arguments specs of one command's options and arguments (the editor's
// radio file is offered beside the command words, not here).
std::vector<std::string> zshSpecs(const CommandDefinition& command) {
    std::vector<std::string> specs;
    for (const OptionDefinition& option : command.options) {
        std::string exclusion;
        // The list in parentheses stops zsh from offering the other spellings once one is used: -q
        // and --quiet both start with (-q --quiet). An option that repeats gets * in its place, so
        // it stays on offer.
        if (!option.repeatable && option.names.size() > 1) exclusion = "(" + joined(option.names) + ")";
        for (const std::string& name : option.names) {
            const bool isLong = name.rfind("--", 0) == 0;
            std::string spec = option.repeatable ? "*" : exclusion;
            spec += name;
            // With = a long option takes its value after an equals sign or as the next word; with
            // + a short one takes it joined on or as the next word.
            if (option.kind != ValueKind::none) spec += isLong ? "=" : "+";
            spec += "[" + zshText(option.description) + "]";
            if (option.kind != ValueKind::none) spec += ":" + zshText(option.valueName) + ":" + zshAction(option);
            // Quoting comes last, around the finished spec, so that blanks and quotes in a
            // description stay in one shell word.
            specs.push_back(singleQuoted(spec));
        }
    }
    // Positions count from 1, as _arguments does, and a repeating argument uses none of them.
    int position = 1;
    if (command.name.empty()) return specs;
    for (const OptionDefinition& argument : command.arguments) {
        // A last argument that repeats takes every word after the others.
        const std::string at = argument.repeatable ? std::string("*") : std::to_string(position++);
        specs.push_back(singleQuoted(at + ":" + zshText(argument.valueName) + ":" + zshAction(argument)));
    }
    return specs;
}

// Writes the file helpers, then one _zok_editor function that completes the first word itself and
// hands later words to a branch for the command. The list must not be empty, and its first entry
// must be the editor's, because that entry's options are offered before the command word.
std::string zshScript(const std::vector<CommandDefinition>& commands) {
    std::ostringstream out;
    out << "#compdef zok-editor\n"
           "# zsh completion for zok-editor\n"
           "# Made by `zok-editor completion zsh` from the program's own command line.\n\n"
           "_zok_editor_radio_files() {\n    _files -g '*.(#i)(";
    std::string alternatives;
    // Gives alternatives such as fil|toml inside the glob, where (#i) ignores letter case and (-.)
    // keeps regular files, links to them included.
    for (const std::string& word : extensionWords()) alternatives += (alternatives.empty() ? "" : "|") + word;
    out << alternatives << ")(-.)'\n}\n\n";
    out << R"sh(_zok_editor_ports() {
    local -a ports
    ports=(COM1: COM2: /dev/ttyS*(N) /dev/ttyUSB*(N) /dev/ttyACM*(N) /dev/ttyAMA*(N) /dev/serial/by-id/*(N))
    if [[ $PREFIX == [/.~]* ]]; then
        _alternative 'ports:serial port:compadd -a ports' 'files:device:_files'
    else
        _wanted ports expl 'serial port' compadd -a ports
    fi
}

_zok_editor_radio_or_port() {
    if compset -P 'port:'; then
        _zok_editor_ports
    else
        _alternative 'files:radio file:_zok_editor_radio_files' 'radios:radio:compadd -S "" port:'
    fi
}

_zok_editor() {
    local curcontext=$curcontext state state_descr line ret=1
    typeset -A opt_args
    _arguments -C \
)sh";
    for (const std::string& spec : zshSpecs(commands.front())) out << "        " << spec << " \\\n";
    // The first word sets the state first, the later ones the state rest. The double colon in the
    // second spec narrows the words array to these arguments, so $words[1] is the command word in
    // the code below.
    out << "        '1: :->first' \\\n        '*:: :->rest' && return 0\n";
    out << "    case $state in\n    first)\n        local -a commands\n        commands=(\n";
    // _describe divides an entry at its colon into the word and its description. Radio files are
    // offered beside the commands because the first word may be either; ret becomes 0 if one of
    // them finds a match.
    for (const CommandDefinition& command : commands)
        if (!command.name.empty())
            out << "            " << singleQuoted(command.name + ":" + command.description) << "\n";
    out << "        )\n"
           "        _describe -t commands command commands && ret=0\n"
           "        _zok_editor_radio_files && ret=0\n"
           "        ;;\n    rest)\n        curcontext=${curcontext%:*:*}:zok-editor-$words[1]:\n"
           "        case $words[1] in\n";
    for (const CommandDefinition& command : commands) {
        if (command.name.empty()) continue;
        out << "        " << command.name << ")\n            _arguments";
        // The line continuation goes before each spec here, so the last spec ends the command and
        // && can follow it. The editor's specs above have it after them because two more specs
        // follow.
        for (const std::string& spec : zshSpecs(command)) out << " \\\n                " << spec;
        out << " && ret=0\n            ;;\n";
    }
    // The call at the end serves the first completion: zsh loads the file as the function's body,
    // which defines the functions and then has to run the real one.
    out << "        esac\n        ;;\n    esac\n    return ret\n}\n\n_zok_editor \"$@\"\n";
    return out.str();
}

} // namespace

std::string completionScript(const std::vector<CommandDefinition>& definition, const std::string& shell) {
    // The script completes the commands a user types; `completion` itself is the package's.
    std::vector<CommandDefinition> commands;
    // The filter keeps the order, so the editor's entry stays in front as the zsh script needs,
    // provided that it is listed.
    for (const CommandDefinition& command : definition)
        if (command.listed) commands.push_back(command);
    // A shell name other than zsh gives the bash script; the completion command lets only the two
    // names through.
    return shell == "zsh" ? zshScript(commands) : bashScript(commands);
}

} // namespace zok::cli
