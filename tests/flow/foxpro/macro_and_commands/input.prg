&lcCommand
? "Total:", lnTotal
= MESSAGEBOX("Done")
@ 1, 2 SAY "x"
