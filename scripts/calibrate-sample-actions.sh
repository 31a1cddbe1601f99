# xdotool steps shared by the screenshot scripts: calibrate the sample graph like a user, choose the
# "0.0" patterns and start line 1. The window fills the 1024 x 768 screen at (0, 0); the canvas
# inside starts at screen pixel (226, 50). Defines press, canvas and type_into for the caller.
press() { xdotool mousemove "$1" "$2" click 1; sleep 0.15; }
canvas() { press $((226 + $1)) $((50 + $2)); }
type_into() { press "$1" "$2"; xdotool type --delay 30 "$3"; }

canvas 88 278; press 248 463   # x0 reference, "xO Ata"
canvas 458 278; press 711 463  # x1 reference, "x1 Ata"
canvas 88 278; press 190 347   # y0 reference, "y0 Ata"
canvas 88 30; press 190 100    # y1 reference, "y1 Ata"
type_into 248 422 10
type_into 711 422 60
type_into 190 389 0.1
type_into 190 60 1e5
press 40 534                   # x pattern "0.0"
press 40 630                   # y pattern "0.0"
press 77 52                    # "İlk / Başka Çizgi": line 1
