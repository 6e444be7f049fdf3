// A condition written without parentheses and with a then word.
if x then y;
