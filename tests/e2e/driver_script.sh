# Helpers for end-to-end scripts run through the driver: commands are added one by one,
# some under a name, the script runs in one driver, and a named command's JSON answer is
# checked with a Python expression over it (v).
#
#   script_start; add 'tap telaIniciar'; add 'get telaModelos' models; run_script "$driver"
#   expect models 'v["x"] == 0' "the model screen shows"

script_start() {
    commands=()
    unset named
    declare -gA named=()
    if [[ -n ${work:-} ]]; then rm -rf "$work"; fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/data" "$work/docs"
}

# add COMMAND [NAME]
add() {
    commands+=("$1")
    if [[ $# -gt 1 ]]; then named[$2]=${#commands[@]}; fi
}

run_script() {
    answers=$(printf '%s\n' "${commands[@]}" | "$1" --data "$work/data" --docs "$work/docs")
    local n
    n=$(grep -c '' <<<"$answers")
    [[ $n == "${#commands[@]}" ]] || fail "$n answers to ${#commands[@]} commands"
    local i=0 line
    while IFS= read -r line; do
        i=$((i + 1))
        if [[ $line == '{"error"'* ]]; then fail "refused: ${commands[$((i - 1))]}: $line"; fi
    done <<<"$answers"
}

answer() { sed -n "${named[$1]}p" <<<"$answers"; }

# value NAME EXPRESSION: the expression over the named answer, as Python prints it.
value() { python3 -c 'import json, sys; v = json.loads(sys.argv[1]); print(eval(sys.argv[2], {"v": v}))' "$(answer "$1")" "$2"; }

# expect NAME EXPRESSION MESSAGE
expect() { [[ $(value "$1" "$2") == True ]] || fail "$3: $(answer "$1" | cut -c1-400)"; }

fail() {
    echo "FAIL: $*"
    exit 1
}
