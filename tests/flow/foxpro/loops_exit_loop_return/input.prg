DO WHILE .T.
  IF EOF()
    EXIT
  ENDIF
  IF deleted
    SKIP
    LOOP
  ENDIF
  SKIP
ENDDO
RETURN lnCount
