u
0Inf