DO CASE
  * comments may stand before the first CASE
CASE nMode = 1
  x = 1
CASE nMode = 2
OTHERWISE
  x = 0
  y = 0
ENDCASE
