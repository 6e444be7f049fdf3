DECLARE SUB Greet (n$)
DEF FNSquare (x) = x * x
CLS
CALL Greet("x")
SUB Greet (n$) STATIC
  PRINT "END SUB"; n$ ' END SUB
END SUB
DEF FNTwice (x)
  FNTwice = x * 2
END DEF
FUNCTION Area (w, h)
  Area = w * h: END FUNCTION
