Sub MergeSheets()
    Dim ws As Worksheet, dest As Worksheet
    Dim lastRow As Long, r As Long, c As Integer, n As Long
    Application.ScreenUpdating = False
    Set dest = ThisWorkbook.Worksheets("Summary")
    dest.Cells.ClearContents: n = 2
    For Each ws In ThisWorkbook.Worksheets
        If ws.Name = dest.Name Then GoTo NextSheet
        lastRow = ws.Cells(ws.Rows.Count, 1).End(xlUp).Row
        r = 2
        Do
            If IsEmpty(ws.Cells(r, 1)) Then Exit Do
            For c = 1 To 6
                Select Case VarType(ws.Cells(r, c).Value)
                Case vbString: dest.Cells(n, c) = Trim(ws.Cells(r, c))
                Case vbDate
                    dest.Cells(n, c) = Format(ws.Cells(r, c), "yyyy-mm-dd")
                Case Else
                    dest.Cells(n, c) = ws.Cells(r, c)
                End Select
            Next c
            n = n + 1: r = r + 1
        Loop Until r > lastRow
        While Application.CalculationState <> xlDone: DoEvents: Wend
NextSheet:
    Next ws
    If n = 2 Then
        MsgBox "Nothing to merge"
    Else
        dest.Range("A1:F1").Font.Bold = True
    End If
    Application.ScreenUpdating = True
End Sub
