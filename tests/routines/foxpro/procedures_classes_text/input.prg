* main program
DO setup
PROCEDURE setup
  LPARAMETERS x
  * PROCEDURE commented
  x = "PROCEDURE in string" && PROCEDURE
  TEXT TO lc
    PROCEDURE in text
  ENDTEXT
ENDPROC

FUNC addem(a, b)
  RETURN a + b

* trailing comment
DEFINE CLASS myform AS Form
  PROCEDURE Init
    THIS.Caption = [hi]
  ENDPROC
  PROTECTED PROCEDURE cmd1.Click
    WAIT WINDOW 'x'
ENDDEFINE
