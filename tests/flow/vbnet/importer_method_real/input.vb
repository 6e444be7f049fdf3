Public Function Import(path As String) As Integer
    Dim count = 0
    If Not File.Exists(path) Then
        Throw New FileNotFoundException("missing", path)
    End If
    Using reader As New StreamReader(path)
        Dim line As String = reader.ReadLine()
        Do While line IsNot Nothing
            Try
                Dim fields = line.Split(","c)
                If fields.Length < 3 OrElse
                   String.IsNullOrWhiteSpace(fields(0)) Then
                    line = reader.ReadLine()
                    Continue Do
                End If
                Select Case fields(2).ToUpperInvariant()
                    Case "A", "B"
                        Store(fields(0),
                              Decimal.Parse(fields(1)))
                    Case "SKIP" : count -= 1
                    Case Else
                        Log($"unknown kind {fields(2)}")
                End Select
                count += 1
            Catch ex As FormatException
                Log(ex.Message)
            Catch ex As Exception When count > 1000
                Exit Do
            Finally
                line = reader.ReadLine()
            End Try
        Loop
    End Using
    Dim late = From r In records
               Where r.Date > #1/1/2020#
               Select r
    For Each r In late
        If r.Amount = 0 Then Continue For
        r.Flag = True
    Next
    Return count
End Function
