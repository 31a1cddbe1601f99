# xdotool steps for the screenshot tool: calibrate the sample graph like a user, start line 1,
# open "Otomatik Çıkarım", pick curve 1 with one press and add its points with Enter. The window
# fills the 1024 x 768 screen at (0, 0); the canvas inside starts at screen pixel (226, 50).
source "$(dirname "${BASH_SOURCE[0]}")/calibrate-sample-actions.sh"
xdotool key alt+o; sleep 0.5   # "Otomatik Çıkar"
canvas 246 205; sleep 3        # one press on curve 1, between two of its markers
xdotool key Return; sleep 1    # "Ekle"
