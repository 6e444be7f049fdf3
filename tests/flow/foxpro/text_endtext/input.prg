TEXT TO lcHtml NOSHOW TEXTMERGE
  <p>IF this were code, ENDIF would close it</p>
  * and this would be a comment
ENDTEXT
IF EMPTY(lcHtml)
  RETURN
ENDIF
