SCAN FOR lActive
  REPLACE nTotal WITH nTotal + 1
ENDSCAN
FOR i = 1 TO 10
  a[i] = i
ENDFOR
FOR EACH loItem IN loList
  loItem.Refresh()
NEXT loItem
