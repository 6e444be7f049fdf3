Try
  Work()
Catch ex As IOException
  Log(ex)
Catch ex As Exception
  Throw
Finally
  Cleanup()
End Try
Done()
