/* Declares one prototype, g taking an int. */
int g(int);
