x > y && A
