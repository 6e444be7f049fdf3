$r = compute($a, // the first ) operand
             $b  # it's the second )
);
if ($r) { done(); }
