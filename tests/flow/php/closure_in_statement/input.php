$total = 0;
$add = function ($x) use (&$total) {
    $total += $x;
    return $total;
};
array_map($add, $list);
if ($total > 10) {
    report($total);
}
return function () { return 1; };
