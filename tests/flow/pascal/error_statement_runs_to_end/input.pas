begin a := 1
