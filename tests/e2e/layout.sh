# Window shapes, safe areas and resizing, sourced by tests/e2e/run. Uses run's $game, $work, $here
# and check.

# Writes a script to $1 that resizes the window every frame from 0.5 s on for $2 seconds (to
# random sizes up to 640 x 360, and once a second to 1 x 1, 10000 x 100, 100 x 10000, 4:3 or
# 21:9), minimised for a moment first, and ends at 320 x 180.
resize_storm() {
    awk -v seconds="$2" 'BEGIN {
        srand(3)
        split("1 1,10000 100,100 10000,240 180,420 180", extreme, ",")
        print "at 0.05 minimise 0.3"
        for (i = 0; i < seconds * 60; i++) {
            size = (i % 60 == 0) ? extreme[(i / 60) % 5 + 1] : int(1 + rand() * 640) " " int(1 + rand() * 360)
            printf "at %.4f resize %s\n", 0.5 + i / 60, size
        }
        printf "at %.4f resize 320 180\n", 0.6 + seconds
    }' >"$1"
}

# Two pictures are the same frame: no pixel off by more than a quarter.
same_picture() { test "$(compare -metric AE -fuzz 25% "$1" "$2" null: 2>&1)" = 0; }

notch=22,10,22,0

# A minute of resizing on the menu: no crash, the insets too large for the smallest window are
# said once, and the menu looks as it does when the window never changed.
resize_storm "$work/storm-menu.input" 60
"$game" --headless --width 320 --height 180 --fixed-dt 0.0166667 --scene MainMenu \
    --input "$work/storm-menu.input" --frames 3700 --set "screen.safeArea=$notch" \
    --screenshot "$work/storm-menu.png" --data-dir "$work/storm1" >"$work/storm-menu.txt" 2>&1
check "a minute of resizing the menu exits 0" test $? -eq 0
check "insets larger than the window are said once" \
    test "$(grep -c 'insets are larger than' "$work/storm-menu.txt")" -eq 1
"$game" --headless --width 320 --height 180 --fixed-dt 0.0166667 --scene MainMenu --frames 3700 \
    --set "screen.safeArea=$notch" --screenshot "$work/still-menu.png" --data-dir "$work/storm2" \
    >/dev/null 2>&1
check "the menu is laid out again after the last resize" \
    same_picture "$work/still-menu.png" "$work/storm-menu.png"

# Resizing every frame while the level plays itself: every stage is still won and the tenth
# stage looks as it does in a window that never changed.
resize_storm "$work/storm-level.input" 20
"$game" --headless --width 320 --height 180 --fixed-dt 0.0166667 --scene GameOriginal \
    --complete-goals --input "$work/storm-level.input" --frames 1300 \
    --set "screen.safeArea=$notch" --screenshot "$work/storm-level.png" \
    --data-dir "$work/storm3" >"$work/storm-level.txt" 2>&1
check "resizing while playing exits 0" test $? -eq 0
check "resizing while playing wins the stages in order" \
    test "$(won_order "$work/storm-level.txt")" = 0,1,2,3,4,5,6,7,8,9,10
"$game" --headless --width 320 --height 180 --fixed-dt 0.0166667 --scene GameOriginal \
    --complete-goals --frames 1300 --seed 1 --set "screen.safeArea=$notch" \
    --screenshot "$work/still-level.png" --data-dir "$work/storm4" >/dev/null 2>&1
check "the level is laid out again after the last resize" \
    same_picture "$work/still-level.png" "$work/storm-level.png"

# A made-up safe area that is negative or unreadable is named in one line and play goes on.
for bad in "-5,0,0,0" "10,20" "a,b,c,d"; do
    "$game" --headless --width 320 --height 180 --scene MainMenu --frames 5 \
        --set "screen.safeArea=$bad" --data-dir "$work/badsafe" >"$work/badsafe.txt" 2>&1
    check "safe area '$bad' still plays" test $? -eq 0
    check "safe area '$bad' is named in one line" \
        test "$(grep -c "screen.safeArea \"$bad\"" "$work/badsafe.txt")" -eq 1
done

# The menu, the map, the first and tenth stage and the end screen in every window shape from
# 4:3 to 21:9 and with a notch look as they did when tests/e2e/screens/shapes was drawn (draw it
# again with tests/e2e/screens/draw_shapes after an intended change, and look at every picture).
"$here/screens/draw_shapes" "$game" "$work/shapes"
check "the window shape pictures are drawn" test $? -eq 0
for reference in "$here"/screens/shapes/*.png; do
    name=$(basename "$reference")
    rmse=$(compare -metric RMSE "$reference" "$work/shapes/$name" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
    off=$(compare -metric AE -fuzz 25% "$reference" "$work/shapes/$name" null: 2>&1)
    check "shape $name looks as before (difference $rmse, $off pixels off)" \
        awk -v rmse="${rmse:-1}" -v off="${off:-999999}" 'BEGIN { exit !(rmse <= 0.05 && off <= 288) }'
done
