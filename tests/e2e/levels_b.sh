# The Unicorn, Animals and USA levels, sourced by tests/e2e/run. Uses run's $game, $work, $here,
# check, won_order, scene_order, spent_flag and enter_tile. Each level is entered from its tile on
# the level map and played by hand to its end screen, every stage in order; then a monkey plays
# each level and must leave nothing held.
levels_b=("4 Unicorn GameUnicorn" "5 Animals GameAnimals" "6 USA GameUSA")

for entry in "${levels_b[@]}"; do
    read -r tile name scene <<<"$entry"
    # The hand play of the Original level, moved to the moment this level opens: its first stage
    # starts 1.2 s after the tap on its tile, which enter_tile makes at 3 s + 2 s a swipe.
    enter_tile "$tile" >"$work/$name.input"
    start=$(awk -v k="$tile" 'BEGIN { printf "%.2f", 3.0 + 2.0 * k + 1.2 }')
    awk -v from="$start" '$1 == "at" { $2 = sprintf("%.2f", $2 + from) } { print }' \
        "$here/original_play.input" >>"$work/$name.input"
    spent_flag "$work/$name-data"
    out="$work/$name.txt"
    "$game" --headless --width 960 --height 540 --input "$work/$name.input" --frames 7500 \
        --data-dir "$work/$name-data" --set musicVolume=0 >"$out" 2>&1
    check "$name hand play exits 0" test $? -eq 0
    check "$name is entered from its tile and left for the menu" \
        test "$(scene_order "$out")" = "scene MainMenu opened,scene $scene opened,scene MainMenu opened"
    check "$name: every stage is won by hand, in order" test "$(won_order "$out")" = "$all_stages"
    check "$name reaches its end screen" grep -q '^\[EndScreenCanvas\] end screen' "$out"
    check "$name finds every hint record in its own folder" \
        bash -c "! grep -q 'InputRecords/.*: does not exist' '$out'"
    check "$name ends with nothing held" grep -q "^final: held item none, time scale 1$" "$out"

    "$here/monkey" $((tile * 13)) 60 >"$work/$name-monkey.input"
    out="$work/$name-monkey.txt"
    "$game" --headless --width 640 --height 360 --scene "$scene" --input "$work/$name-monkey.input" \
        --frames 6000 --data-dir "$work/$name-monkey-data" >"$out" 2>&1
    code=$?
    check "the monkey never crashes $name" test $code -eq 0
    # A crash's report (its signal and stack) is the end of its output.
    [ $code -eq 0 ] || tail -n 40 "$out"
    check "after the monkey $name can still be finished" grep -q "^level finished" "$out"
    check "the monkey leaves nothing held in $name" grep -q "^final: held item none, time scale 1$" "$out"
done
