lcSql = "SELECT * FROM customer " + ;
        "WHERE active"
IF lcSql == ;
   ""
ENDIF
