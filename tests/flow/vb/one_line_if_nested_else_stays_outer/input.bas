If a Then If b Then x Else y
