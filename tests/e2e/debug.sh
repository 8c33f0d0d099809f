# Debug tools, sourced by tests/e2e/run after gate.sh (uses its gate_script). The panel opens
# from the parental gate's developer codes, shows the identity, the version and the frame
# rate, and its log window lists the run's log lines; the stage picker on it reloads the level
# at the chosen stage.

# Pixels of colour $2 (within $3) inside the area $4 (WxH+X+Y) of picture $1.
pixels_of() {
    convert "$1" -crop "$4" +repage -fuzz "$3" -fill black +opaque "$2" -fill white -opaque "$2" \
        -format "%[fx:round(mean*w*h)]" info:
}

# Menu, settings, privacy, the two developer codes; then the panel's log button.
gate_script privacy 5 8 1 7 ok 7 3 5 0 ok >"$work/debug.input"
printf 'at 6.0 move 135 105\nat 6.1 down\nat 6.2 up\n' >>"$work/debug.input"
out="$work/debug.txt"
"$game" --headless --width 960 --height 540 --input "$work/debug.input" --frames 420 \
    --data-dir "$work/debug-data" --screenshot "$work/debug.png" >"$out" 2>&1
check "debug panel run exits 0" test $? -eq 0
check "the developer codes open the debug panel" \
    bash -c "grep -A3 'developer codes entered' '$out' | grep -q 'debug panel shown'"
device=$(sed -n 's/^\[UserID\] AppSetID ready :\(.*\)$/\1/p' "$out" | head -1)
check "the identity view shows the device, the revision and the version" \
    grep -qE "^\[MBDebugPannel\] identity: device $device, revision [0-9a-f]{40}, version [0-9.]+$" "$out"
check "the frame-rate meter shows on the panel" \
    test "$(pixels_of "$work/debug.png" '#7fe08a' 25% 180x40+30+260)" -gt 120
check "the log window is revealed from the panel" grep -q '^\[QMDebugger\] log window shown' "$out"
log_text=$(pixels_of "$work/debug.png" '#d8e0f0' 25% 400x520+545+10)
check "the log window lists the run's log lines ($log_text text pixels)" test "$log_text" -gt 900
# The same run without the log button: the window stays invisible.
gate_script privacy 5 8 1 7 ok 7 3 5 0 ok >"$work/debug-nolog.input"
"$game" --headless --width 960 --height 540 --input "$work/debug-nolog.input" --frames 420 \
    --data-dir "$work/debug-data2" --screenshot "$work/debug-nolog.png" >/dev/null 2>&1
check "without the log button the log window stays hidden" \
    test "$(pixels_of "$work/debug-nolog.png" '#d8e0f0' 25% 400x520+545+10)" -lt 50
# The developer code alone opens nothing.
gate_script privacy 7 3 5 0 ok >"$work/debug-one.input"
"$game" --headless --width 960 --height 540 --input "$work/debug-one.input" --frames 300 \
    --data-dir "$work/debug-data3" >"$work/debug-one.txt" 2>&1
check "the second developer code alone opens no panel" bash -c "! grep -q 'debug panel shown' '$work/debug-one.txt'"

# The stage picker: the setting opens the panel in the level; its next button stores stage 1
# and the level reloads there.
printf 'at 2.0 move 440 195\nat 2.1 down\nat 2.2 up\n' >"$work/picker.input"
out="$work/picker.txt"
"$game" --headless --width 960 --height 540 --scene GameOriginal --set debug.panel=true \
    --input "$work/picker.input" --frames 400 --data-dir "$work/picker-data" \
    --screenshot "$work/picker.png" >"$out" 2>&1
check "picker run exits 0" test $? -eq 0
check "the setting opens the debug panel" grep -q 'debug panel shown' "$out"
check "the picker stores its choice" python3 -c "import json,sys; i=json.load(open(sys.argv[1]))['ints']; sys.exit(not (i['DebugStageIndex'] == 1 and i['DebugStage'] == 1))" "$work/picker-data/prefs.json"
check "the level reloads and starts at the chosen stage" \
    bash -c "sed -n '/stage 1 chosen/,\$p' '$out' | grep -q 'starting at stage 1 \"Add eggs and water\"'"
# A stored stage is where the level starts next time, with the stages before it in place.
out="$work/picked.txt"
"$game" --headless --width 960 --height 540 --scene GameOriginal --frames 60 \
    --data-dir "$work/picker-data" >"$out" 2>&1
check "a stored stage is where the level starts" grep -q '^stage 1 "Add eggs and water" started at 0.0 s' "$out"
check "and the stage before it is not played" bash -c "! grep -q '^stage 0 .*started' '$out'"
