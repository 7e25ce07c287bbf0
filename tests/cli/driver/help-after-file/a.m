A && B
