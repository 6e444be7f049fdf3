Private Sub cmdSave_Click()
    Dim db As DAO.Database, rs As DAO.Recordset
    Dim i As Integer, nRows As Long, sMsg As String
    On Error GoTo ErrHandler

    If Len(Trim$(txtName.Text)) = 0 Then
        MsgBox "Please enter a name.", vbExclamation, App.Title
        txtName.SetFocus
        Exit Sub
    ElseIf Not IsNumeric(txtAmount.Text) Then
        MsgBox "The amount must be a number.", _
               vbExclamation, App.Title
        Exit Sub
    End If

    Screen.MousePointer = vbHourglass
    Set db = OpenDatabase(App.Path & "\data.mdb")
    Set rs = db.OpenRecordset("SELECT * FROM Customers WHERE Name = '" & _
                              Replace(txtName.Text, "'", "''") & "'", dbOpenDynaset)
    With rs
        If .EOF Then .AddNew Else .Edit
        !Name = txtName.Text
        !Amount = CCur(txtAmount.Text)
        Select Case cboKind.ListIndex
            Case 0: !Kind = "Retail"
            Case 1, 2
                !Kind = "Wholesale"
                If chkExport.Value = vbChecked Then !Export = True
            Case Else
                !Kind = Null
        End Select
        .Update
    End With

    For i = 0 To lstItems.ListCount - 1
        If lstItems.Selected(i) Then
            nRows = nRows + 1
            If nRows > 100 Then
                sMsg = "Only the first 100 items were saved."
                Exit For
            End If
            db.Execute "INSERT INTO Items (Customer, Item) VALUES ('" & txtName.Text & _
                       "', '" & lstItems.List(i) & "')"
        End If
    Next i

    Do While DBEngine.Workspaces(0).Databases.Count > 1
        DBEngine.Workspaces(0).Databases(1).Close
    Loop

#If DEBUGMODE Then
    Debug.Print "saved "; nRows; " rows"
#Else
    LogLine "saved " & nRows
#End If

CleanUp:
    Screen.MousePointer = vbDefault
    If Not rs Is Nothing Then rs.Close: Set rs = Nothing
    If Not db Is Nothing Then db.Close: Set db = Nothing
    If Len(sMsg) Then MsgBox sMsg, vbInformation
    Exit Sub

ErrHandler:
    Select Case Err.Number
        Case 3022
            MsgBox "This customer exists already.", vbExclamation
            Resume CleanUp
        Case 3260
            If MsgBox("The file is locked. Try again?", vbRetryCancel) = vbRetry Then
                Resume
            Else
                Resume CleanUp
            End If
        Case Else
            MsgBox "Error " & Err.Number & ": " & Err.Description, vbCritical
            Resume CleanUp
    End Select
End Sub
