# Promotion checks, sourced by tests/e2e/run: the game against the reference promotion server
# on a free loopback port. Each case checks the cache folder, the preferences and the server's
# request log. Uses run's $game, $work and check.

promo_server=${PROMO_SERVER:-$(dirname "$game")/promo-server}
examples="$repo/tools/promo-server/example"

# Starts a server over a copy of the example answers in folder $1; sets $base and $server_pid.
start_server() {
    local root=$1
    mkdir -p "$root"
    cp -r "$examples/." "$root/"
    "$promo_server" --port 0 --root "$root" >"$root/server.txt" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        base=$(sed -n 's/^promo-server listening on //p' "$root/server.txt" 2>/dev/null)
        [ -n "$base" ] && return 0
        sleep 0.05
    done
    echo "promo-server did not start"
    return 1
}
stop_server() {
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
}
# Plays the menu for $2 frames with data folder $1 against the running server.
play_menu() {
    local data=$1 frames=$2
    shift 2
    "$game" --headless --width 320 --height 180 --scene MainMenu --frames "$frames" \
        --data-dir "$data" --set "cp.host=$base" "$@"
}
# Requests in the log of server root $1 whose path is $2.
requests() { grep -c "\"path\":\"$2\"" "$1/requests.log" 2>/dev/null || true; }
pref() { # data folder, key: the stored string, or nothing
    python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["strings"].get(sys.argv[2], ""))' \
        "$1/prefs.json" "$2" 2>/dev/null
}
cache_files() { ls "$1/cp" 2>/dev/null | sort | paste -sd, -; }
all_media="bakery_icon.png,bakery_logo.png,farm_icon.png,farm_logo.png,farm_video.mp4,zoo_icon.png,zoo_logo.png"

# A day's first start: the slot list, the links and every named media file arrive.
root="$work/promo1"
data="$work/promo1-data"
start_server "$root"
play_menu "$data" 900 >"$work/promo1.txt" 2>&1
check "promotion day run exits 0" test $? -eq 0
check "the slot list is asked for with this game's name and no fingerprint" \
    grep -q '"path":"/getCPAppData","status":200,"body":{"gameId":"pizzaGMS","version":1,"userId":"[^"]*","existMD5":""}' "$root/requests.log"
check "the download-all links are asked for once" test "$(requests "$root" /getDownloadAllData)" -eq 1
check "every named media file is cached" test "$(cache_files "$data")" = "$all_media"
check "the cached files are the server's bytes" cmp -s "$data/cp/zoo_icon.png" "$root/files/zoo_icon.png"
check "the fingerprint is stored" test -n "$(pref "$data" NUVO_CPEXSTMD5)"
check "the slot list is stored" bash -c "python3 -c 'import json,sys; assert len(json.loads(sys.argv[1])[\"Slots\"]) == 7' '$(pref "$data" NUVO_CPEXSTSLTS)'"
check "the links are stored" grep -q 'store/developer' "$data/prefs.json"
md5=$(pref "$data" NUVO_CPEXSTMD5)

# The next start sends the fingerprint, fetches no media again and changes nothing.
cp "$data/prefs.json" "$work/promo1-prefs-before.json"
: >"$root/requests.log"
play_menu "$data" 300 >"$work/promo2.txt" 2>&1
check "the next start sends the stored fingerprint" grep -q "\"existMD5\":\"$md5\"" "$root/requests.log"
check "cached media are not fetched again" test "$(grep -c '"path":"/files/' "$root/requests.log")" -eq 0
# (The run counter counts every start.)
check "an unchanged list changes no other preference" python3 -c '
import json, sys
a, b = (json.load(open(f)) for f in sys.argv[1:])
for prefs in (a, b):
    prefs.get("ints", {}).pop("cmb_ud_Sessions", None)
sys.exit(a != b)' "$data/prefs.json" "$work/promo1-prefs-before.json"

# The server stops naming the zoo: its media are removed, an unfinished download is kept.
python3 - "$root/slots.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["slots"] = [s for s in doc["slots"] if "zoo" not in s["slotID"]]
json.dump(doc, open(sys.argv[1], "w"))
PY
echo half >"$data/cp/half.png.cptemp"
play_menu "$data" 300 >"$work/promo3.txt" 2>&1
check "media the server no longer names are removed" test "$(cache_files "$data")" = \
    "bakery_icon.png,bakery_logo.png,farm_icon.png,farm_logo.png,farm_video.mp4,half.png.cptemp"

# An empty slot list, and an answer without slots: every cached media file but downloads goes.
for answer in '{"slots": [], "MD5": "empty"}' '{"MD5": "noslots"}'; do
    echo "$answer" >"$root/slots.json"
    play_menu "$data" 300 >"$work/promo4.txt" 2>&1
    check "after '$answer' only unfinished downloads are left" test "$(cache_files "$data")" = "half.png.cptemp"
    check "after '$answer' its fingerprint is stored" grep -q "$(echo "$answer" | sed 's/.*"MD5": "\([a-z]*\)".*/\1/')" "$data/prefs.json"
done
stop_server

# Server faults on the slot list. Each: frames to play, fault, checks below.
promo_fault() { # name, fault spec for faults.json, frames
    local name=$1 fault=$2 frames=$3
    root="$work/fault-$name"
    data="$work/fault-$name-data"
    start_server "$root"
    echo "{\"/getCPAppData\": $fault}" >"$root/faults.json"
    play_menu "$data" "$frames" >"$work/fault-$name.txt" 2>&1
    code=$?
    stop_server
    check "$name: the game runs to its last frame" test $code -eq 0
    check "$name: no half-written file is kept" bash -c "! ls '$data/cp' 2>/dev/null | grep -q cptemp"
}

# 500 twice, then answered: asked again every 10 s, the error body goes to the crash report.
promo_fault 500 '{"fault": "500", "times": 2}' 1500
check "500: asked three times" test "$(requests "$root" /getCPAppData)" -eq 3
check "500: the error body is reported" grep -q "log: the promotion database is down" "$data/crash-report.log"
check "500: the address and status are reported" grep -q "log: $base/getCPAppData 500" "$data/crash-report.log"
check "500: the third answer is applied" test "$(cache_files "$data")" = "$all_media"

# 501: asked once, nothing stored, defaults stay.
promo_fault 501 '"501"' 1500
check "501: asked exactly once" test "$(requests "$root" /getCPAppData)" -eq 1
check "501: nothing is stored" test -z "$(pref "$data" NUVO_CPEXSTSLTS)$(pref "$data" NUVO_CPEXSTMD5)"
check "501: no media are fetched" test -z "$(cache_files "$data")"

# Garbage, a wrong-typed answer and null: logged, asked again, nothing stored.
for fault in garbage null; do
    promo_fault "$fault" "\"$fault\"" 1300
    check "$fault: asked again after 10 s" test "$(requests "$root" /getCPAppData)" -ge 2
    check "$fault: nothing is stored" test -z "$(pref "$data" NUVO_CPEXSTSLTS)"
done
check "garbage: the parse error is logged" grep -q "error: \[Common\] .*/getCPAppData: .*parse error" "$work/fault-garbage.txt"
root="$work/fault-wrongtype"
data="$work/fault-wrongtype-data"
start_server "$root"
echo '{"slots": "all of them", "MD5": 7}' >"$root/slots.json"
play_menu "$data" 1300 >"$work/fault-wrongtype.txt" 2>&1
stop_server
check "wrong types: logged as an error" grep -q "error: \[Common\] $base/getCPAppData: .*type must be array" "$work/fault-wrongtype.txt"
check "wrong types: asked again" test "$(requests "$root" /getCPAppData)" -ge 2
check "wrong types: nothing is stored" test -z "$(pref "$data" NUVO_CPEXSTSLTS)"

# A stalled answer holds no frame: the run ends on time and stores nothing.
promo_fault stall '"stall"' 300
check "stall: nothing is stored" test -z "$(pref "$data" NUVO_CPEXSTSLTS)"
check "stall: the game printed its last word" grep -q "^final:" "$work/fault-stall.txt"

# Media faults: an endless body cut off at the cap, a redirect to another scheme.
root="$work/media"
data="$work/media-data"
start_server "$root"
python3 - "$root/slots.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for s in doc["slots"]:
    if s["slotID"].startswith("zoo"):
        s["iconUrl"] += "?fault=endless"
        s["logoUrl"] += "?fault=redirect:ftp://127.0.0.1/zoo_logo.png"
json.dump(doc, open(sys.argv[1], "w"))
PY
play_menu "$data" 900 --set cp.maxMediaBytes=200000 >"$work/media.txt" 2>&1
stop_server
check "media faults: the game runs to its last frame" grep -q "^final:" "$work/media.txt"
check "media faults: the endless and redirected files are not cached" test "$(cache_files "$data")" = \
    "bakery_icon.png,bakery_logo.png,farm_icon.png,farm_logo.png,farm_video.mp4"
check "media faults: the endless file is asked for once" test "$(grep -c 'zoo_icon.png.*endless' "$root/requests.log")" -eq 1
check "media faults: the redirect is asked for once" test "$(grep -c 'zoo_logo.png' "$root/requests.log")" -eq 1

# Names that try to leave the cache folder stay inside it, each a plain file name.
promo_fault names '"names"' 900
check "names: files were downloaded" test -n "$(cache_files "$data")"
check "names: every cached name is plain" bash -c "ls '$data/cp' | grep -qvE '^[A-Za-z0-9._-]{1,140}\$' && exit 1 || exit 0"
check "names: nothing was written beside the cache folder" test "$(ls "$data" | grep -v -e '^app-set-id$' -e '^remote-config.json$' | sort | paste -sd, -)" = "cp,prefs.json"
check "names: nothing escaped the data folder" bash -c "! find '$work' -name escape.png -o -name passwd | grep -q ."

# A corrupt stored slot list: defaults, one error, and the server's unchanged list is applied.
root="$work/corrupt"
data="$work/corrupt-data"
start_server "$root"
play_menu "$data" 600 >/dev/null 2>&1
python3 - "$data/prefs.json" <<'PY'
import json, sys
prefs = json.load(open(sys.argv[1]))
prefs["strings"]["NUVO_CPEXSTSLTS"] = '{"Slots": [ {"slotID": '
json.dump(prefs, open(sys.argv[1], "w"))
PY
play_menu "$data" 600 >"$work/corrupt.txt" 2>&1
stop_server
check "corrupt cache: the error is logged" grep -q "can't parse slots" "$work/corrupt.txt"
check "corrupt cache: the list is fetched and stored anew" bash -c "python3 -c 'import json,sys; json.loads(sys.argv[1])' '$(pref "$data" NUVO_CPEXSTSLTS)'"
check "corrupt cache: the media stay" test "$(cache_files "$data")" = "$all_media"

# Remote config: fetched once the backend is ready, active from the next run on.
root="$work/rc"
data="$work/rc-data"
start_server "$root"
play_menu "$data" 300 --set "remoteConfig.url=$base/remote-config" >"$work/rc1.txt" 2>&1
check "remote config: both fetches complete" test "$(grep -c 'GamesIDs from rc' "$work/rc1.txt")" -eq 2
check "remote config: the second fetch is answered from the cache" test "$(requests "$root" /remote-config)" -eq 1
check "remote config: the fetched values are activated and kept" grep -q '"cross_promotion_enabled": "false"' "$data/remote-config.json"
echo '{not json' >"$root/remote_config.json"
play_menu "$data" 300 --set "remoteConfig.url=$base/remote-config" >"$work/rc2.txt" 2>&1
check "remote config: a garbage document faults the fetch" grep -q 'Fetch encountered an error.' "$work/rc2.txt"
check "remote config: and keeps the active values" grep -q '"cross_promotion_enabled": "false"' "$data/remote-config.json"
: >"$root/requests.log"
play_menu "$work/rc-fail-data" 300 --set "remoteConfig.url=$base/remote-config" --set backend.fail=true \
    >"$work/rc3.txt" 2>&1
check "backend unavailable: remote config is never asked" test "$(requests "$root" /remote-config)" -eq 0
check "backend unavailable: the promotions still arrive" test "$(requests "$root" /getCPAppData)" -eq 1
stop_server

# No server at all: the game runs on its defaults and stores nothing.
base="http://127.0.0.1:1"
play_menu "$work/offline-data" 300 >"$work/offline.txt" 2>&1
check "offline: the game runs to its last frame" test $? -eq 0
check "offline: nothing is stored" test -z "$(pref "$work/offline-data" NUVO_CPEXSTMD5)"
check "offline: no cache folder" test ! -e "$work/offline-data/cp"
"$game" --headless --width 320 --height 180 --scene MainMenu --frames 300 \
    --data-dir "$work/unset-data" >"$work/unset.txt" 2>&1
check "with no address set the game runs to its last frame" test $? -eq 0
check "with no address set nothing is stored" test ! -e "$work/unset-data/cp"
