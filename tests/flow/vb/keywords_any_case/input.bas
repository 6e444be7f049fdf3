IF a THEN
  b
end if
do while x
LOOP
