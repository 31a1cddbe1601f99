# xdotool steps for the screenshot tool: calibrate the sample graph turned 1.5° (518 x 365) on
# its axes, check "Eğik eksenler" and "Ölçeği göster", and digitize a few points of curve 1.
# The window fills the 1024 x 768 screen at (0, 0); the canvas inside starts at (226, 50).
# The turned picture has the axes' corner (x 10, y 0.1) at (90, 282), x 60 at (460, 291) and
# y 1e5 at (97, 34).
press() { xdotool mousemove "$1" "$2" click 1; sleep 0.2; }
canvas() { press $((226 + $1)) $((50 + $2)); }
type_into() { press "$1" "$2"; xdotool type --delay 30 "$3"; }

sleep 0.5
canvas 90 282; press 248 479    # x0 on the x axis, "xO Ata"
canvas 460 291; press 721 479   # x1 on the x axis, "x1 Ata"
canvas 90 282; press 189 363    # y0 on the y axis, "y0 Ata"
canvas 97 34; press 189 100     # y1 on the y axis, "y1 Ata"
type_into 248 439 10
type_into 721 439 60
type_into 189 404 0.1
type_into 189 60 1e5
press 502 445                   # "y Logaritmik"
press 392 470                   # "Eğik eksenler"
press 498 470                   # "Ölçeği göster"
press 40 534                    # x pattern "0.0"
press 40 630                    # y pattern "0.0"
press 77 52                     # "İlk / Başka Çizgi": line 1
for p in "128 272" "165 257" "203 239" "240 219" "278 198"; do
  canvas $p
done
xdotool mousemove $((226 + 430)) $((50 + 150))
sleep 0.5
