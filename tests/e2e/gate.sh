# Parental gate and review checks, sourced by tests/e2e/run. Uses run's $game, $work, check and
# spent_flag. The address opener is replaced by a recorder that writes its argument vector, one
# argument a line, so each case sees exactly what would have reached xdg-open.

recorder="$work/opener"
cat >"$recorder" <<'SH'
#!/bin/sh
printf '%s\n' "$@" >"$0.args"
SH
chmod +x "$recorder"

# The gate's keys in a 960x540 frame (pixels from the bottom-left corner).
key_pos() {
    case $1 in
    1) echo "551 402" ;; 2) echo "651 402" ;; 3) echo "751 402" ;;
    4) echo "551 320" ;; 5) echo "651 320" ;; 6) echo "751 320" ;;
    7) echo "551 237" ;; 8) echo "651 237" ;; 9) echo "751 237" ;;
    0) echo "651 155" ;; ok) echo "751 155" ;; close) echo "855 476" ;;
    esac
}
# Input lines pressing the gate keys named after $1, one every 0.3 s from $1 tenths of a second.
press_keys() {
    local t=$1 k
    shift
    for k in "$@"; do
        printf 'at %d.%d move %s\nat %d.%d down\nat %d.%d up\n' $((t / 10)) $((t % 10)) "$(key_pos "$k")" \
            $(((t + 1) / 10)) $(((t + 1) % 10)) $(((t + 2) / 10)) $(((t + 2) % 10))
        t=$((t + 3))
    done
}
# An input script: the settings gear, then the legal button $1 ("privacy" or "terms"), then the
# keys named in the remaining arguments, one every 0.3 s.
gate_script() {
    local link=$1
    shift
    printf 'at 0.5 move 905 485\nat 0.6 down\nat 0.7 up\n'
    if [ "$link" = privacy ]; then printf 'at 1.5 move 490 175\n'; else printf 'at 1.5 move 615 175\n'; fi
    printf 'at 1.6 down\nat 1.7 up\n'
    press_keys 25 "$@"
}
# Runs one gate case: name, link, keys...; leaves the log in $work/gate-<name>.txt.
gate_run() {
    local name=$1
    shift
    gate_script "$@" >"$work/gate-$name.input"
    rm -f "$recorder.args"
    "$game" --headless --width 960 --height 540 --input "$work/gate-$name.input" --frames 420 \
        --data-dir "$work/gate-$name" --set "os.urlOpener=$recorder" "${gate_sets[@]}" \
        --screenshot "$work/gate-$name.png" >"$work/gate-$name.txt" 2>&1
    check "gate run $name exits 0" test $? -eq 0
    sleep 0.2 # the recorder is a child process that may still be writing
}
gate_sets=()

# A birth year old enough opens the address, and only it reaches the opener.
gate_run pass privacy 1 9 8 0 ok
check "a grown-up's year opens the privacy notice, one argument" \
    bash -c "printf 'https://quillmoor.example.invalid/privacy\n' | cmp -s - '$recorder.args'"
gate_run terms terms 1 9 7 5 ok
check "the terms link opens the terms page" \
    bash -c "printf 'https://quillmoor.example.invalid/terms\n' | cmp -s - '$recorder.args'"

# Answers that must not pass: a child's year, a year to come, an empty entry, the close button
# mid-entry, and five digits of which only four are kept.
for c in "child 2 0 2 0 ok" "future 2 9 9 9 ok" "empty ok" "closed 1 9 8 close ok" "long 1 9 8 0 5 ok"; do
    set -- $c
    name=$1
    shift
    gate_run "$name" privacy "$@"
    if [ "$name" = long ]; then
        check "five digits keep the first four, which pass" test -s "$recorder.args"
    else
        check "gate case $name opens nothing" test ! -e "$recorder.args"
    fi
done
check "the wrong-answer message shows after a wrong year" grep -q "wrong answer" "$work/gate-child.txt"
gate_run thrice privacy 2 0 2 0 ok 2 0 2 1 ok 2 0 2 2 ok 1 9 8 0 ok
check "three wrong answers close the gate; a right year after it opens nothing" test ! -e "$recorder.args"
check "the gate says it closed after three wrong answers" grep -q "three wrong answers" "$work/gate-thrice.txt"

# Addresses that are not http or https are refused after the gate and never reach the opener.
for bad in "file:///etc/passwd" "javascript:alert(1)" "-n" "HTTPS-like:https://x"; do
    gate_sets=(--set "legal.privacyUrl=$bad")
    gate_run refused privacy 1 9 8 0 ok
    check "'$bad' is refused and logged" grep -qF "refused to open '$bad'" "$work/gate-refused.txt"
    check "'$bad' never reaches the opener" test ! -e "$recorder.args"
done
gate_sets=()

# The varied question: the gate shows a multiplication, and a birth year does not answer it.
gate_sets=(--set gate.question=multiplication)
gate_run times privacy 1 9 8 0 ok
check "the multiplication gate logs its question" grep -q "gate asks [0-9] x [0-9]" "$work/gate-times.txt"
check "a birth year does not answer a multiplication" test ! -e "$recorder.args"
gate_sets=()

# The review prompt: entering a level from the map asks for it, at most once a day, across
# restarts; the clock is moved forward with clock.offsetHours.
enter_tile 0 >"$work/review.input"
spent_flag "$work/review"
review_run() { # offset hours; prints how many review flows were launched
    "$game" --headless --width 960 --height 540 --input "$work/review.input" --frames 300 \
        --data-dir "$work/review" --set "clock.offsetHours=$1" 2>&1 | grep -c "review flow launched"
}
check "the first level entered asks for a review" test "$(review_run 0)" -eq 1
check "the same day, after a restart, no second review" test "$(review_run 0)" -eq 0
check "23 hours later still none" test "$(review_run 23)" -eq 0
check "a day later the review is asked again" test "$(review_run 24.1)" -eq 1
check "and then not again that day" test "$(review_run 30)" -eq 0
