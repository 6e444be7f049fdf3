public function long of_retrieve (string as_filter, boolean ab_append);/* Retrieves the rows that match the filter; returns the row count or -1. */
long ll_rows, ll_i, ll_found
string ls_sql, ls_where, ls_parts[]
integer li_count

IF IsNull(as_filter) THEN as_filter = ""
li_count = of_split(as_filter, ";", ls_parts)

ls_where = ""
FOR ll_i = 1 TO li_count
	IF Trim(ls_parts[ll_i]) = "" THEN CONTINUE
	IF Len(ls_where) > 0 THEN ls_where += " AND "
	ls_where += "(" + ls_parts[ll_i] + ")"
NEXT

ls_sql = is_base_sql
IF Len(ls_where) > 0 THEN
	IF Pos(Upper(ls_sql), " WHERE ") > 0 THEN
		ls_sql += " AND " + ls_where
	ELSE
		ls_sql += " WHERE " + ls_where
	END IF
END IF

IF ids_data.SetSQLSelect(ls_sql) <> 1 THEN
	of_log("bad filter: " + as_filter)
	RETURN -1
END IF

IF NOT ab_append THEN ids_data.Reset()
ll_rows = ids_data.Retrieve(is_branch)

DO WHILE ll_rows < 0 AND ii_retries < 3
	ii_retries ++
	DISCONNECT USING itr_sql;
	CONNECT USING itr_sql;
	IF itr_sql.SQLCode <> 0 THEN EXIT
	ll_rows = ids_data.Retrieve(is_branch)
LOOP

IF ll_rows > 0 THEN
	ll_found = ids_data.Find("status = 'A'", 1, ll_rows)
	DO UNTIL ll_found <= 0
		ids_data.SetItem(ll_found, "flag", 1)
		IF ll_found = ll_rows THEN EXIT
		ll_found = ids_data.Find("status = 'A'", ll_found + 1, ll_rows)
	LOOP
END IF

RETURN ll_rows
end function
