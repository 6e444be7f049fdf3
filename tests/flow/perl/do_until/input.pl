do { $i++ } until $i > 5;
