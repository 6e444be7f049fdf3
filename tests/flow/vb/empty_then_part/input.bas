If a Then Else b
