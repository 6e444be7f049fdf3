retry:
$n++;
if (!send($msg) && $n < 3) goto retry;
