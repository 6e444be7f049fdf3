If a Then b Else c
