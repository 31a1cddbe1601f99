# xdotool steps for the screenshot tool: open the magnifier with "Windows Büyüteci" and rest the
# pointer on curve 1 of the sample graph, near the marker at x = 40 (canvas from (226, 50)).
sleep 0.5
xdotool mousemove 188 662 click 1
sleep 0.5
xdotool mousemove $((226 + 310)) $((50 + 166))
sleep 0.8
