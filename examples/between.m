(* Is there a point strictly between y and z? *)
Exists[x, y < x && x < z]
