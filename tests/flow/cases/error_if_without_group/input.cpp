// An if followed by bare words instead of a parenthesised condition.
if x then y;
