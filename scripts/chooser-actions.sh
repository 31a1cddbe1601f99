# xdotool steps for the screenshot tool: open the graph chooser with "Grafik Değiştir".
sleep 0.5
xdotool mousemove 76 28 click 1
sleep 0.8
