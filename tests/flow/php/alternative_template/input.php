<?php if ($items): ?>
<ul>
  <?php foreach ($items as $item): ?>
    <li class="it's"><?= htmlspecialchars($item) ?></li>
  <?php endforeach; ?>
</ul>
<?php else: ?>
<p>None</p>
<?php endif; ?>
