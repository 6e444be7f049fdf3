IF a THEN b: c
IF d THEN :
  e
END IF
FOR i = 1 TO 3: PRINT i: NEXT
