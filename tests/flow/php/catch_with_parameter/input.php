try {
  risky();
} catch (Exception $e) {
  report($e);
} finally {
  close();
}
