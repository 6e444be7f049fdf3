Attribute VB_Name = "Module1"
Option Explicit
' Sub Commented()
Private Declare Function GetTickCount Lib "kernel32" () As Long
Public Sub Main()
    Dim s As String: s = "End Sub"
    Rem End Sub here
    If x Then Exit Sub
End Sub
Private Function Add(ByVal a As Long, _
                     ByVal b As Long) As Long
    Add = a + b
End Function
Property Get Name() As String
    Name = m_name
End Property
Property Let Name(v As String)
    m_name = v
End Property
Sub Broken()
    x = 1
Sub Next1()
End Sub
