Dim q = From c In customers
  Where c.Active
  Select c.Name
For Each n In q
  Print(n)
Next
