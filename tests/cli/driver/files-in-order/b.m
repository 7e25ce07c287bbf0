B || x < y
