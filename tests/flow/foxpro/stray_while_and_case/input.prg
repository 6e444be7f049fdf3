WHILE x
y = 1
CASE z
