lcList = STRTRAN(lcList, [;], [,])
IF lcList == [it's "quoted"]
  laItems[1] = [x]
ENDIF
