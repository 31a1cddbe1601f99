# xdotool steps for the screenshot tool: calibrate the sample graph like a user and digitize
# curve 1 on line 1 and curve 2 on line 2. The window fills the 1024 x 768 screen at (0, 0);
# the canvas inside starts at screen pixel (226, 50).
source "$(dirname "${BASH_SOURCE[0]}")/calibrate-sample-actions.sh"
for p in "125 267" "162 251" "199 232" "236 211" "273 189" "310 165" "347 140" "384 114" "421 87"; do
  canvas $p
done
press 77 52                    # line 2
for p in "162 128" "236 183" "310 217" "384 237"; do
  canvas $p
done
xdotool mousemove $((226 + 300)) $((50 + 150))
sleep 0.5
