Imports System
Namespace N
    <Serializable>
    Public Class C
        Public Property Auto As Integer
        Public Property Name As String
            Get
                Return _n
            End Get
            Set(value As String)
                _n = value
            End Set
        End Property
        Public Sub New()
            Dim f = Function(x As Integer) x * 2
            Dim g = Sub(y As Integer)
                        Console.WriteLine(y)
                    End Sub
            list.ForEach(Sub(z)
                             Print(z)
                         End Sub)
        End Sub
        Public Shared Operator +(a As C, b As C) As C
            Return a
        End Operator
        Public MustOverride Sub Abstract()
        Public Async Function RunAsync(a As Integer,
                                       b As Integer) As Task(Of Integer)
            Return $"{a}"
        End Function
    End Class
    Interface I
        Sub M()
        Function F() As Integer
    End Interface
End Namespace
