s = "say ""If x Then"" now": t = 1
If s = "a:b" Then u = "Else"
