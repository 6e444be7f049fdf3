<Obsolete("no")>
Dim d = #1/31/2000#
If d < #12:30 PM# Then Stop
#Region "inner"
x = 1
#End Region
