# Hints, the idle highlight and the onboarding hand, sourced by tests/e2e/run. Uses run's $game,
# $work, check, won_order, $all_stages and debug.sh's pixels_of.

# The whole level through its hints alone: the attract mode presses nothing but the hint button,
# and every stage, the toppings and the knife's included, is won by what its hint shows.
out="$work/hints-alone.txt"
"$game" --headless --width 960 --height 540 --autoplay --data-dir "$work/hints-alone" >"$out" 2>&1
check "hints alone: the run exits 0" test $? -eq 0
check "hints alone: every stage is won in order" test "$(won_order "$out")" = "$all_stages"
check "hints alone: no stage is finished without its hint" bash -c "! grep -q 'finished for the viewer' '$out'"
check "hints alone: the knife and three toppings are shown" \
    bash -c "grep -c 'replaying 9-topping' '$out' | grep -qx 3 && grep -q 'replaying the knife' '$out'"
check "hints alone: time runs at its pace at the end" grep -q "^final: held item none, time scale 1$" "$out"

# Pictures of a hint in the middle of its replay: at the topping stage, the hand carries a
# topping from the strip over the pizza, drawn above the strip.
stage_data() { # folder, stage: a data folder whose level starts at that stage, onboarding done
    mkdir -p "$1"
    printf '{"floats":{},"ints":{"DebugStage":%d,"ONBOARDINGFINISHED":1,"FIRSTTIME":0},"strings":{}}' "$2" \
        >"$1/prefs.json"
}
sleeve='#3f8fe0'
printf 'at 3.0 move 890 470\nat 3.1 down\nat 3.2 up\n' >"$work/hint-press.input"
stage_data "$work/mid-replay" 9
"$game" --headless --width 960 --height 540 --scene GameOriginal --input "$work/hint-press.input" \
    --frames 205 --data-dir "$work/mid-replay" --screenshot "$work/mid-replay.png" >"$work/mid-replay.txt" 2>&1
check "mid-replay: the topping hint replays" grep -q 'replaying 9-topping' "$work/mid-replay.txt"
check "mid-replay: the hand is drawn" test "$(pixels_of "$work/mid-replay.png" "$sleeve" 4% 960x540+0+0)" -gt 200
check "mid-replay: the hand is on its way over the pizza, past the strip" \
    test "$(pixels_of "$work/mid-replay.png" "$sleeve" 4% 700x540+130+0)" -gt 200
stage_data "$work/topping-hint" 9
"$game" --headless --width 960 --height 540 --scene GameOriginal --input "$work/hint-press.input" \
    --frames 500 --data-dir "$work/topping-hint" >"$work/topping-hint.txt" 2>&1
check "the topping hint's done press wins the stage" grep -q '^stage 9 "Add toppings" won' "$work/topping-hint.txt"
check "the topping hint leaves nothing held" grep -q "^final: held item none, time scale 1$" "$work/topping-hint.txt"
# The knife's stage: the knife saws on the board until every vegetable is cut, then lets go.
stage_data "$work/knife-hint" 8
"$game" --headless --width 960 --height 540 --scene GameOriginal --input "$work/hint-press.input" \
    --frames 900 --data-dir "$work/knife-hint" >"$work/knife-hint.txt" 2>&1
check "the knife's hint cuts every vegetable and wins the stage" \
    bash -c "grep -q 'replaying the knife' '$work/knife-hint.txt' && grep -q '^stage 8 \"Cut the vegetables\" won' '$work/knife-hint.txt'"

# The idle highlight: four seconds without a press darken the scene, and the flour stays bright
# above the darkness.
stage_data "$work/idle" 0
for frames in 150 500; do
    "$game" --headless --width 960 --height 540 --scene GameOriginal --frames $frames \
        --data-dir "$work/idle" --screenshot "$work/idle-$frames.png" >/dev/null 2>&1
done
bright() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
check "idle: the scene darkens" awk -v a="$(bright "$work/idle-150.png" 960x540+0+0)" \
    -v b="$(bright "$work/idle-500.png" 960x540+0+0)" 'BEGIN { exit !(b < a * 0.8) }'
check "idle: the flour stays above the darkness" awk -v a="$(bright "$work/idle-150.png" 80x120+165+235)" \
    -v b="$(bright "$work/idle-500.png" 80x120+165+235)" 'BEGIN { exit !(b > a * 0.9) }'

# The onboarding hand taps down on the item (its pressed picture) and raises its finger again.
tap_marks() { pixels_of "$1" '#ff8a3d' 6% 300x140+300+200; }
for frames in 100 130; do
    "$game" --headless --width 960 --height 540 --scene GameOriginal --frames $frames \
        --data-dir "$work/hand-$frames" --screenshot "$work/hand-$frames.png" >/dev/null 2>&1
done
check "the hand taps down while it drags" test "$(tap_marks "$work/hand-100.png")" -gt 40
check "the hand raises its finger at the target" test "$(tap_marks "$work/hand-130.png")" -lt 10
