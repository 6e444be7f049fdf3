Dim rs, sql
Set rs = Server.CreateObject("ADODB.Recordset")
sql = "SELECT * FROM t WHERE a = 'x'"
rs.Open sql, conn
Do Until rs.EOF
  If rs("ok") Then Response.Write rs("name") & "<br>" Else Response.Write "-"
  rs.MoveNext
Loop
rs.Close
