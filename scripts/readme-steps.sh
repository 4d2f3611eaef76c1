# The steps of the checks that type the README's commands: each step is
# named as it starts, and the first that fails stops the check loudly.
STEP=""
STARTED=$(date +%s)
step() {
    STEP=$*
    echo "== [$(($(date +%s) - STARTED)) s] $STEP"
}
die() {
    echo "FAIL: $STEP: $*" >&2
    exit 1
}
# Runs each line of the file in this shell, as a user types them one after
# the other (a cd holds for the lines after it), its output to LOG; the
# first line that fails shows the end of its output and stops the check.
runCommands() {
    exec 3<"$1"
    while IFS= read -r line <&3; do
        echo "\$ $line"
        echo "\$ $line" >>"$2"
        if ! eval "$line" >>"$2" 2>&1 </dev/null; then
            tail -40 "$2" >&2
            exec 3<&-
            die "$line"
        fi
    done
    exec 3<&-
}
