# The Halloween, Christmas and Candy levels, sourced by tests/e2e/run. Uses run's $game, $work,
# $here, $repo, check, enter_tile, spent_flag, won_order, scene_order and all_stages.
#
# Each level is entered from its tile on the level map and played by hand with the Original's
# script: the themed levels keep the Original's placements, so the same drags win the same stages.
# A monkey then presses all over each level and must leave nothing held.

# Every themed picture stands in for an Original picture of the same name and size, so the
# kitchen's placements and colliders still fit it.
svg_size() { sed -n 's/.*<svg[^>]* width="\([0-9]*\)" height="\([0-9]*\)" viewBox="\([^"]*\)".*/\1 \2 \3/p' "$1" | head -1; }
for theme in halloween christmas candy; do
    odd=""
    for picture in "$repo/assets/sprites/$theme"/*.svg; do
        original="$repo/assets/sprites/original/$(basename "$picture")"
        [ -f "$original" ] && [ "$(svg_size "$picture")" = "$(svg_size "$original")" ] || odd="$odd $(basename "$picture")"
    done
    check "the $theme pictures each replace an Original picture of the same size:$odd" test -z "$odd"
done

themed_tiles=(1 2 3)
themed_scenes=(GameHalloween GameChristmas GameCandy)

# Plays the level of tile $1 from the map to its end screen and back to the menu; log in $2.
play_from_tile() {
    local tile=$1 out=$2
    local input="$out.input" start
    # The tap on the tile lands 3.0 + 2.0 * tile seconds in; the scene opens 1.6 s later.
    start=$(awk -v k="$tile" 'BEGIN { printf "%.2f", 3.0 + 2.0 * k + 1.6 }')
    enter_tile "$tile" >"$input"
    awk -v from="$start" '$1 == "at" { $2 = sprintf("%.2f", $2 + from) } $1 != "#" { print }' \
        "$here/original_play.input" >>"$input"
    spent_flag "$out.data"
    "$game" --headless --width 960 --height 540 --input "$input" --frames $(((104 + 2 * tile) * 60)) \
        --data-dir "$out.data" --set musicVolume=0 >"$out" 2>&1
    echo $? >"$out.code"
}

for i in 0 1 2; do
    play_from_tile "${themed_tiles[$i]}" "$work/themed-${themed_scenes[$i]}.txt" &
done
wait
for i in 0 1 2; do
    scene=${themed_scenes[$i]}
    out="$work/themed-$scene.txt"
    check "$scene by hand: the run exits 0" test "$(cat "$out.code")" = 0
    check "$scene by hand: entered from its tile and left for the menu" \
        test "$(scene_order "$out")" = "scene MainMenu opened,scene $scene opened,scene MainMenu opened"
    check "$scene by hand: every stage is won, in order" test "$(won_order "$out")" = "$all_stages"
    check "$scene by hand: the onboarding hand shows on each of stages 0 to 8" \
        test "$(grep -o 'hand shown for stage [0-9]*' "$out" | sort -u | wc -l)" -eq 9
    check "$scene by hand: the hints find the level's own records" \
        bash -c "! grep -q 'InputRecords/.*does not exist' '$out'"
    check "$scene by hand: the level ends on its end screen" grep -q '^\[EndScreenCanvas\] end screen:' "$out"
    check "$scene by hand: nothing is left held" grep -q '^final: held item none, time scale 1$' "$out"
done

# A monkey on each themed level, then the developer key to the end.
"$here/monkey" 11 90 >"$work/themed-monkey.input"
for scene in "${themed_scenes[@]}"; do
    (
    "$game" --headless --width 640 --height 360 --scene "$scene" --input "$work/themed-monkey.input" \
        --frames 9000 --data-dir "$work/themed-monkey-$scene" >"$work/themed-monkey-$scene.txt" 2>&1
    echo $? >"$work/themed-monkey-$scene.code"
    ) &
done
wait
for scene in "${themed_scenes[@]}"; do
    out="$work/themed-monkey-$scene.txt"
    code_file="$work/themed-monkey-$scene.code"
    check "$scene: the monkey never crashes the game" test "$(cat "$code_file")" = 0
    # A crash's report (its signal and stack) is the end of its output.
    [ "$(cat "$code_file")" = 0 ] || tail -n 40 "$out"
    check "$scene: after the monkey the level can still be finished" grep -q '^level finished' "$out"
    check "$scene: the monkey leaves no item held" grep -q '^final: held item none, time scale 1$' "$out"
done
