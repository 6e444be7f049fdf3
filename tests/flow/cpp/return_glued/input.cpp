// Return statements whose value touches the keyword: a minus, then a parenthesis.
return-1;
return (1);
