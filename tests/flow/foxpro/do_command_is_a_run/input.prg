DO myproc
DO FORM frmCustomer WITH 1 TO lnResult
DO myproc WITH "a", 2
DO WHILE .F.
ENDDO
