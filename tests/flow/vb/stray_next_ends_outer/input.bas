a = 1
Next
b = 2
