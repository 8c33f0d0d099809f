# The parents' "More games" page against the reference server's cloud storage: each page mode
# shows its media, the video plays, and a broken video leaves its still picture. Sourced by
# tests/e2e/run after promo.sh (start_server, stop_server). Uses run's $game, $work and check.

# The colour of pixel $2,$3 (from the top left) of picture $1 as #RRGGBB.
pixel() { convert "$1" -format '%[hex:p{'"$2,$3"'}]' info: 2>/dev/null | cut -c1-6; }
# Whether colours $1 and $2 (RRGGBB) are within 24 of each other in every channel.
near() {
    python3 -c 'import sys; a, b = sys.argv[1], sys.argv[2]
sys.exit(0 if all(abs(int(a[i:i+2], 16) - int(b[i:i+2], 16)) <= 24 for i in (0, 2, 4)) else 1)' "$1" "$2"
}
not_near() { ! near "$1" "$2"; }
# Runs the menu twice with data folder $1 and "promo_games" $2, opening the page in the second
# run and saving its last frame as $3: the first run fetches the new remote values, the second
# one uses them (fetched values count from the next start).
page_run() {
    local data=$1 games=$2 shot=$3
    python3 - "$root/remote_config.json" "$games" <<'PY'
import json, sys
json.dump({"cross_promotion_enabled": "true", "promo_games": sys.argv[2]}, open(sys.argv[1], "w"))
PY
    for run in first second; do
        "$game" --headless --width 640 --height 360 --scene MainMenu --frames 330 \
            --input "$here/promo_pages.input" --data-dir "$data" --set "cp.host=$base" \
            --set "remoteConfig.url=$base/remote-config" --set "promo.storageUrl=$base/files" \
            --screenshot "$shot" >"$shot.$run.txt" 2>&1
    done
}

root="$work/pages"
start_server "$root"
farm_video="showVideo:tinyfarm;com.example.tinyfarm;Tiny Farm;100000002"

# The video page: the promoted video is downloaded into its file and plays over the still.
page_run "$work/pages-video" "$farm_video" "$work/page-video.png"
check "pages: the second run exits 0" test $? -eq 0
check "pages: the promoted video is kept as the server's bytes" \
    cmp -s "$work/pages-video/PromoVideo-tinyfarm.mp4" "$root/files/GamesVideos/tinyfarm.mp4"
check "pages: the video's fetch date is stored" grep -q LastPromoVideoFetchDate "$work/pages-video/prefs.json"
check "pages: a frame of the farm video shows, not the still picture" \
    near "$(pixel "$work/page-video.png" 200 180)" BFE8A0
check "pages: the video plays without an error" bash -c "! grep -q VideoPlayer '$work/page-video.png.second.txt'"

# A video cut short in the storage: the page keeps its still picture and says so once.
head -c 20000 "$root/files/GamesVideos/tinyfarm.mp4" >"$root/files/GamesVideos/cut.mp4"
mv "$root/files/GamesVideos/cut.mp4" "$root/files/GamesVideos/tinyfarm.mp4"
page_run "$work/pages-broken" "$farm_video" "$work/page-broken.png"
check "pages: a broken video shows the still picture" \
    near "$(pixel "$work/page-broken.png" 200 180)" FFE8B0
check "pages: a broken video is reported in one line" \
    test "$(grep -c 'VideoPlayer.*still picture' "$work/page-broken.png.second.txt")" -eq 1

# The icon page: two apps with their icons (the list skips this game and apps without icons).
page_run "$work/pages-icons" \
    "showIcons;com.example.tinypizzeria;Tiny Pizzeria;100000000;com.example.nomedia;No Media;9;com.example.tinybakery;Tiny Bakery;100000001;com.example.tinyfarm;Tiny Farm;100000002" \
    "$work/page-icons.png"
check "pages: the icons are kept as wrapped files" \
    test "$(($(stat -c %s "$work/pages-icons/IconImage-tinyfarm.dat") - $(stat -c %s "$root/files/GamesIcons/tinyfarm.png")))" -eq 28
check "pages: the first icon shows the bakery's picture" \
    not_near "$(pixel "$work/page-icons.png" 233 173)" FFFFFF
check "pages: the second icon shows the farm's picture" \
    not_near "$(pixel "$work/page-icons.png" 407 173)" FFFFFF

# The gallery page: the apps' pictures, one page at a time.
page_run "$work/pages-gallery" \
    "showGallery;com.example.tinybakery;Tiny Bakery;100000001;com.example.tinyzoo;Tiny Zoo;100000003" \
    "$work/page-gallery.png"
check "pages: the gallery shows the bakery's picture" \
    near "$(pixel "$work/page-gallery.png" 200 173)" F8D0E0
stop_server
