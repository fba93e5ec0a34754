# zok-editor trace of 2026-12-24 23:53:07 UTC: seconds since then, port, sent (to the radio) or recv (from the radio) in hexadecimal
0.000169 /dev/nonexist open
0.000305 /dev/nonexist fault 68
