event ue_save;// Saves the order and its lines in one transaction.
long ll_row, ll_rows, ll_rc
integer li_answer
string ls_status, ls_msg
boolean lb_new

IF dw_header.AcceptText() <> 1 OR dw_lines.AcceptText() <> 1 THEN RETURN -1

ll_rows = dw_lines.RowCount()
IF ll_rows = 0 THEN
	li_answer = MessageBox("Save", "The order has no lines.~r~nSave it anyway?", &
		Question!, YesNo!, 2)
	IF li_answer = 2 THEN RETURN 0
END IF

lb_new = (dw_header.GetItemStatus(1, 0, Primary!) = NewModified!)
ls_status = dw_header.GetItemString(1, "status")

CHOOSE CASE ls_status
	CASE "C", "X"
		MessageBox("Save", "A ~"" + ls_status + "~" order cannot be changed.")
		RETURN -1
	CASE "N"
		IF lb_new THEN
			SELECT max(order_no) + 1 INTO :il_order_no FROM orders
			 WHERE branch = :is_branch
			 USING SQLCA;
			IF SQLCA.SQLCode <> 0 THEN
				ls_msg = SQLCA.SQLErrText
				GOTO failed
			END IF
			dw_header.SetItem(1, "order_no", il_order_no)
		END IF
	CASE ELSE
		// Orders in work keep their number
END CHOOSE

FOR ll_row = 1 TO ll_rows
	IF dw_lines.GetItemNumber(ll_row, "qty") <= 0 THEN
		dw_lines.ScrollToRow(ll_row)
		ls_msg = "Line " + String(ll_row) + " has no quantity."
		GOTO failed
	ELSEIF IsNull(dw_lines.GetItemString(ll_row, "item")) THEN
		dw_lines.DeleteRow(ll_row)
		ll_row --
		ll_rows --
		CONTINUE
	END IF
	dw_lines.SetItem(ll_row, "order_no", il_order_no)
NEXT

TRY
	ll_rc = dw_header.Update(TRUE, FALSE)
	IF ll_rc = 1 THEN ll_rc = dw_lines.Update(TRUE, FALSE)
	IF ll_rc = 1 THEN
		COMMIT USING SQLCA;
		dw_header.ResetUpdate()
		dw_lines.ResetUpdate()
	ELSE
		ROLLBACK USING SQLCA;
		RETURN -1
	END IF
CATCH (RuntimeError lre)
	ROLLBACK USING SQLCA;
	ls_msg = lre.GetMessage()
	GOTO failed
END TRY

this.Event ue_refresh_title()
RETURN 1

failed:
MessageBox("Save", ls_msg, StopSign!)
RETURN -1
end event
