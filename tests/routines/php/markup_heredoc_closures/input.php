<html><style> a { color: red } </style>
<?php
namespace App;
function top($a) {
    return "}{" . '{';
}
class K extends B implements I {
    public function __construct(private int $x) { }
    public static function &make(): ?static {
        $f = function ($y) use ($x) {
            return $y;
        };
        $s = <<<EOT
  { unbalanced
  EOT;
        # comment {
        // ?> <b>{</b> <?php
        return new static();
    }
    abstract protected function nope();
}
?>
<div>{</div>
<?php function tail() { } ?>
