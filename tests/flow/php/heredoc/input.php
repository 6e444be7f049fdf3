$sql = <<<SQL
  SELECT * FROM t WHERE name = 'it's' AND x = "{$y}";
  SQL;
$text = <<<'RAW'
don't { parse } this
RAW;
if ($sql) { run($sql, $text); }
