while ($i < 3):
    $i++;
endwhile;
for ($j = 0; $j < 3; $j++):
    f($j);
endfor;
foreach ($rows as $row):
    if ($row) continue;
    g($row);
endforeach;
