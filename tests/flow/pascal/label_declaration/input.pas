label 10;
