FUNCTION ImportCsv(tcFile)
   LOCAL lnHandle, lcLine, lnLine, lnField, laFields[1], llHeader, lnErrors
   lnErrors = 0
   lnLine = 0
   llHeader = .T.
   IF !FILE(tcFile)
      ERROR 1, tcFile
      RETURN .F.
   ENDIF
   lnHandle = FOPEN(tcFile)
   IF lnHandle < 0
      RETURN .F.
   ENDIF
   TRY
      DO WHILE !FEOF(lnHandle)
         lcLine = FGETS(lnHandle, 8192)
         lnLine = lnLine + 1
         IF llHeader
            llHeader = .F.
            LOOP
         ENDIF
         IF EMPTY(lcLine) OR LEFT(lcLine, 1) = "#"
            LOOP
         ENDIF
         lcLine = STRTRAN(lcLine, ["], [])
         FOR lnField = 1 TO ALINES(laFields, lcLine, 1 + 4, [;], [,])
            laFields[lnField] = ALLTRIM(laFields[lnField])
         NEXT
         IF ALEN(laFields) < 4
            lnErrors = lnErrors + 1
            IF lnErrors > 10
               EXIT
            ENDIF
            LOOP
         ENDIF
         INSERT INTO customer (custno, name, city, balance) ;
            VALUES (laFields[1], laFields[2], laFields[3], VAL(laFields[4]))
      ENDDO
   CATCH TO loError
      = MESSAGEBOX(loError.Message, 16, "Import")
      lnErrors = -1
   FINALLY
      = FCLOSE(lnHandle)
   ENDTRY
   RETURN lnErrors = 0
ENDFUNC
