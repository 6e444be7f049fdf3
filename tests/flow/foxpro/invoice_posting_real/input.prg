*!* PostInvoices: moves the approved invoices of a period to the ledger.
*!* Returns the number of invoices posted, or -1 when the period is closed.
PROCEDURE PostInvoices
LPARAMETERS tdFrom, tdTo, tlPreview
LOCAL lnPosted, lnSelect, lcAlias, llOk, lnAmount, laTotals[3]

lnSelect = SELECT()
lnPosted = 0
STORE 0 TO laTotals

IF EMPTY(tdFrom) OR EMPTY(tdTo) OR tdFrom > tdTo
   = MESSAGEBOX("Please enter a valid period.", 48, _screen.Caption)
   RETURN -1
ENDIF

IF !USED("invoice")
   USE invoice IN 0 SHARED AGAIN ORDER tag invno
ENDIF
IF !USED("ledger")
   USE ledger IN 0 SHARED
ENDIF

SELECT period
LOCATE FOR BETWEEN(tdFrom, pstart, pend)
IF FOUND() AND period.closed
   WAIT WINDOW "Period " + DTOC(tdFrom) + " is closed." NOWAIT
   RETURN -1
ENDIF

SELECT invoice
SET ORDER TO TAG invdate
SCAN FOR BETWEEN(invdate, tdFrom, tdTo) AND status = "A"
   lnAmount = invoice.net * (1 + invoice.vatrate / 100)
   DO CASE
   CASE invoice.type = "C"      && credit note
      lnAmount = -lnAmount
      laTotals[2] = laTotals[2] + lnAmount
   CASE invoice.type = "I"
      laTotals[1] = laTotals[1] + lnAmount
   CASE INLIST(invoice.type, "X", "V")
      * Voided documents are skipped but counted
      laTotals[3] = laTotals[3] + 1
      LOOP
   OTHERWISE
      = STRTOFILE("Unknown type " + invoice.type + CHR(13), "post.log", 1)
      LOOP
   ENDCASE

   IF tlPreview
      ? invoice.invno, lnAmount
   ELSE
      INSERT INTO ledger (account, amount, docno, docdate) ;
         VALUES (invoice.account, lnAmount, invoice.invno, invoice.invdate)
      REPLACE status WITH "P", posted WITH DATETIME() IN invoice
   ENDIF
   lnPosted = lnPosted + 1
   IF lnPosted % 100 = 0
      WAIT WINDOW "Posted " + TRANSFORM(lnPosted) NOWAIT
   ENDIF
ENDSCAN

FOR lnI = 1 TO ALEN(laTotals)
   IF laTotals[lnI] <> 0
      = STRTOFILE(TRANSFORM(lnI) + ": " + TRANSFORM(laTotals[lnI]) + CHR(13), "post.log", 1)
   ENDIF
ENDFOR

SELECT (lnSelect)
RETURN lnPosted
ENDPROC
