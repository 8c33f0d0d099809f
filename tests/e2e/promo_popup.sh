# The menu's promotion pop-up against the reference server, sourced by tests/e2e/run after
# promo.sh (start_server, stop_server) and gate.sh (the opener recorder, press_keys). A first run
# fetches the slots and their media; each case then opens the pop-up from the menu's button,
# taps a promotion and answers the gate.

# An input script: the menu's promotion button, then the pop-up's control $1 ("first" or
# "second" promotion, "close", or "none"), then the gate keys named in the remaining arguments.
popup_script() {
    local control=$1
    shift
    printf 'at 1.5 move 55 485\nat 1.6 down\nat 1.7 up\n'
    case $control in
    first) printf 'at 2.5 move 412 125\n' ;;
    second) printf 'at 2.5 move 547 125\n' ;;
    close) printf 'at 2.5 move 855 507\n' ;;
    none) return ;;
    esac
    printf 'at 2.6 down\nat 2.7 up\n'
    press_keys 35 "$@"
}
# Runs one case: name, control, keys...; the log is $work/popup-<name>.txt.
popup_run() {
    local name=$1
    shift
    popup_script "$@" >"$work/popup-$name.input"
    rm -f "$recorder.args"
    "$game" --headless --width 960 --height 540 --input "$work/popup-$name.input" --frames "${popup_frames:-420}" \
        --data-dir "$popup_data" --set "cp.host=$base" --set "os.urlOpener=$recorder" \
        --screenshot "$work/popup-$name.png" >"$work/popup-$name.txt" 2>&1
    check "pop-up run $name exits 0" test $? -eq 0
    sleep 0.2 # the recorder is a child process that may still be writing
}
pixel() { convert "$1" -format "%[pixel:p{$2}]" info: 2>/dev/null; }
colour() { convert "$1" -format '%[pixel:p{1,1}]' info: 2>/dev/null | sed 's/srgb(\(.*\))/srgba(\1,1)/'; }

root="$work/popup-server"
popup_data="$work/popup-data"
start_server "$root"
spent_flag "$popup_data"
play_menu "$popup_data" 600 >"$work/popup-fetch.txt" 2>&1
check "the pop-up's media are fetched" test -s "$popup_data/cp/zoo_icon.png"

# The server's permanent slot comes first.
popup_frames=200 popup_run shown none
check "the pop-up shows the first server slot's icon" \
    test "$(pixel "$work/popup-shown.png" 412,404)" = "$(colour "$root/files/bakery_icon.png")"
check "and its logo" test "$(pixel "$work/popup-shown.png" 412,440)" = "$(colour "$root/files/bakery_logo.png")"
check "the second button shows the other server slot" \
    test "$(pixel "$work/popup-shown.png" 547,404)" = "$(colour "$root/files/zoo_icon.png")"
check "each shown slot is counted" bash -c "grep -q qv_cp_bakery_ppb_ppb_dsply '$popup_data/analytics.jsonl' &&
    grep -q qv_cp_zoo_ppb_ppb_dsply '$popup_data/analytics.jsonl'"
popup_frames=200 popup_run tap first
check "a tap opens the gate and nothing else" test ! -e "$recorder.args"
check "the tap is counted" grep -q qv_cp_bakery_ppb_ppb_clck "$popup_data/analytics.jsonl"

popup_run pass second 1 9 8 0 ok
check "a grown-up's year opens the promoted app's store page, one argument" \
    bash -c "printf 'https://store.example.invalid/details?id=com.example.tinyzoo\n' | cmp -s - '$recorder.args'"
check "the visit is counted" grep -q qv_cp_zoo_ppb_ppb_olnk "$popup_data/analytics.jsonl"

for c in "child second 2 0 2 0 ok" "future first 2 9 9 9 ok" "empty first ok" "closed close"; do
    set -- $c
    popup_run "$@"
    check "pop-up case $1 opens nothing" test ! -e "$recorder.args"
done
check "the close button closes the pop-up" grep -q "menu pop-up closed" "$work/popup-closed.txt"
stop_server

# The very first start shows no way to a promotion: the menu's button is hidden until the child
# has played.
"$game" --headless --width 960 --height 540 --input "$work/popup-shown.input" --frames 200 \
    --data-dir "$work/popup-first-start" --screenshot "$work/popup-first.png" >"$work/popup-first.txt" 2>&1
check "the first start opens no pop-up" bash -c "! grep -q 'menu pop-up opened' '$work/popup-first.txt'"

# Nothing the game sent names the device beyond the app-set identifier: the slot request carries
# exactly it, and no request carries a header that could (an agent, cookies, a referrer).
check "the slot request's user id is the app-set identifier" \
    grep -q "\"userId\":\"$(cat "$popup_data/app-set-id")\"" "$root/requests.log"
check "the server notes the headers of each request" grep -q '"headers":\["Accept"' "$root/requests.log"
check "no request names the program or carries cookies" \
    bash -c "! grep -qiE '\"(User-Agent|Cookie|Referer|X-[^\"]*)\"' '$root/requests.log'"
