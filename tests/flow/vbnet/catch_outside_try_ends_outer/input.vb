x = 1
Catch
y = 2
