Try
  A()
Catch
  Try
    B()
  Catch ex As Exception
    C()
  End Try
End Try
