Option Explicit
Class Counter
  Private m_n
  Public Property Get Value()
    Value = m_n
  End Property
  Public Sub Increment(): m_n = m_n + 1: End Sub
End Class
Function Main()
  Dim c: Set c = New Counter
  c.Increment
  Main = c.Value
End Function
