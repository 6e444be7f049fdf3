// A switch whose braced body holds no case label or statement.
switch (v) { }
