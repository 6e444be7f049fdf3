If a Then x: y Else z
If b Then p : q
