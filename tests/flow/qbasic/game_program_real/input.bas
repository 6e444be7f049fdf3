DECLARE SUB DrawBoard ()
DEFINT A-Z
CLS
score = 0: lives = 3
DO
  GOSUB ReadKey
  SELECT CASE k$
    CASE "q", "Q": EXIT DO
    CASE "p"
      DO: LOOP WHILE INKEY$ = ""
    CASE CHR$(0) + "H"
      IF y > 1 THEN y = y - 1 ELSE BEEP
    CASE ELSE
      FOR i = 1 TO 10
        IF board(i) = x THEN score = score + 10: EXIT FOR
      NEXT i
  END SELECT
  IF lives = 0 THEN
    PRINT "Game over"
    END
  ELSEIF score > 1000 THEN
    PRINT "You win"
  END IF
  WHILE TIMER - t! < .1: WEND
LOOP UNTIL lives = 0
END
ReadKey:
  k$ = INKEY$
  IF k$ = "" GOTO ReadKey
RETURN
