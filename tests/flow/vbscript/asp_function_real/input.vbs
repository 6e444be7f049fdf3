Function RenderOrders(conn, customerId)
  Dim rs, html, total, i
  Set rs = CreateObject("ADODB.Recordset")
  rs.Open "SELECT * FROM Orders WHERE CustomerId = " & CLng(customerId), conn
  If rs.EOF Then
    RenderOrders = "<p>No orders.</p>"
    rs.Close: Exit Function
  End If
  html = "<table>" & vbCrLf
  Do Until rs.EOF
    i = i + 1
    If i Mod 2 = 0 Then html = html & "<tr class=""even"">" Else html = html & "<tr>"
    html = html & "<td>" & Server.HTMLEncode(rs("Item")) & "</td>"
    Select Case rs("Status")
      Case "open": html = html & "<td>open</td>"
      Case "shipped", "done"
        html = html & "<td>" & rs("Status") & "</td>"
        total = total + rs("Amount")
      Case Else
        html = html & "<td>?</td>"
    End Select
    html = html & "</tr>" & vbCrLf
    rs.MoveNext
  Loop
  rs.Close
  RenderOrders = html & "</table><p>Total: " & FormatCurrency(total) & "</p>"
End Function
