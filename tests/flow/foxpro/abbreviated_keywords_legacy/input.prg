* FoxPro 2.6 style: keywords cut down to four letters
DO WHIL !EOF()
   DO CASE
      CASE qty = 0
         SKIP
         LOOP
      OTHE
         REPL total WITH qty * price
   ENDC
   IF total > 1000
      DO flagbig
   ENDI
   SKIP
ENDD
RETU
